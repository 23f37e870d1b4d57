#pragma once

#include <QQuickItem>

// Placeholder item where the call views show video; audio-only calls leave it empty.
class PJVideoOutput : public QQuickItem {
    Q_OBJECT
public:
    explicit PJVideoOutput(QQuickItem* parent = nullptr);
};
