#include "voicemails.h"

voicemails::voicemails(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot) {}

void voicemails::clean() {}
