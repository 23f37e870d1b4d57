#include "nativeevents.h"

#include "accessmanager.h"
#include "powerevents.h"

#include <QDebug>
#include <QWindow>

nativeEvents* nativeEvents::instance()
{
    static nativeEvents instance;
    return &instance;
}

nativeEvents::nativeEvents() : QObject(nullptr)
{
    // Waking up means every connection may be gone: the REST client starts
    // its lost-connection handling at once instead of waiting for a timeout.
    connect(this, &nativeEvents::hibernationStopped, accessManager::instance(), &accessManager::connectionError,
            Qt::UniqueConnection);
    PowerEvents* power = PowerEvents::instance();
    connect(power, &PowerEvents::suspending, this, [this] {
        if (m_window)
            onHibernationStarted();
    });
    connect(power, &PowerEvents::resumed, this, [this] {
        if (m_window)
            onHibernationStopped();
    });
}

void nativeEvents::setWindow(QWindow* window)
{
    if (m_window || !window)
        return;
    m_window = window;
    new nativeFilter(window);
}

void nativeEvents::onHibernationStarted()
{
    qDebug() << "hibernation started";
    emit hibernationStarted();
}

void nativeEvents::onHibernationStopped()
{
    qDebug() << "hibernation stopped";
    emit hibernationStopped();
}

void nativeEvents::requestFullscreen()
{
    emit fullscreenRequest();
}

nativeFilter::nativeFilter(QWindow* window) : QObject(window), m_window(window)
{
    // The signal covers both the system's report and a change made here.
    connect(window, &QWindow::windowStateChanged, this, &nativeFilter::onWindowStateChanged);
}

void nativeFilter::onWindowStateChanged()
{
    const Qt::WindowStates states = m_window->windowStates();
    if ((states & Qt::WindowMaximized) && !(states & Qt::WindowFullScreen))
        // After the state change has been handled: the answer changes the state again.
        QMetaObject::invokeMethod(nativeEvents::instance(), &nativeEvents::requestFullscreen, Qt::QueuedConnection);
}
