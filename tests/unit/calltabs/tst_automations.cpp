// When automations run: the call events of a tab, each at most once, on the
// automation's accounts; a run by hand; and the copy-on-answer question.
// Runs are seen through the desktop's URL handler for a test scheme.
#include "automations.h"
#include "core.h"
#include "listmodel.h"
#include "models/automationitem.h"
#include "models/callmodeitem.h"
#include "models/calltab.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

// Each case adds automations to core's list, builds a callTab on the stack and feeds it to
// triggerCallEvent, or calls a lower-level entry directly. An automation that opens a page ends in
// openUrl, which runs before the trigger call returns, so m_opened can be checked at once. The
// list belongs to the core singleton and outlives a case; init empties it and m_opened before each
// test function and each data row.
class tst_automations : public QObject {
    Q_OBJECT

public slots:
    // Called by name through the meta-object system, so it has to stay a slot taking one QUrl.
    void openUrl(const QUrl& url) { m_opened.append(url); }

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void callEventConditions_data();
    void callEventConditions();
    void firesOncePerTab();
    void accountsChooseAutomations();
    void emptyNumberMarksNothing();
    void valuesComeFromTheTab();
    void codesOutsideTheEventsRunNothing();
    void programGetsValuesAsWholeArguments();
    void triggerOnce_data();
    void triggerOnce();
    void copyToClipboardOnAnswer();

private:
    // An automation of core's list that opens "ravutest://<tag>?n=...".
    automationItem* addAutomation(const QString& tag, const QList<int>& codes, const QStringList& accounts);
    QStringList openedTags() const;

    // In the order the automations ran, which is what the order checks compare.
    QList<QUrl> m_opened;
};

void tst_automations::initTestCase()
{
    QDesktopServices::setUrlHandler(QStringLiteral("ravutest"), this, "openUrl");
}

void tst_automations::cleanupTestCase()
{
    // The handler refers to this object, so it is taken back before the object goes away.
    QDesktopServices::unsetUrlHandler(QStringLiteral("ravutest"));
    core::instance()->automationListModel()->clear(true);
}

void tst_automations::init()
{
    core::instance()->automationListModel()->clear(true);
    m_opened.clear();
}

// Builds one automation, parented to core's list, and appends it last, so call order is list
// order. The tag becomes the URL's host, which openedTags reads back; QUrl lower-cases hosts, so
// tags must be lower case.
automationItem* tst_automations::addAutomation(const QString& tag, const QList<int>& codes,
                                               const QStringList& accounts)
{
    listModel* list = core::instance()->automationListModel();
    auto* automation = new automationItem(list);
    automation->setActionType(automationItem::OpenWebPage);
    // arg() fills only %1; the $(REMOTE_NUMBER) placeholder stays for the automation to fill when
    // it runs.
    automation->setWebUrl(QStringLiteral("ravutest://%1?n=$(REMOTE_NUMBER)").arg(tag));
    for (int code : codes) {
        // Maps each event code to its own trigger flag; a code outside 356 to 361 sets nothing.
        switch (code) {
        case 356: automation->setTriggerOnIncomingCall(true); break;
        case 357: automation->setTriggerOnOutgoingCall(true); break;
        case 358: automation->setTriggerOnIncomingCallAnswer(true); break;
        case 359: automation->setTriggerOnOutgoingCallAnswer(true); break;
        case 360: automation->setTriggerOnCallHangup(true); break;
        case 361: automation->setTriggerOnOutgoingCallNoAnswer(true); break;
        }
    }
    // The label differs from the id, so a match made on the label would show up as a failure. An
    // empty list leaves the automation without accounts.
    for (const QString& account : accounts)
        automation->selectedAccounts()->appendRow(
            new callModeItem(account, QString(), account + QStringLiteral(" label"), automation->selectedAccounts()));
    list->appendRow(automation);
    return automation;
}

QStringList tst_automations::openedTags() const
{
    QStringList tags;
    for (const QUrl& url : m_opened)
        tags.append(url.host());
    return tags;
}

