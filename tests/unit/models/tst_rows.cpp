/*
 * Checks the row classes that back the lists of the program, through their common base listItem.
 * Two tables do the broad work: one pins the role numbers and names of each class, the other runs
 * setters and counts the change signals. The remaining tests cover what single classes add, such
 * as contact fields, wait colours, message order, device lookups and automations. Rows are made by
 * factories or on the stack, so each test must make clear whether a model or the test deletes
 * them. Many cases name roles by plain number, which ties them to the role tables.
 */
#include "automationitem.h"
#include "avataritem.h"
#include "calendaritem.h"
#include "calleritem.h"
#include "callmodeitem.h"
#include "calltab.h"
#include "ciditem.h"
#include "contactfolderitem.h"
#include "contactitem.h"
#include "deviceitem.h"
#include "dropdownitem.h"
#include "fielditem.h"
#include "functions.h"
#include "historyitem.h"
#include "localchannelcontainer.h"
#include "memberitem.h"
#include "messageitem.h"
#include "profileitem.h"
#include "queueitem.h"
#include "recorditem.h"
#include "roomtab.h"
#include "scheduleitem.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <limits>
#include <memory>

using RoleList = QList<QPair<int, QByteArray>>;
using RowFactory = std::function<listItem*()>;
// Lets a factory be stored in a QVariant, which the test columns and QFETCH need.
Q_DECLARE_METATYPE(RowFactory)

namespace {
// Pairs names with consecutive numbers from first on: numbered(257, {"field", "identifier"}) gives
// 257 for field and 258 for identifier. The position in the list is therefore part of what is
// checked.
RoleList numbered(int first, const QList<QByteArray>& names)
{
    RoleList roles;
    for (const QByteArray& name : names)
        roles.append({first++, name});
    return roles;
}

// How a setter reports: only on a real change, on every call, or never.
enum class Emits { OnChange, Always, Never };

// One line of the setter table. set writes one of two values, read gets the stored value back, and
// value0 and value1 are what read must then return. The functions take a plain listItem, so rows
// of different classes fit in one list.
struct SetterCase {
    const char* name;
    RowFactory make;
    std::function<void(listItem*, int)> set; // value 0 or value 1
    std::function<QVariant(listItem*)> read;
    QVariant value0;
    QVariant value1;
    Emits emits;
};

// An unchecked cast: it holds only because a case applies its functions to rows from its own
// factory.
template <class Row> Row* as(listItem* row)
{
    return static_cast<Row*>(row);
}

// Makes a new row without a parent on each call. Whoever calls the factory owns the result, either
// a smart pointer or a model that takes it as its prototype.
template <class Row> RowFactory factory()
{
    return [] { return static_cast<listItem*>(new Row); };
}

// Reads through data(), as a view would. This way the setter and the role number are checked
// together.
std::function<QVariant(listItem*)> byRole(int role)
{
    return [role](listItem* row) { return row->data(role); };
}

// Builds a case from a pointer to a setter. Arg comes from the setter and V from the two values,
// so a setter that takes a reference works with plain values. Both values must have the same type,
// and that type is also the one kept in the expected variants.
template <class Row, class Arg, class V>
SetterCase setterCase(const char* name, void (Row::*setter)(Arg), V v0, V v1, Emits emits,
                      std::function<QVariant(listItem*)> read)
{
    return {name,
            factory<Row>(),
            [setter, v0, v1](listItem* row, int which) { (as<Row>(row)->*setter)(which ? v1 : v0); },
            std::move(read),
            QVariant::fromValue(v0),
            QVariant::fromValue(v1),
            emits};
}

// Two distinct instants, fixed in UTC so that they do not depend on the zone of the machine.
const QDateTime when0(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC);
const QDateTime when1(QDate(2024, 5, 2), QTime(9, 30), Qt::UTC);
const QString a = QStringLiteral("a");
const QString b = QStringLiteral("b");

// The table is built anew on each call. setters_data and setters find the same case by its index,
// so the order must not vary between calls.
QList<SetterCase> setterCases()
{
    using E = Emits;
    // The last choices record how each setter reports today, so a changed Emits value means
    // changed behaviour for views. Where a value has no role, read calls the getter instead.
    // setFolder and setFired take two arguments and are therefore written out by hand. The two
    // record durations, 1 and 1 + 2^32, share their lower 32 bits: a setter that cut the value to
    // an int would see no change and send no signal.
    return {
        setterCase("contact name", &contactItem::setContactName, a, b, E::OnChange, byRole(259)),
        setterCase("contact id", &contactItem::setContactId, a, b, E::Never, byRole(258)),
        setterCase("contact group type", &contactItem::setGroupType, 0, 1, E::Never, byRole(270)),
        setterCase("contact user status", &contactItem::setUserStatus, 1, 8, E::OnChange, byRole(263)),
        setterCase("contact calling enable", &contactItem::setCallingEnable, false, true, E::OnChange, byRole(278)),
        setterCase("contact active event end", &contactItem::setActiveEventEndTime, when0, when1, E::OnChange,
                   byRole(287)),
        setterCase("contact next event colour", &contactItem::setNextEventColor, a, b, E::OnChange, byRole(290)),
        {"contact folder", factory<contactItem>(),
         [](listItem* row, int which) { as<contactItem>(row)->setFolder(which ? b : a, QStringLiteral("F")); },
         byRole(268), a, b, E::Always},
        setterCase("field value", &fieldItem::setField, a, b, E::Always, byRole(257)),
        setterCase("field identifier", &fieldItem::setIdentifier, a, b, E::Always, byRole(258)),
        setterCase("field create id", &fieldItem::setCreateId, a, b, E::Always, byRole(262)),
        setterCase("folder expanded", &contactFolderItem::setExpanded, false, true, E::OnChange, byRole(260)),
        setterCase("folder group type", &contactFolderItem::setGroupType, 0, 1, E::OnChange, byRole(261)),
        setterCase("avatar path", &avatarItem::setPath, a, b, E::OnChange, byRole(259)),
        setterCase("avatar active", &avatarItem::setActive, false, true, E::OnChange, byRole(258)),
        setterCase("dropdown name", &dropdownItem::setName, a, b, E::Always, byRole(257)),
        setterCase("dropdown index", &dropdownItem::setIndex, -3, 2, E::OnChange, byRole(258)),
        setterCase("profile id", &profileItem::setProfileId, a, b, E::Never, byRole(257)),
        setterCase("profile name", &profileItem::setProfileName, a, b, E::OnChange, byRole(258)),
        setterCase("profile dnd", &profileItem::setProfileIsDND, false, true, E::OnChange, byRole(263)),
        setterCase("calendar origin", &calendarItem::setOrigin, a, b, E::OnChange, byRole(258)),
        setterCase("schedule start", &scheduleItem::setStartDate, when0, when1, E::OnChange, byRole(258)),
        setterCase("schedule repeat every", &scheduleItem::setRepeatEvery, 1, 2, E::OnChange, byRole(267)),
        setterCase("history name", &historyItem::setName, a, b, E::OnChange, byRole(258)),
        setterCase("history collapsed", &historyItem::setCollapsed, false, true, E::OnChange, byRole(266)),
        setterCase("history date", &historyItem::setDate, when0, when1, E::Never,
                   [](listItem* row) { return QVariant(as<historyItem>(row)->date()); }),
        setterCase("record duration 64 bit", &recordItem::setDuration, qint64(1), qint64(1) + (qint64(1) << 32),
                   E::OnChange, byRole(269)),
        setterCase("record playing", &recordItem::setPlayingState, false, true, E::OnChange, byRole(268)),
        setterCase("record date", &recordItem::setDate, when0, when1, E::Never,
                   [](listItem* row) { return QVariant(as<recordItem>(row)->date()); }),
        setterCase("queue waiting", &queueItem::setWaiting, 1, 2, E::OnChange, byRole(272)),
        setterCase("queue service level", &queueItem::setServiceLevel, 0.25, 0.5, E::OnChange, byRole(263)),
        setterCase("queue members loaded", &queueItem::setMembersLoaded, false, true, E::Never,
                   [](listItem* row) { return QVariant(as<queueItem>(row)->membersLoaded()); }),
        setterCase("member contact status", &memberItem::setContactStatus, 0, 16, E::OnChange, byRole(267)),
        setterCase("member paused", &memberItem::setPaused, false, true, E::OnChange, byRole(262)),
        setterCase("caller number", &callerItem::setNumber, a, b, E::Never, byRole(260)),
        setterCase("caller position", &callerItem::setPosition, 1, 2, E::Never, byRole(258)),
        setterCase("caller wait time", &callerItem::setWaitTime, 1, 2, E::OnChange, byRole(263)),
        setterCase("caller wait colour", &callerItem::setWaitColor, a, b, E::OnChange, byRole(264)),
        setterCase("message content", &messageItem::setContent, a, b, E::OnChange, byRole(260)),
        setterCase("message date", &messageItem::setDate, when0, when1, E::Never,
                   [](listItem* row) { return QVariant(as<messageItem>(row)->date()); }),
        setterCase("room name", &roomTab::setName, a, b, E::Never, byRole(258)),
        setterCase("room created", &roomTab::setCreated, when0, when1, E::Never, byRole(261)),
        setterCase("room blocked", &roomTab::setBlocked, false, true, E::OnChange, byRole(266)),
        setterCase("room last message", &roomTab::setLastMessageId, a, b, E::OnChange, byRole(263)),
        setterCase("call mode status", &callModeItem::setStatus, 100, 200, E::OnChange, byRole(260)),
        setterCase("call mode id", &callModeItem::setId, a, b, E::OnChange, byRole(257)),
        setterCase("cid checked", &cidItem::setRadioChecked, false, true, E::OnChange, byRole(263)),
        setterCase("device name", &deviceItem::setDeviceName, a, b, E::OnChange, byRole(258)),
        setterCase("device pjsip id", &deviceItem::setPjsipCallId, -1, 7, E::OnChange, byRole(264)),
        setterCase("tab hold", &callTab::setHold, false, true, E::OnChange, byRole(282)),
        setterCase("tab channel status", &callTab::setChannelStatus, 5, 6, E::OnChange, byRole(262)),
        {"tab fired", factory<callTab>(), [](listItem* row, int which) { as<callTab>(row)->setFired(356, which); },
         [](listItem* row) { return QVariant(as<callTab>(row)->fired(356)); }, false, true, E::Never},
        setterCase("automation action", &automationItem::setActionType, 1, 2, E::OnChange, byRole(264)),
        setterCase("automation hang-up", &automationItem::setTriggerOnCallHangup, false, true, E::OnChange,
                   byRole(360)),
    };
}
} // namespace

