// What the user does on a directory row: click-to-call on either route,
// favourites, wait for idle, queue and removal requests, and the feed of a
// row into the profile details and the user schedules, raised from stand-ins
// of the views against the local service in this process.
#include "../rest/restfixture.h"
#include "directorywindow.h"

#include "contactitem.h"
#include "core.h"
#include "fielditem.h"
#include "listmodel.h"
#include "modules/contacts.h"
#include "sip/sipproxy.h"
#include "yodtypes.h"

#include <QPointer>

namespace {

// The account initTestCase() marks as provisioned in sipProxy; calls on it send nothing to the
// service.
const QString kSoft = QStringLiteral("a-100-soft");
// Not provisioned, so calls on this account go to the service as a POST.
const QString kDesk = QStringLiteral("a-100-desk");
// Faults are set on the route with its placeholder, while requests are counted by the real path,
// such as /account/a-100-desk/call.
const QString kCallRoute = QStringLiteral("/account/{accountId}/call");

// The cast is unchecked, so pass only models whose rows are fieldItem objects.
QStringList fieldsOf(const listModel* model)
{
    QStringList out;
    for (const listItem* item : model->rows())
        out << static_cast<const fieldItem*>(item)->field();
    return out;
}

} // namespace

// The service, the window and the core singleton live for the whole run, while init() builds a new
// module with the same three rows for each test. Whatever a test changes in the long-lived parts
// has to be put back in cleanup().
class tst_directoryActions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void callContactThroughService();
    void callContactOnSoftphone();
    void callByExtensionMarksCalledUser();
    void callOfUnknownRowOrNumber();
    void failedCallEnablesRowAgain();
    void deletedRowLeavesPendingCalls();
    void favourites_data();
    void favourites();
    void refusedFavouriteChangesNothing();
    void waitForIdle();
    void addToQueue();
    void removeOnlyContacts();
    void profileDetails();
    void profileDetailsOfUnknownRow();
    void profileDetailsViewConnectedWhenReady();
    void ownUserDetails();
    void userSchedules();

private:
    int count(const QString& method, const QString& path) const { return m_fixture.service->count(method, path); }
    // Keeps the event loop running for 300 ms. Tests use it before checking that no further
    // request was sent, since a request may leave only after the call has returned.
    void settle() { QTest::qWait(300); }
    // Keys are the id and the kind, such as "2_user" or "501_contact", so a user and a contact may
    // have the same id.
    contactItem* row(const QString& key) const { return core::instance()->contactById(key); }
    // Raises a signal of a view stand-in, as QML would.
    void raise(const char* view, const char* signal, QGenericArgument a = QGenericArgument(),
               QGenericArgument b = QGenericArgument())
    {
        // invokeMethod() fails when the name or the argument types match no signal, so a misspelt
        // signal is reported. A failed check returns from this helper only; the calling test runs
        // on but is marked as failed.
        QVERIFY(QMetaObject::invokeMethod(m_window.object(view), signal, a, b));
    }

    restFixture m_fixture;
    directoryWindow m_window;
    // Created in init() and deleted in cleanup(), so it is valid only while a test runs.
    contacts* m_module = nullptr;
    // Borrowed from the module, and gone once the contact is deleted.
    contactItem* m_contact = nullptr;
};

void tst_directoryActions::initTestCase()
{
    QVERIFY(m_fixture.start());
    restFixture::useTestTimings();
    QVERIFY(m_fixture.signIn());
    QVERIFY(m_window.load());
    // Matches the first user init() imports, which makes "1_user" the own row.
    core::instance()->setOwnUserId(QStringLiteral("1"));
    // Only this account is provisioned; choosing the default account therefore chooses the call
    // route.
    sipProxy::instance()->setProvisioned(kSoft, true);
}

void tst_directoryActions::cleanupTestCase()
{
    // Core outlives m_window, which owns the engine, so its pointer is dropped here.
    core::instance()->setEngine(nullptr);
}

