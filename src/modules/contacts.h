#pragma once

#include <QObject>

class contacts : public QObject {
    Q_OBJECT
public:
    contacts(QObject* qmlRoot, QObject* parent);

    void clean();

private:
    QObject* m_root;
};
