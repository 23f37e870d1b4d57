#include "recordings.h"

recordings::recordings(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot) {}

void recordings::clean() {}
