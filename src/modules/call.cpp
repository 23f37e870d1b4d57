#include "call.h"

call::call(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot) {}

void call::clean() {}
