#include "contacts.h"

contacts::contacts(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot) {}

void contacts::clean() {}
