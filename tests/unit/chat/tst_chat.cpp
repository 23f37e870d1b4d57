// Chat rooms: the tab set, room imports, message pages, live messages and
// member events, alerts and clean().
#include "../rest/restfixture.h"

#include "contactitem.h"
#include "core.h"
#include "listmodel.h"
#include "messageitem.h"
#include "modules/chat.h"
#include "roomstabview.h"
#include "roomtab.h"

#include <QJsonArray>

namespace {

// Builds the JSON of one room as the service would list it, owned by user "1" and with last
// message id "0". Users are given as bare ids such as "2", while the contact rows and a tab's
// member list use "2_user", so the two forms must not be mixed in expectations.
QJsonObject room(const QString& id, const QStringList& users, const QString& name = QString())
{
    QJsonArray members;
    for (const QString& user : users)
        members.append(QJsonObject{{QStringLiteral("pbx_user_id"), user}});
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("pbx_user_id"), QStringLiteral("1")},
            {QStringLiteral("last_pbx_message_id"), QStringLiteral("0")},
            {QStringLiteral("users"), members}};
}

// Each message carries the same creation time, so a row order expected by a test can't come from
// the date. It comes from the ids and the order of arrival.
QJsonObject message(const QString& roomId, const QString& id, const QString& sender, const QString& text = "hi")
{
    return {{QStringLiteral("pbx_chat_room_id"), roomId},
            {QStringLiteral("id"), id},
            {QStringLiteral("pbx_user_id"), sender},
            {QStringLiteral("message"), text},
            {QStringLiteral("created"), QStringLiteral("2026-03-01T10:00:00Z")}};
}

QJsonObject member(const QString& roomId, const QString& user)
{
    return {{QStringLiteral("pbx_chat_room_id"), roomId}, {QStringLiteral("pbx_user_id"), user}};
}

// Lists the row ids from row 0 down, so one comparison checks content, count and order together.
QStringList ids(const listModel* list)
{
    QStringList out;
    for (const listItem* row : list->rows())
        out << row->id();
    return out;
}

// The cast is unchecked, so pass only a tab's messages() list here, never its users(). In the
// expected values "0" is a chat message and "1" a notice about a member.
QStringList types(const listModel* list)
{
    QStringList out;
    for (const listItem* row : list->rows())
        out << QString::number(static_cast<const messageItem*>(row)->type());
    return out;
}

} // namespace

class tst_chat : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs init() and cleanup() around each test function and each of its data rows, so
    // every row starts with an empty tab set.
    void init();
    void cleanup();

    void sevenRoomsAndActivation();
    void removeVisibleMovesHidden();
    void roomTitle_data();
    void roomTitle();
    void duplicateLiveDroppedButAcceptedInPage();
    void liveMessageOrder();
    void noticeOrder_data();
    void noticeOrder();
    void unknownSenderNotShown();
    void liveMessageOpensRoomAndAddsMember();
    void alerts_data();
    void alerts();
    void membersLeaving();
    void pageEnd_data();
    void pageEnd();
    void loadNextDataOncePerPage();
    void roomsFromService();
    void roomWithUserFromService();
    void cleanEmpties();

