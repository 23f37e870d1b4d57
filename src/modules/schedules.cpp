#include "schedules.h"

schedules::schedules(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot) {}

void schedules::clean() {}
