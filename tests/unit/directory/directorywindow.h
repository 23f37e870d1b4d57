#pragma once

// A QML root window with stand-ins for the directory's views: the signals
// the list, the own-profile tab and the root raise, and the functions the
// module calls on the profile details, the user schedules and the tray.
// Each function writes what it got into the object's "log" text.

#include "core.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QString>

#include <memory>

// The objectName values are the lookup keys for object(). The window does not set "visible", so it
// starts hidden, and a test can tell from isVisible() that something has shown it.
inline const QByteArray kDirectoryWindowQml = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
Window {
    width: 200; height: 200
    signal userSchedulesReady()
    signal profileDetailsReady()
    signal initUserSchedules(string userId)
    QtObject {
        objectName: "contactsList"
        signal callRequest(string userId, string fieldId)
        signal callNumberRequest(string number)
        signal addToFavouritesClicked(string id)
        signal removeFromFavouritesClicked(string id)
        signal removeFromListClicked(string id)
        signal waitForIdleClicked(string id, bool toggled)
        signal addToQueueRequest(string id)
        signal updateScheduleEvents(string id)
        signal requestProfileDetails(string id)
        function filterContactsFinished() {}
    }
    QtObject {
        objectName: "profile"
        signal requestProfileDetails()
    }
    QtObject {
        objectName: "profileDetails"
        property string log
        signal requestProfileDetails(string id)
        function addField(id, field, type, forceAdd) { log += "add " + id + " " + field + " " + type + " " + forceAdd + "\n" }
        function updateField(id, field, type) { log += "update " + id + " " + field + " " + type + "\n" }
        function removeFromBuffer(id) { log += "remove " + id + "\n" }
        function cleanFieldsBuffer() { log += "clean\n" }
    }
    QtObject {
        objectName: "userSchedules"
        property string log
        function updateScheduleProfile(userId, profileId, icon, background) {
            log += userId + " " + profileId + " " + icon + " " + background + "\n"
        }
    }
    QtObject {
        objectName: "trayIcon"
        property string log
        function showMessage(title, text) { log += title + ": " + text + "\n" }
    }
}
)";

struct directoryWindow {
    // Returns false if the QML gives no root object or the root is not a window.
    bool load()
    {
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->loadData(kDirectoryWindowQml);
        if (engine->rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow*>(engine->rootObjects().first());
        // Core gets a plain pointer while this struct keeps ownership, so the tests set it back to
        // null before the engine goes.
        core::instance()->setEngine(engine.get());
        return window != nullptr;
    }

    // Gives null for an unknown name, and log() and clearLogs() use the result unchecked, so names
    // must come from the QML above.
    QObject* object(const char* name) const { return window->findChild<QObject*>(QString::fromLatin1(name)); }
    QString log(const char* name) const { return object(name)->property("log").toString(); }
    void clearLogs() const
    {
        // These are the objects that declare "log"; the others have no text to clear.
        for (const char* name : {"profileDetails", "userSchedules", "trayIcon"})
            object(name)->setProperty("log", QString());
    }

    std::unique_ptr<QQmlApplicationEngine> engine;
    // Borrowed: the engine owns the window and destroys it.
    QQuickWindow* window = nullptr;
};

inline QJsonObject directoryUser(const QString& id, const QString& name, const QString& surname,
                                 const QString& status = QStringLiteral("0"))
{
    // The extension is "10" followed by the id, so user "2" can be dialled as "102". The status is
    // passed as text, not as a number.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("surname"), surname},
            {QStringLiteral("extension"), QStringLiteral("10") + id},
            {QStringLiteral("status"), status}};
}

inline QJsonObject directoryField(const QString& id, const QString& type, const QString& value)
{
    // The value goes under the key "field", and the label is an empty string rather than a missing
    // key.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("type"), type},
            {QStringLiteral("field"), value},
            {QStringLiteral("label"), QString()}};
}
