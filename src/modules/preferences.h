#pragma once

#include <QObject>

class preferences : public QObject {
    Q_OBJECT
public:
    preferences(QObject* qmlRoot, QObject* parent);

    void clean();

private:
    QObject* m_root;
};