class tst_rows : public QObject {
    Q_OBJECT

private slots:
    void roles_data();
    void roles();
    void setters_data();
    void setters();
    void nanServiceLevelAlwaysChanges();

    void newRowDefaults_data();
    void newRowDefaults();
    void contactKeys();
    void contactFieldOperations();
    void contactNestedModelsOnFirstUse();
    void contactMatches_data();
    void contactMatches();
    void activeProfileTypeName_data();
    void activeProfileTypeName();
    void contactFolders();
    void fieldCopyAndNameRole();

    void firstApiCalendar_data();
    void firstApiCalendar();
    void waitColours();
    void recordAndHistorySearch();
    void historyCopy();

    void messageIdsCount();
    void roomMessageOrder();
    void roomMembers();

    void callNumberKeepsLast();
    void channelStatusSignal();
    void deviceLookupsAndPrune();
    void deviceCopy();
    void moveTarget();
    void dropTabByCallId();

    void automationStoredForm();
    void automationRoundTrip();
    void automationBadStoredForms_data();
    void automationBadStoredForms();
    void automationAccountsLoadInKeyOrder();
    void automationCommandLine_data();
    void automationCommandLine();
    void automationWebAddress();
    void automationStartsProgramWithoutShell();
    void automationCopiesNumber();
    void accountSelection();

    void modelRefreshesChangedRow();
};

void tst_rows::roles_data()
{
    QTest::addColumn<RowFactory>("make");
    QTest::addColumn<RoleList>("expected");

    // 257 is Qt::UserRole + 1. A name inserted in the middle would shift the later numbers, and
    // other tests use those numbers directly: 278 for callingEnable, 285 and 290 for the event
    // colours.
    QTest::newRow("contactItem") << factory<contactItem>()
                                 << numbered(257, {"identifier",
                                                   "contactId",
                                                   "contactName",
                                                   "contactSurname",
                                                   "contactAvatar",
                                                   "contactAvatarId",
                                                   "userStatus",
                                                   "textNote",
                                                   "phoneNumbers",
                                                   "emails",
                                                   "folderName",
                                                   "folderId",
                                                   "folderExpanded",
                                                   "groupType",
                                                   "favouriteLevel",
                                                   "isGroup",
                                                   "extensionNumber",
                                                   "customFields",
                                                   "ownerId",
                                                   "creatorId",
                                                   "waitForIdle",
                                                   "callingEnable",
                                                   "activeProfileType",
                                                   "activeProfileName",
                                                   "originRole",
                                                   "folders",
                                                   "activeEventId",
                                                   "activeEventIcon",
                                                   "activeEventColor",
                                                   "activeEventName",
                                                   "activeEventEndTime",
                                                   "nextEventId",
                                                   "nextEventIcon",
                                                   "nextEventColor",
                                                   "nextEventName",
                                                   "nextEventStartTime"});
    QTest::newRow("fieldItem") << factory<fieldItem>()
                               << numbered(257, {"field", "identifier", "type", "name", "label", "createId"});
    QTest::newRow("contactFolderItem") << factory<contactFolderItem>()
                                       << numbered(257, {"yod_id", "yod_name", "yod_highlighted", "yod_expanded",
                                                         "yod_groupType", "yod_empty"});
    QTest::newRow("avatarItem") << factory<avatarItem>() << numbered(257, {"yod_id", "yod_active", "yod_path"});
    QTest::newRow("dropdownItem") << factory<dropdownItem>() << numbered(257, {"name", "yod_index"});
    QTest::newRow("profileItem") << factory<profileItem>()
                                 << numbered(257, {"profileId", "profileName", "profilePriority", "profileIcon",
                                                   "profileColor", "profileIsForced", "profileIsDND", "profileType",
                                                   "profileFirstApiCalendarId"});
    QTest::newRow("calendarItem") << factory<calendarItem>() << numbered(257, {"identifier", "origin"});
    QTest::newRow("scheduleItem") << factory<scheduleItem>()
                                  << numbered(257, {"schedule_id", "schedule_startDate", "schedule_endDate",
                                                    "schedule_repeatEndDate", "schedule_calendarId",
                                                    "schedule_profileId", "schedule_label", "schedule_color",
                                                    "schedule_icon", "schedule_repeatType", "schedule_repeatEvery",
                                                    "schedule_profilePriority", "schedule_profileIdIndex"});
    QTest::newRow("historyItem") << factory<historyItem>()
                                 << numbered(257,
                                             {"identifier", "name", "srcNumber", "dstNumber", "time", "duration",
                                              "direction", "disposition", "isHeader", "collapsed", "existsInContacts"});
    QTest::newRow("recordItem") << factory<recordItem>()
                                << numbered(257, {"identifier", "time", "name", "downloaded", "channelId", "cdrId",
                                                  "direction", "callerId", "isHeader", "read", "position",
                                                  "playingState", "duration", "collapsed", "existsInContacts"});
    QTest::newRow("queueItem") << factory<queueItem>()
                               << numbered(257, {"identifier",      "name",        "waitColor",    "strategy",
                                                 "waitLongest",     "waitAverage", "serviceLevel", "serviceLevelTime",
                                                 "memberAvailable", "memberTotal", "holdTime",     "talkTime",
                                                 "abandoned",       "completed",   "total",        "waiting",
                                                 "queueNumber",     "maxLen",      "status",       "currentColor",
                                                 "isLoggedIn",      "paused"});
    QTest::newRow("memberItem") << factory<memberItem>()
                                << numbered(257, {"identifier", "name", "userId", "queueId", "penalty", "paused",
                                                  "priority", "callsTaken", "lastCall", "skills", "contactStatus",
                                                  "remoteName", "remoteNumber"});
    QTest::newRow("callerItem") << factory<callerItem>()
                                << numbered(257, {"identifier", "position", "added", "number", "name", "queueId",
                                                  "waitTime", "waitColor", "queueName"});
    QTest::newRow("messageItem") << factory<messageItem>()
                                 << numbered(257, {"identifier", "name", "surname", "content", "time", "type"});
    QTest::newRow("roomTab") << factory<roomTab>()
                             << numbered(257, {"roomIdentifier", "roomName", "roomUsers", "roomMessages", "roomCreated",
                                               "roomOwnerId", "roomLastMessageId", "roomEnd", "roomChunksCount",
                                               "roomBlocked", "roomInitialised", "roomExpectedMessagesCount"});
    QTest::newRow("callModeItem") << factory<callModeItem>()
                                  << numbered(257,
                                              {"identifier", "name", "accountName", "status", "label", "deviceType"});
    QTest::newRow("cidItem") << factory<cidItem>()
                             << numbered(257,
                                         {"identifier", "name", "userId", "language", "type", "e164", "radioChecked"});
    QTest::newRow("deviceItem") << factory<deviceItem>()
                                << numbered(257, {"deviceChannelId", "name", "deviceName", "deviceAccountId",
                                                  "deviceStateText", "deviceState", "deviceEnabled",
                                                  "devicePjsipCallId", "deviceType"});
    // The numbers run from 257 to 286. The defaults test relies on some of them, such as 270 for
    // tabCanAnswer and 273 for tabCallHoldDuration.
    QTest::newRow("callTab") << factory<callTab>()
                             << numbered(257, {"tabId",
                                               "tabName",
                                               "tabCallNumber",
                                               "tabExistsOnList",
                                               "tabCallDirection",
                                               "tabChannelStatus",
                                               "tabChannelId",
                                               "tabRecordingId",
                                               "tabDid",
                                               "tabDiversion",
                                               "tabLocalDevicesModel",
                                               "tabMoveDevicesModel",
                                               "tabRingingDevicesModel",
                                               "tabCanAnswer",
                                               "tabCallDuration",
                                               "tabCallTalkTime",
                                               "tabCallHoldDuration",
                                               "tabRemoteCount",
                                               "tabCallRecordingDuration",
                                               "tabCallRecordingId",
                                               "tabAtxferId",
                                               "tabTransferBlocked",
                                               "tabAvatar",
                                               "tabNoteText",
                                               "tabAccountId",
                                               "tabHold",
                                               "tabInternalMute",
                                               "tabForcedHold",
                                               "tabPjsipCallId",
                                               "tabLastCallNumber"});
    // The one class here with two separate ranges: 257 to 265 for the settings and 356 to 361 for
    // the triggers. The numbers between them must not answer.
    QTest::newRow("automationItem")
        << factory<automationItem>()
        << (numbered(257, {"identifier", "webUrl", "appUrl", "appArgs", "name", "launchInBackground", "viewOnCallTab",
                           "actionType", "selectedAccounts"}) +
            numbered(356, {"triggerOnIncomingCall", "triggerOnOutgoingCall", "triggerOnIncomingCallAnswer",
                           "triggerOnOutgoingCallAnswer", "triggerOnCallHangup", "triggerOnOutgoingCallNoAnswer"}));
}