// Direction 0 is incoming and 1 outgoing; status 5 is ringing and 6 is up, as the row names say.
// Codes 358 and 359 need status 6, and 361 is the reverse of 359: outgoing with status 5 fires 361
// but not 359.
void tst_automations::callEventConditions_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("fires");
    QTest::newRow("356 incoming") << 356 << 0 << 5 << true;
    QTest::newRow("356 outgoing") << 356 << 1 << 5 << false;
    QTest::newRow("357 outgoing") << 357 << 1 << 3 << true;
    QTest::newRow("357 incoming") << 357 << 0 << 3 << false;
    QTest::newRow("358 incoming up") << 358 << 0 << 6 << true;
    QTest::newRow("358 incoming ringing") << 358 << 0 << 5 << false;
    QTest::newRow("358 outgoing up") << 358 << 1 << 6 << false;
    QTest::newRow("359 outgoing up") << 359 << 1 << 6 << true;
    QTest::newRow("359 outgoing ringing") << 359 << 1 << 5 << false;
    QTest::newRow("359 incoming up") << 359 << 0 << 6 << false;
    QTest::newRow("360 incoming") << 360 << 0 << 5 << true;
    QTest::newRow("360 outgoing up") << 360 << 1 << 6 << true;
    QTest::newRow("361 outgoing ringing") << 361 << 1 << 5 << true;
    QTest::newRow("361 outgoing up") << 361 << 1 << 6 << false;
    QTest::newRow("361 incoming ringing") << 361 << 0 << 5 << false;
}

// One automation carries all six triggers on the tab's account, so only the code, direction and
// status decide the outcome. For "359 outgoing ringing" nothing opens and fired(359) stays false,
// which leaves the event free to fire once the status becomes 6.
void tst_automations::callEventConditions()
{
    QFETCH(int, code);
    QFETCH(int, direction);
    QFETCH(int, status);
    QFETCH(bool, fires);
    addAutomation(QStringLiteral("all"), {356, 357, 358, 359, 360, 361}, {"acc"});
    callTab tab;
    tab.setCallNumber(QStringLiteral("600"));
    tab.setAccountId(QStringLiteral("acc"));
    tab.setCallDirection(direction);
    tab.setChannelStatus(status);

    triggerCallEvent(code, &tab);
    QCOMPARE(m_opened.size(), fires ? 1 : 0);
    // The mark follows the condition: an event whose condition fails must not be used up.
    QCOMPARE(tab.fired(code), fires);
    // Only this code is marked.
    for (int other = 356; other <= 361; ++other)
        if (other != code)
            QVERIFY(!tab.fired(other));
}

void tst_automations::firesOncePerTab()
{
    addAutomation(QStringLiteral("in"), {356}, {"acc"});
    callTab tab;
    tab.setCallNumber(QStringLiteral("600"));
    tab.setAccountId(QStringLiteral("acc"));
    tab.setCallDirection(0);
    // Repeats the event as successive updates of one call would; the mark set in the first pass
    // stops the other two.
    for (int update = 0; update < 3; ++update)
        triggerCallEvent(356, &tab);
    QCOMPARE(openedTags(), QStringList{"in"});

    // Marked even when nothing ran: an automation added later does not run
    // for this tab.
    callTab other;
    other.setCallNumber(QStringLiteral("601"));
    // No automation has this account, so the event's condition holds but nothing can run.
    other.setAccountId(QStringLiteral("acc-none"));
    other.setCallDirection(0);
    triggerCallEvent(356, &other);
    QVERIFY(other.fired(356));
    addAutomation(QStringLiteral("late"), {356}, {"acc-none"});
    triggerCallEvent(356, &other);
    // Still one entry: "late" matches the account and the code, but the tab's mark for 356 was
    // already set.
    QCOMPARE(openedTags(), QStringList{"in"});
}

// The tab is on acc-soft. "soft" matches through its second account, "desk" has another account,
// "none" has no account, and "soft2" matches, so exactly two of the four run.
void tst_automations::accountsChooseAutomations()
{
    addAutomation(QStringLiteral("soft"), {356}, {"acc-desk", "acc-soft"});
    addAutomation(QStringLiteral("desk"), {356}, {"acc-desk"});
    addAutomation(QStringLiteral("none"), {356}, {});
    addAutomation(QStringLiteral("soft2"), {356}, {"acc-soft"});
    callTab tab;
    tab.setCallNumber(QStringLiteral("600"));
    tab.setAccountId(QStringLiteral("acc-soft"));
    tab.setCallDirection(0);
    triggerCallEvent(356, &tab);
    // In list order; no account is like none at all, and ids compare exactly.
    QCOMPARE(openedTags(), QStringList({"soft", "soft2"}));
    // Row 0 is "soft", which does list acc-soft; only the letter case differs.
    QVERIFY(!isAccountSelected(QStringLiteral("ACC-SOFT"), qobject_cast<automationItem*>(
                                                               core::instance()->automationListModel()->getRow(0))));
}

