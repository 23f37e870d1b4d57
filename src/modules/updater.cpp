#include "updater.h"

updater::updater(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot) {}

void updater::clean() {}
