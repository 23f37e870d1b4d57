#pragma once

#include "coreproperties.h"
#include "listmodel.h"

#include <QDateTime>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>

class listModel;
class contactItem;
class localNetworkServer;
class localNetworkClient;
class websocket;
class HeadsetApi;
class jabraService;
class plantronicsService;
class callsTabView;
class globalShortcut;
class QTimer;
class QQmlApplicationEngine;
class QQuickWindow;

// Value of core::colors: a profile colour of the service.
struct colorRecord {
    QString id;
    QString color;
};

// Value of core::icons: a profile icon of the service.
struct iconRecord {
    QString id;
    QString fileName;
    QString name;
    QString type;
    QString url;
};

// The process-wide state holder, seen by QML as "global". Its properties
// come from coreProperties; the setters with further effects are here.
class core : public coreProperties {
    Q_OBJECT

public:
    static core* instance();
    ~core() override;

    QString dataPath() const { return m_dataPath; }
    int callIdBase() const { return m_callIdBase; }

    QQmlApplicationEngine* engine() const { return m_engine; }
    void setEngine(QQmlApplicationEngine* engine) { m_engine = engine; }
    ::callsTabView* callsTabView() const { return m_callsTabView; }
    void setCallsTabView(::callsTabView* view) { m_callsTabView = view; }
    bool defaultAccountFound() const { return m_defaultAccountFound; }
    void setDefaultAccountFound(bool found) { m_defaultAccountFound = found; }
    QString forceCalleridPbxDidId() const { return m_forceCalleridPbxDidId; }
    void setForceCalleridPbxDidId(const QString& id);
    bool markToDialPending() const { return m_markToDialPending; }
    // Clearing it also stops the expiry.
    void setMarkToDialPending(bool pending);
    // How long a mark-to-dial waits for the marked text before it gives up.
    int markToDialExpiry() const { return m_markToDialExpiry; }
    void setMarkToDialExpiry(int milliseconds) { m_markToDialExpiry = milliseconds; }
    QKeySequence markToDialSequence() const { return m_markToDialSequence; }

    contactItem* contactById(const QString& id) const;
    void invalidateSession();
    // Lets the event loop run for the given time on a monotonic clock.
    void processEventsFor(int milliseconds);
    // Reads the stored preferences once at start-up, before QML exists:
    // assigns the members directly, notifies nothing and writes nothing.
    void loadSettings();

    QHash<QString, colorRecord>& colors() { return m_colors; }
    QHash<QString, iconRecord>& icons() { return m_icons; }
    int& pendingScheduleRequests() { return m_pendingScheduleRequests; }
    QList<contactItem*>& allContacts() { return m_allContacts; }
    // Appends to the master list keeping the look-up index current; a direct
    // change of allContacts() is seen by the next look-up, which rebuilds it.
    void appendContact(contactItem* row);
    int historyLimit() const { return 20; }
    int recordingsLimit() const { return 20; }
    int voicemailsLimit() const { return 20; }
    int chatMessagesLimit() const { return 20; }

