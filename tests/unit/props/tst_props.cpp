// core's properties: the rule every setter follows and its exceptions, the
// stored preferences with their keys and defaults, the loader, and the proxy
// password's way into the secret store. The expected names, types, defaults
// and keys are written out here on their own, not taken from the table the
// code is made from.

#include "core.h"
#include "dropdownitem.h"
#include "globalshortcut.h"
#include "listmodel.h"
#include "memorysecretstore.h"
#include "models/contactitem.h"
#include "settings.h"
#include "yodtypes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The in-memory store that core is given in place of a real one, kept here so the cases can read
// it, fill it and switch it off. It points at a local of main, does not own it, and is null until
// main has set it, so it must not be used from static initialisers.
MemorySecretStore* fakeStore = nullptr;

// A property as the preferences describe it. `next` differs from the
// default; `stored` is what its key holds right after the setter wrote
// `next` (invalid: `next` itself); `raw` is `next` as written in
// settings.ini by hand (null: the loader does not read the key).
struct Expected {
    // The name as QML and the meta-object know it. It is looked up as text, so a misspelt one is
    // caught at run time by propertyKinds and not by the compiler.
    const char* name;
    // The meta-type id the property must report. Enumerations use their registered id here,
    // although their values in the table are plain ints; sameValue bridges the two.
    int type;
    QVariant defaultValue;
    // Null when the setter is not expected to write to settings.ini. A key without a raw text is
    // possible too: the two sign-in switches are written by their setters but left out of the load
    // tests.
    const char* key;
    QVariant next;
    QVariant stored;
    const char* raw;
    // True for the setters that signal even when the value stays the same: the two avatars and the
    // active profile id. The count of signals after an equal write is then 1 instead of 0.
    bool alwaysNotifies;
};

// The window in its default place: 360 by 900, centred, so 180 and 450 are half the width and half
// the height. An available area of 1920 by 1040 gives x = 960 - 180 = 780 and y = 520 - 450 = 70.
// Only the size of the area enters, not its origin, and on an area lower than 900 y becomes
// negative. The result must equal core's own default to the pixel.
QRect defaultGeometry()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    return QRect(available.width() / 2 - 180, available.height() / 2 - 450, 360, 900);
}

