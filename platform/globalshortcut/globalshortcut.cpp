#include "globalshortcut.h"

globalShortcut::globalShortcut(QObject* parent) : QObject(parent) {}

globalShortcut::~globalShortcut() = default;

bool globalShortcut::setShortcut(const QKeySequence& shortcut)
{
    m_shortcut = shortcut;
    return false;
}

void globalShortcut::setEnabled(bool enabled)
{
    m_enabled = enabled;
}