void tst_rows::roles()
{
    QFETCH(RowFactory, make);
    QFETCH(RoleList, expected);
    std::unique_ptr<listItem> row(make());

    // Collected in a hash because roleNames returns one; the order of the names plays no part in
    // the comparison.
    QHash<int, QByteArray> want;
    for (const auto& role : expected)
        want.insert(role.first, role.second);
    QCOMPARE(row->roleNames(), want);

    // Every role answers; the numbers around them do not.
    for (const auto& role : expected) {
        // A valid variant is required even from a new row. It may hold an empty string or a null
        // date, but a role that data() does not handle gives an invalid variant and fails here.
        QVERIFY2(row->data(role.first).isValid(), role.second.constData());
        // A neighbouring number may answer only if it is in the table itself. This catches roles
        // added to data() but left out of the names.
        QVERIFY(!row->data(role.first - 1).isValid() || want.contains(role.first - 1));
        QVERIFY(!row->data(role.first + 1).isValid() || want.contains(role.first + 1));
    }
    // Qt::DisplayRole is what a view asks for by default, and these rows give nothing for it.
    QVERIFY(!row->data(Qt::DisplayRole).isValid());

    // A model copies the prototype's names.
    listModel model(make());
    QCOMPARE(model.roleNames(), want);
}

void tst_rows::setters_data()
{
    // Only the index goes through the table, as SetterCase is not registered as a type that a
    // QVariant can hold.
    QTest::addColumn<int>("index");
    const QList<SetterCase> cases = setterCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::newRow(cases.at(i).name) << i;
}

void tst_rows::setters()
{
    QFETCH(int, index);
    const SetterCase c = setterCases().at(index);
    std::unique_ptr<listItem> row(c.make());
    // Brings the row to value 0 before the spy exists. Value 0 may differ from the default of a
    // new row, and the signal from that first write must not be counted.
    c.set(row.get(), 0);
    QCOMPARE(c.read(row.get()), c.value0);

    QSignalSpy spy(row.get(), &listItem::dataChanged);
    c.set(row.get(), 0);
    // Writing the same value again: a setter marked Always still reports once, the other two kinds
    // stay silent.
    QCOMPARE(spy.count(), c.emits == Emits::Always ? 1 : 0);
    spy.clear();
    c.set(row.get(), 1);
    // A real change gives exactly one signal, or none for a setter marked Never.
    QCOMPARE(spy.count(), c.emits == Emits::Never ? 0 : 1);
    // Also run for the setters that never report: they must store the value all the same.
    QCOMPARE(c.read(row.get()), c.value1);
}

// NaN is unequal to itself, so a setter that compares old and new finds a change on each call. Two
// writes therefore give two signals, unlike two writes of the same ordinary number.
void tst_rows::nanServiceLevelAlwaysChanges()
{
    queueItem queue;
    QSignalSpy spy(&queue, &listItem::dataChanged);
    queue.setServiceLevel(std::numeric_limits<double>::quiet_NaN());
    queue.setServiceLevel(std::numeric_limits<double>::quiet_NaN());
    QCOMPARE(spy.count(), 2);
}

// Pins the values that are not obvious for a fresh row. Several are not zero or empty: -1 for call
// durations not yet running and for a device without a PJSIP id, true for an expanded folder.
void tst_rows::newRowDefaults_data()
{
    QTest::addColumn<RowFactory>("make");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    // The two event colours start differently: the active one as transparent, the next one as an
    // empty string.
    QTest::newRow("contact event colour") << factory<contactItem>() << 285 << QVariant(QStringLiteral("transparent"));
    QTest::newRow("contact next colour") << factory<contactItem>() << 290 << QVariant(QString());
    QTest::newRow("contact calling enable") << factory<contactItem>() << 278 << QVariant(true);
    QTest::newRow("contact folder expanded") << factory<contactItem>() << 269 << QVariant(true);
    QTest::newRow("contact is group") << factory<contactItem>() << 272 << QVariant(false);
    QTest::newRow("contact status") << factory<contactItem>() << 263 << QVariant(0);
    QTest::newRow("folder expanded") << factory<contactFolderItem>() << 260 << QVariant(true);
    QTest::newRow("folder empty") << factory<contactFolderItem>() << 262 << QVariant(true);
    QTest::newRow("folder group type") << factory<contactFolderItem>() << 261 << QVariant(1);
    QTest::newRow("record read") << factory<recordItem>() << 266 << QVariant(true);
    QTest::newRow("record duration") << factory<recordItem>() << 269 << QVariant(qint64(1));
    QTest::newRow("queue colour") << factory<queueItem>() << 276 << QVariant(QStringLiteral("#525252"));
    QTest::newRow("queue status") << factory<queueItem>() << 275 << QVariant(1);
    QTest::newRow("room blocked") << factory<roomTab>() << 266 << QVariant(true);
    QTest::newRow("room end") << factory<roomTab>() << 264 << QVariant(false);
    QTest::newRow("device enabled") << factory<deviceItem>() << 263 << QVariant(true);
    QTest::newRow("device pjsip id") << factory<deviceItem>() << 264 << QVariant(-1);
    QTest::newRow("tab direction") << factory<callTab>() << 261 << QVariant(1);
    QTest::newRow("tab hold duration") << factory<callTab>() << 273 << QVariant(-1);
    QTest::newRow("tab recording duration") << factory<callTab>() << 275 << QVariant(-1);
    QTest::newRow("tab can answer") << factory<callTab>() << 270 << QVariant(false);
    QTest::newRow("message type") << factory<messageItem>() << 262 << QVariant(0);
    QTest::newRow("automation action") << factory<automationItem>() << 264 << QVariant(0);
    QTest::newRow("schedule start") << factory<scheduleItem>() << 258 << QVariant(QDateTime());
}

