#pragma once

#include "listmodel.h"

// The call tabs, created by QML as "CallsTabViewModel".
class callsTabView : public listModel {
    Q_OBJECT
public:
    explicit callsTabView(QObject* parent = nullptr);
};