void tst_directoryActions::init()
{
    // Tests compare the total number of requests, so the sign-in and earlier tests must not count.
    m_fixture.service->clearRequests();
    m_window.clearLogs();
    // Calls go through the service unless a test switches to kSoft.
    core::instance()->setDefaultAccountId(kDesk);
    // The module must exist before the ready signal below is raised, because a signal raised
    // earlier would find no listener and the details view would stay unconnected.
    m_module = new contacts(m_window.window, nullptr);
    QMetaObject::invokeMethod(m_window.window, "profileDetailsReady");
    // The two users get the extensions 101 and 102; the first is the own user.
    m_module->importUser(directoryUser(QStringLiteral("1"), QStringLiteral("Demo"), QStringLiteral("User")));
    m_module->importUser(directoryUser(QStringLiteral("2"), QStringLiteral("Anna"), QStringLiteral("Berg")));
    // The number holds a plus sign and spaces on purpose, so the call tests can see how it is
    // cleaned.
    m_contact = m_module->importContact(
        {{QStringLiteral("id"), QStringLiteral("501")},
         {QStringLiteral("name"), QStringLiteral("Nordwind")},
         {QStringLiteral("fields"),
          QJsonArray{directoryField(QStringLiteral("f1"), QStringLiteral("work"), QStringLiteral("+46 8 123"))}}});
    // Importing is followed by a filter run to bring the rows into contactsModel, where
    // favourites() counts them.
    m_module->filterContacts();
}

void tst_directoryActions::cleanup()
{
    // Replies still on their way must not reach the next test.
    settle();
    // The rows are reached through core, so they are dropped while the module still exists.
    m_module->clean();
    delete m_module;
    m_module = nullptr;
    // A fault stays set on its route until cleared and would otherwise refuse or delay the next
    // test's requests.
    m_fixture.service->clearFaults();
    m_fixture.service->resetDemo();
    core* c = core::instance();
    // These values live in the core singleton and would carry over into the next test.
    c->setContactsListGroupChecked(0);
    c->setCurrentQueueId(QString());
    c->setSelectedUserId(QString());
    c->setSelectedContactGroupType(YODTypes::ContactsGroup);
}

void tst_directoryActions::callContactThroughService()
{
    raise("contactsList", "callRequest", Q_ARG(QString, QStringLiteral("501_contact")),
          Q_ARG(QString, QStringLiteral("f1")));
    // Disabled until the service has answered for the cleaned number.
    QVERIFY(!m_contact->callingEnable());
    // Pending calls are keyed by the dialled number: in "+46 8 123" the plus becomes "00" and the
    // spaces go, which gives "00468123".
    QCOMPARE(m_module->pendingCalls().keys(), QStringList{"00468123"});
    QTRY_VERIFY_WITH_TIMEOUT(m_contact->callingEnable(), 5000);
    QVERIFY(m_module->pendingCalls().isEmpty());
    const auto sent = m_fixture.service->requests(QStringLiteral("POST"), QStringLiteral("/account/a-100-desk/call"));
    QCOMPARE(sent.size(), 1);
    // The service gets the same cleaned number that keys the pending call.
    QCOMPARE(sent.at(0).body, QByteArray("exten=00468123"));
}

void tst_directoryActions::callContactOnSoftphone()
{
    // With the provisioned account there is no service reply to wait for, so the row must not be
    // disabled at all.
    core::instance()->setDefaultAccountId(kSoft);
    raise("contactsList", "callRequest", Q_ARG(QString, QStringLiteral("501_contact")),
          Q_ARG(QString, QStringLiteral("f1")));
    QVERIFY(m_contact->callingEnable());
    QVERIFY(m_module->pendingCalls().isEmpty());
    // The same holds for a call by number: "102" belongs to user 2, whose row stays enabled.
    raise("contactsList", "callNumberRequest", Q_ARG(QString, QStringLiteral("102")));
    QVERIFY(row(QStringLiteral("2_user"))->callingEnable());
    settle();
    // Counts requests on all paths, so no call went to the service by another route either.
    QCOMPARE(m_fixture.service->requests().size(), 0);
}

