#pragma once

#include <QObject>

// Jabra driver service; reports that the maker's library is not available.
class jabraService : public QObject {
    Q_OBJECT
public:
    static jabraService* instance();
    void initialize();

private:
    jabraService();
};
