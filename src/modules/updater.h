#pragma once

#include <QObject>

class updater : public QObject {
    Q_OBJECT
public:
    updater(QObject* qmlRoot, QObject* parent);

    void clean();

private:
    QObject* m_root;
};
