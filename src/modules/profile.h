#pragma once

#include <QObject>

class profile : public QObject {
    Q_OBJECT
public:
    profile(QObject* qmlRoot, QObject* parent);

    void clean();

private:
    QObject* m_root;
};