void tst_directoryActions::callByExtensionMarksCalledUser()
{
    contactItem* anna = row(QStringLiteral("2_user"));
    // "102" is the extension of user 2, so that row is disabled as if it had been called directly,
    // and the own row is left alone.
    raise("contactsList", "callNumberRequest", Q_ARG(QString, QStringLiteral("102")));
    QVERIFY(!anna->callingEnable());
    QVERIFY(row(QStringLiteral("1_user"))->callingEnable());
    QTRY_VERIFY_WITH_TIMEOUT(anna->callingEnable(), 5000);
    QCOMPARE(count(QStringLiteral("POST"), QStringLiteral("/account/a-100-desk/call")), 1);

    // A number that is no one's extension is still dialled.
    raise("contactsList", "callNumberRequest", Q_ARG(QString, QStringLiteral("555")));
    // "555" matches no row, so there is nothing to disable and nothing pending, yet the count of
    // posts rises from 1 to 2.
    QVERIFY(m_module->pendingCalls().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("POST"), QStringLiteral("/account/a-100-desk/call")), 2, 5000);
}

void tst_directoryActions::callOfUnknownRowOrNumber()
{
    // Covers both lookups: first a row that does not exist, then an existing row with a field id
    // it does not have.
    raise("contactsList", "callRequest", Q_ARG(QString, QStringLiteral("404_contact")),
          Q_ARG(QString, QStringLiteral("f1")));
    raise("contactsList", "callRequest", Q_ARG(QString, QStringLiteral("501_contact")),
          Q_ARG(QString, QStringLiteral("f404")));
    QVERIFY(m_contact->callingEnable());
    settle();
    QCOMPARE(m_fixture.service->requests().size(), 0);
}

void tst_directoryActions::failedCallEnablesRowAgain()
{
    ravuservice::Fault refused;
    refused.status = 404;
    // Set on the route before the call, so that this first request is already refused.
    m_fixture.service->setFault(QStringLiteral("POST"), kCallRoute, refused);
    // Has to be set before the call it is meant for.
    m_module->setPendingCallTimeout(600);
    m_module->callRequest(QStringLiteral("501_contact"), QStringLiteral("f1"));
    QVERIFY(!m_contact->callingEnable());
    // Waits for the request first, so the row seen enabled afterwards is one whose call really
    // reached the service.
    QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("POST"), QStringLiteral("/account/a-100-desk/call")), 1, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_contact->callingEnable(), 5000);
    QVERIFY(m_module->pendingCalls().isEmpty());
}

void tst_directoryActions::deletedRowLeavesPendingCalls()
{
    ravuservice::Fault slow;
    // The delay keeps the call pending while the row is deleted; without it the reply could come
    // first and nothing would be tested.
    slow.delayMs = 400;
    m_fixture.service->setFault(QStringLiteral("POST"), kCallRoute, slow);
    QSignalSpy replied(accessManager::instance(), &accessManager::callFinished);
    m_module->callRequest(QStringLiteral("501_contact"), QStringLiteral("f1"));
    // Turns null when the row is destroyed. m_contact itself is left dangling from here on and
    // must not be used again before init() sets it.
    QPointer<QObject> gone = m_contact;
    m_module->websocketContactDeleteFinished({{QStringLiteral("id"), QStringLiteral("501")}});
    QVERIFY(gone.isNull());
    QVERIFY(m_module->pendingCalls().isEmpty());
    // The reply arrives for a row that no longer exists, and waiting for it here makes its
    // handling part of this test.
    QVERIFY(replied.wait(5000));
}

// Users and contacts take separate paths, and the row key decides which: "2_user" leads to /user/2
// and "501_contact" to /contact/501.
void tst_directoryActions::favourites_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("add");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("path");
    QTest::newRow("add user") << "2_user" << true << "POST"
                              << "/user/2/favorite";
    QTest::newRow("remove user") << "2_user" << false << "DELETE"
                                 << "/user/2/favorite";
    QTest::newRow("add contact") << "501_contact" << true << "POST"
                                 << "/contact/501/favorite";
    QTest::newRow("remove contact") << "501_contact" << false << "DELETE"
                                    << "/contact/501/favorite";
}

