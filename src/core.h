#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariant>
#include <atomic>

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
class QQmlApplicationEngine;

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

// The process-wide state holder, seen by QML as "global".
class core : public QObject {
    Q_OBJECT

    // Constant list models.
    Q_PROPERTY(QVariant profileNumbers READ profileNumbers CONSTANT)
    Q_PROPERTY(QVariant profileMobileNumbers READ profileMobileNumbers CONSTANT)
    Q_PROPERTY(QVariant profileWorkNumbers READ profileWorkNumbers CONSTANT)
    Q_PROPERTY(QVariant profileHomeNumbers READ profileHomeNumbers CONSTANT)
    Q_PROPERTY(QVariant profileCustomFields READ profileCustomFields CONSTANT)
    Q_PROPERTY(QVariant profileEmails READ profileEmails CONSTANT)
    Q_PROPERTY(QVariant profileSearchTags READ profileSearchTags CONSTANT)
    Q_PROPERTY(QVariant profileAvatars READ profileAvatars CONSTANT)
    Q_PROPERTY(QVariant callModes READ callModes CONSTANT)
    Q_PROPERTY(QVariant contacts READ contacts CONSTANT)
    Q_PROPERTY(QVariant ownFolders READ ownFolders CONSTANT)
    Q_PROPERTY(QVariant ownPhoneNumbers READ ownPhoneNumbers CONSTANT)
    Q_PROPERTY(QVariant ownSchedulesProxy READ ownSchedulesProxy CONSTANT)
    Q_PROPERTY(QVariant userProfiles READ userProfiles CONSTANT)
    Q_PROPERTY(QVariant queues READ queues CONSTANT)
    Q_PROPERTY(QVariant members READ members CONSTANT)
    Q_PROPERTY(QVariant callers READ callers CONSTANT)
    Q_PROPERTY(QVariant allCallers READ allCallers CONSTANT)
    Q_PROPERTY(QVariant cid READ cid CONSTANT)
    Q_PROPERTY(QVariant callsHistory READ callsHistory CONSTANT)
    Q_PROPERTY(QVariant phoneDevices READ phoneDevices CONSTANT)
    Q_PROPERTY(QVariant inputDevices READ inputDevices CONSTANT)
    Q_PROPERTY(QVariant outputDevices READ outputDevices CONSTANT)
    Q_PROPERTY(QVariant ringingDevices READ ringingDevices CONSTANT)
    Q_PROPERTY(QVariant languages READ languages CONSTANT)
    Q_PROPERTY(QVariant themes READ themes CONSTANT)
    Q_PROPERTY(QVariant branches READ branches CONSTANT)
    Q_PROPERTY(QVariant automationList READ automationList CONSTANT)
    Q_PROPERTY(bool disableUpdates READ disableUpdates CONSTANT)

    // Properties the frame itself needs; the rest of the state follows the
    // same convention.
    Q_PROPERTY(bool authorised READ authorised WRITE setAuthorised NOTIFY authorisedChanged)
    Q_PROPERTY(bool contentLoaded READ contentLoaded WRITE setContentLoaded NOTIFY contentLoadedChanged)
    Q_PROPERTY(QString releaseNotes READ releaseNotes WRITE setReleaseNotes NOTIFY releaseNotesChanged)
    Q_PROPERTY(qreal defaultScale READ defaultScale NOTIFY defaultScaleChanged)
    Q_PROPERTY(QString currentChannelId READ currentChannelId NOTIFY currentChannelIdChanged)
    Q_PROPERTY(bool proxyDefaults READ proxyDefaults WRITE setProxyDefaults NOTIFY proxyDefaultsChanged)
    Q_PROPERTY(QString proxyHost READ proxyHost WRITE setProxyHost NOTIFY proxyHostChanged)
    Q_PROPERTY(quint16 proxyPort READ proxyPort WRITE setProxyPort NOTIFY proxyPortChanged)
    Q_PROPERTY(QString proxyLogin READ proxyLogin WRITE setProxyLogin NOTIFY proxyLoginChanged)
    Q_PROPERTY(QString proxyPassword READ proxyPassword WRITE setProxyPassword NOTIFY proxyPasswordChanged)
    Q_PROPERTY(bool useJabraImplementation READ useJabraImplementation WRITE setUseJabraImplementation NOTIFY useJabraImplementationChanged)
    Q_PROPERTY(bool usePlantronicsImplementation READ usePlantronicsImplementation WRITE setUsePlantronicsImplementation NOTIFY usePlantronicsImplementationChanged)
    Q_PROPERTY(bool useSennheiserImplementation READ useSennheiserImplementation WRITE setUseSennheiserImplementation NOTIFY useSennheiserImplementationChanged)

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
    void setMarkToDialPending(bool pending) { m_markToDialPending = pending; }

    void setDefaultScale(qreal scale);
    void setCurrentChannelId(const QString& id);

    contactItem* contactById(const QString& id) const;
    void invalidateSession();
    // Lets the event loop run for the given time on a monotonic clock.
    void processEventsFor(int milliseconds);
    void loadSettings();

    QHash<QString, colorRecord>& colors() { return m_colors; }
    QHash<QString, iconRecord>& icons() { return m_icons; }
    int& pendingScheduleRequests() { return m_pendingScheduleRequests; }
    QList<contactItem*>& allContacts() { return m_allContacts; }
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

