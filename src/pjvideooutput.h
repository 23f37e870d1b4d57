#pragma once

#include <QQuickPaintedItem>

// Where a call's video would go; audio-only calls get a fixed red square.
class PJVideoOutput : public QQuickPaintedItem {
    Q_OBJECT
public:
    explicit PJVideoOutput(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;
};
