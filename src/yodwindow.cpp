/*
 * Resizes restart a single-shot timer, so the fit runs once the window has kept its size for the
 * whole delay. The fit then picks a screen by the window's left edge and corrects position and
 * height, leaving the width alone. A correction that changes the height starts the timer again,
 * and a pass that finds nothing to correct sets nothing, which ends the cycle.
 */
#include "yodwindow.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

namespace {
constexpr int kFitDelayMs = 200;
}

YODWindow::YODWindow(QWindow* parent) : QQuickWindow(parent)
{
    m_resizeTimer.setSingleShot(true);
    m_resizeTimer.setInterval(kFitDelayMs);
    connect(&m_resizeTimer, &QTimer::timeout, this, &YODWindow::fitToScreen);
}

void YODWindow::setGeometry(const QRect& rect)
{
    QQuickWindow::setGeometry(rect);
}

void YODWindow::resizeEvent(QResizeEvent* event)
{
    QQuickWindow::resizeEvent(event);
    m_resizeTimer.start();
}

void YODWindow::fitToScreen()
{
    if (windowStates() & Qt::WindowFullScreen)
        return;
    const QRect g = geometry();
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) {
        qDebug() << "there is no screen connected";
        return;
    }
    QScreen* chosen = screens.first();
    for (QScreen* screen : screens) {
        const QRect area = screen->availableGeometry();
        if (area.left() <= g.x() && g.x() < area.left() + area.width()) {
            chosen = screen;
            break;
        }
    }
    // Edges taken as exclusive ends so that a fitted window ends exactly on the
    // area's last column and row, not one pixel short of them.
    const QRect area = chosen->availableGeometry();
    const int areaRight = area.left() + area.width();
    const int areaBottom = area.top() + area.height();
    // With an area from 0 to 1920, a window 800 wide at x 1500 moves to 1120. One wider than the
    // area starts at its left edge.
    const int x = qMax(area.left(), qMin(areaRight - g.width(), g.x()));
    const int y = qMax(area.top(), g.y());
    const int height = qMax(minimumHeight(), qMin(areaBottom - g.y(), g.height()));
    const QRect fitted(x, y, g.width(), height);
    if (fitted != g)
        QQuickWindow::setGeometry(fitted);
}