void tst_rows::newRowDefaults()
{
    QFETCH(RowFactory, make);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    std::unique_ptr<listItem> row(make());
    QCOMPARE(row->data(role), expected);
}

void tst_rows::contactKeys()
{
    // One service id can be both a user and a contact; the suffix keeps them
    // apart while contactId holds the plain id.
    listModel directory(new contactItem);
    // The directory is the parent of both rows, so they are deleted with it and need no cleanup
    // here.
    auto* user = new contactItem(QStringLiteral("42_user"), &directory);
    auto* contact = new contactItem(QStringLiteral("42_contact"), &directory);
    user->setContactId(QStringLiteral("42"));
    contact->setContactId(QStringLiteral("42"));
    directory.appendRows({user, contact});

    QCOMPARE(directory.find(QStringLiteral("42_user")), user);
    QCOMPARE(directory.find(QStringLiteral("42_contact")), contact);
    // find compares the full identifier. The plain service id matches neither row, although both
    // hold it as their contactId.
    QCOMPARE(directory.find(QStringLiteral("42")), nullptr);
    QCOMPARE(user->data(contactItem::IdentifierRole).toString(), QStringLiteral("42_user"));
    QCOMPARE(contact->contactId(), QStringLiteral("42"));
    QCOMPARE(contactItem().id(), QString());
}

void tst_rows::contactFieldOperations()
{
    contactItem row(QStringLiteral("1_contact"));
    listModel* emails = row.emailsModel();

    // An empty identifier is never taken as a match for an earlier one, so two fields without an
    // id make two rows.
    row.addEmail(QString(), QStringLiteral("x@example.org"), QStringLiteral("email"), QString());
    row.addEmail(QString(), QStringLiteral("y@example.org"), QStringLiteral("email"), QString());
    QCOMPARE(emails->size(), 2);

    row.addEmail(QStringLiteral("7"), QStringLiteral("a@example.org"), QStringLiteral("email"), QStringLiteral("w"));
    QCOMPARE(emails->size(), 3);
    auto* seven = static_cast<fieldItem*>(emails->find(QStringLiteral("7")));
    // Watches the field row and the model around it, to see whether a repeated add reaches both.
    QSignalSpy rowSpy(seven, &listItem::dataChanged);
    QSignalSpy modelSpy(emails, &QAbstractItemModel::dataChanged);
    // The same id again updates the existing row in place: the size stays 3 and row 2 is still the
    // same object. Pointers to a field thus survive a repeated add.
    row.addEmail(QStringLiteral("7"), QStringLiteral("a@example.org"), QStringLiteral("email"), QStringLiteral("w"));
    QCOMPARE(emails->size(), 3);
    QCOMPARE(emails->getRow(2), seven);
    QVERIFY(rowSpy.count() > 0); // refreshed although nothing changed
    QVERIFY(modelSpy.count() > 0);

    row.updateEmail(QStringLiteral("7"), QStringLiteral("b@example.org"));
    QCOMPARE(seven->field(), QStringLiteral("b@example.org"));
    // An unknown id is ignored and adds nothing, as the size of 2 after the later removal shows.
    row.updateEmail(QStringLiteral("nope"), QStringLiteral("c@example.org"));

    QVERIFY(!row.removeTag(QStringLiteral("nope")));
    // The result tells whether a row was found. The unknown tag just before gave false.
    QVERIFY(row.removeEmail(QStringLiteral("7")));
    QCOMPARE(emails->size(), 2);

    row.addTag(QString(), QStringLiteral("t"), QStringLiteral("tag"), QString());
    row.addSocial(QString(), QStringLiteral("@me"), QStringLiteral("twitter"), QString());
    // A folder is added along with the fields to show that clearFields leaves the folders alone.
    row.addFolder(QStringLiteral("0"));
    row.clearFields();
    QCOMPARE(emails->size(), 0);
    QCOMPARE(row.tagsModel()->size(), 0);
    QCOMPARE(row.socialsModel()->size(), 0);
    QCOMPARE(row.foldersModel()->size(), 1); // folders stay
}

// A large directory keeps a row per colleague: the nested models are made
// when first asked for, and the paths that only read or remove make none.
void tst_rows::contactNestedModelsOnFirstUse()
{
    contactItem row(QStringLiteral("5_user"));
    // Counts the nested models by looking for list models directly below the row. This works
    // because the row is their parent.
    const auto nested = [&row] { return row.findChildren<listModel*>(QString(), Qt::FindDirectChildrenOnly).size(); };
    QCOMPARE(nested(), 0);
    QVERIFY(!row.matches(QStringLiteral("x")));
    QVERIFY(!row.hasFolder(QStringLiteral("1")));
    QVERIFY(!row.removeFolder(QStringLiteral("1")));
    QVERIFY(!row.removePhoneNumber(QStringLiteral("1")));
    QVERIFY(!row.removeEmail(QStringLiteral("1")));
    QVERIFY(!row.removeTag(QStringLiteral("1")));
    QVERIFY(!row.removeCustomField(QStringLiteral("1")));
    QVERIFY(!row.removeSocial(QStringLiteral("1")));
    // Updating a field that is not there must not create the model just to search it.
    row.updatePhoneNumber(QStringLiteral("1"), QStringLiteral("2"));
    row.updateSocial(QStringLiteral("1"), QStringLiteral("2"));
    row.clearFields();
    row.clearEvents();
    QVERIFY(row.eventRows().isEmpty());
    QVERIFY(!row.hasEvents());
    // After this whole run of lookups, removals, updates and clears the row still has no nested
    // model.
    QCOMPARE(nested(), 0);

    // Asked for, each is a child of the row, made once.
    auto* numbers = qobject_cast<listModel*>(row.data(contactItem::PhoneNumbersRole).value<QObject*>());
    QVERIFY(numbers);
    QCOMPARE(numbers->parent(), &row);
    QCOMPARE(row.phoneNumbersModel(), numbers);
    // The role name shows that the new model already has a field row as its prototype, before any
    // number is added.
    QCOMPARE(numbers->roleNames().value(257), QByteArray("field"));
    // Folders are ids on the row until their model is asked for, then its rows.
    row.addFolder(QStringLiteral("1"));
    row.addFolder(QStringLiteral("0"));
    row.addFolder(QStringLiteral("2"));
    QVERIFY(row.hasFolder(QStringLiteral("1")));
    QVERIFY(row.removeFolder(QStringLiteral("0")));
    QVERIFY(!row.hasFolder(QStringLiteral("0")));
    // Still just the model of the phone numbers: adding, finding and removing folders has worked
    // on the ids alone.
    QCOMPARE(nested(), 1);
    // Asking for the role builds the model from the ids that are left. 1, 0 and 2 were added and 0
    // removed, so the rows are 1 and 2 in the order of adding.
    auto* folders = qobject_cast<listModel*>(row.data(contactItem::FoldersRole).value<QObject*>());
    QVERIFY(folders);
    QCOMPARE(nested(), 2);
    QCOMPARE(folders->size(), 2);
    QCOMPARE(folders->getRow(0)->id(), QStringLiteral("1"));
    QCOMPARE(folders->getRow(1)->id(), QStringLiteral("2"));
    // From here on the model exists, so adding, removing and clearing must show up in it, and
    // hasFolder must agree with it.
    row.addFolder(QStringLiteral("0"));
    QCOMPARE(folders->size(), 3);
    QVERIFY(row.removeFolder(QStringLiteral("1")));
    QVERIFY(!row.hasFolder(QStringLiteral("1")));
    row.clearFolders();
    QCOMPARE(folders->size(), 0);
    QVERIFY(!row.hasFolder(QStringLiteral("2")));
    // eventsModel() creates the third nested model. The entry gets that model as its parent and is
    // then also appended to it; both steps are needed for it to be a row.
    auto* entry = new scheduleItem(row.eventsModel());
    row.eventsModel()->appendRow(entry);
    QVERIFY(row.hasEvents());
    QCOMPARE(row.eventRows().value(0), entry);
    row.clearEvents();
    QVERIFY(!row.hasEvents());
    // Clearing empties the events model but does not remove it, so the count stays at 3.
    QCOMPARE(nested(), 3);
}

