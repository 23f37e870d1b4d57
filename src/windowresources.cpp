#include "windowresources.h"

#include <QEvent>
#include <QQuickWindow>

#ifdef __GLIBC__
#include <malloc.h>
#endif

windowResources::windowResources(QObject* parent) : QObject(parent)
{
    // What a released scene graph and the sign-in's replies freed stays
    // with the allocator unless handed back; once things settle, it is.
    m_trim.setSingleShot(true);
    m_trim.setInterval(2000);
#ifdef __GLIBC__
    connect(&m_trim, &QTimer::timeout, this, [] { malloc_trim(0); });
#endif
}

bool windowResources::eventFilter(QObject* object, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Expose)
        return false;
    auto* window = object->isWindowType() ? qobject_cast<QQuickWindow*>(object) : nullptr;
    if (!window || window == m_main)
        return false;
    if (type == QEvent::Show) {
        // Read by the render loop when the window is hidden again.
        window->setPersistentSceneGraph(false);
        window->setPersistentOpenGLContext(false);
    } else if (!window->isVisible()) {
        // The render loop releases a hidden window's graphics only once its
        // render thread has let go of the window, which happens when the
        // window stops being exposed - at the hide, or later when the display
        // says so: asked again after each.
        QTimer::singleShot(0, window, [window] {
            if (!window->isVisible())
                window->releaseResources();
        });
        m_trim.start();
    }
    return false;
}
