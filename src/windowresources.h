#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWindow;

// Secondary windows (sign-in, splash, questions, pop-ups, update) are shown
// for a moment and hidden for hours. With the default persistent scene graph
// each hidden one keeps its render thread, its GL context, its textures and
// its compiled shaders; here they let them go when hidden. The main window
// keeps its own: it is shown and hidden all day.
class windowResources : public QObject {
    Q_OBJECT
public:
    explicit windowResources(QObject* parent = nullptr);

    void setMainWindow(QWindow* window) { m_main = window; }
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QPointer<QWindow> m_main;
    QTimer m_trim;
};