void tst_directoryActions::favourites()
{
    QFETCH(QString, key);
    QFETCH(bool, add);
    QFETCH(QString, method);
    QFETCH(QString, path);
    core* c = core::instance();
    // With this group checked, a favourite is listed twice, once among the favourites and once in
    // its usual place.
    c->setContactsListGroupChecked(1);
    contactItem* target = row(key);
    if (!add) {
        // Makes the row a favourite without a request, so that the removal is the only one
        // counted. The filter run then brings the second listing into the model.
        target->setFavouriteLevel(1);
        target->addFolder(QStringLiteral("0"));
        m_module->filterContacts();
    }
    // Compares pointers, not ids, so it finds the same row object listed more than once.
    const auto listedTimes = [c, target] {
        int n = 0;
        for (const listItem* item : c->contactsModel()->rows())
            n += item == target;
        return n;
    };
    // When adding, the row is listed once and later twice; when removing, it is the other way
    // round.
    QCOMPARE(listedTimes(), add ? 1 : 2);

    raise("contactsList", add ? "addToFavouritesClicked" : "removeFromFavouritesClicked", Q_ARG(QString, key));
    // Nothing moves before the service has answered.
    QCOMPARE(target->hasFolder(QStringLiteral("0")), !add);
    QTRY_COMPARE_WITH_TIMEOUT(target->hasFolder(QStringLiteral("0")), add, 5000);
    QCOMPARE(target->favouriteLevel(), add ? 1 : 0);
    QCOMPARE(listedTimes(), add ? 2 : 1);
    QCOMPARE(count(method, path), 1);
    // One matching request and one in total together rule out an extra request to another path.
    QCOMPARE(m_fixture.service->requests().size(), 1);

    // A second answer lists the row once all the same.
    if (add) {
        // Both handlers get the id, whatever the kind of the row, so neither may add folder "0" a
        // second time.
        m_module->addUserToFavouritesFinished(target->contactId());
        m_module->addContactToFavouritesFinished(target->contactId());
        int zeros = 0;
        for (const listItem* folder : target->foldersModel()->rows())
            zeros += folder->id() == QLatin1String("0");
        QCOMPARE(zeros, 1);
    }
}

void tst_directoryActions::refusedFavouriteChangesNothing()
{
    ravuservice::Fault refused;
    refused.status = 403;
    m_fixture.service->setFault(QStringLiteral("POST"), QStringLiteral("/user/{userId}/favorite"), refused);
    // The success signal must not be sent for a refused request, since the row is changed on that
    // answer.
    QSignalSpy added(accessManager::instance(), &accessManager::addUserToFavouritesFinished);
    m_module->addToFavouritesClicked(QStringLiteral("2_user"));
    // An unknown row sends nothing, which the total of one request at the end confirms.
    m_module->addToFavouritesClicked(QStringLiteral("404_user"));
    QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("POST"), QStringLiteral("/user/2/favorite")), 1, 5000);
    settle();
    QCOMPARE(added.count(), 0);
    QVERIFY(!row(QStringLiteral("2_user"))->hasFolder(QStringLiteral("0")));
    QCOMPARE(row(QStringLiteral("2_user"))->favouriteLevel(), 0);
    QCOMPARE(m_fixture.service->requests().size(), 1);
}

