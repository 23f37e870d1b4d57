#include "localnetworkclient.h"

localNetworkClient::localNetworkClient(const QString& name, QObject* parent) : QObject(parent), m_name(name) {}

bool localNetworkClient::serverRunning()
{
    return false;
}

void localNetworkClient::sendMessage(const QString&, bool) {}