private:
    // Hands a message page to the module by emitting the access manager's own signal, with no
    // request sent. Callers check the tab on the next line, so they count on the page having been
    // handled before this returns. The count is sent as text, and pageEnd() covers what a number
    // does.
    void page(const QString& roomId, const QJsonArray& messages, const QString& count)
    {
        const QJsonObject reply{{QStringLiteral("count"), count}, {QStringLiteral("messages"), messages}};
        emit accessManager::instance()->roomMessagesListFinished(QJsonDocument(reply).toJson(), roomId);
    }
    // The slot is found by name at run time, so renaming it still compiles. The call would then do
    // nothing but log a warning, since the result of invokeMethod is not checked. The argument
    // type must match the slot's signature as well.
    void live(const QJsonObject& object)
    {
        QMetaObject::invokeMethod(m_module, "websocketChatMessageFinished", Q_ARG(QJsonObject, object));
    }
    void invoke(const char* slot, const QJsonObject& object)
    {
        QMetaObject::invokeMethod(m_module, slot, Q_ARG(QJsonObject, object));
    }
    // A room made by a live message is not blocked, so live lines count.
    roomTab* liveRoom(const QString& id)
    {
        // The room therefore starts with row "1" from user 2 already in its list and counted once.
        // Expected ids and counts in the callers include it.
        live(message(id, QStringLiteral("1"), QStringLiteral("2")));
        return m_tabs->findTab(id);
    }

    restFixture m_fixture;
    QObject* m_root = nullptr;
    // Owned by the object tree under m_root, unlike m_module, which cleanup() deletes by itself.
    roomsTabView* m_tabs = nullptr;
    chat* m_module = nullptr;
};

// A failure here makes Qt Test skip all the test functions. The contacts made below have ids
// "1_user" to "30_user" with matching names, so user 2 is "Name2 Surname2" and 999 stands for a
// sender nobody knows. User 1 is the signed-in user.
void tst_chat::initTestCase()
{
    QVERIFY(m_fixture.start());
    restFixture::useTestTimings();
    QVERIFY(m_fixture.signIn());
    core* c = core::instance();
    c->setOwnUserId(QStringLiteral("1"));
    for (int i = 1; i <= 30; ++i) {
        auto* row = new contactItem(QString::number(i) + QStringLiteral("_user"));
        row->setContactName(QStringLiteral("Name%1").arg(i));
        row->setContactSurname(QStringLiteral("Surname%1").arg(i));
        c->allContacts().append(row);
    }
}

void tst_chat::init()
{
    m_fixture.service->clearRequests();
    // The core is one shared instance that outlives each test, so the alert settings are put back
    // every time. Only blinking is on, which lets alerts() count blink signals alone.
    core* c = core::instance();
    c->setTipWhenChatMessageReceived(false);
    c->setRaiseOnChatMessage(false);
    c->setPlaySoundOnChatMessage(false);
    c->setBlinkWindowOnChatMessage(true);
    m_root = new QObject;
    // The module is given just the root object, so the tab set has to be reachable from it. Build
    // this tree and set its object names before constructing the module.
    auto* page = new QObject(m_root);
    page->setObjectName(QStringLiteral("chat"));
    m_tabs = new roomsTabView(page);
    m_tabs->setObjectName(QStringLiteral("roomsTabsModel"));
    m_module = new chat(m_root, nullptr);
}

void tst_chat::cleanup()
{
    // The module goes first, while the tabs it works on still exist. Deleting the root then
    // deletes the page and the tab set as its children, so m_tabs must not be deleted here.
    delete m_module;
    delete m_root;
    m_module = nullptr;
    m_root = nullptr;
    m_tabs = nullptr;
}

void tst_chat::sevenRoomsAndActivation()
{
    QJsonArray rooms;
    for (int i = 1; i <= 7; ++i)
        rooms.append(room(QStringLiteral("r%1").arg(i), {QStringLiteral("1"), QStringLiteral("2")}));
    emit accessManager::instance()->roomsListFinished(QJsonDocument(rooms).toJson());

    // Five tabs are visible at most. Each further imported room is shown at the end and pushes the
    // first visible one into the hidden list: r6 pushes out r1, and r7 pushes out r2.
    QCOMPARE(ids(m_tabs->visibleTabs()), QStringList({"r3", "r4", "r5", "r6", "r7"}));
    QCOMPARE(ids(m_tabs->hiddenTabs()), QStringList({"r1", "r2"}));
    // the first visible room, the one the page shows
    QCOMPARE(m_tabs->currentTabId(), QStringLiteral("r3"));
    QCOMPARE(m_tabs->allTabsCount(), 7);
    // Positions run through the visible tabs first and then the hidden ones: 0 to 4 are r3 to r7,
    // 5 is r1 and 6 is r2. Position 7 is past the end and gives an empty id.
    QCOMPARE(m_tabs->tabId(5), QStringLiteral("r1"));
    QCOMPARE(m_tabs->tabId(7), QString());

    // Created after the import so that activations caused by the import are not counted.
    QSignalSpy activated(m_tabs, &roomsTabView::activationFinished);
    m_tabs->activateTab(QStringLiteral("r1"), true);
    // Activating a hidden tab puts it last among the visible ones, and the first visible tab, r3,
    // goes to the end of the hidden list. The signal carries the new position, 4.
    QCOMPARE(ids(m_tabs->visibleTabs()), QStringList({"r4", "r5", "r6", "r7", "r1"}));
    QCOMPARE(ids(m_tabs->hiddenTabs()), QStringList({"r2", "r3"}));
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toInt(), 4);

    // An id without a tab is still stored as the current one, but no activation is reported.
    m_tabs->activateTab(QStringLiteral("nowhere"), true);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(m_tabs->currentTabId(), QStringLiteral("nowhere"));
}

