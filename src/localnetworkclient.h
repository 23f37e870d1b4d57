#pragma once

#include <QObject>

// Second copy's end of the single-instance channel.
class localNetworkClient : public QObject {
    Q_OBJECT
public:
    localNetworkClient(const QString& name, QObject* parent);

    // Whether a first copy answers under the name.
    bool serverRunning();
    void sendMessage(const QString& message, bool quitAfter);

private:
    QString m_name;
};
