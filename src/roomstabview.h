#pragma once

#include "listmodel.h"

// The chat room tabs, created by QML as "RoomsTabViewModel".
class roomsTabView : public listModel {
    Q_OBJECT
public:
    explicit roomsTabView(QObject* parent = nullptr);
};