void tst_chat::removeVisibleMovesHidden()
{
    for (int i = 1; i <= 7; ++i) {
        // Tabs appended directly fill up in order, unlike imported rooms: r1 to r5 become visible,
        // and r6 and r7 wait in the hidden list.
        auto* tab = new roomTab;
        tab->setIdentifier(QStringLiteral("r%1").arg(i));
        m_tabs->appendTab(tab);
    }
    // A QPointer turns null when its object is deleted. This shows that r3 is destroyed at once,
    // while r6 is the same object after its move and not a copy.
    QPointer<roomTab> removed = m_tabs->findTab(QStringLiteral("r3"));
    QPointer<roomTab> moved = m_tabs->findTab(QStringLiteral("r6"));
    QSignalSpy activated(m_tabs, &roomsTabView::activationFinished);
    m_tabs->removeTab(QStringLiteral("r3"));
    QVERIFY(!removed);
    QVERIFY(moved);
    // The first hidden tab, r6, fills the gap at the end of the visible list, which keeps five
    // visible while enough tabs remain.
    QCOMPARE(ids(m_tabs->visibleTabs()), QStringList({"r1", "r2", "r4", "r5", "r6"}));
    QCOMPARE(ids(m_tabs->hiddenTabs()), QStringList({"r7"}));
    QCOMPARE(m_tabs->allTabsCount(), 6);
    QCOMPARE(m_tabs->currentTabId(), QStringLiteral("r1"));
    QCOMPARE(activated.count(), 1);

    // Removing a hidden tab changes neither the visible list nor the active tab, so no further
    // activation is reported. An unknown id changes nothing.
    m_tabs->removeTab(QStringLiteral("r7"));
    QCOMPARE(m_tabs->allTabsCount(), 5);
    QCOMPARE(activated.count(), 1);
    m_tabs->removeTab(QStringLiteral("missing"));
    QCOMPARE(m_tabs->allTabsCount(), 5);
}

void tst_chat::roomTitle_data()
{
    QTest::addColumn<QJsonObject>("object");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("members");
    // The own user is left out of the members, so two users give a count of 1. A room without a
    // name is titled by the first names of its other known members, or "Empty" when there are
    // none.
    QTest::newRow("named") << room("a", {"1", "2"}, "Team") << "Team" << 1;
    QTest::newRow("two others") << room("a", {"1", "2", "3"}) << "Name2, Name3" << 2;
    QTest::newRow("nobody known") << room("a", {"1", "999"}) << "Empty" << 0;
    QJsonObject odd = room("a", {"2"});
    odd.insert("name", 5);  // not text: reads as empty
    odd.insert("last_pbx_message_id", 7);
    QTest::newRow("wrong types") << odd << "Name2" << 1;
    QTest::newRow("missing keys") << QJsonObject{{"id", "a"}} << "Empty" << 0;
}