void tst_directoryActions::waitForIdle()
{
    contactItem* anna = row(QStringLiteral("2_user"));
    raise("contactsList", "waitForIdleClicked", Q_ARG(QString, QStringLiteral("2_user")), Q_ARG(bool, true));
    QVERIFY(anna->waitForIdle());
    // The notice needs a change of status. The row was imported with status 0, so it is made busy
    // first and the event then brings it back to 0.
    anna->setUserStatus(YODTypes::UserStatusBusy);
    m_module->websocketUserStatusFinished(
        {{QStringLiteral("pbx_user_id"), QStringLiteral("2")}, {QStringLiteral("status"), QStringLiteral("0")}});
    QCOMPARE(m_window.log("trayIcon"), QStringLiteral("Anna Berg: is available now\n"));
    // The wish is met once, so a later change to idle is not announced again.
    QVERIFY(!anna->waitForIdle());

    raise("contactsList", "waitForIdleClicked", Q_ARG(QString, QStringLiteral("2_user")), Q_ARG(bool, true));
    // Switching the wish off withdraws it without any status event.
    raise("contactsList", "waitForIdleClicked", Q_ARG(QString, QStringLiteral("2_user")), Q_ARG(bool, false));
    QVERIFY(!anna->waitForIdle());
    // An unknown row has to be ignored; there is no row whose state could be checked.
    raise("contactsList", "waitForIdleClicked", Q_ARG(QString, QStringLiteral("404_user")), Q_ARG(bool, true));
}

void tst_directoryActions::addToQueue()
{
    // No queue shown: nothing to add to.
    raise("contactsList", "addToQueueRequest", Q_ARG(QString, QStringLiteral("2_user")));
    core::instance()->setCurrentQueueId(QStringLiteral("q1"));
    raise("contactsList", "addToQueueRequest", Q_ARG(QString, QStringLiteral("2_user")));
    QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("POST"), QStringLiteral("/queue/q1/member")), 1, 5000);
    // The member is named by the bare id, without "_user". As this is the first recorded request,
    // the click made without a queue sent nothing.
    QCOMPARE(m_fixture.service->requests().at(0).body, QByteArray("pbx_user_id=2"));
    settle();
    QCOMPARE(m_fixture.service->requests().size(), 1);
}

void tst_directoryActions::removeOnlyContacts()
{
    // Of the three clicks, a user, an unknown contact and an existing contact, only the last may
    // lead to a request.
    raise("contactsList", "removeFromListClicked", Q_ARG(QString, QStringLiteral("2_user")));
    raise("contactsList", "removeFromListClicked", Q_ARG(QString, QStringLiteral("404_contact")));
    raise("contactsList", "removeFromListClicked", Q_ARG(QString, QStringLiteral("501_contact")));
    QTRY_COMPARE_WITH_TIMEOUT(count(QStringLiteral("DELETE"), QStringLiteral("/contact/501")), 1, 5000);
    settle();
    QCOMPARE(m_fixture.service->requests().size(), 1);
    // The row goes with the service's deletion event, not before.
    QCOMPARE(row(QStringLiteral("501_contact")), m_contact);
}