// The table is built on the first call, not at program start, because the default geometry needs a
// screen and so a running QGuiApplication. After that the same rows serve every data-driven case.
// A new writable property needs a row here and new totals in propertyKinds.
const QVector<Expected>& readWriteProperties()
{
    const int Bool = QMetaType::Bool, Int = QMetaType::Int, UInt = QMetaType::UInt, Real = QMetaType::Double,
              Text = QMetaType::QString;
    // An invalid variant, used in the stored column to say that the key holds the same value as
    // `next`.
    const QVariant none;
    // The braces matter for `empty`: with round brackets the compiler would take it for the
    // declaration of a function. It holds a QString without text, which is not the same as the
    // invalid `none`.
    const QVariant yes(true), no(false), empty{QString()};
    // Some values are chosen for the side effects of their setters. The schedule user "nobody" is
    // in no directory, so no colleague's data is copied; the device numbers are ones initTestCase
    // has put into the lists; the theme, language and branch rows exist. The keys do not always
    // follow the names: playCallIncomingTone is stored as playRingingSound. The language is stored
    // by its name and a hotkey in percent-encoded form, so these rows fill the stored column.
    static const QVector<Expected> table = {
        // Sign-in.
        {"login", Text, empty, nullptr, QStringLiteral("anna"), none, nullptr, false},
        {"password", Text, empty, nullptr, QStringLiteral("secret"), none, nullptr, false},
        {"savePasswordChecked", Bool, no, "authorisation/savePassword", yes, none, nullptr, false},
        {"loginAutomaticallyChecked", Bool, no, "authorisation/loginAutomatically", yes, none, nullptr, false},
        {"authorised", Bool, no, nullptr, yes, none, nullptr, false},
        {"contentLoaded", Bool, no, nullptr, yes, none, nullptr, false},
        {"ownUserId", Text, empty, nullptr, QStringLiteral("u42"), none, nullptr, false},
        // Window.
        {"rootItemState", Text, QStringLiteral("normal"), nullptr, QStringLiteral("expanded"), none, nullptr, false},
        {"mainAppMinimumWidth", Int, 0, nullptr, 700, none, nullptr, false},
        {"mainWindowGeometry", QMetaType::QRect, defaultGeometry(), "main/geometry", QRect(10, 20, 300, 400), none,
         "@Rect(10 20 300 400)", false},
        {"queuesHeight", Int, 100, "main/queuesHeight", 150, none, "150", false},
        // Contacts view.
        {"contactsListViewMode", qMetaTypeId<YODTypes::ContactsListViewMode>(), int(YODTypes::ExtendedContactsList),
         "main/contactsListViewMode", int(YODTypes::SlimContactsList), none, "1", false},
        {"contactsListColumnsCount", Int, 2, "main/contactsListColumnsCount", 3, none, "3", false},
        {"contactsListExpanded", Bool, no, "main/contactsListExpanded", yes, none, "true", false},
        {"contactsListGroupChecked", Int, 1, nullptr, 0, none, nullptr, false},
        {"contactsListSortBy", qMetaTypeId<YODTypes::ContactsListSortMode>(), int(YODTypes::SortByFirstName), nullptr,
         int(YODTypes::SortByLastName), none, nullptr, false},
        {"contactsListFilter", Text, empty, nullptr, QStringLiteral("0812"), none, nullptr, false},
        {"selectedUserId", Text, empty, nullptr, QStringLiteral("7"), none, nullptr, false},
        {"selectedContactGroupType", qMetaTypeId<YODTypes::ContactGroupType>(), int(YODTypes::ContactsGroup), nullptr,
         int(YODTypes::UsersGroup), none, nullptr, false},
        {"profileIsUser", Bool, no, nullptr, yes, none, nullptr, false},
        {"isNewProfile", Bool, no, nullptr, yes, none, nullptr, false},
        // Own profile and active presence profile.
        {"ownProfileName", Text, empty, nullptr, QStringLiteral("Anna"), none, nullptr, false},
        {"ownProfileSurname", Text, empty, nullptr, QStringLiteral("Berg"), none, nullptr, false},
        {"ownProfileAvatar", Text, empty, nullptr, QStringLiteral("file:///a.png"), none, nullptr, true},
        {"ownProfileTextNote", Text, empty, nullptr, QStringLiteral("note"), none, nullptr, false},
        {"activeProfileId", Text, empty, nullptr, QStringLiteral("p1"), none, nullptr, true},
        {"activeProfileIcon", Text, empty, nullptr, QStringLiteral("icon"), none, nullptr, false},
        {"activeProfileColor", Text, empty, nullptr, QStringLiteral("#ff0000"), none, nullptr, false},
        {"activeProfileName", Text, empty, nullptr, QStringLiteral("Away"), none, nullptr, false},
        {"activeProfileScheduleId", Text, empty, nullptr, QStringLiteral("s1"), none, nullptr, false},
        {"activeProfileType", qMetaTypeId<YODTypes::ProfileType>(), int(YODTypes::DefaultProfile), nullptr,
         int(YODTypes::ScheduledProfile), none, nullptr, false},
        {"activeProfileIsDND", Bool, no, nullptr, yes, none, nullptr, false},
        {"activeProfileIsForced", Bool, no, nullptr, yes, none, nullptr, false},
        // Profile details.
        {"scheduleUserId", Text, empty, nullptr, QStringLiteral("nobody"), none, nullptr, false},
        {"profileName", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileExtension", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileIcon", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileColor", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileOwnerId", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileCreatorId", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileAlias", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileSurname", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileOrigin", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileAvatar", Text, empty, nullptr, QStringLiteral("file:///b.png"), none, nullptr, true},
        {"profileAvatarId", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileTextNote", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileCountry", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileGoogle", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileFacebook", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileInstagram", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        {"profileTwitter", Text, empty, nullptr, QStringLiteral("x"), none, nullptr, false},
        // Call records.
        {"historyEntriesCount", UInt, 0u, nullptr, 5u, none, nullptr, false},
        {"historyNewEntries", UInt, 0u, nullptr, 5u, none, nullptr, false},
        {"recordingEntriesCount", UInt, 0u, nullptr, 5u, none, nullptr, false},
        {"recordingNewEntries", UInt, 0u, nullptr, 5u, none, nullptr, false},
        {"voicemailEntriesCount", UInt, 0u, nullptr, 5u, none, nullptr, false},
        {"voicemailNewEntries", UInt, 0u, nullptr, 5u, none, nullptr, false},
        // Queues and chat.
        {"currentQueueId", Text, empty, nullptr, QStringLiteral("q1"), none, nullptr, false},
        {"queueName", Text, empty, nullptr, QStringLiteral("Sales"), none, nullptr, false},
        {"queueNumber", Text, empty, nullptr, QStringLiteral("500"), none, nullptr, false},
        {"queueWaiting", Int, 0, nullptr, 4, none, nullptr, false},
        {"queueWaitLongest", Int, 0, nullptr, 4, none, nullptr, false},
        {"queueMemberAvailable", Int, 0, nullptr, 4, none, nullptr, false},
        {"queueMemberTotal", Int, 0, nullptr, 4, none, nullptr, false},
        {"queueWaitAverage", Int, 0, nullptr, 4, none, nullptr, false},
        {"queueCompleted", Int, 0, nullptr, 4, none, nullptr, false},
        {"queueTotal", Int, 0, nullptr, 4, none, nullptr, false},
        {"queueServiceLevel", Real, 0.0, nullptr, 0.75, none, nullptr, false},
        {"unreadChatMessages", Int, 0, nullptr, 3, none, nullptr, false},
        // Calls and accounts.
        {"currentPhoneNumber", Text, empty, nullptr, QStringLiteral("0812"), none, nullptr, false},
        {"availableDevicesCount", Int, 0, nullptr, 2, none, nullptr, false},
        {"defaultAccountId", Text, empty, "account/defaultAccountId", QStringLiteral("acc1"), none, "acc1", false},
        {"lastSelectedAccountId", Text, empty, "account/lastSelectedAccountId", QStringLiteral("acc2"), none, "acc2",
         false},
        // Sound devices (the lists hold device 0, "Mic" as device 3 and "Speaker" as device 4).
        {"currentInputDeviceIndex", Int, 0, nullptr, 3, none, nullptr, false},
        {"currentOutputDeviceIndex", Int, 0, nullptr, 4, none, nullptr, false},
        {"currentRingingDeviceIndex", Int, 0, nullptr, 4, none, nullptr, false},
        {"preferredInputDeviceIndex", Int, 0, nullptr, 3, none, nullptr, false},
        {"preferredOutputDeviceIndex", Int, 0, nullptr, 4, none, nullptr, false},
        {"preferredRingingDeviceIndex", Int, 0, nullptr, 4, none, nullptr, false},
        {"currentInputDeviceName", Text, empty, nullptr, QStringLiteral("Mic"), none, nullptr, false},
        {"currentOutputDeviceName", Text, empty, nullptr, QStringLiteral("Speaker"), none, nullptr, false},
        {"currentRingingDeviceName", Text, empty, nullptr, QStringLiteral("Speaker"), none, nullptr, false},
        {"preferredInputDeviceName", Text, empty, "preferences/preferredInputDeviceName", QStringLiteral("Mic"), none,
         "Mic", false},
        {"preferredOutputDeviceName", Text, empty, "preferences/preferredOutputDeviceName", QStringLiteral("Speaker"),
         none, "Speaker", false},
        {"preferredRingingDeviceName", Text, empty, "preferences/preferredRingingDeviceName", QStringLiteral("Bell"),
         none, "Bell", false},
        // Language, theme, updates.
        {"currentLanguage", Int, 0, "main/language", 1, QStringLiteral("Polish"), "Polish", false},
        {"currentThemeIndex", Int, 0, "preferences/currentThemeIndex", 2, none, "2", false},
        {"currentBranchIndex", Int, 0, "preferences/currentBranchIndex", 1, none, "1", false},
        {"currentBranchName", Text, QStringLiteral("stable"), nullptr, QStringLiteral("beta"), none, nullptr, false},
        {"releaseNotes", Text, empty, nullptr, QStringLiteral("<p>new</p>"), none, nullptr, false},
        // Hotkeys.
        {"hotkeyAnswerCall", Text, QStringLiteral("Num+Enter"), "preferences/hotkeyAnswerCall",
         QStringLiteral("Ctrl+F5"), QStringLiteral("Ctrl%2BF5"), "Ctrl%2BF5", false},
        {"hotkeyHangupCall", Text, QStringLiteral("Num+-"), "preferences/hotkeyHangupCall", QStringLiteral("Ctrl+F5"),
         QStringLiteral("Ctrl%2BF5"), "Ctrl%2BF5", false},
        {"hotkeyBlindTransferCall", Text, QStringLiteral("Num++"), "preferences/hotkeyBlindTransferCall",
         QStringLiteral("Ctrl+F5"), QStringLiteral("Ctrl%2BF5"), "Ctrl%2BF5", false},
        {"hotkeyAttendantTransferCall", Text, QStringLiteral("Num+*"), "preferences/hotkeyAttendantTransferCall",
         QStringLiteral("Ctrl+F5"), QStringLiteral("Ctrl%2BF5"), "Ctrl%2BF5", false},
        {"hotkeyMakeCall", Text, QStringLiteral("Num+,"), "preferences/hotkeyMakeCall", QStringLiteral("Ctrl+F5"),
         QStringLiteral("Ctrl%2BF5"), "Ctrl%2BF5", false},
        {"hotkeyPark", Text, QStringLiteral("Num+/"), "preferences/hotkeyPark", QStringLiteral("Ctrl+F5"),
         QStringLiteral("Ctrl%2BF5"), "Ctrl%2BF5", false},
        {"hotkeyFullscreen", Text, QStringLiteral("F11"), "preferences/hotkeyFullscreen", QStringLiteral("Ctrl+F5"),
         QStringLiteral("Ctrl%2BF5"), "Ctrl%2BF5", false},
        {"hotkeyMarkToDial", Text, QStringLiteral("F3"), "preferences/hotkeyMarkToDial", QStringLiteral("Ctrl+F4"),
         QStringLiteral("Ctrl%2BF4"), "Ctrl%2BF4", false},
        {"hotkeyAnswerCallEnabled", Bool, yes, "preferences/hotkeyAnswerCallEnabled", no, none, "false", false},
        {"hotkeyHangupCallEnabled", Bool, yes, "preferences/hotkeyHangupCallEnabled", no, none, "false", false},
        {"hotkeyBlindTransferCallEnabled", Bool, yes, "preferences/hotkeyBlindTransferCallEnabled", no, none, "false",
         false},
        {"hotkeyAttendantTransferCallEnabled", Bool, yes, "preferences/hotkeyAttendantTransferCallEnabled", no, none,
         "false", false},
        {"hotkeyMakeCallEnabled", Bool, yes, "preferences/hotkeyMakeCallEnabled", no, none, "false", false},
        {"hotkeyParkEnabled", Bool, yes, "preferences/hotkeyParkEnabled", no, none, "false", false},
        {"hotkeyFullscreenEnabled", Bool, yes, "preferences/hotkeyFullscreenEnabled", no, none, "false", false},
        {"hotkeyMarkToDialEnabled", Bool, yes, "preferences/hotkeyMarkToDialEnabled", no, none, "false", false},
        // Appearance and window behaviour.
        {"appScale", Real, 1.0, "preferences/appScale", 1.5, none, "1.5", false},
        {"appFontScale", Real, 1.0, "preferences/appFontScale", 1.25, none, "1.25", false},
        {"useDefaultAppScale", Bool, yes, "preferences/useDefaultAppScale", no, none, "false", false},
        {"minimizeToTray", Bool, no, "preferences/minimizeToTray", yes, none, "true", false},
        {"minimizeOnClose", Bool, yes, "preferences/minimizeOnClose", no, none, "false", false},
        {"startMinimized", Bool, no, "preferences/startMinimized", yes, none, "true", false},
        {"minimizeOnCallEnd", Bool, no, "preferences/minimizeOnCallEnd", yes, none, "true", false},
        {"startWindowed", Bool, yes, "preferences/startWindowed", no, none, "false", false},
        {"startFullscreen", Bool, no, "preferences/startFullscreen", yes, none, "true", false},
        {"launchOnStartup", Bool, no, "preferences/launchOnStartup", yes, none, "true", false},
        {"alwaysOnTop", Bool, no, "preferences/alwaysOnTop", yes, none, "true", false},
        {"catchTheCallto", Bool, no, "preferences/catchTheCallto", yes, none, "true", false},
        {"layoutDirectionIndex", Int, 0, "preferences/layoutDirectionIndex", 2, none, "2", false},
        // Tones and schedules.
        {"playCallIncomingTone", Bool, yes, "preferences/playRingingSound", no, none, "false", false},
        {"playCallWaitingTone", Bool, yes, "preferences/playWaitingSound", no, none, "false", false},
        {"playCallBusyTone", Bool, yes, "preferences/playCallBusyTone", no, none, "false", false},
        {"playCallDisconnectTone", Bool, no, "preferences/playCallDisconnectTone", yes, none, "true", false},
        {"nextScheduleOnUser", Bool, no, "preferences/nextScheduleOnUser", yes, none, "true", false},
        // Notifications.
        {"raiseOnIncomingCall", Bool, yes, "preferences/raiseOnIncomingCall", no, none, "false", false},
        {"raiseOnChatMessage", Bool, yes, "preferences/raiseOnChatMessage", no, none, "false", false},
        {"raiseOnVoicemail", Bool, yes, "preferences/raiseOnVoicemail", no, none, "false", false},
        {"raiseOnContactIsAvailable", Bool, no, "preferences/raiseOnContactIsAvailable", yes, none, "true", false},
        {"showPopupOnIncomingCall", Bool, yes, "preferences/showPopupOnIncomingCall", no, none, "false", false},
        {"tipWhenContactComesOnline", Bool, yes, "preferences/tipWhenContactComesOnline", no, none, "false", false},
        {"tipWhenChatMessageReceived", Bool, yes, "preferences/tipWhenChatMessageReceived", no, none, "false", false},
        {"tipWhenIncomingCall", Bool, yes, "preferences/tipWhenIncomingCall", no, none, "false", false},
        {"tipWhenNewVoicemail", Bool, yes, "preferences/tipWhenNewVoicemail", no, none, "false", false},
        {"tipWhenNewCallerInQueue", Bool, no, "preferences/tipWhenNewCallerInQueue", yes, none, "true", false},
        {"playSoundOnChatMessage", Bool, no, "preferences/playSoundOnChatMessage", yes, none, "true", false},
        {"blinkWindowOnChatMessage", Bool, no, "preferences/blinkWindowOnChatMessage", yes, none, "true", false},
        // Headset switches.
        {"useJabraImplementation", Bool, yes, "preferences/useJabraImplementation", no, none, "false", false},
        {"usePlantronicsImplementation", Bool, yes, "preferences/usePlantronicsImplementation", no, none, "false",
         false},
        {"useSennheiserImplementation", Bool, yes, "preferences/useSennheiserImplementation", no, none, "false", false},
        // Proxy (the password: see the secret-store tests).
        {"proxyDefaults", Bool, yes, "preferences/proxyDefaults", no, none, "false", false},
        {"proxyHost", Text, empty, "preferences/proxyHost", QStringLiteral("proxy.example"), none, "proxy.example",
         false},
        {"proxyPort", QMetaType::UShort, 1234, "preferences/proxyPort", 8080, none, "8080", false},
        {"proxyLogin", Text, empty, "preferences/proxyLogin", QStringLiteral("bob"), none, "bob", false},
        {"proxyPassword", Text, empty, nullptr, QStringLiteral("pa55"), none, nullptr, false},
    };
    return table;
}

// The properties that hand a list to QML. Each is constant: the pointer stays the same and only
// the rows change. Together with disableUpdates these 28 make up the 29 constants counted in
// propertyKinds.
const char* const kModels[] = {"profileNumbers",
                               "profileMobileNumbers",
                               "profileWorkNumbers",
                               "profileHomeNumbers",
                               "profileCustomFields",
                               "profileEmails",
                               "profileSearchTags",
                               "profileAvatars",
                               "callModes",
                               "contacts",
                               "ownFolders",
                               "ownPhoneNumbers",
                               "ownSchedulesProxy",
                               "userProfiles",
                               "queues",
                               "members",
                               "callers",
                               "allCallers",
                               "cid",
                               "callsHistory",
                               "phoneDevices",
                               "inputDevices",
                               "outputDevices",
                               "ringingDevices",
                               "languages",
                               "themes",
                               "branches",
                               "automationList"};

// An unknown name gives index -1 and with it an invalid property, not a crash. A case that takes
// its name from the table relies on propertyKinds having checked that the name exists.
QMetaProperty propertyOf(const char* name)
{
    const QMetaObject* meta = core::instance()->metaObject();
    return meta->property(meta->indexOfProperty(name));
}

// Enumerations compare by their value, everything else in the property's type.
bool sameValue(const QMetaProperty& property, const QVariant& actual, const QVariant& expected)
{
    // An enumeration is read as a variant of its own type while the table holds an int, so
    // comparing the variants directly would not match even for the same value.
    if (property.isEnumType())
        return actual.toInt() == expected.toInt();
    // The conversion works on a copy and lets the table use handy literals: 1234 is an int there,
    // but proxyPort is an unsigned short. An expected value that cannot be converted counts as
    // different.
    QVariant converted = expected;
    if (!converted.convert(property.userType()))
        return false;
    return actual == converted;
}

// The path follows core's data directory, which main has moved into a temporary folder before core
// is first used. Calling this earlier would create core with the wrong directory.
QString settingsPath()
{
    return core::instance()->dataPath() + QStringLiteral("/settings.ini");
}

// Replaces settings.ini behind the settings store's back, the way a file
// left by an earlier run looks at start.
void writeSettingsFile(const QByteArray& text)
{
    // Grows with each call, so that two files written within the same moment still differ in time:
    // the first is stamped one second ahead of the clock, the second two seconds, and so on.
    static int generation = 0;
    // Changes still held in memory go out to the old file first. If they were left waiting, a
    // later sync could mix them into the new text.
    syncSettings();
    QFile file(settingsPath());
    // A failed check in a helper leaves only the helper. The test is marked as failed, but its own
    // code goes on after the call.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing writes out the buffered text. It has to happen before the time stamp is set, because
    // a write after that would replace the stamp with the current time.
    file.close();
    // A distinct time stamp, so that the store sees a changed file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The file must be open for its time to be set, and ReadWrite is used because it keeps the
    // text just written, where WriteOnly alone would empty it.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(++generation), QFileDevice::FileModificationTime));
    file.close();
    // The second sync makes the store take in the new file, so that the next reload sees this text
    // and not the values it still had in memory.
    syncSettings();
}

// Gives what is really on disk, not what the store holds in memory, hence the sync first. A file
// that cannot be opened gives an empty text, the same as an empty file.
QByteArray settingsFileText()
{
    syncSettings();
    QFile file(settingsPath());
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// The loader runs once per process in the program; between cases the lists it
// appends to are emptied first.
void reload()
{
    // Core is one object for the whole run, so a reload stands in for a restart. It resets only
    // what the loader reads: login or profileName keep whatever an earlier case left in them. The
    // branches need no clearing here; emptySettingsGiveLists finds just its two rows after many
    // reloads.
    core* c = core::instance();
    c->themesModel()->clear(true);
    c->languagesModel()->clear(true);
    c->automationListModel()->clear(true);
    c->loadSettings();
}

// The index is the number of the device, kept on the row, and not the row's position. "Mic" is the
// third input row, position 2, but carries 3, and it is this 3 that the device index properties
// take.
void addDevice(listModel* list, const QString& name, int index)
{
    auto* row = new dropdownItem(name, list);
    row->setIndex(index);
    list->appendRow(row);
}

} // namespace

// Qt Test runs the slots in the order they are declared here, all against the same core object. A
// case therefore starts from a settings file of its own and a reload where stored values matter,
// and puts back what the loader does not reset. emptySettingsGiveDefaults comes before the setter
// cases, since for unstored properties it sees the values core started with.
class tst_props : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void propertyKinds();
    void constantsAndReadOnly();
    void emptySettingsGiveDefaults_data();
    void emptySettingsGiveDefaults();
    void emptySettingsGiveLists();
    void settersFollowTheRule_data();
    void settersFollowTheRule();
    void storedSettingsLoad_data();
    void storedSettingsLoad();
    void storedSettingsFillDeviceNamesAndAutomations();
    void storedValuesConvert_data();
    void storedValuesConvert();
    void storedHotkeyTexts_data();
    void storedHotkeyTexts();
    void hotkeyTextsStoredAsUtf8();
    void storedIndexOutOfRange_data();
    void storedIndexOutOfRange();
    void indexOutOfRangeIsIgnored_data();
    void indexOutOfRangeIsIgnored();
    void groupCheckedIsAFlag();
    void languageSurvivesRestart();
    void branchNameFindsItsRow();
    void branchIndexNamesItsRow();
    void scheduleUserIdCopiesColleague();
    void ownUserIdMakesSafeFolderOnly_data();
    void ownUserIdMakesSafeFolderOnly();
    void markToDialFollowsItsSwitch();
    void proxyPasswordGoesToSecretStore();
    void secretStoreAskedWhenThePasswordIsNeeded();
    void clearTextProxyPasswordMoves();
    void secretStoreWinsOverClearText();
    void noSecretStoreWritesNoSecret();
};

void tst_props::initTestCase()
{
    core* c = core::instance();
    // Guards the user's real data. If core did not take its directory from the temporary folder,
    // the cases would overwrite a real settings.ini; a failure here stops the whole run before any
    // of them starts.
    QVERIFY(c->dataPath().startsWith(qEnvironmentVariable("XDG_DATA_HOME")));
    QVERIFY(!QFile::exists(settingsPath()));
    // The softphone's device scan as it would leave the lists.
    for (listModel* list : {c->inputDevicesModel(), c->outputDevicesModel(), c->ringingDevicesModel()}) {
        // The default entry has a negative number, and a different one per direction: -1 for
        // input, -2 for output and ringing. With the rows below, the input list knows -1, 0 and 3,
        // the other two know -2, 0 and 4. indexOutOfRangeIsIgnored depends on exactly these sets.
        addDevice(list, QStringLiteral("Default"), list == c->inputDevicesModel() ? -1 : -2);
        addDevice(list, QStringLiteral("Built-in"), 0);
    }
    addDevice(c->inputDevicesModel(), QStringLiteral("Mic"), 3);
    addDevice(c->outputDevicesModel(), QStringLiteral("Speaker"), 4);
    addDevice(c->ringingDevicesModel(), QStringLiteral("Speaker"), 4);
    // The parent of the per-user folders. ownUserIdMakesSafeFolderOnly looks for new folders in it
    // and compares its entries before and after.
    QDir(c->dataPath()).mkpath(QStringLiteral("data"));
    reload();
}

// Runs before each case and also before each data row, so a case may switch the store off or leave
// a secret in it without restoring anything itself.
void tst_props::init()
{
    fakeStore->setAvailable(true);
    fakeStore->clear();
}

void tst_props::propertyKinds()
{
    const QMetaObject* meta = core::instance()->metaObject();
    int properties = 0, constants = 0, readOnly = 0, notifying = 0;
    // Starting after QObject's own properties keeps objectName out of the totals.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        ++properties;
        // Constant is asked first because a constant property is not writable either; in the other
        // order the lists would be counted as read-only.
        if (property.isConstant())
            ++constants;
        else if (!property.isWritable())
            ++readOnly;
        if (property.hasNotifySignal()) {
            ++notifying;
            // The name rule is what QML code relies on when it writes handlers such as
            // onLoginChanged. The signals carry no value, so a listener has to read the property
            // again.
            QCOMPARE(property.notifySignal().name(), QByteArray(property.name()) + "Changed");
            QCOMPARE(property.notifySignal().parameterCount(), 0);
        }
    }
    // The totals fit together: 144 writable + 2 read-only + 29 constants = 175, and the 144 + 2
    // that can change are the 146 with a signal. A property added to core but not to the table
    // shows up here as a wrong total.
    QCOMPARE(properties, 175);
    QCOMPARE(constants, 29);
    QCOMPARE(readOnly, 2);
    QCOMPARE(notifying, 146);
    int writable = 0;
    for (const Expected& expected : readWriteProperties()) {
        const QMetaProperty property = propertyOf(expected.name);
        QVERIFY2(property.isValid(), expected.name);
        QVERIFY2(property.isWritable(), expected.name);
        QVERIFY2(property.hasNotifySignal(), expected.name);
        QCOMPARE(property.userType(), expected.type);
        ++writable;
    }
    // Counts the rows of the table. Together with the total above, it shows that no writable
    // property was left out, as long as no name is listed twice.
    QCOMPARE(writable, 144);
}

