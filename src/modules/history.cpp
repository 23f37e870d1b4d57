#include "history.h"

history::history(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot) {}

void history::clean() {}
