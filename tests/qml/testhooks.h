#pragma once

// Objects that only the QML test program gives its tests: rows for the real
// lists of the state holder, the brand links, a TCP port to test proxies
// against, and the local service the REST client talks to.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QVariantList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class QQmlEngine;
class mainWindow;
namespace ravuservice {
class LocalService;
}

class testHooks : public QObject {
    Q_OBJECT
public:
    explicit testHooks(QObject* parent = nullptr);
    ~testHooks() override;

    // Starts the local service and points the REST client at it; call before
    // anything reads the deployment.
    bool startService();
    void setEngine(QQmlEngine* engine) { m_engine = engine; }

    // Rows of global.callModes and global.cid, made of the real row types.
    Q_INVOKABLE void addCallMode(const QString& identifier, const QString& label, int status);
    Q_INVOKABLE void addCid(const QString& identifier, const QString& name, bool radioChecked);
    Q_INVOKABLE void clearRows();

    // Rows of global.automationList: the fields by role name, and the
    // identifiers of the global.callModes rows it applies to.
    Q_INVOKABLE void addAutomation(const QVariantMap& fields, const QStringList& accountIds);
    Q_INVOKABLE void clearAutomations();

    // Gives the softphone a fake engine whose sound cards are the given
    // {name, inputs, outputs} maps; the device lists fill on the next refresh.
    Q_INVOKABLE void useSoundCards(const QVariantList& cards);

    // The text of settings.ini as it is on disk now.
    Q_INVOKABLE QString settingsFileText() const;
    // Call tabs of a CallsTabViewModel made of the real rows. Fields are the
    // row's setters without "set" (name, callNumber, channelId, ...).
    Q_INVOKABLE QObject* addCallTab(QObject* view, const QVariantMap& fields);
    Q_INVOKABLE void setCallTab(QObject* tab, const QVariantMap& fields);
    // which: "ringing", "local" or "move"; fields as for deviceItem.
    Q_INVOKABLE void addTabDevice(QObject* tab, const QString& which, const QVariantMap& fields);
    Q_INVOKABLE bool transferBlocked(QObject* tab) const;
    Q_INVOKABLE void addIncomingCall(QObject* view, QObject* tab);
    Q_INVOKABLE void removeCallTab(QObject* view, QObject* tab);
    Q_INVOKABLE void clearCallTabs(QObject* view);
    // Rows of global.callsHistory; clearCallRows also empties global.automationList.
    Q_INVOKABLE void addHistory(const QString& srcNumber, const QString& dstNumber, const QString& direction);
    Q_INVOKABLE void clearCallRows();
    // The softphone's account as provisioning would leave it.
    Q_INVOKABLE void setSoftphone(const QString& accountId, bool available);

    // The brand links the main window publishes.
    Q_INVOKABLE void setBrandLinks(const QString& administration, const QString& manuals, const QString& support);

    // A port that accepts connections, and one that refuses them.
    Q_INVOKABLE int listeningPort();
    Q_INVOKABLE int closedPort();
    // The REST client's proxy: "default" for the application's, else "host:port".
    Q_INVOKABLE QString restProxy() const;

    // The local service: signs the demo user in (the state holder then knows
    // the user's id), counts requests whose path
    // matches a regular expression, and makes the next matching answers fail.
    Q_INVOKABLE bool signIn();
    // The program behind a loaded main.qml: signs the demo user in, opens the
    // event channel and creates the real feature modules under the root,
    // which then load everything from the local service as after a sign-in.
    Q_INVOKABLE bool startProgram(QObject* root);
    // Deletes the modules; call before the root goes.
    Q_INVOKABLE void stopProgram();
    Q_INVOKABLE QVariantList requestPaths(const QString& method) const;
    Q_INVOKABLE void clearRequests();
    Q_INVOKABLE void failNext(int status, int times);
    Q_INVOKABLE void failRoute(const QString& method, const QString& pattern, int status);
    Q_INVOKABLE void nonJsonRoute(const QString& method, const QString& pattern);
    Q_INVOKABLE void clearFaults();

    // Rooms of a chat tab set (a RoomsTabViewModel), made of the real row types.
    Q_INVOKABLE void addRoom(QObject* tabs, const QString& identifier, const QString& name, const QString& ownerId);
    Q_INVOKABLE void addRoomUser(QObject* tabs, const QString& roomId, const QString& userId, const QString& name,
                                 const QString& surname, const QString& extension);
    // A line as the chat module files it: a live line also raises the expected count.
    Q_INVOKABLE void addRoomMessage(QObject* tabs, const QString& roomId, const QString& identifier,
                                    const QString& name, const QString& content, bool live);
    Q_INVOKABLE void setRoomState(QObject* tabs, const QString& roomId, bool end, bool blocked);
    Q_INVOKABLE void clearRooms(QObject* tabs);

    // The program's own controller over a loaded main window: every feature
    // module, connected to the window's objects by name as at start-up.
    Q_INVOKABLE void startModules(QObject* root);
    Q_INVOKABLE void stopModules();
    // The warnings of the check-then-connect helper since startModules().
    Q_INVOKABLE QStringList missingConnections() const;

    // Hands the window to the native events as start-up does with the main
    // window (its maximising then asks for full screen).
    Q_INVOKABLE void watchMainWindow(QObject* window);

    // The update download: the local service's pacing, the Downloads folder,
    // the installers handed to the (recording) installer launcher.
    Q_INVOKABLE void setDownloadPacing(int chunkBytes, int delayMs);
    Q_INVOKABLE QString downloadsFolder() const;
    Q_INVOKABLE bool removeFile(const QString& path);
    Q_INVOKABLE QString fileSha1(const QString& path) const;
    Q_INVOKABLE QStringList launchedInstallers() const;
    Q_INVOKABLE void removeSetting(const QString& key);
    // A byte-array value is given as its text.
    Q_INVOKABLE QVariant readSetting(const QString& key) const;

private:
    QQmlEngine* m_engine = nullptr;
    std::unique_ptr<mainWindow> m_modules;
    QTcpServer m_listening;
    std::unique_ptr<ravuservice::LocalService> m_service;
    QString m_stateDir;
};