void tst_props::constantsAndReadOnly()
{
    core* c = core::instance();
    // A set, so that two properties handing out the same list would leave fewer than 28 entries.
    QSet<QObject*> models;
    for (const char* name : kModels) {
        const QMetaProperty property = propertyOf(name);
        QVERIFY2(property.isConstant() && !property.isWritable(), name);
        QObject* model = property.read(c).value<QObject*>();
        QVERIFY2(qobject_cast<listModel*>(model), name);
        models.insert(model);
    }
    QCOMPARE(models.size(), 28);
    // The check on the set shows only that the lists differ. This one ties a property name to its
    // C++ getter.
    QCOMPARE(propertyOf("languages").read(c).value<QObject*>(), c->languagesModel());
    QVERIFY(propertyOf("disableUpdates").isConstant());
    QCOMPARE(propertyOf("disableUpdates").userType(), int(QMetaType::Bool));

    // QML can read and follow these two but not assign them; they are changed through C++ setters.
    // They still keep to the rule of the writable ones, that an equal value gives no signal, so
    // two identical calls below count as one change.
    for (const char* name : {"defaultScale", "currentChannelId"}) {
        const QMetaProperty property = propertyOf(name);
        QVERIFY2(!property.isWritable() && !property.isConstant() && property.hasNotifySignal(), name);
    }
    QCOMPARE(propertyOf("defaultScale").userType(), int(QMetaType::Double));
    QSignalSpy channel(c, &core::currentChannelIdChanged);
    c->setCurrentChannelId(QStringLiteral("ch1"));
    c->setCurrentChannelId(QStringLiteral("ch1"));
    QCOMPARE(channel.count(), 1);
    c->setCurrentChannelId(QString());
    QSignalSpy scale(c, &core::defaultScaleChanged);
    // The scale core has at this point is kept and put back at the end, because the object lives
    // on for the following cases. The channel id is emptied again for the same reason.
    const qreal before = c->defaultScale();
    c->setDefaultScale(1.75);
    c->setDefaultScale(1.75);
    QCOMPARE(scale.count(), 1);
    c->setDefaultScale(before);
}