    listModel* profileNumbersModel() const { return m_profileNumbers; }
    listModel* profileMobileNumbersModel() const { return m_profileMobileNumbers; }
    listModel* profileWorkNumbersModel() const { return m_profileWorkNumbers; }
    listModel* profileHomeNumbersModel() const { return m_profileHomeNumbers; }
    listModel* profileCustomFieldsModel() const { return m_profileCustomFields; }
    listModel* profileEmailsModel() const { return m_profileEmails; }
    listModel* profileSearchTagsModel() const { return m_profileSearchTags; }
    listModel* profileAvatarsModel() const { return m_profileAvatars; }
    listModel* callModesModel() const { return m_callModes; }
    listModel* contactsModel() const { return m_contacts; }
    listModel* ownFoldersModel() const { return m_ownFolders; }
    listModel* ownPhoneNumbersModel() const { return m_ownPhoneNumbers; }
    listModel* ownSchedulesModel() const { return m_ownSchedules; }
    listModel* userProfilesModel() const { return m_userProfiles; }
    listModel* allProfilesModel() const { return m_allProfiles; }
    listModel* queuesModel() const { return m_queues; }
    listModel* membersModel() const { return m_members; }
    listModel* callersModel() const { return m_callers; }
    listModel* allCallersModel() const { return m_allCallers; }
    listModel* cidModel() const { return m_cid; }
    listModel* callsHistoryModel() const { return m_callsHistory; }
    listModel* phoneDevicesModel() const { return m_phoneDevices; }
    listModel* inputDevicesModel() const { return m_inputDevices; }
    listModel* outputDevicesModel() const { return m_outputDevices; }
    listModel* ringingDevicesModel() const { return m_ringingDevices; }
    listModel* languagesModel() const { return m_languages; }
    listModel* themesModel() const { return m_themes; }
    listModel* branchesModel() const { return m_branches; }
    listModel* automationListModel() const { return m_automationList; }

    // Setters with further effects.
    void setContentLoaded(bool value) override;
    void setOwnUserId(const QString& value) override;
    void setScheduleUserId(const QString& value) override;
    void setContactsListGroupChecked(int value) override;
    void setCurrentLanguage(int value) override;
    void setCurrentThemeIndex(int value) override;
    void setCurrentBranchIndex(int value) override;
    void setCurrentBranchName(const QString& value) override;
    void setCurrentInputDeviceIndex(int value) override;
    void setCurrentOutputDeviceIndex(int value) override;
    void setCurrentRingingDeviceIndex(int value) override;
    void setPreferredInputDeviceIndex(int value) override;
    void setPreferredOutputDeviceIndex(int value) override;
    void setPreferredRingingDeviceIndex(int value) override;
    QString hotkeyMarkToDial() const override;
    QString proxyPassword() const override;
    void setHotkeyMarkToDial(const QString& value) override;
    void setHotkeyMarkToDialEnabled(bool value) override;
    void setProxyPassword(const QString& value) override;

    // Public members read and set by start-up and the modules.
    QString pendingCallNumber;
    localNetworkServer* localServer = nullptr;
    localNetworkClient* localClient = nullptr;
    ::websocket* websocket = nullptr;
    HeadsetApi* headsetApi = nullptr;
    jabraService* jabra = nullptr;
    plantronicsService* plantronics = nullptr;
    QString administrationUrl;
    QString manualsUrl;
    QString supportUrl;
    globalShortcut* markToDialShortcut = nullptr;

    Q_INVOKABLE void quit();
    // Starts a new copy of the program, detached, and quits this one; the
    // new copy must find no first instance to hand its start to.
    void restartProgram();
    // Starts a detached program; tests watch the restart through it.
    using programLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
    static void setProgramLauncher(programLauncher start);
    Q_INVOKABLE void clean();
    // defaultHotkey in place of the copy, select-all and paste keys, which the
    // system-wide hotkey must never take.
    Q_INVOKABLE QString fixHotkey(const QString& hotkey, const QString& defaultHotkey) const;

