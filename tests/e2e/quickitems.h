#pragma once
// Finding what the user sees in the program's QML, for tests that drive the
// real main window: items by object name, their texts, and whether they
// show.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>
#include <QtDebug>

namespace quickitems {

// Through the visual tree as well: delegates of views and repeaters are
// children of their items, not of the objects that made them.
inline QQuickItem* itemIn(QObject* parent, const QString& name)
{
    if (!parent)
        return nullptr;
    if (auto* window = qobject_cast<QQuickWindow*>(parent))
        return itemIn(window->contentItem(), name);
    QList<QObject*> children = parent->children();
    if (auto* item = qobject_cast<QQuickItem*>(parent))
        for (QQuickItem* child : item->childItems())
            if (!children.contains(child))
                children.append(child);
    for (QObject* child : qAsConst(children)) {
        auto* item = qobject_cast<QQuickItem*>(child);
        if (item && child->objectName() == name)
            return item;
    }
    for (QObject* child : qAsConst(children))
        if (QQuickItem* found = itemIn(child, name))
            return found;
    return nullptr;
}

inline QString textOf(QObject* parent, const QString& name)
{
    QQuickItem* item = itemIn(parent, name);
    return item ? item->property("text").toString() : QStringLiteral("<no %1>").arg(name);
}

// Visible all the way up: what the user can see.
inline bool shown(const QQuickItem* item)
{
    return item && item->isVisible() && item->window() && item->window()->isVisible();
}

// A click in the item's centre, as the user makes it, once it shows.
inline bool click(QQuickItem* item)
{
    if (!item || !QTest::qWaitFor([item] { return shown(item); }, 3000)) {
        qWarning() << "not shown, cannot be clicked:" << item;
        return false;
    }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    return true;
}

// The incoming-call pop-up, while it shows.
inline QQuickWindow* callWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->objectName() == QLatin1String("callWindow") && window->isVisible())
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

} // namespace quickitems