void tst_props::emptySettingsGiveDefaults_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("expected");
    // One row per property, named after it, so a failure says at once which default is off and a
    // single property can be run from the command line.
    for (const Expected& expected : readWriteProperties())
        QTest::newRow(expected.name) << QByteArray(expected.name) << expected.defaultValue;
}

void tst_props::emptySettingsGiveDefaults()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, expected);
    // An empty file makes the loader fall back to the default of each key it reads. Properties it
    // does not read are compared with the value they have had since core was created.
    writeSettingsFile(QByteArray());
    reload();
    const QMetaProperty property = propertyOf(name);
    const QVariant actual = property.read(core::instance());
    QVERIFY2(sameValue(property, actual, expected), qPrintable(actual.toString()));
}

void tst_props::emptySettingsGiveLists()
{
    core* c = core::instance();
    writeSettingsFile(QByteArray());
    reload();
    // Turns the rows into their names, so that the order and the number of rows are compared in
    // one step. The order matters: theme and branch are stored as positions in these lists, so
    // moving a row would change what a stored number means.
    auto names = [](listModel* list) {
        QStringList out;
        for (listItem* row : list->rows())
            out << qobject_cast<dropdownItem*>(row)->name();
        return out;
    };
    QCOMPARE(names(c->themesModel()), QStringList({"Dark", "Light", "Pink"}));
    QCOMPARE(names(c->branchesModel()), QStringList({"stable", "beta"}));
    QCOMPARE(names(c->languagesModel()), QStringList({"English", "Polish", "Swedish"}));
    QCOMPARE(c->automationListModel()->count(), 0);
    // The mark-to-dial hotkey is on by default, so its default text is not just held as a property
    // but is already set on the shortcut after loading.
    QCOMPARE(c->markToDialShortcut->shortcut(), QKeySequence(QStringLiteral("F3")));
    QVERIFY(!c->markToDialPending());
}

