#pragma once

#include <QObject>

// First copy's end of the single-instance channel.
class localNetworkServer : public QObject {
    Q_OBJECT
public:
    localNetworkServer(const QString& name, QObject* parent);

    void close();
    void handleCommand(const QString& command);

signals:
    void commandReceived(const QString& command);

private:
    QString m_name;
};