void tst_rows::contactMatches_data()
{
    // Each word occurs in just one field of the row that contactMatches builds, so a result points
    // to that field. The last three words show what the search leaves out: social handles, the
    // identifier and the contact id.
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("expected");
    QTest::newRow("empty word") << QString() << true;
    QTest::newRow("name any case") << QStringLiteral("LIS") << true;
    QTest::newRow("surname") << QStringLiteral("ndqv") << true;
    QTest::newRow("extension") << QStringLiteral("204") << true;
    QTest::newRow("note") << QStringLiteral("desk") << true;
    QTest::newRow("tag") << QStringLiteral("ann") << true;
    QTest::newRow("number") << QStringLiteral("5550") << true;
    QTest::newRow("custom field") << QStringLiteral("blue") << true;
    QTest::newRow("social handle only") << QStringLiteral("hidden") << false;
    QTest::newRow("identifier only") << QStringLiteral("99_") << false;
    QTest::newRow("contact id only") << QStringLiteral("987") << false;
}

void tst_rows::contactMatches()
{
    QFETCH(QString, word);
    QFETCH(bool, expected);
    contactItem row(QStringLiteral("99_user"));
    row.setContactId(QStringLiteral("987"));
    row.setContactName(QStringLiteral("Lisa"));
    row.setContactSurname(QStringLiteral("Lindqvist"));
    row.setExtensionNumber(QStringLiteral("204"));
    row.setTextNote(QStringLiteral("Front desk"));
    row.addTag(QString(), QStringLiteral("Annual"), QStringLiteral("tag"), QString());
    row.addPhoneNumber(QString(), QStringLiteral("+46 5550 12"), QStringLiteral("work"), QString());
    row.addCustomField(QString(), QStringLiteral("Blue team"), QStringLiteral("custom"), QString());
    row.addSocial(QString(), QStringLiteral("@hiddenhandle"), QStringLiteral("twitter"), QString());
    QCOMPARE(row.matches(word), expected);
}

// The words are compared exactly: forced gives 1, but Forced with a capital falls back to 0 like
// any unknown word.
void tst_rows::activeProfileTypeName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("calendar") << QStringLiteral("calendar") << 2;
    QTest::newRow("forced") << QStringLiteral("forced") << 1;
    QTest::newRow("Forced") << QStringLiteral("Forced") << 0;
    QTest::newRow("other") << QStringLiteral("default") << 0;
}

void tst_rows::activeProfileTypeName()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    contactItem row;
    // Starts from 7, a value no word maps to. An expected 0 then proves that the setter wrote it,
    // and that it was not just the default.
    row.setActiveProfileType(7);
    row.setActiveProfileTypeName(text);
    QCOMPARE(row.activeProfileType(), expected);
}

void tst_rows::contactFolders()
{
    contactItem row;
    row.addFolder(QStringLiteral("2"));
    row.addFolder(QStringLiteral("2"));
    QCOMPARE(row.foldersModel()->size(), 2); // no duplicate check
    QVERIFY(row.hasFolder(QStringLiteral("2")));
    // One call removes one entry. With the id stored twice, the first removal leaves a copy, the
    // second takes the last one and the third finds nothing.
    QVERIFY(row.removeFolder(QStringLiteral("2")));
    QVERIFY(row.hasFolder(QStringLiteral("2")));
    QVERIFY(row.removeFolder(QStringLiteral("2")));
    QVERIFY(!row.removeFolder(QStringLiteral("2")));

    row.setFolder(QStringLiteral("1"), QStringLiteral("Users"));
    // A new row is not a group, as the defaults table shows, so it is setFolder that turned this
    // on.
    QVERIFY(row.isGroup());
    QCOMPARE(row.folderName(), QStringLiteral("Users"));
}

// The copy takes over the six roles from 257 to 262, including the creating id, which is set apart
// from the constructor.
void tst_rows::fieldCopyAndNameRole()
{
    fieldItem original(QStringLiteral("5"), QStringLiteral("123"), QStringLiteral("work"), QStringLiteral("Office"));
    original.setCreateId(QStringLiteral("c"));
    fieldItem copy(original, nullptr);
    for (int role = 257; role <= 262; ++role)
        QCOMPARE(copy.data(role), original.data(role));
    // The field and name roles give the same value, so a delegate can use either.
    QCOMPARE(copy.data(fieldItem::FieldRole), copy.data(fieldItem::NameRole));
    QCOMPARE(fieldItem(QStringLiteral("5"), QString(), QString(), QString()).createId(), QString());
}

void tst_rows::firstApiCalendar_data()
{
    QTest::addColumn<QStringList>("origins");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QStringList() << QString();
    // The ids follow the position: google is cal0 and the two api calendars are cal1 and cal2. The
    // first of them wins.
    QTest::newRow("two api") << QStringList{QStringLiteral("google"), QStringLiteral("api"), QStringLiteral("api")}
                             << QStringLiteral("cal1");
    // The origin is compared with case, so API does not count as api.
    QTest::newRow("capitals") << QStringList{QStringLiteral("API"), QStringLiteral("web")} << QString();
}

void tst_rows::firstApiCalendar()
{
    QFETCH(QStringList, origins);
    QFETCH(QString, expected);
    profileItem profile;
    for (int i = 0; i < origins.size(); ++i)
        profile.addCalendar(QStringLiteral("cal%1").arg(i), origins.at(i));
    QCOMPARE(profile.firstApiCalendarId(), expected);
    QCOMPARE(profile.data(profileItem::ProfileFirstApiCalendarIdRole).toString(), expected);
}

void tst_rows::waitColours()
{
    queueItem queue;
    // Given out of order on purpose: the result must not depend on the order of the list. The
    // highest threshold that the wait has reached decides. 45 s passes 30 only and gives notice,
    // 60 s reaches 60 exactly and gives warning, and 10 s is below them all and gets no colour.
    queue.setWaitThresholds(
        {{120, QStringLiteral("critical")}, {30, QStringLiteral("notice")}, {60, QStringLiteral("warning")}});
    const QList<int> waits{45, 60, 130, 10, 130};
    const QStringList expected{QStringLiteral("notice"), QStringLiteral("warning"), QStringLiteral("critical"),
                               QString(), QStringLiteral("critical")};
    QList<callerItem*> callers;
    for (int i = 0; i < waits.size(); ++i) {
        auto* caller = new callerItem(queue.callers());
        caller->setIdentifier(QString::number(i));
        caller->setWaitTime(waits.at(i));
        queue.callers()->appendRow(caller);
        callers.append(caller);
    }
    // Colours are worked out here for the callers and the queue together, so it has to run after
    // the waits or the thresholds change and before the colours are read.
    queue.updateWaitColors();
    for (int i = 0; i < callers.size(); ++i)
        QCOMPARE(callers.at(i)->waitColor(), expected.at(i));
    // The queue takes the colour of its longest wait, 130 s.
    QCOMPARE(queue.waitColor(), QStringLiteral("critical"));

    // The first of the longest waits decides; no callers, no colour.
    callers.at(2)->setWaitTime(20);
    // With these limits the longest wait left, 60 s, reaches 0 but not 130, so the queue is to
    // turn from critical to a.
    queue.setWaitThresholds({{0, QStringLiteral("a")}, {130, QStringLiteral("b")}});
    callers.at(4)->setWaitTime(60);
    callers.at(0)->setWaitTime(60);
    queue.updateWaitColors();
    QCOMPARE(queue.waitColor(), QStringLiteral("a"));
    queue.callers()->clear(true);
    queue.updateWaitColors();
    QCOMPARE(queue.waitColor(), QString());
}

// A word may match any part of the name or a number, whatever its case. An empty word matches a
// call.
void tst_rows::recordAndHistorySearch()
{
    recordItem record;
    record.setName(QStringLiteral("Per Holm"));
    record.setCallerId(QStringLiteral("0701234"));
    QVERIFY(record.matches(QStringLiteral("holm")));
    QVERIFY(record.matches(QStringLiteral("1234")));
    QVERIFY(!record.matches(QStringLiteral("x")));
    // A header row matches any word. The same x was refused just before, so the flag alone makes
    // the difference.
    record.setIsHeader(true);
    QVERIFY(record.matches(QStringLiteral("x")));

    historyItem call;
    call.setName(QStringLiteral("Per Holm"));
    call.setSrcNumber(QStringLiteral("111"));
    call.setDstNumber(QStringLiteral("222"));
    QVERIFY(call.matches(QStringLiteral("PER")));
    QVERIFY(call.matches(QStringLiteral("22")));
    QVERIFY(!call.matches(QStringLiteral("333")));
    QVERIFY(call.matches(QString()));
}

