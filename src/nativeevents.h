#pragma once

#include <QObject>

class QWindow;

// Power and window events of the platform.
class nativeEvents : public QObject {
    Q_OBJECT
public:
    static nativeEvents* instance();
    void setWindow(QWindow* window);

signals:
    void resumed();

private:
    nativeEvents();
    QWindow* m_window = nullptr;
};
