#pragma once

#include <QObject>

class queues : public QObject {
    Q_OBJECT
public:
    queues(QObject* qmlRoot, QObject* parent);

    void clean();

private:
    QObject* m_root;
};