void tst_rows::historyCopy()
{
    historyItem original;
    original.setIdentifier(QStringLiteral("cdr1"));
    original.setRecordingId(QStringLiteral("rec"));
    original.setDirection(QStringLiteral("IN"));
    original.setDate(QDateTime(QDate(2024, 2, 1), QTime(10, 0)));
    original.setExistsInContacts(true);
    QObject owner;
    // The new parent comes from the argument: the original has none. owner is declared first so
    // that the copy is destroyed before it.
    historyItem copy(&original, &owner);
    QCOMPARE(copy.parent(), &owner);
    QCOMPARE(copy.id(), QStringLiteral("cdr1"));
    QCOMPARE(copy.recordingId(), QStringLiteral("rec"));
    QCOMPARE(copy.direction(), QStringLiteral("IN"));
    QCOMPARE(copy.date(), original.date());
    QVERIFY(copy.existsInContacts());
}

// A new message takes the next number from a counter shared by the messages, as text. The test
// holds only if no other message is made between the two, so keep them next to each other.
void tst_rows::messageIdsCount()
{
    messageItem first;
    messageItem second;
    QCOMPARE(second.identifier().toLongLong(), first.identifier().toLongLong() + 1);
}

void tst_rows::roomMessageOrder()
{
    roomTab room;
    // Adds a message with a fixed id in place of the one it got when it was made. The room is the
    // parent, so the rows need no cleanup.
    auto message = [&room](const QString& id) {
        auto* row = new messageItem(&room);
        row->setIdentifier(id);
        room.addMessage(row);
        return row;
    };
    auto* notice = message(QStringLiteral("noticeA")); // empty list: row 0
    auto* m10 = message(QStringLiteral("10"));         // newer than a notice (0): row 0
    auto* m12 = message(QStringLiteral("12"));
    auto* m11 = message(QStringLiteral("11"));          // older than 12: the end
    auto* notice2 = message(QStringLiteral("noticeB")); // counts as 0: the end
    // A new message is compared with row 0 only: a higher number goes to the front, anything else
    // to the end. The list is not sorted, which is why 11 stands behind the notice and not between
    // 12 and 10.
    const QList<listItem*> want{m12, m10, notice, m11, notice2};
    QCOMPARE(room.messages()->rows(), want);
}

void tst_rows::roomMembers()
{
    roomTab room;
    contactItem directoryRow(QStringLiteral("5_user"));
    directoryRow.setContactId(QStringLiteral("5"));
    directoryRow.setContactName(QStringLiteral("Ada"));
    directoryRow.setContactSurname(QStringLiteral("Berg"));
    directoryRow.setExtensionNumber(QStringLiteral("105"));
    room.addUser(&directoryRow);
    // Renames the source row and adds it again. The member is found by its identifier, so there is
    // still one row, now with the new name.
    directoryRow.setContactName(QStringLiteral("Adah"));
    room.addUser(&directoryRow);

    QCOMPARE(room.users()->size(), 1);
    auto* member = static_cast<contactItem*>(room.users()->getRow(0));
    // The room keeps its own copy, so a directory row can change or go without the member list
    // pointing at it.
    QVERIFY(member != &directoryRow);
    // The parent is the room itself, not the list model the row is in.
    QCOMPARE(member->parent(), &room);
    QCOMPARE(member->id(), QStringLiteral("5_user"));
    QCOMPARE(member->contactId(), QStringLiteral("5"));
    QCOMPARE(member->contactName(), QStringLiteral("Adah"));
    QCOMPARE(member->extensionNumber(), QStringLiteral("105"));
}

// Clearing the number empties its own role, while the last number keeps 123. A tab can thus still
// show or redial the number after the call has cleared it.
void tst_rows::callNumberKeepsLast()
{
    callTab tab;
    QSignalSpy spy(&tab, &listItem::dataChanged);
    tab.setCallNumber(QStringLiteral("123"));
    tab.setCallNumber(QString());
    QCOMPARE(spy.count(), 2);
    QCOMPARE(tab.data(callTab::CallNumberRole).toString(), QString());
    QCOMPARE(tab.data(callTab::LastCallNumberRole).toString(), QStringLiteral("123"));
}

void tst_rows::channelStatusSignal()
{
    callTab tab;
    QSignalSpy status(&tab, &callTab::channelStatusChanged);
    QSignalSpy data(&tab, &listItem::dataChanged);
    // A new tab is already in status 0, so writing 0 changes nothing and sends neither signal.
    tab.setChannelStatus(0);
    QCOMPARE(status.count(), 0);
    QCOMPARE(data.count(), 0);
    tab.setChannelStatus(6);
    // A real change sends both signals once: the one of its own for code that follows the call and
    // the general one for the views.
    QCOMPARE(status.count(), 1);
    QCOMPARE(data.count(), 1);

    // A key that was never set reads as not fired.
    QVERIFY(!tab.fired(999));
    tab.setFired(999, true);
    QVERIFY(tab.fired(999));
    // Marking a key as fired sends no signal: the count is still the 1 from the status change.
    QCOMPARE(data.count(), 1);
}

void tst_rows::deviceLookupsAndPrune()
{
    callTab tab;
    localChannelContainer* devices = tab.localDevices();
    const int base = 1000;
    // Appends a device to the tab's local devices. The arguments are the values that the lookups,
    // pruneExcept and canAnswer are tried with.
    auto add = [devices](const QString& channel, const QString& account, int pjsip, int state) {
        auto* device = new deviceItem(devices);
        device->setChannelId(channel);
        device->setAccountId(account);
        device->setPjsipCallId(pjsip);
        device->setState(state);
        devices->appendRow(device);
        return device;
    };
    auto* service = add(QStringLiteral("c1"), QString(), -1, 4);
    auto* soft = add(QStringLiteral("c2"), QStringLiteral("acc"), base, 6);
    auto* kept = add(QStringLiteral("c3"), QStringLiteral("desk"), -1, 5);

    // Two devices carry -1, the value of a device without a PJSIP call, yet -1 must find neither
    // of them. The second argument is the base that the ids are checked against.
    QCOMPARE(devices->findByPjsipCallId(-1, base), nullptr);
    QCOMPARE(devices->findByPjsipCallId(base, base), soft);
    QCOMPARE(devices->findByPjsipCallId(base + 1, base), nullptr);
    // The first device has an empty account id, but an empty search must not find it.
    QCOMPARE(devices->findByAccountId(QString()), nullptr);
    QCOMPARE(devices->findByAccountId(QStringLiteral("desk")), kept);
    QCOMPARE(devices->find(QStringLiteral("c1")), service);
    QVERIFY(tab.canAnswer());

    // A QPointer turns null when its object is deleted. It shows that pruning deletes the device
    // and does not merely take it out of the list.
    QPointer<deviceItem> gone(service);
    // Only one device is listed, but two remain: soft stays although it is not named. It is the
    // one device here with a PJSIP call id.
    devices->pruneExcept({kept});
    QCOMPARE(devices->size(), 2);
    QVERIFY(gone.isNull());
    // With an empty list the desk device goes too, and soft is again left alone.
    devices->pruneExcept({});
    const QList<listItem*> left{soft};
    QCOMPARE(devices->rows(), left);
    // The devices in states 4 and 5 are gone, and the one left in state 6 does not make the tab
    // answerable.
    QVERIFY(!tab.canAnswer());
}

void tst_rows::deviceCopy()
{
    deviceItem source;
    source.setDeviceName(QStringLiteral("Desk phone"));
    source.setChannelId(QStringLiteral("ch"));
    source.setAccountId(QStringLiteral("acc"));
    source.setStateText(QStringLiteral("Up"));
    source.setState(6);
    // A new device is enabled and has the PJSIP id -1. Values other than the defaults are used so
    // that a field missed in the copy shows up.
    source.setEnabled(false);
    source.setPjsipCallId(12);
    source.setDeviceType(QStringLiteral("SIP"));
    QCOMPARE(source.data(deviceItem::NameRole), source.data(deviceItem::DeviceNameRole));

    localChannelContainer container(new deviceItem);
    // The container makes a device of its own and becomes its parent; the source stays with the
    // caller.
    container.appendCopy(&source);
    auto* copy = static_cast<deviceItem*>(container.getRow(0));
    QVERIFY(copy != &source);
    QCOMPARE(copy->parent(), &container);
    for (int role = 257; role <= 265; ++role)
        QCOMPARE(copy->data(role), source.data(role));
}

