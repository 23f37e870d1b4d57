#include "nativeevents.h"

#include "accessmanager.h"
#include "powerevents.h"

#include <QDebug>
#include <QEvent>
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
    window->installEventFilter(new nativeFilter(window));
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

bool nativeFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        auto* window = qobject_cast<QWindow*>(watched);
        if (window && window == nativeEvents::instance()->window() &&
            (window->windowStates() & Qt::WindowMaximized) && !(window->windowStates() & Qt::WindowFullScreen))
            // After the state change has been handled: the answer changes the state again.
            QMetaObject::invokeMethod(nativeEvents::instance(), &nativeEvents::requestFullscreen, Qt::QueuedConnection);
    }
    return false;
}
