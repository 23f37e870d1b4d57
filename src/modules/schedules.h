#pragma once

#include <QObject>

class schedules : public QObject {
    Q_OBJECT
public:
    schedules(QObject* qmlRoot, QObject* parent);

    void clean();

private:
    QObject* m_root;
};