    QVariant profileNumbers() const;
    QVariant profileMobileNumbers() const;
    QVariant profileWorkNumbers() const;
    QVariant profileHomeNumbers() const;
    QVariant profileCustomFields() const;
    QVariant profileEmails() const;
    QVariant profileSearchTags() const;
    QVariant profileAvatars() const;
    QVariant callModes() const;
    QVariant contacts() const;
    QVariant ownFolders() const;
    QVariant ownPhoneNumbers() const;
    QVariant ownSchedulesProxy() const;
    QVariant userProfiles() const;
    QVariant queues() const;
    QVariant members() const;
    QVariant callers() const;
    QVariant allCallers() const;
    QVariant cid() const;
    QVariant callsHistory() const;
    QVariant phoneDevices() const;
    QVariant inputDevices() const;
    QVariant outputDevices() const;
    QVariant ringingDevices() const;
    QVariant languages() const;
    QVariant themes() const;
    QVariant branches() const;
    QVariant automationList() const;
    bool disableUpdates() const { return m_disableUpdates; }

    bool authorised() const { return m_authorised; }
    void setAuthorised(bool value);
    bool contentLoaded() const { return m_contentLoaded; }
    void setContentLoaded(bool value);
    QString releaseNotes() const { return m_releaseNotes; }
    void setReleaseNotes(const QString& value);
    qreal defaultScale() const { return m_defaultScale; }
    QString currentChannelId() const { return m_currentChannelId; }
    bool proxyDefaults() const { return m_proxyDefaults; }
    void setProxyDefaults(bool value);
    QString proxyHost() const { return m_proxyHost; }
    void setProxyHost(const QString& value);
    quint16 proxyPort() const { return m_proxyPort; }
    void setProxyPort(quint16 value);
    QString proxyLogin() const { return m_proxyLogin; }
    void setProxyLogin(const QString& value);
    QString proxyPassword() const { return m_proxyPassword; }
    void setProxyPassword(const QString& value);
    bool useJabraImplementation() const { return m_useJabraImplementation; }
    void setUseJabraImplementation(bool value);
    bool usePlantronicsImplementation() const { return m_usePlantronicsImplementation; }
    void setUsePlantronicsImplementation(bool value);
    bool useSennheiserImplementation() const { return m_useSennheiserImplementation; }
    void setUseSennheiserImplementation(bool value);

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
    Q_INVOKABLE void clean();

signals:
    void toolTip(const QString& text, bool error);
    void quitRequest();
    void cleanRequest();
    void authorisationError();
    void trayMenuOpen();
    void forceCalleridPbxDidIdChanged();

    void authorisedChanged();
    void contentLoadedChanged();
    void releaseNotesChanged();
    void defaultScaleChanged();
    void currentChannelIdChanged();
    void proxyDefaultsChanged();
    void proxyHostChanged();
    void proxyPortChanged();
    void proxyLoginChanged();
    void proxyPasswordChanged();
    void useJabraImplementationChanged();
    void usePlantronicsImplementationChanged();
    void useSennheiserImplementationChanged();

private:
    core();
    void initDataPath();

    QString m_dataPath;
    QQmlApplicationEngine* m_engine = nullptr;
    ::callsTabView* m_callsTabView = nullptr;
    bool m_defaultAccountFound = false;
    QString m_forceCalleridPbxDidId = QStringLiteral("0");
    bool m_markToDialPending = false;
    int m_callIdBase = 0;
    int m_pendingScheduleRequests = 0;
    QHash<QString, colorRecord> m_colors;
    QHash<QString, iconRecord> m_icons;
    QList<contactItem*> m_allContacts;

    bool m_disableUpdates = false;
    bool m_authorised = false;
    bool m_contentLoaded = false;
    QString m_releaseNotes;
    qreal m_defaultScale = 1.0;
    QString m_currentChannelId;
    bool m_proxyDefaults = true;
    QString m_proxyHost;
    quint16 m_proxyPort = 1234;
    QString m_proxyLogin;
    QString m_proxyPassword;
    bool m_useJabraImplementation = true;
    bool m_usePlantronicsImplementation = true;
    bool m_useSennheiserImplementation = true;

    listModel* m_profileNumbers = nullptr;
    listModel* m_profileMobileNumbers = nullptr;
    listModel* m_profileWorkNumbers = nullptr;
    listModel* m_profileHomeNumbers = nullptr;
    listModel* m_profileCustomFields = nullptr;
    listModel* m_profileEmails = nullptr;
    listModel* m_profileSearchTags = nullptr;
    listModel* m_profileAvatars = nullptr;
    listModel* m_callModes = nullptr;
    listModel* m_contacts = nullptr;
    listModel* m_ownFolders = nullptr;
    listModel* m_ownPhoneNumbers = nullptr;
    listModel* m_ownSchedules = nullptr;
    listModel* m_ownSchedulesProxy = nullptr;
    listModel* m_userProfiles = nullptr;
    listModel* m_allProfiles = nullptr;
    listModel* m_queues = nullptr;
    listModel* m_members = nullptr;
    listModel* m_callers = nullptr;
    listModel* m_allCallers = nullptr;
    listModel* m_cid = nullptr;
    listModel* m_callsHistory = nullptr;
    listModel* m_phoneDevices = nullptr;
    listModel* m_inputDevices = nullptr;
    listModel* m_outputDevices = nullptr;
    listModel* m_ringingDevices = nullptr;
    listModel* m_languages = nullptr;
    listModel* m_themes = nullptr;
    listModel* m_branches = nullptr;
    listModel* m_automationList = nullptr;
};