void tst_props::settersFollowTheRule_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("initial");
    QTest::addColumn<QVariant>("next");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("alwaysNotifies");
    // Missing entries are resolved here: a null key becomes an empty string, which the test reads
    // as "not stored", and an invalid stored value becomes `next`. So queuesHeight expects 150
    // under its key, while currentLanguage sets 1 and expects "Polish".
    for (const Expected& e : readWriteProperties())
        QTest::newRow(e.name) << QByteArray(e.name) << e.defaultValue << e.next << QString::fromLatin1(e.key)
                              << (e.stored.isValid() ? e.stored : e.next) << e.alwaysNotifies;
}

// Writes four values in turn: the one already held, a new one, the new one again, and the first
// one to restore it. Signals and stored keys are checked after the first three, so both a missing
// and a superfluous signal or write are noticed.
void tst_props::settersFollowTheRule()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, initial);
    QFETCH(QVariant, next);
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(bool, alwaysNotifies);
    core* c = core::instance();
    writeSettingsFile(QByteArray());
    reload();
    const QMetaProperty property = propertyOf(name);
    QSignalSpy changed(c, property.notifySignal());
    // A separate QSettings object on the same file lists all keys, not just the expected one.
    // Starting from none also shows that loading an empty file does not write defaults into it.
    const QStringList keysBefore = QSettings(settingsPath(), QSettings::IniFormat).allKeys();
    QVERIFY(keysBefore.isEmpty());

    // The value it holds: nothing, unless the setter always notifies.
    QVERIFY(property.write(c, initial));
    QCOMPARE(changed.count(), alwaysNotifies ? 1 : 0);
    if (!key.isEmpty())
        QVERIFY2(!readSetting(key).isValid(), "an equal value was written");

    // A new value: one signal, and the key written in the same call.
    changed.clear();
    // The signal has come and the key is readable as soon as the call returns, without a sync or a
    // turn of the event loop. Code that reads the setting in a handler or right after the setter
    // may count on that.
    QVERIFY(property.write(c, next));
    QCOMPARE(changed.count(), 1);
    QVERIFY(sameValue(property, property.read(c), next));
    if (!key.isEmpty())
        QCOMPARE(readSetting(key), stored);
    // Nothing else is written (the branch name moves the branch index).
    QStringList expectedKeys;
    if (!key.isEmpty())
        expectedKeys << key;
    // The branch name has no key of its own. Setting "beta" finds row 1 and moves the index there,
    // and the index is what is stored; without this line the extra key would count as a stray
    // write.
    if (name == "currentBranchName")
        expectedKeys << QStringLiteral("preferences/currentBranchIndex");
    syncSettings();
    QCOMPARE(QSettings(settingsPath(), QSettings::IniFormat).allKeys(), expectedKeys);

    // The same new value again.
    changed.clear();
    // The key is taken away first, so that its return would prove a write. With the key still
    // there, writing the same value again could not be seen.
    if (!key.isEmpty())
        removeSetting(key);
    QVERIFY(property.write(c, next));
    QCOMPARE(changed.count(), alwaysNotifies ? 1 : 0);
    if (!key.isEmpty())
        QVERIFY2(!readSetting(key).isValid(), "an equal value was written");

    // Puts the property back to its default. The loader does not do this for properties without a
    // stored key, and a user id or profile name left behind would reach the later cases.
    QVERIFY(property.write(c, initial));
    QVERIFY(sameValue(property, property.read(c), initial));
    // The proxy password never reaches the file.
    QVERIFY(!settingsFileText().contains("pa55"));
}

void tst_props::storedSettingsLoad_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("expected");
    // Only the properties with a hand-written text get a row, as the loader ignores the keys of
    // the others. The expected value is `next`, which differs from the default, so a key that is
    // not read cannot pass unnoticed.
    for (const Expected& e : readWriteProperties())
        if (e.raw)
            QTest::newRow(e.name) << QByteArray(e.name) << e.next;
}

// A settings.ini that holds every key the loader reads, as written by hand.
void tst_props::storedSettingsLoad()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, expected);
    // The file is grouped as the INI format wants it: one section per first part of the key.
    // "main/queuesHeight" with the text 150 becomes the line queuesHeight=150 under [main]. All
    // keys are written for every row, so the case also shows that loading one value does not
    // disturb another.
    QMap<QString, QStringList> groups;
    for (const Expected& e : readWriteProperties()) {
        if (!e.raw)
            continue;
        const QString key = QString::fromLatin1(e.key);
        const int slash = key.indexOf(QLatin1Char('/'));
        // The raw text goes in unchanged and not through QSettings, because the aim is to read
        // what a person or an earlier run has left, including forms such as @Rect(10 20 300 400).
        groups[key.left(slash)] << key.mid(slash + 1) + QLatin1Char('=') + QString::fromLatin1(e.raw);
    }
    QByteArray text;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it)
        text += '[' + it.key().toLatin1() + "]\n" + it.value().join(QLatin1Char('\n')).toLatin1() + "\n\n";
    writeSettingsFile(text);
    reload();
    const QMetaProperty property = propertyOf(name);
    const QVariant actual = property.read(core::instance());
    QVERIFY2(sameValue(property, actual, expected), qPrintable(actual.toString()));
}

void tst_props::storedSettingsFillDeviceNamesAndAutomations()
{
    core* c = core::instance();
    // The comma makes automationList a list of two byte arrays. "Bell" is a device that is not in
    // the ringing list, chosen to show that a stored name is kept even when no such device is
    // present.
    writeSettingsFile("[preferences]\npreferredInputDeviceName=Mic\npreferredOutputDeviceName=Speaker\n"
                      "preferredRingingDeviceName=Bell\nautomationList=@ByteArray(one), @ByteArray(not json)\n");
    reload();
    // Only the preferred names are stored. The loader also copies them to the current names, which
    // have no key of their own.
    QCOMPARE(c->currentInputDeviceName(), QStringLiteral("Mic"));
    QCOMPARE(c->currentOutputDeviceName(), QStringLiteral("Speaker"));
    QCOMPARE(c->currentRingingDeviceName(), QStringLiteral("Bell"));
    // Every element gives a row, whether it parses or not.
    QCOMPARE(c->automationListModel()->count(), 2);
    // The row has the list as its parent, so it is destroyed with the list at the latest and the
    // caller must not delete it.
    QCOMPARE(c->automationListModel()->getRow(0)->parent(), c->automationListModel());
}

void tst_props::storedValuesConvert_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("expected");
    // The number is cut to its low 16 bits: 65541 - 65536 = 5. Neither this value nor the zero in
    // the next row brings back the default of 1234, which is used only when the key is absent.
    QTest::newRow("port above 16 bits") << QByteArray("[preferences]\nproxyPort=65541\n") << QByteArray("proxyPort")
                                        << QVariant(5);
    QTest::newRow("port zero") << QByteArray("[preferences]\nproxyPort=0\n") << QByteArray("proxyPort") << QVariant(0);
    // A value of the wrong type gives what the conversion gives, not the default.
    QTest::newRow("height not a number") << QByteArray("[main]\nqueuesHeight=tall\n") << QByteArray("queuesHeight")
                                         << QVariant(0);
    // The default of this switch is true, so the false here shows that an empty text counts as a
    // value and not as a missing key.
    QTest::newRow("switch left empty") << QByteArray("[preferences]\nuseDefaultAppScale=\n")
                                       << QByteArray("useDefaultAppScale") << QVariant(false);
    QTest::newRow("scale not a number") << QByteArray("[preferences]\nappScale=big\n") << QByteArray("appScale")
                                        << QVariant(0.0);
}

