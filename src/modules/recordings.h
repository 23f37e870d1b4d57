#pragma once

#include <QObject>

class recordings : public QObject {
    Q_OBJECT
public:
    recordings(QObject* qmlRoot, QObject* parent);

    void clean();

private:
    QObject* m_root;
};