void tst_chat::roomTitle()
{
    QFETCH(QJsonObject, object);
    QFETCH(QString, title);
    QFETCH(int, members);
    m_module->importRoom(object, false);
    roomTab* tab = m_tabs->findTab(QStringLiteral("a"));
    QVERIFY(tab);
    QCOMPARE(tab->name(), title);
    QCOMPARE(tab->users()->count(), members);
    QVERIFY(!tab->users()->find(QStringLiteral("1_user")));
    // A last message id that is missing or not text, like the 7 in "wrong types", is read as
    // empty. The other rows carry "0".
    QVERIFY(tab->lastMessageId().isEmpty() || tab->lastMessageId() == QStringLiteral("0"));
    // A second import refreshes the same tab.
    m_module->importRoom(object, false);
    QCOMPARE(m_tabs->allTabsCount(), 1);
}

void tst_chat::duplicateLiveDroppedButAcceptedInPage()
{
    roomTab* tab = liveRoom(QStringLiteral("a"));
    QVERIFY(tab);
    live(message("a", "5", "2"));
    // Must come before the call that logs the line. Qt Test also fails the test if the message
    // never appears, so this proves that the duplicate branch was taken.
    QTest::ignoreMessage(QtDebugMsg, "this message already exists");
    live(message("a", "5", "2"));
    QCOMPARE(ids(tab->messages()), QStringList({"5", "1"}));
    // The dropped duplicate is counted too: "1", "5" and the second "5" make 3, though the list
    // has two rows.
    QCOMPARE(tab->expectedMessagesCount(), 3);

    // During a page the tab is blocked: no duplicate test.
    tab->setBlocked(true);
    // A page row goes below the existing ones and its id becomes the last message id. Handling the
    // page also lifts the block and marks the tab as initialised.
    page("a", QJsonArray{message("a", "3", "2")}, "10");
    QCOMPARE(ids(tab->messages()), QStringList({"5", "1", "3"}));
    QCOMPARE(tab->lastMessageId(), QStringLiteral("3"));
    QCOMPARE(tab->expectedMessagesCount(), 4);
    QVERIFY(!tab->blocked());
    QVERIFY(tab->initialised());
}

void tst_chat::liveMessageOrder()
{
    roomTab* tab = liveRoom(QStringLiteral("a"));
    live(message("a", "10", "2"));
    // The last message id is wound back to 0 so that message 4 reaches a room whose list already
    // starts with 10.
    tab->setLastMessageId(QStringLiteral("0"));
    live(message("a", "4", "2"));
    live(message("a", "12", "2"));
    // The list is not sorted by id: 4 lands at the bottom, below 1, while 12 goes on top of 10.
    QCOMPARE(ids(tab->messages()), QStringList({"12", "10", "1", "4"}));
}

void tst_chat::noticeOrder_data()
{
    QTest::addColumn<bool>("messageFirst");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("after a message") << true << QStringList({"0", "1"});
    QTest::newRow("empty list") << false << QStringList({"1"});
}

void tst_chat::noticeOrder()
{
    QFETCH(bool, messageFirst);
    QFETCH(QStringList, order);
    // The tab is made by hand because liveRoom() would leave message "1" in the list, and the
    // empty case could not be tested. It is unblocked so that message 9 counts.
    auto* tab = new roomTab;
    tab->setIdentifier(QStringLiteral("a"));
    tab->setBlocked(false);
    m_tabs->appendTab(tab);
    if (messageFirst)
        live(message("a", "9", "2"));
    invoke("websocketRoomUserCreateFinished", member("a", "3"));
    QCOMPARE(types(tab->messages()), order);
    // The last row is the notice in both cases: it goes below a message that is on top, and is the
    // only row in an empty list.
    auto* notice = static_cast<messageItem*>(tab->messages()->getRow(tab->messages()->count() - 1));
    QCOMPARE(notice->content(), QStringLiteral("Name3 Surname3 arrived"));
    QCOMPARE(notice->name(), QStringLiteral("Notification"));
    // A member event brings no message id, so the notice gets an identifier of its own, 16
    // characters long.
    QCOMPARE(notice->identifier().size(), 16);
    QVERIFY(tab->users()->find(QStringLiteral("3_user")));
    // A second notice goes on top of a notice.
    if (!messageFirst) {
        invoke("websocketRoomUserCreateFinished", member("a", "4"));
        QCOMPARE(static_cast<messageItem*>(tab->messages()->getRow(0))->content(),
                 QStringLiteral("Name4 Surname4 arrived"));
    }
    // Notice lines change neither counter.
    QCOMPARE(tab->expectedMessagesCount(), messageFirst ? 1 : 0);
}

