#pragma once

#include <QQuickWindow>

class YODWindow : public QQuickWindow {
    Q_OBJECT
public:
    explicit YODWindow(QWindow* parent = nullptr);
};
