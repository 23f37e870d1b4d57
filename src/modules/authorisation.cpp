#include "authorisation.h"

authorisation::authorisation(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot) {}

void authorisation::clean() {}