void tst_chat::unknownSenderNotShown()
{
    roomTab* tab = liveRoom(QStringLiteral("a"));
    QSignalSpy blinks(m_module, &chat::blink);
    // User 999 has no contact, so no row is added and nothing blinks, yet the last message id
    // still moves on to 20.
    live(message("a", "20", "999", "<b>x</b>"));
    QCOMPARE(tab->messages()->count(), 1);
    QCOMPARE(tab->lastMessageId(), QStringLiteral("20"));
    QCOMPARE(blinks.count(), 0);

    live(message("a", "21", "2", "<b>x</b> & y"));
    // Newest messages are at row 0. The text is stored escaped, so tags typed by the sender appear
    // as characters and not as markup.
    auto* row = static_cast<messageItem*>(tab->messages()->getRow(0));
    QVERIFY(!row->content().contains(QStringLiteral("<b>")));
    QVERIFY(row->content().contains(QStringLiteral("&lt;b&gt;")));
}

void tst_chat::liveMessageOpensRoomAndAddsMember()
{
    QSignalSpy activated(m_tabs, &roomsTabView::activationFinished);
    // A message for a room without a tab creates the tab, takes the sender as its only member and
    // title, and makes it current with one activation.
    live(message("new", "3", "7"));
    roomTab* tab = m_tabs->findTab(QStringLiteral("new"));
    QVERIFY(tab);
    QVERIFY(!tab->blocked());
    // The date comes from the message that opened the room. QDateTime compares moments in time, so
    // this holds in any time zone.
    QCOMPARE(tab->created(), QDateTime::fromString("2026-03-01T10:00:00Z", Qt::ISODate).toLocalTime());
    QCOMPARE(tab->name(), QStringLiteral("Name7"));
    QCOMPARE(ids(tab->users()), QStringList({"7_user"}));
    QCOMPARE(m_tabs->currentTabId(), QStringLiteral("new"));
    QCOMPARE(activated.count(), 1);
    auto* row = static_cast<messageItem*>(tab->messages()->getRow(0));
    QCOMPARE(row->time(), row->date().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")));
    QCOMPARE(row->surname(), QStringLiteral("Surname7"));

    // The own user is never added as a member.
    live(message("new", "4", "1"));
    QCOMPARE(ids(tab->users()), QStringList({"7_user"}));
    QCOMPARE(tab->name(), QStringLiteral("Name7"));
}

void tst_chat::alerts_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<int>("blinks");
    // The one case that blinks. Each row below changes a single condition, so a failing row names
    // the condition that broke.
    QTest::newRow("other room") << "2" << false << false << 1;
    QTest::newRow("current room") << "2" << true << false << 0;
    QTest::newRow("own message") << "1" << false << false << 0;
    QTest::newRow("page loading") << "2" << false << true << 0;
}

void tst_chat::alerts()
{
    QFETCH(QString, sender);
    QFETCH(bool, current);
    QFETCH(bool, blocked);
    QFETCH(int, blinks);
    liveRoom(QStringLiteral("a"));
    roomTab* tab = liveRoom(QStringLiteral("b"));
    tab->setBlocked(blocked);
    m_tabs->setCurrentTabId(current ? QStringLiteral("b") : QStringLiteral("a"));
    // Created after both rooms were opened, so their first messages don't add to the count. The
    // current tab is also set by hand above, since opening room b would have made b current.
    QSignalSpy blinked(m_module, &chat::blink);
    live(message("b", "50", sender));
    QCOMPARE(blinked.count(), blinks);
}

