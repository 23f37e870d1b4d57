#include "preferences.h"

preferences::preferences(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot) {}

void preferences::clean() {}
