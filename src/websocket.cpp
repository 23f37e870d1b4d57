#include "websocket.h"

websocket::websocket(QObject* parent) : QObject(parent) {}