void tst_chat::membersLeaving()
{
    // An imported room stays blocked until its first page arrives, yet the notice about the
    // leaving member is still added.
    m_module->importRoom(room("a", {"1", "2", "3"}), false);
    roomTab* tab = m_tabs->findTab(QStringLiteral("a"));
    invoke("websocketRoomUserDeleteFinished", member("a", "2"));
    QCOMPARE(ids(tab->users()), QStringList({"3_user"}));
    QCOMPARE(tab->messages()->count(), 1);
    QCOMPARE(static_cast<messageItem*>(tab->messages()->getRow(0))->content(),
             QStringLiteral("Name2 Surname2 left the room"));

    // A room without a tab stays without one.
    invoke("websocketRoomUserCreateFinished", member("zzz", "1"));
    QVERIFY(!m_tabs->findTab(QStringLiteral("zzz")));

    // When the own user leaves, the whole tab is closed instead of a notice being added. Don't use
    // the tab pointer after this call.
    invoke("websocketRoomUserDeleteFinished", member("a", "1"));
    QVERIFY(!m_tabs->findTab(QStringLiteral("a")));
    QCOMPARE(m_tabs->allTabsCount(), 0);
}

void tst_chat::pageEnd_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("end");
    QTest::addColumn<int>("rows");
    // Wraps messages and a total in the service's reply form. Loading has ended once the rows
    // reach the total or a page brings no rows, so 2 of 5 goes on, 2 of 2 ends, and an empty page
    // ends despite a total of 5. Unreadable JSON acts like an empty page.
    const auto doc = [](const QJsonArray& messages, const QString& count) {
        return QJsonDocument(QJsonObject{{"count", count}, {"messages", messages}}).toJson();
    };
    QTest::newRow("more to come") << doc({message("a", "9", "2"), message("a", "8", "2")}, "5") << false << 2;
    QTest::newRow("all loaded") << doc({message("a", "9", "2"), message("a", "8", "2")}, "2") << true << 2;
    QTest::newRow("empty") << doc({}, "5") << true << 0;
    QTest::newRow("broken") << QByteArray("{nope") << true << 0;
    // One row against a total of 1 would end the loading if the number were read. The expected
    // false shows that only a total sent as text is used.
    QTest::newRow("count as number") << QJsonDocument(QJsonObject{{"count", 1}, {"messages", QJsonArray{message("a", "9", "2")}}}).toJson()
                                     << false << 1;
}

void tst_chat::pageEnd()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, end);
    QFETCH(int, rows);
    m_module->importRoom(room("a", {"1", "2"}), false);
    roomTab* tab = m_tabs->findTab(QStringLiteral("a"));
    // The block marks a page as outstanding. The first answer lifts it, which is why the same
    // answer sent again below adds no rows.
    QVERIFY(tab->blocked());
    emit accessManager::instance()->roomMessagesListFinished(reply, QStringLiteral("a"));
    QCOMPARE(tab->messages()->count(), rows);
    QCOMPARE(tab->end(), end);
    QCOMPARE(tab->expectedMessagesCount(), rows);
    QVERIFY(!tab->blocked());
    // A second answer with no page outstanding is dropped.
    emit accessManager::instance()->roomMessagesListFinished(reply, QStringLiteral("a"));
    QCOMPARE(tab->messages()->count(), rows);
    QCOMPARE(tab->expectedMessagesCount(), rows);
    // A page for a room without a tab is ignored.
    emit accessManager::instance()->roomMessagesListFinished(reply, QStringLiteral("other"));
    QCOMPARE(m_tabs->allTabsCount(), 1);
}