void tst_props::storedValuesConvert()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, name);
    QFETCH(QVariant, expected);
    writeSettingsFile(text);
    reload();
    const QMetaProperty property = propertyOf(name);
    const QVariant actual = property.read(core::instance());
    QVERIFY2(sameValue(property, actual, expected), qPrintable(actual.toString()));
}

void tst_props::storedHotkeyTexts_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("markToDial");
    QTest::addColumn<QString>("answer");
    // The same text is given to two hotkeys. Mark-to-dial turns down the shortcuts for copy,
    // select-all and paste and falls back to F3, while the answer hotkey takes them as they are.
    QTest::newRow("copy key") << QByteArray("Ctrl%2BC") << "F3"
                              << "Ctrl+C";
    QTest::newRow("select-all key") << QByteArray("Ctrl%2BA") << "F3"
                                    << "Ctrl+A";
    QTest::newRow("paste key") << QByteArray("Ctrl%2BV") << "F3"
                               << "Ctrl+V";
    // The comparison with the refused texts looks at upper and lower case, so this one passes.
    // Mark-to-dial then reports it in the spelling of a key sequence, "Ctrl+V", and the answer
    // hotkey keeps the text as stored.
    QTest::newRow("lower case is another text") << QByteArray("ctrl%2Bv") << "Ctrl+V"
                                                << "ctrl+v";
    // A bare plus sign stays a plus sign. The decoding is plain percent-decoding and not that of
    // web forms, where a plus would become a space.
    QTest::newRow("not encoded") << QByteArray("Shift+F2") << "Shift+F2"
                                 << "Shift+F2";
    // (Key sequences upper-case letters; only the plain text is compared.)
    QTest::newRow("utf-8") << QByteArray("Alt%2B%C3%A9") << QString() << QString::fromUtf8("Alt+\xc3\xa9");
    // The single byte E9 is not valid UTF-8, so it is read as Latin-1 and gives the same letter as
    // the two bytes C3 A9 in the row above. Both spellings of the stored text have to stay
    // readable.
    QTest::newRow("older latin-1") << QByteArray("Alt%2B%E9") << QString() << QString::fromUtf8("Alt+\xc3\xa9");
}

void tst_props::storedHotkeyTexts()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, markToDial);
    QFETCH(QString, answer);
    core* c = core::instance();
    writeSettingsFile("[preferences]\nhotkeyMarkToDial=" + stored + "\nhotkeyAnswerCall=" + stored + "\n");
    reload();
    QCOMPARE(c->hotkeyAnswerCall(), answer);
    // An empty expectation means that mark-to-dial is not compared for this row, not that its text
    // should be empty.
    if (markToDial.isEmpty())
        return;
    QCOMPARE(c->hotkeyMarkToDial(), markToDial);
    QCOMPARE(c->markToDialShortcut->shortcut(), QKeySequence::fromString(markToDial));
}

void tst_props::hotkeyTextsStoredAsUtf8()
{
    core* c = core::instance();
    writeSettingsFile(QByteArray());
    reload();
    c->setHotkeyPark(QString::fromUtf8("Alt+\xc3\xa9"));
    // The text is turned into UTF-8 and then percent-encoded: the plus becomes %2B and the
    // accented letter, two bytes long, becomes %C3%A9. The reload that follows reads this same
    // entry, so writing and reading are checked against each other.
    QCOMPARE(readSetting(QStringLiteral("preferences/hotkeyPark")).toString(), QStringLiteral("Alt%2B%C3%A9"));
    reload();
    QCOMPARE(c->hotkeyPark(), QString::fromUtf8("Alt+\xc3\xa9"));
}

void tst_props::storedIndexOutOfRange_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("theme");
    QTest::addColumn<int>("branch");
    QTest::addColumn<int>("language");
    // With three themes, two branches and three languages, the last valid positions are 2, 1 and
    // 2. The next row uses 3 and 2, the first positions past the end, and a language name that is
    // not in the list.
    QTest::newRow("inside") << QByteArray("[preferences]\ncurrentThemeIndex=1\ncurrentBranchIndex=1\n"
                                          "[main]\nlanguage=Swedish\n")
                            << 1 << 1 << 2;
    QTest::newRow("past the end") << QByteArray("[preferences]\ncurrentThemeIndex=3\ncurrentBranchIndex=2\n"
                                                "[main]\nlanguage=Klingon\n")
                                  << 0 << 0 << 0;
    QTest::newRow("negative") << QByteArray("[preferences]\ncurrentThemeIndex=-1\ncurrentBranchIndex=-5\n") << 0 << 0
                              << 0;
    // Theme and branch are read as numbers, not names: "beta" does not select the beta branch but
    // gives 0. Only the language is looked up by its name.
    QTest::newRow("not a number") << QByteArray("[preferences]\ncurrentThemeIndex=dark\ncurrentBranchIndex=beta\n") << 0
                                  << 0 << 0;
}

void tst_props::storedIndexOutOfRange()
{
    QFETCH(QByteArray, text);
    QFETCH(int, theme);
    QFETCH(int, branch);
    QFETCH(int, language);
    core* c = core::instance();
    writeSettingsFile(text);
    reload();
    QCOMPARE(c->currentThemeIndex(), theme);
    QCOMPARE(c->currentBranchIndex(), branch);
    // The branch name is not stored, so after loading it has to come from the index. A rejected
    // index must lead to "stable" and not leave the name from an earlier load.
    QCOMPARE(c->currentBranchName(), branch == 1 ? QStringLiteral("beta") : QStringLiteral("stable"));
    QCOMPARE(c->currentLanguage(), language);
}

void tst_props::indexOutOfRangeIsIgnored_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("key");
    // The first value past the end is used for each list, 3 for three themes or languages and 2
    // for two branches, because that is where a comparison off by one would show.
    QTest::newRow("theme past the end") << QByteArray("currentThemeIndex") << 3 << "preferences/currentThemeIndex";
    QTest::newRow("theme negative") << QByteArray("currentThemeIndex") << -1 << "preferences/currentThemeIndex";
    QTest::newRow("language past the end") << QByteArray("currentLanguage") << 3 << "main/language";
    QTest::newRow("language negative") << QByteArray("currentLanguage") << -1 << "main/language";
    QTest::newRow("branch past the end") << QByteArray("currentBranchIndex") << 2 << "preferences/currentBranchIndex";
    QTest::newRow("branch negative") << QByteArray("currentBranchIndex") << -1 << "preferences/currentBranchIndex";
    // Device numbers are checked against the numbers carried by the rows of that very list. 4
    // exists among the outputs but not among the inputs, -1 is the default of the inputs only, and
    // 3 is a microphone and so no ringing device.
    QTest::newRow("input device not listed") << QByteArray("currentInputDeviceIndex") << 4 << QString();
    QTest::newRow("output default of input") << QByteArray("currentOutputDeviceIndex") << -1 << QString();
    QTest::newRow("ringing device not listed") << QByteArray("currentRingingDeviceIndex") << 3 << QString();
    QTest::newRow("preferred input not listed") << QByteArray("preferredInputDeviceIndex") << 7 << QString();
    QTest::newRow("preferred output not listed") << QByteArray("preferredOutputDeviceIndex") << 3 << QString();
    QTest::newRow("preferred ringing not listed") << QByteArray("preferredRingingDeviceIndex") << -3 << QString();
}

void tst_props::indexOutOfRangeIsIgnored()
{
    QFETCH(QByteArray, name);
    QFETCH(int, index);
    QFETCH(QString, key);
    core* c = core::instance();
    writeSettingsFile(QByteArray());
    reload();
    const QMetaProperty property = propertyOf(name);
    // The value before the call is what must remain. A bad index is dropped altogether: it is not
    // moved to the nearest valid one, gives no signal and writes no key. The write itself still
    // reports success, since the setter was called.
    const QVariant before = property.read(c);
    QSignalSpy changed(c, property.notifySignal());
    QVERIFY(property.write(c, index));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(property.read(c), before);
    if (!key.isEmpty())
        QVERIFY(!readSetting(key).isValid());
}

