#include "callstabview.h"

#include "models/calltab.h"

callsTabView::callsTabView(QObject* parent) : listModel(new callTab, parent) {}