// An event that comes before the number is known is postponed, not lost: if it were marked here,
// the automation could not run when the number arrives.
void tst_automations::emptyNumberMarksNothing()
{
    addAutomation(QStringLiteral("in"), {356}, {"acc"});
    callTab tab;
    tab.setAccountId(QStringLiteral("acc"));
    tab.setCallDirection(0);
    triggerCallEvent(356, &tab);
    QVERIFY(m_opened.isEmpty());
    QVERIFY(!tab.fired(356));

    // A later update brings the number; clearing it again keeps the last one.
    tab.setCallNumber(QStringLiteral("602"));
    // An empty number does not overwrite 602, so the event below has a number to send.
    tab.setCallNumber(QString());
    triggerCallEvent(356, &tab);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(QUrlQuery(m_opened.first()).queryItemValue(QStringLiteral("n")), QStringLiteral("602"));
}

// Checks which tab field fills which placeholder, and that REMOTE_NUMBER and CALLERNUMBER give the
// same value, as do REMOTE_NAME and CALLERNAME. The values are percent-encoded one by one: the &
// of "A&B" becomes %26 and cannot start a new query item, and the + of "+48 600" becomes %2B.
void tst_automations::valuesComeFromTheTab()
{
    automationItem* automation = addAutomation(QStringLiteral("v"), {357}, {"acc"});
    automation->setWebUrl(QStringLiteral("ravutest://v/?did=$(INCOMING_PSTN_NUMBER)&div=$(INCOMING_DIVERSION_NUMBER)"
                                         "&n=$(REMOTE_NUMBER)&q=$(REMOTE_NAME)&n2=$(CALLERNUMBER)&q2=$(CALLERNAME)"));
    callTab tab;
    tab.setCallNumber(QStringLiteral("+48 600"));
    tab.setName(QStringLiteral("A&B"));
    tab.setDid(QStringLiteral("100"));
    tab.setDiversion(QStringLiteral("200"));
    tab.setAccountId(QStringLiteral("acc"));
    tab.setCallDirection(1);
    triggerCallEvent(357, &tab);
    QCOMPARE(m_opened.size(), 1);
    // The default form of query() would decode %20 to a space and hide part of the encoding, so
    // the fully encoded form is compared.
    QCOMPARE(m_opened.first().query(QUrl::FullyEncoded),
             QStringLiteral("did=100&div=200&n=%2B48%20600&q=A%26B&n2=%2B48%20600&q2=A%26B"));
}

void tst_automations::codesOutsideTheEventsRunNothing()
{
    // Role 264 is the action type: a code must never be read as any role.
    automationItem* automation = addAutomation(QStringLiteral("x"), {356, 357, 358, 359, 360, 361}, {"acc"});
    // Proves the trap is real: read as a role, 264 gives a true value and would run the
    // automation.
    QVERIFY(automation->data(264).toBool());
    // 355 and 362 are the neighbours of the valid range 356 to 361. triggerAutomations is called
    // directly, so no check made on a tab can hide a wrong run.
    for (int code : {0, 264, 355, 362})
        triggerAutomations(code, QStringLiteral("acc"),
                           automationValues(QStringLiteral("1"), QString(), QString(), QString()));
    callTab tab;
    tab.setCallNumber(QStringLiteral("600"));
    tab.setAccountId(QStringLiteral("acc"));
    triggerCallEvent(264, &tab);
    QVERIFY(m_opened.isEmpty());
    QVERIFY(!tab.fired(264));
}