void tst_rows::moveTarget()
{
    callTab tab;
    // Without any device to move to, the result is an invalid variant and not a null object.
    QVERIFY(!tab.moveToDevice(QStringLiteral("x")).isValid());
    for (const char* account : {"a", "b"}) {
        auto* device = new deviceItem(tab.moveDevices());
        device->setAccountId(QLatin1String(account));
        tab.moveDevices()->appendRow(device);
    }
    // Unwraps the object pointer from the variant that moveToDevice returns.
    auto device = [&tab](const char* account) {
        return qobject_cast<deviceItem*>(tab.moveToDevice(QLatin1String(account)).value<QObject*>());
    };
    QCOMPARE(device("b")->accountId(), QStringLiteral("b"));
    // An unknown account falls back to the first device in the list. A caller therefore cannot
    // tell from the result alone whether its account was found.
    QCOMPARE(device("zzz")->accountId(), QStringLiteral("a"));
}

void tst_rows::dropTabByCallId()
{
    listModel incoming(new callTab);
    callTab first;
    callTab second;
    // Both tabs get the same call id, to show that one call takes out the first match only.
    first.setPjsipCallId(QStringLiteral("7"));
    second.setPjsipCallId(QStringLiteral("7"));
    incoming.appendRows({&first, &second});
    dropTabByPjsipCallId(&incoming, QStringLiteral("8"));
    QCOMPARE(incoming.size(), 2);
    dropTabByPjsipCallId(&incoming, QStringLiteral("7"));
    const QList<listItem*> left{&second};
    QCOMPARE(incoming.rows(), left); // first only taken out, not deleted
    // The remaining tab lives on this stack frame, so the model has to let go of it without
    // deleting it.
    incoming.clear(false);
}

namespace {
// Gives the item values that differ from the defaults. The name has a letter outside ASCII, and
// the variables bring characters such as $ and parentheses that must survive encoding.
void fillAutomation(automationItem& item)
{
    item.setName(QStringLiteral("CRM ä"));
    item.setWebUrl(QStringLiteral("https://crm.example/?q=$(REMOTE_NUMBER)"));
    item.setAppUrl(QStringLiteral("/usr/bin/crm"));
    item.setAppArgs(QStringLiteral("--number $(REMOTE_NUMBER)"));
    item.setActionType(1);
    item.setLaunchInBackground(true);
    item.setTriggerOnIncomingCall(true);
    item.setTriggerOnOutgoingCallNoAnswer(true);
    // Appended in reverse alphabetical order, so that the stored form does not simply repeat the
    // order of the rows.
    for (const char* id : {"acc2", "acc1"}) {
        auto* account = new callModeItem(item.selectedAccounts());
        account->setId(QLatin1String(id));
        account->setLabel(QStringLiteral("Label ") + QLatin1String(id));
        item.selectedAccounts()->appendRow(account);
    }
}
} // namespace

void tst_rows::automationStoredForm()
{
    automationItem item;
    fillAutomation(item);
    const QByteArray stored = item.toJson();

    // Only unreserved characters stay; everything else is %XX upper case.
    for (char c : stored)
        QVERIFY2(QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~%").contains(c),
                 QByteArray(1, c).constData());
    QVERIFY(stored.contains("%0A")); // indented, so several lines
    // Looks for a lower-case hex digit after a percent sign: %c3 would match, %C3 does not.
    QVERIFY(!QRegularExpression(QStringLiteral("%[0-9A-F]?[a-f]")).match(QString::fromLatin1(stored)).hasMatch());

    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromPercentEncoding(stored)).object();
    // The nine settings and six triggers make 15 roles. The identifier is left out of the stored
    // form, which gives 14 keys.
    QCOMPARE(object.size(), 14);
    QCOMPARE(object.value(QStringLiteral("name")).toString(), QStringLiteral("CRM ä"));
    QCOMPARE(object.value(QStringLiteral("appArgs")).toString(), QStringLiteral("--number $(REMOTE_NUMBER)"));
    // The action must be stored as a JSON number. As text it would be read back as 0, as the table
    // of bad forms shows.
    QVERIFY(object.value(QStringLiteral("actionType")).isDouble());
    QCOMPARE(object.value(QStringLiteral("actionType")).toInt(), 1);
    QCOMPARE(object.value(QStringLiteral("launchInBackground")), QJsonValue(true));
    QCOMPARE(object.value(QStringLiteral("viewOnCallTab")), QJsonValue(false));
    QCOMPARE(object.value(QStringLiteral("triggerOnIncomingCall")), QJsonValue(true));
    QCOMPARE(object.value(QStringLiteral("triggerOnCallHangup")), QJsonValue(false));
    QCOMPARE(object.value(QStringLiteral("triggerOnOutgoingCallNoAnswer")), QJsonValue(true));
    // Accounts are stored as one object that maps the id to the label, so an id can occur once and
    // the row order is not kept.
    const QJsonObject accounts{{QStringLiteral("acc1"), QStringLiteral("Label acc1")},
                               {QStringLiteral("acc2"), QStringLiteral("Label acc2")}};
    QCOMPARE(object.value(QStringLiteral("selectedAccounts")).toObject(), accounts);
    QVERIFY(!object.contains(QStringLiteral("identifier")));
}

void tst_rows::automationRoundTrip()
{
    automationItem original;
    fillAutomation(original);
    // Changes values that fillAutomation leaves at false or at 1, so that more of the flags are
    // seen to travel.
    original.setActionType(2);
    original.setViewOnCallTab(true);
    original.setTriggerOnCallHangup(true);

    automationItem loaded;
    loaded.fromJson(original.toJson());
    // Leaves out 257, the identifier, which is not stored, and 265, the model of accounts, which
    // is a different object in each item.
    for (int role : {258, 259, 260, 261, 262, 263, 264, 356, 357, 358, 359, 360, 361})
        QCOMPARE(loaded.data(role), original.data(role));
    QCOMPARE(loaded.id(), QString());
    // Storing the loaded item again must give the same bytes. This also covers the accounts, which
    // the loop over the roles skips.
    QCOMPARE(loaded.toJson(), original.toJson());

    // Loading again replaces the accounts rather than adding to them.
    loaded.fromJson(original.toJson());
    QCOMPARE(loaded.selectedAccounts()->size(), 2);
}

// A value of the wrong type counts as missing and does not spoil its neighbours: 1.5 gives action
// 0, but the name beside it is still read. The text "2" and the text "true" are not converted,
// while 2.0 is a whole number and gives 2.
void tst_rows::automationBadStoredForms_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("actionType");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hangup");
    QTest::newRow("not json") << QByteArray("{nope") << 0 << QString() << false;
    QTest::newRow("fraction") << QByteArray(R"({"actionType": 1.5, "name": "n"})") << 0 << QStringLiteral("n") << false;
    QTest::newRow("text action") << QByteArray(R"({"actionType": "2"})") << 0 << QString() << false;
    QTest::newRow("wrong types") << QByteArray(R"({"name": 5, "triggerOnCallHangup": "true"})") << 0 << QString()
                                 << false;
    QTest::newRow("whole number") << QByteArray(R"({"actionType": 2.0, "triggerOnCallHangup": true})") << 2 << QString()
                                  << true;
}

void tst_rows::automationBadStoredForms()
{
    QFETCH(QByteArray, json);
    QFETCH(int, actionType);
    QFETCH(QString, name);
    QFETCH(bool, hangup);
    automationItem item;
    // fromJson expects the percent-encoded form, so the plain text of the table is encoded first.
    item.fromJson(percentEncode(QString::fromUtf8(json)));
    QCOMPARE(item.actionType(), actionType);
    QCOMPARE(item.name(), name);
    QCOMPARE(item.triggerOnCallHangup(), hangup);
    QCOMPARE(item.selectedAccounts()->size(), 0);
}

