#pragma once

#include <QObject>

class history : public QObject {
    Q_OBJECT
public:
    history(QObject* qmlRoot, QObject* parent);

    void clean();

private:
    QObject* m_root;
};
