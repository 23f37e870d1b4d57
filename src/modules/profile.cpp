#include "profile.h"

profile::profile(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot) {}

void profile::clean() {}