void tst_props::groupCheckedIsAFlag()
{
    core* c = core::instance();
    QSignalSpy changed(c, &core::contactsListGroupCheckedChanged);
    // The property starts at 1. A value other than 0 is taken as 1 before it is compared, so 5
    // changes nothing and sends no signal. The 0 below is the first change and -2, which becomes 1
    // again, the second, which gives the count of two and leaves the default behind.
    c->setContactsListGroupChecked(5);
    QCOMPARE(c->contactsListGroupChecked(), 1);
    QCOMPARE(changed.count(), 0);
    c->setContactsListGroupChecked(0);
    QCOMPARE(c->contactsListGroupChecked(), 0);
    c->setContactsListGroupChecked(-2);
    QCOMPARE(c->contactsListGroupChecked(), 1);
    QCOMPARE(changed.count(), 2);
}

void tst_props::languageSurvivesRestart()
{
    core* c = core::instance();
    writeSettingsFile(QByteArray());
    reload();
    c->setCurrentLanguage(1);
    // The language goes by name and not by number, so the stored choice does not depend on the
    // order of the list.
    QCOMPARE(readSetting(QStringLiteral("main/language")).toString(), QStringLiteral("Polish"));
    QVERIFY(settingsFileText().contains("language=Polish"));
    // A second setting is changed after the language, and the file is not replaced before the
    // reload. Both values must therefore come from what the setters themselves have written.
    c->setPlayCallBusyTone(false);
    reload();
    QCOMPARE(c->currentLanguage(), 1);
    QCOMPARE(c->playCallBusyTone(), false);
}

void tst_props::branchNameFindsItsRow()
{
    core* c = core::instance();
    writeSettingsFile(QByteArray());
    reload();
    QSignalSpy index(c, &core::currentBranchIndexChanged);
    QSignalSpy name(c, &core::currentBranchNameChanged);
    // The link works in both directions, so each property could set off the other. One signal on
    // each spy shows that the name moves the index once and does not come round a second time.
    c->setCurrentBranchName(QStringLiteral("beta"));
    QCOMPARE(c->currentBranchIndex(), 1);
    QCOMPARE(readSetting(QStringLiteral("preferences/currentBranchIndex")).toInt(), 1);
    QCOMPARE(index.count(), 1);
    QCOMPARE(name.count(), 1);

    // No row has this name. The name is taken over all the same, while the index and its stored
    // key stay on beta; the two may therefore disagree after such a call.
    c->setCurrentBranchName(QStringLiteral("nightly"));
    QCOMPARE(c->currentBranchName(), QStringLiteral("nightly"));
    QCOMPARE(c->currentBranchIndex(), 1);
    QCOMPARE(index.count(), 1);
    QCOMPARE(name.count(), 2);
}

void tst_props::branchIndexNamesItsRow()
{
    core* c = core::instance();
    writeSettingsFile(QByteArray());
    reload();
    QSignalSpy name(c, &core::currentBranchNameChanged);
    c->setCurrentBranchIndex(1);
    QCOMPARE(c->currentBranchName(), QStringLiteral("beta"));
    // Bindings on the name follow the index.
    QCOMPARE(name.count(), 1);
}

void tst_props::scheduleUserIdCopiesColleague()
{
    core* c = core::instance();
    // The directory holds users and contacts side by side and tells them apart by the suffix of
    // the id. The contact with the same number is put in first, so a search that looked only at
    // "42" would find the name "Wrong".
    contactItem colleague(QStringLiteral("42_user"));
    colleague.setContactAvatar(QStringLiteral("file:///data/u/avatar9"));
    colleague.setContactAvatarId(QStringLiteral("9"));
    colleague.setContactName(QStringLiteral("Eva"));
    colleague.setContactSurname(QStringLiteral("Lind"));
    colleague.setActiveEventIcon(QStringLiteral("file:///icon7.svg"));
    colleague.setActiveEventColor(QStringLiteral("#00ff00"));
    contactItem contact(QStringLiteral("42_contact"));
    contact.setContactName(QStringLiteral("Wrong"));
    // The directory list gets pointers to objects on the stack. It must be emptied again before
    // this function ends, or core would keep pointers to destroyed items.
    c->allContacts() << &contact << &colleague;

    QStringList order;
    QString nameWhenIdChanged;
    {
        // The connections end with this object at the closing brace. The handlers use local
        // variables by reference, and the later calls for "43" and for the empty id must not add
        // to the recorded order.
        QObject context;
        auto record = [&order](const char* signal) { return [&order, signal] { order << QLatin1String(signal); }; };
        connect(c, &core::profileAvatarChanged, &context, record("avatar"));
        connect(c, &core::profileAvatarIdChanged, &context, record("avatarId"));
        connect(c, &core::profileNameChanged, &context, record("name"));
        connect(c, &core::profileSurnameChanged, &context, record("surname"));
        connect(c, &core::profileIconChanged, &context, record("icon"));
        connect(c, &core::profileColorChanged, &context, record("color"));
        connect(c, &core::scheduleUserIdChanged, &context, [&] {
            order << QStringLiteral("scheduleUserId");
            // Read while the signal is being handled: whoever reacts to the new id must already
            // find the new colleague's name, not the one before. This is why the id's signal has
            // to come last.
            nameWhenIdChanged = c->profileName();
        });
        c->setScheduleUserId(QStringLiteral("42"));
    }
    c->allContacts().clear();

    QCOMPARE(c->profileAvatar(), QStringLiteral("file:///data/u/avatar9"));
    QCOMPARE(c->profileAvatarId(), QStringLiteral("9"));
    QCOMPARE(c->profileName(), QStringLiteral("Eva"));
    QCOMPARE(c->profileSurname(), QStringLiteral("Lind"));
    QCOMPARE(c->profileIcon(), QStringLiteral("file:///icon7.svg"));
    QCOMPARE(c->profileColor(), QStringLiteral("#00ff00"));
    // The full order counts, not just the last entry, and each field signals once. This works
    // because the values differ from what the profile held before; an equal value would leave its
    // signal out.
    QCOMPARE(order, QStringList({"avatar", "avatarId", "name", "surname", "icon", "color", "scheduleUserId"}));
    QCOMPARE(nameWhenIdChanged, QStringLiteral("Eva"));

    // Someone not in the directory: only the id changes.
    c->setScheduleUserId(QStringLiteral("43"));
    QCOMPARE(c->scheduleUserId(), QStringLiteral("43"));
    QCOMPARE(c->profileName(), QStringLiteral("Eva"));
    c->setScheduleUserId(QString());
}

void tst_props::ownUserIdMakesSafeFolderOnly_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("folder");
    // Letters, digits, underscore and hyphen are accepted as a folder name. The other rows hold a
    // dot, a slash or a space, and two of them would lead out of the data folder if they were used
    // in a path.
    QTest::newRow("plain") << "u_17-a" << true;
    QTest::newRow("parent folder") << ".." << false;
    QTest::newRow("path") << "a/b" << false;
    QTest::newRow("escape") << "../../outside" << false;
    QTest::newRow("blank") << "u 1" << false;
}

