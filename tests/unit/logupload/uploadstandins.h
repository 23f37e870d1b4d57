#pragma once

#include <QObject>

// The message window and the Preferences page, as far as the preferences
// module uses them for the log upload.
class messageWindow : public QObject {
    Q_OBJECT
public:
    explicit messageWindow(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("messageBoxWindow")); }
    Q_INVOKABLE void show() { ++shown; }
    int shown = 0;
};

class preferencesPage : public QObject {
    Q_OBJECT
public:
    explicit preferencesPage(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("preferences")); }
signals:
    void uploadLogsFileRequest();
};

class rootStandIn : public QObject {
    Q_OBJECT
signals:
    void preferencesReady();
};
