/*
 * Wraps the application's QClipboard, fetched once at construction, so a QGuiApplication must
 * exist before the object is made.
 */
#include "clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

clipboard::clipboard(QObject* parent) : QObject(parent), m_clipboard(QGuiApplication::clipboard()) {}

void clipboard::setText(const QString& text)
{
    if (!m_clipboard)
        return;
    m_clipboard->setText(text, QClipboard::Clipboard);
    if (m_clipboard->supportsSelection())
        m_clipboard->setText(text, QClipboard::Selection);
}
