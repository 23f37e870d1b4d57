#pragma once

#include <QObject>

class chat : public QObject {
    Q_OBJECT
public:
    chat(QObject* qmlRoot, QObject* parent);

    void clean();

private:
    QObject* m_root;
};
