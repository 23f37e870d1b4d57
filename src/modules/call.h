#pragma once

#include <QObject>

class call : public QObject {
    Q_OBJECT
public:
    call(QObject* qmlRoot, QObject* parent);

    void clean();

private:
    QObject* m_root;
};
