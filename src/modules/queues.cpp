#include "queues.h"

queues::queues(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot) {}

void queues::clean() {}
