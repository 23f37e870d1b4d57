#include "filter.h"

filter::filter(QObject* parent) : QObject(parent) {}

void filter::setCapturing(bool capturing)
{
    if (m_capturing == capturing)
        return;
    m_capturing = capturing;
    emit capturingChanged();
}
