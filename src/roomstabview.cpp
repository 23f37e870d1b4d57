#include "roomstabview.h"

#include "models/roomtab.h"

roomsTabView::roomsTabView(QObject* parent) : listModel(new roomTab, parent) {}
