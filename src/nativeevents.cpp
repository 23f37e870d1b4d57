#include "nativeevents.h"

nativeEvents* nativeEvents::instance()
{
    static nativeEvents instance;
    return &instance;
}

nativeEvents::nativeEvents() : QObject(nullptr) {}

void nativeEvents::setWindow(QWindow* window)
{
    m_window = window;
}