void tst_props::ownUserIdMakesSafeFolderOnly()
{
    QFETCH(QString, id);
    QFETCH(bool, folder);
    core* c = core::instance();
    const QDir data(c->dataPath() + QStringLiteral("/data"));
    // Both levels are listed, the data folder and the one above it, since an id such as ".."
    // points upwards. They are compared with their earlier contents and not with an empty list,
    // because the row for the plain id has already left a folder behind.
    const QStringList before = QDir(c->dataPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    const QStringList dataBefore = data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QSignalSpy changed(c, &core::ownUserIdChanged);
    // Must be announced before the call. It also acts as a check: if the warning does not come, Qt
    // Test fails the case.
    if (!folder)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not fit for a folder name")));
    c->setOwnUserId(id);
    // The id itself is accepted in every case and announced once. Only the folder depends on
    // whether it can serve as a name.
    QCOMPARE(c->ownUserId(), id);
    QCOMPARE(changed.count(), 1);
    if (folder) {
        QVERIFY(data.exists(id));
    } else {
        QCOMPARE(data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot), dataBefore);
        QCOMPARE(QDir(c->dataPath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
    c->setOwnUserId(QString());
}

void tst_props::markToDialFollowsItsSwitch()
{
    core* c = core::instance();
    writeSettingsFile("[preferences]\nhotkeyMarkToDial=Ctrl%2BF9\n");
    reload();
    QCOMPARE(c->markToDialShortcut->shortcut(), QKeySequence(QStringLiteral("Ctrl+F9")));
    // Switching off clears the shortcut but leaves the text of the hotkey alone, which the equal
    // write further down confirms by giving no signal.
    c->setHotkeyMarkToDialEnabled(false);
    QVERIFY(c->markToDialShortcut->shortcut().isEmpty());
    QCOMPARE(readSetting(QStringLiteral("preferences/hotkeyMarkToDialEnabled")).toBool(), false);

    // Changed while off: kept and stored, not registered.
    QSignalSpy changed(c, &core::hotkeyMarkToDialChanged);
    c->setHotkeyMarkToDial(QStringLiteral("Ctrl+F9"));
    QCOMPARE(changed.count(), 0);
    c->setHotkeyMarkToDial(QStringLiteral("F8"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(c->markToDialShortcut->shortcut().isEmpty());
    QCOMPARE(readSetting(QStringLiteral("preferences/hotkeyMarkToDial")).toString(), QStringLiteral("F8"));

    // Switching on takes the text as it is now, F8, and not the Ctrl+F9 that was set when the
    // hotkey was switched off. From here on a new text reaches the shortcut at once.
    c->setHotkeyMarkToDialEnabled(true);
    QCOMPARE(c->markToDialShortcut->shortcut(), QKeySequence(QStringLiteral("F8")));
    c->setHotkeyMarkToDial(QStringLiteral("F7"));
    QCOMPARE(c->markToDialShortcut->shortcut(), QKeySequence(QStringLiteral("F7")));
    QCOMPARE(c->hotkeyMarkToDial(), QStringLiteral("F7"));
}

void tst_props::proxyPasswordGoesToSecretStore()
{
    core* c = core::instance();
    writeSettingsFile(QByteArray());
    reload();
    // The letter outside ASCII shows how the secret is encoded: the store holds bytes, and they
    // must be the UTF-8 form of the text both when writing and when reading back.
    c->setProxyPassword(QStringLiteral("s3cr\xe9t"));
    QCOMPARE(fakeStore->value(QStringLiteral("preferences/proxyPassword")), QStringLiteral("s3cr\xe9t").toUtf8());
    QVERIFY(!readSetting(QStringLiteral("preferences/proxyPassword")).isValid());
    QVERIFY(!settingsFileText().contains("s3cr"));
    // The file is unchanged and holds no password, so after this reload the value can only have
    // come from the secret store.
    reload();
    QCOMPARE(c->proxyPassword(), QStringLiteral("s3cr\xe9t"));

    // An empty password removes the entry instead of storing an empty one, so after the next start
    // there is nothing to find.
    c->setProxyPassword(QString());
    QVERIFY(!fakeStore->contains(QStringLiteral("preferences/proxyPassword")));
    reload();
    QCOMPARE(c->proxyPassword(), QString());
}

void tst_props::secretStoreAskedWhenThePasswordIsNeeded()
{
    core* c = core::instance();
    fakeStore->writeSecret(QStringLiteral("preferences/proxyPassword"), "kept");
    writeSettingsFile("[preferences]\nproxyHost=proxy.example\n");
    // The count is taken after the secret has been put in and compared as a difference, so reads
    // made by earlier cases do not matter.
    const int before = fakeStore->reads();
    reload();
    // Loading alone does not ask the store, which on a real system might make the user unlock it.
    // The first call of the getter does, and the second is answered from memory, hence exactly one
    // more read below.
    QCOMPARE(fakeStore->reads(), before);
    QCOMPARE(c->proxyPassword(), QStringLiteral("kept"));
    QCOMPARE(c->proxyPassword(), QStringLiteral("kept"));
    QCOMPARE(fakeStore->reads(), before + 1);
}

void tst_props::clearTextProxyPasswordMoves()
{
    core* c = core::instance();
    writeSettingsFile("[preferences]\nproxyHost=proxy.example\nproxyPassword=hunter2\n");
    reload();
    // moved at the start, before anything asks for it
    QVERIFY(!settingsFileText().contains("hunter2"));
    QCOMPARE(c->proxyPassword(), QStringLiteral("hunter2"));
    // The move has two halves, and both are checked: the value is in the store, and the key is
    // gone from the file altogether and not just emptied. The proxy host beside it must survive.
    QCOMPARE(fakeStore->value(QStringLiteral("preferences/proxyPassword")), QByteArray("hunter2"));
    const QByteArray file = settingsFileText();
    QVERIFY(!file.contains("hunter2"));
    QVERIFY(!file.contains("proxyPassword"));
    QVERIFY(file.contains("proxyHost=proxy.example"));
}

void tst_props::secretStoreWinsOverClearText()
{
    core* c = core::instance();
    // Both places hold a password. The one in the store counts, and the text in the file is
    // removed without being copied over it.
    fakeStore->writeSecret(QStringLiteral("preferences/proxyPassword"), "newer");
    writeSettingsFile("[preferences]\nproxyPassword=older\n");
    reload();
    QCOMPARE(c->proxyPassword(), QStringLiteral("newer"));
    QCOMPARE(fakeStore->value(QStringLiteral("preferences/proxyPassword")), QByteArray("newer"));
    QVERIFY(!settingsFileText().contains("older"));
}

void tst_props::noSecretStoreWritesNoSecret()
{
    core* c = core::instance();
    fakeStore->setAvailable(false);
    writeSettingsFile(QByteArray());
    // The warning comes at loading, even though no password has been set yet. The second one,
    // expected below, belongs to the setter and says that the value lasts for this run only.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No protected secret storage")));
    reload();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No protected secret storage.*this run")));
    c->setProxyPassword(QStringLiteral("hunter3"));
    // Without a store the password lives in memory alone: it can be used at once, but neither the
    // file nor the store gets it.
    QCOMPARE(c->proxyPassword(), QStringLiteral("hunter3"));
    QVERIFY(!settingsFileText().contains("hunter3"));
    QVERIFY(!fakeStore->contains(QStringLiteral("preferences/proxyPassword")));

    // A clear-text value left by an older version is used for this run, and
    // neither copied anywhere nor lost.
    writeSettingsFile("[preferences]\nproxyPassword=hunter4\n");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("No protected secret storage")));
    // A second warning from the same reload, given because the file holds a password that cannot
    // be moved. Both have to be announced beforehand, since both come during the one call.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("stays there")));
    reload();
    QCOMPARE(c->proxyPassword(), QStringLiteral("hunter4"));
    QVERIFY(settingsFileText().contains("proxyPassword=hunter4"));

    // With the store back, the next start moves it.
    fakeStore->setAvailable(true);
    reload();
    QCOMPARE(fakeStore->value(QStringLiteral("preferences/proxyPassword")), QByteArray("hunter4"));
    QVERIFY(!settingsFileText().contains("hunter4"));
}

// Written out instead of using QTEST_MAIN, because the environment and the secret store have to be
// in place before anything creates core, and the macro leaves no room for that.
int main(int argc, char** argv)
{
    // The data directory comes from XDG_DATA_HOME, which must point at a
    // private folder before core exists.
    QTemporaryDir home;
    // Without a private folder the run ends with an error at once, before it could fall back to
    // the user's own data directory.
    if (!home.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    // A GUI application and not just a core one, since the default geometry asks for the primary
    // screen and the hotkeys are key sequences.
    QGuiApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("marovel"));
    app.setApplicationName(QStringLiteral("Talvora"));
    MemorySecretStore store;
    fakeStore = &store;
    // Has to come before the first use of core, which happens in initTestCase. The store is a
    // local declared ahead of the test object and outlives the whole run of the cases.
    SecretStore::setInstance(&store);
    tst_props test;
    // The number of failed cases becomes the exit code, so zero means that all have passed. The
    // temporary folder is removed when main returns.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_props.moc"