// The argument string must be split into arguments before the values are put in. Then a name with
// spaces and quotes remains one argument, and the program receives exactly four values: --caller,
// the name, --number and 600.
void tst_automations::programGetsValuesAsWholeArguments()
{
    // A real program, started detached: it writes each argument on a line.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    auto* automation = addAutomation(QStringLiteral("p"), {356}, {"acc"});
    automation->setActionType(automationItem::RunApplication);
    automation->setAppUrl(QStringLiteral("/bin/sh"));
    // Three double quotes in a row stand for one literal quote in Qt's command splitting, so the
    // shell script reads printf '%s\n' "$@" > 'file'. The sh after the script becomes $0, which
    // leaves the rest for "$@".
    automation->setAppArgs(QStringLiteral("-c \"printf '%s\\n' \"\"\"$@\"\"\" > '%1'\" sh --caller $(REMOTE_NAME) "
                                          "--number $(REMOTE_NUMBER)")
                               .arg(out));
    callTab tab;
    tab.setCallNumber(QStringLiteral("600"));
    // Quotes, an ampersand, a semicolon and a command substitution: each would change the result
    // if the value were parsed again.
    tab.setName(QStringLiteral("Front \"Desk\" & $(touch x); 'y'"));
    tab.setAccountId(QStringLiteral("acc"));
    tab.setCallDirection(0);
    triggerCallEvent(356, &tab);

    QFile file(out);
    // A detached program gives no signal when it ends, so the file it writes is watched instead.
    QTRY_VERIFY_WITH_TIMEOUT(file.exists() && file.size() > 0, 5000);
    // The macro evaluates the lambda again on each try, so the file is read anew until its content
    // is complete. Closing it each time lets the next open succeed.
    QTRY_COMPARE_WITH_TIMEOUT(
        [&] {
            file.open(QIODevice::ReadOnly);
            const QString text = QString::fromUtf8(file.readAll());
            file.close();
            return text;
        }(),
        QStringLiteral("--caller\nFront \"Desk\" & $(touch x); 'y'\n--number\n600\n"), 5000);
    // The program inherits the working directory, so a touch that ran would have left x here.
    QVERIFY(!QFile::exists(QStringLiteral("x")));
}

void tst_automations::triggerOnce_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("first row") << 0 << QStringList{"first"};
    QTest::newRow("second row, no trigger, no account") << 1 << QStringList{"second"};
    QTest::newRow("beyond the list") << 2 << QStringList{};
    QTest::newRow("negative") << -1 << QStringList{};
}

// A run by hand takes a row of the list and ignores triggers and accounts: "second" has neither
// and still runs. A row outside the list, such as 2 with two automations or -1, runs nothing.
void tst_automations::triggerOnce()
{
    QFETCH(int, row);
    QFETCH(QStringList, expected);
    addAutomation(QStringLiteral("first"), {356}, {"acc"});
    automationItem* second = addAutomation(QStringLiteral("second"), {}, {});
    second->setWebUrl(QStringLiteral("ravutest://second/?n=$(REMOTE_NUMBER)&q=$(CALLERNAME)&d=$(INCOMING_PSTN_NUMBER)"
                                     "&v=$(INCOMING_DIVERSION_NUMBER)"));
    // Invoked by name, as QML does; a wrong name or argument list makes invokeMethod return false.
    // In the same thread the call is direct, so the results are there on return.
    QVERIFY(QMetaObject::invokeMethod(core::instance(), "triggerOnce", Q_ARG(int, row),
                                      Q_ARG(QString, QStringLiteral("700")), Q_ARG(QString, QStringLiteral("Ann")),
                                      Q_ARG(QString, QStringLiteral("800")), Q_ARG(QString, QStringLiteral("900"))));
    QCOMPARE(openedTags(), expected);
    // Traces the argument order: number 700, name Ann, then 800 for the called number and 900 for
    // the diversion.
    if (row == 1)
        QCOMPARE(m_opened.first().query(), QStringLiteral("n=700&q=Ann&d=800&v=900"));
}

// The answer depends on the action types in the list alone, since "copy" has no trigger and no
// account. It is worked out at each call: changing the type back turns it false again.
void tst_automations::copyToClipboardOnAnswer()
{
    core* state = core::instance();
    QCOMPARE(state->copyToClipboardOnAnswer(), false);
    addAutomation(QStringLiteral("web"), {}, {});
    addAutomation(QStringLiteral("app"), {}, {})->setActionType(automationItem::RunApplication);
    QCOMPARE(state->copyToClipboardOnAnswer(), false);
    automationItem* copy = addAutomation(QStringLiteral("copy"), {}, {});
    copy->setActionType(automationItem::CopyToClipboard);
    // Starts false, so a true value must have come from the call.
    bool fromQml = false;
    QVERIFY(QMetaObject::invokeMethod(state, "copyToClipboardOnAnswer", Q_RETURN_ARG(bool, fromQml)));
    QCOMPARE(fromQml, true);
    copy->setActionType(automationItem::OpenWebPage);
    QCOMPARE(state->copyToClipboardOnAnswer(), false);
}

QTEST_MAIN(tst_automations)
#include "tst_automations.moc"
