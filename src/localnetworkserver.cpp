#include "localnetworkserver.h"

localNetworkServer::localNetworkServer(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

void localNetworkServer::close() {}

void localNetworkServer::handleCommand(const QString& command)
{
    emit commandReceived(command);
}
