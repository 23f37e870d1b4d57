#include "chat.h"

chat::chat(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot) {}

void chat::clean() {}