void tst_directoryActions::profileDetails()
{
    core* c = core::instance();
    QJsonObject anna = directoryUser(QStringLiteral("2"), QStringLiteral("Anna"), QStringLiteral("Berg"));
    anna.insert(QStringLiteral("note_text"), QStringLiteral("Sales"));
    // One field of each type, so every number, tag, e-mail or custom model should end with exactly
    // one entry. The twitter field goes into a plain text property instead.
    anna.insert(QStringLiteral("fields"),
                QJsonArray{directoryField("e1", "email", "anna@example.org"), directoryField("t1", "tag", "north"),
                           directoryField("p1", "mobile", "0701"), directoryField("p2", "work", "0802"),
                           directoryField("p3", "home", "0903"), directoryField("p4", "number", "0104"),
                           directoryField("c1", "custom", "VIP"), directoryField("s1", "twitter", "@anna")});
    m_module->importUser(anna);
    // Leftovers of a profile shown earlier: this text and the number below must be gone after the
    // new profile is fed in.
    c->setProfileFacebook(QStringLiteral("stale"));
    c->profileMobileNumbersModel()->appendRow(new fieldItem(QStringLiteral("old"), QStringLiteral("1"),
                                                            QStringLiteral("mobile"), QString(),
                                                            c->profileMobileNumbersModel()));

    raise("contactsList", "requestProfileDetails", Q_ARG(QString, QStringLiteral("2_user")));
    // The bare id is kept as the selection and the kind separately, so "2_user" becomes "2" with
    // UsersGroup.
    QCOMPARE(c->selectedUserId(), QStringLiteral("2"));
    QCOMPARE(int(c->selectedContactGroupType()), int(YODTypes::UsersGroup));
    QVERIFY(c->profileIsUser());
    QCOMPARE(c->profileName(), QStringLiteral("Anna"));
    QCOMPARE(c->profileSurname(), QStringLiteral("Berg"));
    QCOMPARE(c->profileExtension(), QStringLiteral("102"));
    QCOMPARE(c->profileTextNote(), QStringLiteral("Sales"));
    QCOMPARE(fieldsOf(c->profileEmailsModel()), QStringList{"anna@example.org"});
    QCOMPARE(fieldsOf(c->profileSearchTagsModel()), QStringList{"north"});
    QCOMPARE(fieldsOf(c->profileMobileNumbersModel()), QStringList{"0701"});
    QCOMPARE(fieldsOf(c->profileWorkNumbersModel()), QStringList{"0802"});
    QCOMPARE(fieldsOf(c->profileHomeNumbersModel()), QStringList{"0903"});
    QCOMPARE(fieldsOf(c->profileNumbersModel()), QStringList{"0104"});
    QCOMPARE(fieldsOf(c->profileCustomFieldsModel()), QStringList{"VIP"});
    // Copies, not the row's own fields.
    QVERIFY(c->profileEmailsModel()->getRow(0) != row(QStringLiteral("2_user"))->emailsModel()->getRow(0));
    QCOMPARE(c->profileTwitter(), QStringLiteral("@anna"));
    // The row has no such field, so the stale text must be emptied and not just left alone.
    QCOMPARE(c->profileFacebook(), QString());
    QCOMPARE(c->profileGoogle(), QString());
    QCOMPARE(c->profileInstagram(), QString());

    // The extension's id is not part of the imported data, so it is read from the row, where the
    // extension comes first among the numbers.
    const QString extensionId = row(QStringLiteral("2_user"))->phoneNumbersModel()->getRow(0)->id();
    // The order matters: the view's buffer is cleaned before anything is added, then come e-mail,
    // tag and the numbers, starting with the extension. The custom and twitter fields are not
    // announced to the view.
    QCOMPARE(m_window.log("profileDetails"), QStringLiteral("clean\n"
                                                            "add e1 anna@example.org email true\n"
                                                            "add t1 north tag true\n"
                                                            "add %1 102 extension true\n"
                                                            "add p1 0701 mobile true\n"
                                                            "add p2 0802 work true\n"
                                                            "add p3 0903 home true\n"
                                                            "add p4 0104 number true\n")
                                                 .arg(extensionId));

    // A contact is no user.
    raise("contactsList", "requestProfileDetails", Q_ARG(QString, QStringLiteral("501_contact")));
    // Switching from a user to a contact also has to empty what the contact lacks, here the
    // e-mails and the twitter name.
    QCOMPARE(c->selectedUserId(), QStringLiteral("501"));
    QCOMPARE(int(c->selectedContactGroupType()), int(YODTypes::ContactsGroup));
    QVERIFY(!c->profileIsUser());
    QCOMPARE(fieldsOf(c->profileWorkNumbersModel()), QStringList{"+46 8 123"});
    QCOMPARE(c->profileEmailsModel()->size(), 0);
    QCOMPARE(c->profileTwitter(), QString());
}

void tst_directoryActions::profileDetailsOfUnknownRow()
{
    core* c = core::instance();
    // Shows a known row first, so there are values that the unknown row could wrongly overwrite.
    m_module->setProfileDetails(QStringLiteral("2_user"));
    m_window.clearLogs();
    m_module->setProfileDetails(QStringLiteral("404_user"));
    // The buffer is cleaned even though the row is not found; the selection and the profile values
    // in core stay as they were.
    QCOMPARE(m_window.log("profileDetails"), QStringLiteral("clean\n"));
    QCOMPARE(c->selectedUserId(), QStringLiteral("2"));
    QCOMPARE(c->profileName(), QStringLiteral("Anna"));
}