    // A balloon of the tray icon ("trayIcon" of the QML root); nothing
    // without one.
    Q_INVOKABLE void showTrayMessage(const QString& title, const QString& text);
    Q_INVOKABLE QString userProfileName(const QString& id) const;
    // The settings store for QML. The two secrets (the proxy password and the
    // protected refresh token) are neither read nor written this way.
    Q_INVOKABLE QVariant readStoredValue(const QString& key, const QVariant& defaultValue = QVariant()) const;
    Q_INVOKABLE void storeValue(const QString& key, const QVariant& value);
    // Brings a minimised or hidden window to the front without leaving it on
    // top; a full-screen window is left alone.
    Q_INVOKABLE void raiseWindow(QQuickWindow* wnd);
    Q_INVOKABLE bool checkTag(const QString& value) const;
    // Appends to out a copy of every row of in that ends on or after
    // startDate, then its later occurrences that start before endDate.
    Q_INVOKABLE void filterSchedules(listModel* in, listModel* out, const QDateTime& startDate,
                                     const QDateTime& endDate);
    // The occurrences of calendar page entries (maps with "start", "end",
    // "repeat", "repeat_every" and "repeat_every_end" beside their other keys)
    // that meet [rangeStart, rangeEnd], as copies of the maps with their own
    // start and end, sorted by start and then by duration. A period count
    // below 1 counts as 1; an entry of no length lasts an hour; one that
    // ends before it starts is left out.
    Q_INVOKABLE QVariantList scheduleOccurrences(const QVariantList& entries, const QDateTime& rangeStart,
                                                 const QDateTime& rangeEnd) const;
    Q_INVOKABLE void updateModel1(listModel* in, listModel* out, const QDateTime& startDate, const QDateTime& endDate);
    // As filterSchedules, into an emptied out.
    Q_INVOKABLE void updateModel2(listModel* in, listModel* out, const QDateTime& startDate, const QDateTime& endDate);
    // Crops the picture that fileName (a file URL or a local path) names and
    // writes the copy, "copy_" + its file name, into the data directory.
    // Returns the copy's local path, or "" when nothing was written.
    Q_INVOKABLE QString cutImage(const QString& fileName, int x, int y, int w, int h);
    // Runs the automation at that row of the list by hand.
    Q_INVOKABLE void triggerOnce(int automationItemIndex, const QString& callerNumber, const QString& callerName,
                                 const QString& did, const QString& diversion);
    // Some automation copies the number to the clipboard.
    Q_INVOKABLE bool copyToClipboardOnAnswer() const;

    void showToolTip(const QString& text, bool error);
    // A file URL's local path, any other text in its full URL form; "/"
    // separators either way.
    static QString localPathFromUrl(const QString& url);
    // Most occurrences filterSchedules takes from one row, so that a series
    // without end in a far window cannot run away.
    static constexpr int kMaxOccurrencesPerRow = 5000;

public slots:
    void hotkeysInit();
    void markToDialCopyDone();

signals:
    void toolTip(const QString& text, bool error);
    void quitRequest();
    void cleanRequest();
    void authorisationError();
    void trayMenuOpen();
    // The mark-to-dial hotkey was pressed: the marked text is wanted now.
    void markToDialStarted();
    void forceCalleridPbxDidIdChanged();

private:
    core();
    void initDataPath();
    void initThemes();
    void initLanguages();
    void initBranches();
    void loadProxyPassword();
    bool isDeviceIndex(const listModel* list, int index, int defaultIndex) const;

    QString m_dataPath;
    // Read from the secret store when first asked for (see proxyPassword()).
    QString m_proxyPassword;
    bool m_proxyPasswordLoaded = false;
    QQmlApplicationEngine* m_engine = nullptr;
    ::callsTabView* m_callsTabView = nullptr;
    bool m_defaultAccountFound = false;
    QString m_forceCalleridPbxDidId = QStringLiteral("0");
    bool m_markToDialPending = false;
    int m_markToDialExpiry = 3000;
    QTimer* m_markToDialTimer = nullptr;
    QKeySequence m_markToDialSequence{QStringLiteral("F3")};
    int m_callIdBase = 0;
    int m_pendingScheduleRequests = 0;
    QHash<QString, colorRecord> m_colors;
    QHash<QString, iconRecord> m_icons;
    QList<contactItem*> m_allContacts;
    // contactById's index: the first row of each key, valid while the
    // master list still shares its data with the copy taken when it was
    // built (any change of the list through a reference detaches it).
    void rebuildContactIndex() const;
    mutable QList<contactItem*> m_indexedContacts;
    mutable QHash<QString, contactItem*> m_contactIndex;

    listModel* m_ownSchedules = nullptr;
    listModel* m_allProfiles = nullptr;
};
