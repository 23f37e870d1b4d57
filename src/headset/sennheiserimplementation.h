#pragma once

#include "headsetapi.h"

// Sennheiser driver; reports that the maker's SDK service is not available.
class SennheiserImplementation : public AbstractHeadsetImplementation {
    Q_OBJECT
public:
    explicit SennheiserImplementation(QObject* parent = nullptr);
};
