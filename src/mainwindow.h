/*
 * Declares the controller that sits between the QML root object and the feature modules. Its slots
 * take the sign-in, tray, token and logout signals, and the private reload() runs after a
 * successful token renewal.
 */
#pragma once

#include <QObject>
#include <QTimer>

class authorisation;
class updater;
class contacts;
class profile;
class call;
class chat;
class history;
class recordings;
class voicemails;
class schedules;
class queues;
class preferences;

// Native controller behind the QML main window: owns the feature modules and
// starts the loads after sign-in.
class mainWindow : public QObject {
    Q_OBJECT
public:
    explicit mainWindow(QObject* root);

    QTimer& signInTimer() { return m_timer; }

private slots:
    void authorisationFinished();
    void trayActivated();
    void refreshTokenAndReload();
    void refreshTokenRenewFinished(bool success);
    void clear(bool sipReset);
    // Lets signals without an argument connect to clear() and keeps the SIP proxy from being
    // restarted.
    void clear() { clear(false); }
    void hideWindow();

private:
    void reload();

    // clear() and hideWindow() check this for null before using it.
    QObject* m_root;
    authorisation* m_authorisation;
    updater* m_updater;
    contacts* m_contacts;
    profile* m_profile;
    call* m_call;
    chat* m_chat;
    history* m_history;
    recordings* m_recordings;
    voicemails* m_voicemails;
    schedules* m_schedules;
    queues* m_queues;
    preferences* m_preferences;
    QTimer m_timer;
};
