#pragma once

#include <QQuickWindow>
#include <QRect>
#include <QTimer>

// The top-level window of the QML interface. After a burst of resizes it pulls
// itself back onto a screen, so a window dragged past the task bar or onto a
// screen that went away stays reachable.
class YODWindow : public QQuickWindow {
    Q_OBJECT
public:
    explicit YODWindow(QWindow* parent = nullptr);

    using QQuickWindow::setGeometry;
    Q_INVOKABLE QRect getGeometry() const { return geometry(); }

public slots:
    // QML cannot reach QWindow's own geometry setter; this moves and sizes in one step.
    void setGeometry(const QRect& rect);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitToScreen();

    QTimer m_resizeTimer;
};
