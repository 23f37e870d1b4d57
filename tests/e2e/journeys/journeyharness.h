#pragma once

// What the journeys share: the real program started through qMain in this
// process, the local service beside it, and the user's hands (clicks and key
// presses on the program's real windows, found by their object names).
#include "localservice.h"

#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

#include <functional>

namespace journeys {

// The local service this run talks to; made before the program reads its
// deployment.
ravuservice::LocalService* service();

// The program's main window (object name "appWindow") once main.qml is loaded.
QQuickWindow* mainWindow();

// Warnings of the program that no run may show: QML errors and
// connections the program could not make. Collected from the moment the
// journey starts.
QStringList forbiddenWarnings();
void clearForbiddenWarnings();
void watchWarnings();

// The first item of that name under the object (windows: their content),
// through the visual tree as well; the visible one first.
QQuickItem* item(QObject* under, const QString& name);
// Every item of that name under the object, in tree order.
QList<QQuickItem*> items(QObject* under, const QString& name);
// A top-level window of the program by object name, the visible one first.
QQuickWindow* window(const QString& name);

// Visible all the way up, in a visible window, with a size: what the user sees.
bool shown(const QQuickItem* item);
QString textOf(QObject* under, const QString& name);
// The item and its parents with their visibility and size, for failure messages.
QString describe(const QQuickItem* item);

// A left click at the item's centre, once it shows; false (with a warning
// naming the item) when it never shows or something else is drawn there.
bool click(QQuickItem* item, Qt::MouseButton button = Qt::LeftButton);
bool click(QObject* under, const QString& name);
// Makes the item's window the active one and types the text key by key.
bool typeText(QQuickItem* field, const QString& text);
bool keyClick(QQuickWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The shared question window once it shows the header, and its answer.
QQuickWindow* question(const QString& header, int timeoutMs = 5000);
bool answer(QQuickWindow* questionWindow, bool ok);

// Bounded polls.
bool waitFor(const std::function<bool()>& check, int timeoutMs = 5000);
// What find() gives once it stays the same, alive and shown, for a moment:
// lists that refill replace their rows.
QQuickItem* settled(const std::function<QQuickItem*()>& find, int timeoutMs = 5000);
int requestCount(const QString& method, const QString& pathPattern);

} // namespace journeys
