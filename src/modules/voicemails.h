#pragma once

#include <QObject>

class voicemails : public QObject {
    Q_OBJECT
public:
    voicemails(QObject* qmlRoot, QObject* parent);

    void clean();

private:
    QObject* m_root;
};