void tst_directoryActions::profileDetailsViewConnectedWhenReady()
{
    // The module from init() has already been told that the view is ready, so a new one is needed
    // to see the state before that.
    m_module->clean();
    delete m_module;
    m_module = new contacts(m_window.window, nullptr);
    m_module->importUser(directoryUser(QStringLiteral("2"), QStringLiteral("Anna"), QStringLiteral("Berg")));
    m_window.clearLogs();
    raise("profileDetails", "requestProfileDetails", Q_ARG(QString, QStringLiteral("2_user")));
    // Nobody listens to the view yet, so the selection keeps the empty value cleanup() gave it.
    QCOMPARE(core::instance()->selectedUserId(), QString());

    QMetaObject::invokeMethod(m_window.window, "profileDetailsReady");
    QMetaObject::invokeMethod(m_window.window, "profileDetailsReady");
    raise("profileDetails", "requestProfileDetails", Q_ARG(QString, QStringLiteral("2_user")));
    QCOMPARE(core::instance()->selectedUserId(), QStringLiteral("2"));
    // Connected once however often the view reports ready.
    QCOMPARE(m_window.log("profileDetails").count(QStringLiteral("clean")), 1);
}

void tst_directoryActions::ownUserDetails()
{
    // This signal carries no id: the row comes from the own user id, set to "1" at the start of
    // the run.
    raise("profile", "requestProfileDetails");
    core* c = core::instance();
    QCOMPARE(c->selectedUserId(), QStringLiteral("1"));
    QCOMPARE(int(c->selectedContactGroupType()), int(YODTypes::UsersGroup));
    QCOMPARE(c->profileName(), QStringLiteral("Demo"));
}

void tst_directoryActions::userSchedules()
{
    core* c = core::instance();
    contactItem* anna = row(QStringLiteral("2_user"));
    // Set directly on the row, so the profile colour and icon checked below can only come from its
    // next event.
    anna->setNextEventColor(QStringLiteral("#FF9800"));
    anna->setNextEventIcon(QStringLiteral("file:///lunch.svg"));
    anna->setContactAvatar(QStringLiteral("file:///anna"));
    anna->setContactAvatarId(QStringLiteral("av2"));
    // The signal belongs to the root window itself, and raise() looks only for named objects
    // inside it.
    QVERIFY(QMetaObject::invokeMethod(m_window.window, "initUserSchedules", Q_ARG(QString, QStringLiteral("2_user"))));
    QCOMPARE(c->profileName(), QStringLiteral("Anna"));
    QCOMPARE(c->profileSurname(), QStringLiteral("Berg"));
    QCOMPARE(c->profileAvatar(), QStringLiteral("file:///anna"));
    QCOMPARE(c->profileAvatarId(), QStringLiteral("av2"));
    QCOMPARE(c->profileColor(), QStringLiteral("#FF9800"));
    QCOMPARE(c->profileIcon(), QStringLiteral("file:///lunch.svg"));

    // The schedules view hears of profile replies once it is ready.
    m_module->userProfileFinished(R"({"color":"#111111"})", QStringLiteral("2"), QStringLiteral("5"), true);
    // The view has not reported ready, so this first reply leaves its log empty; the same reply is
    // sent again afterwards.
    QCOMPARE(m_window.log("userSchedules"), QString());
    QMetaObject::invokeMethod(m_window.window, "userSchedulesReady");
    m_module->userProfileFinished(R"({"color":"#111111"})", QStringLiteral("2"), QStringLiteral("5"), true);
    // The two spaces enclose an empty icon, as the reply names none.
    QCOMPARE(m_window.log("userSchedules"), QStringLiteral("2 5  #111111\n"));
}

QTEST_MAIN(tst_directoryActions)
#include "tst_actions.moc"