void tst_chat::loadNextDataOncePerPage()
{
    m_module->importRoom(room("room1", {"1", "2"}), false);
    roomTab* tab = m_tabs->findTab(QStringLiteral("room1"));
    // Lifts the block left by the import, since loadNextData asks for nothing while a page is
    // outstanding.
    page("room1", {}, "0");
    invoke("websocketRoomUserCreateFinished", member("room1", "3"));  // a notice counts as a row
    m_fixture.service->clearRequests();
    // Created after page(), which emits this same signal and would otherwise be counted.
    QSignalSpy pages(accessManager::instance(), &accessManager::roomMessagesListFinished);
    // The first call blocks the tab and sends the request. The second finds it blocked and sends
    // nothing.
    QMetaObject::invokeMethod(m_module, "loadNextData", Q_ARG(QString, "room1"));
    QMetaObject::invokeMethod(m_module, "loadNextData", Q_ARG(QString, "room1"));
    QVERIFY(tab->blocked());
    QVERIFY(pages.wait(5000));
    // Leaves time for a wrongly sent second request to show up. Without the pause, the counts of 1
    // could pass too early.
    QTest::qWait(200);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(m_fixture.service->count("GET", "/chat/room/room1/messages"), 1);
    QVERIFY(!tab->blocked());
}

void tst_chat::roomsFromService()
{
    QSignalSpy rooms(accessManager::instance(), &accessManager::roomsListFinished);
    // Both spies must exist before the request goes out, or early answers would be missed.
    QSignalSpy pages(accessManager::instance(), &accessManager::roomMessagesListFinished);
    accessManager::instance()->roomsListRequest();
    QVERIFY(rooms.wait(5000));
    // Without at least one room, the loop below would check nothing and the test would still pass.
    QVERIFY(m_tabs->allTabsCount() > 0);
    const int n = m_tabs->allTabsCount();
    // Each listed room gets its own first page, so the test waits for as many answers as there are
    // tabs before looking at their state.
    QTRY_COMPARE_WITH_TIMEOUT(pages.count(), n, 5000);
    for (int i = 0; i < n; ++i) {
        roomTab* tab = m_tabs->tabAt(i);
        QVERIFY(tab->initialised());
        QVERIFY(!tab->blocked());
        QVERIFY(!tab->users()->find(QStringLiteral("1_user")));
        // A first page brings 20 messages at most.
        QVERIFY(tab->messages()->count() <= 20);
    }
}

void tst_chat::roomWithUserFromService()
{
    QSignalSpy read(accessManager::instance(), &accessManager::roomReadFinished);
    QSignalSpy activated(m_tabs, &roomsTabView::activationFinished);
    // Asks the service for the room shared with user 3. The answer opens the tab and also
    // activates it, so the user lands in that chat.
    accessManager::instance()->chatRequest(QStringLiteral("3"));
    QVERIFY(read.wait(5000));
    QCOMPARE(m_tabs->allTabsCount(), 1);
    roomTab* tab = m_tabs->tabAt(0);
    QCOMPARE(m_tabs->currentTabId(), tab->identifier());
    QCOMPARE(activated.count(), 1);
    QVERIFY(tab->users()->find(QStringLiteral("3_user")));
}

void tst_chat::cleanEmpties()
{
    liveRoom(QStringLiteral("a"));
    // Turns null when the tab is deleted, which shows that clean() destroys the tabs and doesn't
    // just take them off the lists.
    QPointer<roomTab> tab = m_tabs->findTab(QStringLiteral("a"));
    core::instance()->setUnreadChatMessages(4);
    m_module->clean();
    QVERIFY(!tab);
    QCOMPARE(m_tabs->allTabsCount(), 0);
    QCOMPARE(core::instance()->unreadChatMessages(), 0);
    // clean() leaves the current id alone, so it can name a room that no longer has a tab. Code
    // using it must allow for findTab() returning null.
    QCOMPARE(m_tabs->currentTabId(), QStringLiteral("a"));
}

// Supplies main() for this test program. The moc include after it is needed because a class with
// Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(tst_chat)
#include "tst_chat.moc"
