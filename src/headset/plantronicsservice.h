#pragma once

#include <QObject>

// Plantronics driver service; reports that the maker's runtime is not available.
class plantronicsService : public QObject {
    Q_OBJECT
public:
    explicit plantronicsService(QObject* parent = nullptr);
    void initialize();
};