void tst_rows::automationAccountsLoadInKeyOrder()
{
    automationItem item;
    // The text names b before a, but QJsonObject keeps its keys sorted, so a becomes row 0. The
    // order in the file has no effect.
    item.fromJson(percentEncode(QStringLiteral(R"({"selectedAccounts": {"b": "Second", "a": "First"}})")));
    QCOMPARE(item.selectedAccounts()->size(), 2);
    auto* first = qobject_cast<callModeItem*>(item.selectedAccounts()->getRow(0));
    QCOMPARE(first->id(), QStringLiteral("a"));
    QCOMPARE(first->label(), QStringLiteral("First"));
    QCOMPARE(first->parent(), item.selectedAccounts());
}

namespace {
// The variables of one call. Number and name each stand under two keys, the REMOTE and the CALLER
// form, so a template may use either. The other two values are fixed, so a mix-up with the number
// shows.
automationVariables callVariables(const QString& number, const QString& name)
{
    return {{QStringLiteral("$(INCOMING_PSTN_NUMBER)"), QStringLiteral("0800")},
            {QStringLiteral("$(INCOMING_DIVERSION_NUMBER)"), QStringLiteral("0900")},
            {QStringLiteral("$(REMOTE_NUMBER)"), number},
            {QStringLiteral("$(REMOTE_NAME)"), name},
            {QStringLiteral("$(CALLERNUMBER)"), number},
            {QStringLiteral("$(CALLERNAME)"), name}};
}
} // namespace

void tst_rows::automationCommandLine_data()
{
    QTest::addColumn<QString>("appUrl");
    QTest::addColumn<QString>("appArgs");
    QTest::addColumn<QString>("remoteName");
    QTest::addColumn<QStringList>("expected");
    const QString crm = QStringLiteral("C:\\Tools\\crm.exe");
    // The raw string needs the extra x as its delimiter: the text contains )" after REMOTE_NAME,
    // which would end a plain raw string early.
    QTest::newRow("quoted variable") << crm
                                     << QStringLiteral(R"x(--caller "$(REMOTE_NAME)" --number $(REMOTE_NUMBER))x")
                                     << QStringLiteral("Front Desk")
                                     << QStringList{crm, QStringLiteral("--caller"), QStringLiteral("Front Desk"),
                                                    QStringLiteral("--number"), QStringLiteral("555")};
    // The template is split into words before the values go in. Front Desk therefore stays one
    // argument although nothing in the template quotes it.
    QTest::newRow("unquoted variable") << crm << QStringLiteral("--caller $(REMOTE_NAME)")
                                       << QStringLiteral("Front Desk")
                                       << QStringList{crm, QStringLiteral("--caller"), QStringLiteral("Front Desk")};
    // Quotes, an ampersand and a semicolon inside a value have no meaning here: the whole text
    // arrives as a single argument.
    QTest::newRow("hostile value") << crm << QStringLiteral("$(CALLERNAME)") << QStringLiteral(R"(a" & b "c; rm)")
                                   << QStringList{crm, QStringLiteral(R"(a" & b "c; rm)")};
    // Outside quotes would be dropped, but three in a row stand for one literal quote. So """hi"""
    // becomes "hi" inside the quoted argument.
    QTest::newRow("literal quote") << crm << QStringLiteral(R"("say """hi""" now")") << QString()
                                   << QStringList{crm, QStringLiteral(R"(say "hi" now)")};
    QTest::newRow("dialled and diversion")
        << crm << QStringLiteral("$(INCOMING_PSTN_NUMBER) $(INCOMING_DIVERSION_NUMBER)") << QString()
        << QStringList{crm, QStringLiteral("0800"), QStringLiteral("0900")};
    // An empty program and arguments of spaces give an empty list, not a list with an empty
    // string.
    QTest::newRow("no words") << QString() << QStringLiteral("  ") << QString() << QStringList();
}

void tst_rows::automationCommandLine()
{
    QFETCH(QString, appUrl);
    QFETCH(QString, appArgs);
    QFETCH(QString, remoteName);
    QFETCH(QStringList, expected);
    automationItem item;
    item.setAppUrl(appUrl);
    item.setAppArgs(appArgs);
    // The first entry is the program and the rest are its arguments, already separated.
    QCOMPARE(item.commandLine(callVariables(QStringLiteral("555"), remoteName)), expected);
}

void tst_rows::automationWebAddress()
{
    automationItem item;
    item.setWebUrl(QStringLiteral("https://crm.example/find?q=$(REMOTE_NAME)&n=$(REMOTE_NUMBER)"));
    const QUrl url = item.webAddress(callVariables(QStringLiteral("+46 1"), QStringLiteral("A&B")));
    // Characters in the values are encoded: & becomes %26, + becomes %2B and the space %20. The &
    // of the template stays as it is, so the address still has just the two parameters q and n.
    QCOMPARE(url.toEncoded(), QByteArray("https://crm.example/find?q=A%26B&n=%2B46%201"));
    QCOMPARE(url.host(), QStringLiteral("crm.example"));
}

void tst_rows::automationStartsProgramWithoutShell()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The name has a space and a semicolon. Handed over as one argument it makes a single file
    // with exactly this name; split into words or read by a shell it would not.
    const QString target = dir.filePath(QStringLiteral("a b; touch c"));
    automationItem item;
    item.setActionType(automationItem::RunApplication);
    item.setAppUrl(QStringLiteral("/usr/bin/touch"));
    item.setAppArgs(QStringLiteral("$(REMOTE_NAME)"));
    item.trigger(callVariables(QString(), target));
    // The program runs on its own after trigger returns, so the file is waited for, up to five
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(target), 5000);
    // A file named a would appear in the directory if the argument were split at its first space.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("c"))));
}

void tst_rows::automationCopiesNumber()
{
    automationItem item;
    item.setActionType(automationItem::CopyToClipboard);
    // A known text goes in first, so that the checks below see what trigger wrote and not
    // something left over.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    item.trigger(callVariables(QStringLiteral("0701"), QStringLiteral("N")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0701"));
    // An empty number is copied as well: it replaces the earlier text instead of leaving 0701 in
    // place.
    item.trigger(callVariables(QString(), QStringLiteral("N")));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());

    // 7 has no handler, so trigger just logs it. The announced message must appear word for word
    // or the test fails, so a new wording has to be changed here too.
    item.setActionType(7);
    QTest::ignoreMessage(QtCriticalMsg, "Missing handler for 7 in automationItem::trigger");
    item.trigger({});
}

void tst_rows::accountSelection()
{
    automationItem item;
    // An item without accounts selects none; an empty list does not mean that any account will do.
    QVERIFY(!isAccountSelected(QStringLiteral("acc1"), &item));
    fillAutomation(item);
    QVERIFY(isAccountSelected(QStringLiteral("acc1"), &item));
    QVERIFY(!isAccountSelected(QStringLiteral("ACC1"), &item));
    // A null item is allowed and gives false.
    QVERIFY(!isAccountSelected(QStringLiteral("acc1"), nullptr));
}

void tst_rows::modelRefreshesChangedRow()
{
    listModel model(new memberItem);
    listModel other(new memberItem);
    auto* idle = new memberItem(&model);
    auto* agent = new memberItem(&model);
    model.appendRows({idle, agent});
    // The same row is now in two models, as row 1 in the first and row 0 in the second. Each has
    // to report its own position.
    other.appendRow(agent);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy otherChanged(&other, &QAbstractItemModel::dataChanged);

    agent->setLastCall(0); // no change, no refresh
    QCOMPARE(changed.count(), 0);

    agent->setLastCall(12);
    QCOMPARE(changed.count(), 1);
    const QModelIndex index = changed.at(0).at(0).toModelIndex();
    QCOMPARE(index.row(), 1);
    // The first and last index of the signal are equal, so one row is refreshed and not a range.
    QCOMPARE(changed.at(0).at(1).toModelIndex(), index);
    // Views take an empty role list as meaning that any role may have changed.
    QVERIFY(changed.at(0).at(2).value<QVector<int>>().isEmpty()); // the whole row
    QCOMPARE(model.data(index, memberItem::LastCallRole).toInt(), 12);
    QCOMPARE(otherChanged.count(), 1);
    QCOMPARE(otherChanged.at(0).at(0).toModelIndex().row(), 0);
    // agent is a child of the first model, so this one has to release the row without deleting it.
    other.clear(false);
}

// With the Gui module in use, this starts the tests under a GUI application, which the clipboard
// test needs.
QTEST_MAIN(tst_rows)
#include "tst_rows.moc"
