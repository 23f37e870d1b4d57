#pragma once

#include <QObject>
#include <QPointer>

class QWindow;

// Sleep, wake-up and maximising of the main window, as signals (QML: "events").
class nativeEvents : public QObject {
    Q_OBJECT
public:
    static nativeEvents* instance();

    // Hands over the main window; until then nothing is reported.
    void setWindow(QWindow* window);
    QWindow* window() const { return m_window; }

    void onHibernationStarted();
    void onHibernationStopped();
    void requestFullscreen();

signals:
    void hibernationStarted();
    void hibernationStopped();
    void fullscreenRequest();

private:
    nativeEvents();
    QPointer<QWindow> m_window;
};

// Watches the main window's state: a maximise becomes a request for full
// screen. Other windows of the program maximise as usual.
class nativeFilter : public QObject {
    Q_OBJECT
public:
    explicit nativeFilter(QWindow* window);

private:
    void onWindowStateChanged();
    QWindow* m_window;
};
