// The application event filter on a real window: what reaches QML, which
// keys are consumed, and the requests the local hotkeys send to the service.
#include "restfixture.h"

#include "callstabview.h"
#include "core.h"
#include "filter.h"
#include "models/calltab.h"
#include "models/deviceitem.h"
#include "models/localchannelcontainer.h"
#include "sip/sipproxy.h"
#include "yodtypes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWindow>

#include <memory>

namespace {

// Records the keys that got past the filter.
class keyWindow : public QWindow {
public:
    // Both lists keep arrival order and use the filter's own keyText(), so an entry can be
    // compared with the text its signals carry, such as "Num+Enter". A key the filter consumes
    // leaves no entry, and an empty list is how the tests detect that.
    QStringList pressed;
    QStringList released;

protected:
    void keyPressEvent(QKeyEvent* event) override { pressed.append(filter::keyText(event)); }
    void keyReleaseEvent(QKeyEvent* event) override { released.append(filter::keyText(event)); }
};

} // namespace

// One filter serves the whole run, while the window and the tab view are made anew for each case.
// The core, the SIP proxy and the mock service also outlive a case, so init() puts back the state
// that a case may have changed.
class tst_filter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keyText_data();
    void keyText();
    void mouseEventsReachQml();
    void tabRepeatIsHidden();
    void windowSwitchIsHidden();
    void releaseRules_data();
    void releaseRules();
    void hotkeys_data();
    void hotkeys();
    void answerActsOnPressOnly();
    void parkToggles();

private:
    // The current tab: channel "ch-A", a ringing device "ch-r" when it rings.
    callTab* makeCurrentTab(int status, bool withChannel = true);
    // Gives the channel and account requests since the last clearRequests(), each as "METHOD path
    // body". It waits a fixed time before it looks, so an empty result also means that nothing
    // came late.
    QStringList requestsSeen();
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void release(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    restFixture m_fixture;
    filter m_filter;
    std::unique_ptr<keyWindow> m_window;
    std::unique_ptr<callsTabView> m_tabs;
    int m_finished = 0;
};

void tst_filter::initTestCase()
{
    QVERIFY(m_fixture.start());
    restFixture::useTestTimings();
    connect(accessManager::instance(), &QNetworkAccessManager::finished, this, [this] { ++m_finished; });
    QVERIFY(m_fixture.signIn());
    // Installed on the application, the filter sees each event before the window does. It stays
    // installed between cases, which is why init() has to reset its two flags.
    qApp->installEventFilter(&m_filter);
    core::instance()->setDefaultAccountId(QStringLiteral("acc-1"));
}

void tst_filter::init()
{
    m_window = std::make_unique<keyWindow>();
    // The name matters: releaseRules() shows that the release of F11 does nothing in a window
    // called "aboutWindow".
    m_window->setObjectName(QStringLiteral("appWindow"));
    m_window->resize(200, 200);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_tabs = std::make_unique<callsTabView>();
    core::instance()->setCallsTabView(m_tabs.get());
    // The search text lives in the core, not in the window. Left over from an earlier row, a
    // number here would let the comma key dial.
    core::instance()->setContactsListFilter(QString());
    sipProxy::instance()->setProvisioned(QString(), false);
    m_filter.setHotkeysEnabled(true);
    m_filter.setCapturing(false);
    // Comes after the set-up steps, so that a request they caused is not taken for the work of a
    // key.
    m_fixture.service->clearRequests();
    m_finished = 0;
}

void tst_filter::cleanup()
{
    // The core outlives the view, so it must drop its pointer before m_tabs is reset. The wait
    // below runs the event loop, and it too should find no current view.
    core::instance()->setCallsTabView(nullptr);
    // Replies of this case must not count in the next one.
    QTest::qWait(50);
    m_tabs.reset();
    m_window.reset();
}

callTab* tst_filter::makeCurrentTab(int status, bool withChannel)
{
    auto* tab = new callTab(m_tabs.get());
    tab->setId(QStringLiteral("A"));
    tab->setAccountId(QStringLiteral("acc-1"));
    tab->setCallDirection(YODTypes::CallIncoming);
    tab->setChannelStatus(status);
    // Without the id there is a current tab but no channel to address. The "hang up, no channel"
    // row uses this and expects the key to pass through to the window.
    if (withChannel)
        tab->setChannelId(QStringLiteral("ch-A"));
    // The device gets a channel id unlike the tab's own, so a request tells which of the two was
    // used: answering must go to "ch-r", not to "ch-A".
    if (status == YODTypes::ChannelRinging) {
        auto* device = new deviceItem(tab->ringingDevices());
        device->setChannelId(QStringLiteral("ch-r"));
        device->setAccountId(QStringLiteral("acc-1"));
        tab->ringingDevices()->appendRow(device);
    }
    // The tab is filled in before the view gets it, and it must be in the view before it is made
    // current.
    m_tabs->appendTabByApi(tab);
    m_tabs->setCurrentTab(tab, false);
    // Drops whatever adding and selecting the tab has sent, so the callers count from their first
    // key.
    m_fixture.service->clearRequests();
    return tab;
}

QStringList tst_filter::requestsSeen()
{
    // Whatever was sent has its answer well within this.
    QTest::qWait(300);
    QStringList out;
    // Other paths are left out, so unrelated traffic of the signed-in session cannot upset a
    // comparison. A call gives "POST /account/acc-1/call exten=0812345"; a request without a body
    // ends at its path, with no space after it.
    for (const ravuservice::RecordedRequest& request : m_fixture.service->requests())
        if (request.path.startsWith(QLatin1String("/channel/")) || request.path.startsWith(QLatin1String("/account/")))
            out.append(request.method + QLatin1Char(' ') + request.path +
                       (request.body.isEmpty() ? QString() : QLatin1Char(' ') + QString::fromUtf8(request.body)));
    return out;
}

void tst_filter::press(int key, Qt::KeyboardModifiers modifiers)
{
    // QTest first sends a press of its own for Ctrl, Shift, Alt or Meta when they are among the
    // modifiers. The keypad modifier is only a flag and sends none, so a keypad key gives exactly
    // one press.
    QTest::keyPress(m_window.get(), Qt::Key(key), modifiers);
}

void tst_filter::release(int key, Qt::KeyboardModifiers modifiers)
{
    // The reverse order of press(): the key goes up first and its modifiers after it.
    QTest::keyRelease(m_window.get(), Qt::Key(key), modifiers);
}

void tst_filter::keyText_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");

    // Qt::Key_Enter is the keypad's Enter, as the main one is Qt::Key_Return. The "Num+" in the
    // text comes from the keypad modifier.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Num+Enter";
    // The first plus joins "Num" to the key and the second is the key itself, so code that splits
    // such a text at plus signs would lose the key.
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << "Num++";
    // A modifier key may arrive with its own flag set. It is named once, as "Ctrl" and not
    // "Ctrl+Ctrl".
    QTest::newRow("control alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << "Ctrl";
    QTest::newRow("chord") << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::ShiftModifier) << "Ctrl+Shift+A";
    QTest::newRow("function key") << int(Qt::Key_F11) << 0 << "F11";
    QTest::newRow("shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << "Shift";
}

void tst_filter::keyText()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QSignalSpy pressed(&m_filter, &filter::sequencePressed);
    QSignalSpy released(&m_filter, &filter::sequenceReleased);
    press(key, Qt::KeyboardModifiers(modifiers));
    release(key, Qt::KeyboardModifiers(modifiers));
    // The modifier keys come first, then the key itself; each reaches the
    // filter once, for the window, which has no items.
    QVERIFY(!pressed.isEmpty());
    // The signal carries the receiving object first and the key text second.
    QCOMPARE(pressed.last().at(0).value<QObject*>(), m_window.get());
    QCOMPARE(pressed.last().at(1).toString(), text);
    QVERIFY(!released.isEmpty());
    // The first release is compared, not the last: for Ctrl+Shift+A the A goes up while both
    // modifiers still count, and their own releases follow.
    QCOMPARE(released.first().at(1).toString(), text);
}

void tst_filter::mouseEventsReachQml()
{
    QSignalSpy pressed(&m_filter, &filter::mousePressed);
    QSignalSpy released(&m_filter, &filter::mouseReleased);
    QSignalSpy moved(&m_filter, &filter::mouseMoved);
    QTest::mouseMove(m_window.get(), QPoint(40, 50));
    // Press, release and move each use a different point, so a signal that reported the position
    // of another event would fail.
    QTest::mousePress(m_window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(12, 34));
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, Qt::NoModifier, QPoint(13, 35));

    QCOMPARE(pressed.count(), 1);
    // The arguments are the receiving object, then x and y in the window's coordinates. One count
    // per click shows that the event was not reported twice.
    QCOMPARE(pressed.first(), QVariantList({QVariant::fromValue<QObject*>(m_window.get()), 12, 34}));
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.first().mid(1), QVariantList({13, 35}));
    // More than one move may arrive, since the press and the release happen elsewhere in the
    // window, so only the first is compared.
    QVERIFY(!moved.isEmpty());
    QCOMPARE(moved.first().mid(1), QVariantList({40, 50}));
}

void tst_filter::tabRepeatIsHidden()
{
    QSignalSpy pressed(&m_filter, &filter::sequencePressed);
    // A true first press, without the repeat flag. This is the one that must be reported.
    press(Qt::Key_Tab);
    // Auto-repeat as X11 reports it: release and press pairs flagged so.
    for (int i = 0; i < 3; ++i) {
        // The last argument marks the event as auto-repeat. QTest::keyPress() cannot set it, so
        // these events are built by hand and sent straight to the window.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QString(), true);
        QGuiApplication::sendEvent(m_window.get(), &up);
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QString(), true);
        QGuiApplication::sendEvent(m_window.get(), &down);
    }
    // Unseen by QML, but still typed.
    QCOMPARE(pressed.count(), 1);
    // One true press and three repeated ones make four: hiding a repeat from QML does not consume
    // it.
    QCOMPARE(m_window->pressed.size(), 4);
    release(Qt::Key_Tab);
    // Once Tab has been let go, a new press must be reported again, here in its Shift form.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    int tabs = 0;
    for (const QVariantList& arguments : qAsConst(pressed))
        tabs += arguments.at(1).toString().contains(QLatin1String("tab"), Qt::CaseInsensitive) ? 1 : 0;
    // The spy now holds the first Tab, the Shift that QTest sends, and the Backtab. Shift has no
    // "tab" in its text, so two are counted.
    QCOMPARE(tabs, 2);
    release(Qt::Key_Backtab, Qt::ShiftModifier);
}

void tst_filter::windowSwitchIsHidden()
{
    QSignalSpy pressed(&m_filter, &filter::sequencePressed);
    QSignalSpy released(&m_filter, &filter::sequenceReleased);
    press(Qt::Key_Tab, Qt::AltModifier);
    release(Qt::Key_Tab, Qt::AltModifier);
    press(Qt::Key_Backtab, Qt::AltModifier | Qt::ShiftModifier);
    release(Qt::Key_Backtab, Qt::AltModifier | Qt::ShiftModifier);
    // Alt and Shift themselves are reported, the switch is not.
    for (const QSignalSpy* spy : {&pressed, &released})
        for (const QVariantList& arguments : *spy)
            QVERIFY2(!arguments.at(1).toString().contains(QLatin1String("tab"), Qt::CaseInsensitive),
                     qPrintable(arguments.at(1).toString()));
    // Hidden is not consumed: the window still gets both Alt+Tab and its backward form with Shift.
    QCOMPARE(m_window->pressed.filter(QLatin1String("tab"), Qt::CaseInsensitive).size(), 2);
}

void tst_filter::releaseRules_data()
{
    QTest::addColumn<bool>("hotkeysEnabled");
    QTest::addColumn<bool>("capturing");
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<bool>("acts");

    // Only this row meets all the conditions. Each row below changes just one of them, so a
    // failing row names the rule that broke.
    QTest::newRow("search bar focused") << true << false << "appWindow" << true;
    QTest::newRow("search bar not focused") << false << false << "appWindow" << false;
    QTest::newRow("recording a hotkey") << true << true << "appWindow" << false;
    QTest::newRow("another window") << true << false << "aboutWindow" << false;
}

void tst_filter::releaseRules()
{
    QFETCH(bool, hotkeysEnabled);
    QFETCH(bool, capturing);
    QFETCH(QString, windowName);
    QFETCH(bool, acts);
    // Replaces the name given in init() before any key is sent, as do the two flags below.
    m_window->setObjectName(windowName);
    m_filter.setHotkeysEnabled(hotkeysEnabled);
    m_filter.setCapturing(capturing);
    QSignalSpy pressed(&m_filter, &filter::sequencePressed);
    QSignalSpy fullscreen(&m_filter, &filter::fullscreenRequest);

    press(Qt::Key_F11);
    release(Qt::Key_F11);
    // The press is reported (the preferences page records it) and consumed
    // whatever the rules; only the release acts.
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(m_window->pressed, QStringList());
    QCOMPARE(fullscreen.count(), acts ? 1 : 0);
}

void tst_filter::hotkeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("tabStatus"); // -1: no tab, -2: a tab without a channel
    QTest::addColumn<QString>("search");
    // Holds for the press and the release alike: a key is either kept from the window both times
    // or passed on both times.
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<QStringList>("requests");
    // Whether clearSearchBar is emitted. Only the rows that place a call expect it; a transfer
    // uses the typed number but leaves it in place.
    QTest::addColumn<bool>("clears");

    const int up = YODTypes::ChannelUp;
    const int ringing = YODTypes::ChannelRinging;
    const QString number = QStringLiteral("0812345");
    QTest::newRow("make call") << int(Qt::Key_Comma) << -1 << number << true
                               << QStringList{"POST /account/acc-1/call exten=0812345"} << true;
    // A comma with nothing to dial stays an ordinary comma, so that it can be typed into the
    // search bar.
    QTest::newRow("make call, nothing typed") << int(Qt::Key_Comma) << -1 << QString() << false << QStringList()
                                              << false;
    // Text alone is not enough to dial. Without a number in it the key must pass through, or names
    // could not be typed with a comma.
    QTest::newRow("make call, a name typed") << int(Qt::Key_Comma) << -1 << "Anna" << false << QStringList() << false;
    QTest::newRow("answer, nothing rings") << int(Qt::Key_Enter) << -1 << number << false << QStringList() << false;
    QTest::newRow("answer, up call") << int(Qt::Key_Enter) << up << number << false << QStringList() << false;
    // The request is listed without its body, because hotkeys() cuts the body off channel requests
    // before it compares.
    QTest::newRow("blind transfer") << int(Qt::Key_Plus) << up << number << true
                                    << QStringList{"POST /channel/ch-A/transfer"} << false;
    QTest::newRow("blind transfer, nothing typed")
        << int(Qt::Key_Plus) << up << QString() << false << QStringList() << false;
    QTest::newRow("blind transfer, ringing call")
        << int(Qt::Key_Plus) << ringing << number << false << QStringList() << false;
    QTest::newRow("attended transfer") << int(Qt::Key_Asterisk) << up << number << true
                                       << QStringList{"POST /channel/ch-A/atxfer"} << false;
    // Hanging up deletes the channel itself, while ending a hold deletes only "/hold" below it, as
    // parkToggles() shows.
    QTest::newRow("hang up") << int(Qt::Key_Minus) << up << QString() << true
                             << QStringList{"DELETE /channel/ch-A"} << false;
    QTest::newRow("hang up, no channel") << int(Qt::Key_Minus) << -2 << QString() << false << QStringList() << false;
    QTest::newRow("hang up, no tab") << int(Qt::Key_Minus) << -1 << QString() << false << QStringList() << false;
    QTest::newRow("park") << int(Qt::Key_Slash) << up << QString() << true << QStringList{"POST /channel/ch-A/hold"}
                          << false;
    // A running call does not turn the number into a transfer target: the key alone decides, and
    // the comma starts a second call.
    QTest::newRow("make call beside an up call")
        << int(Qt::Key_Comma) << up << number << true << QStringList{"POST /account/acc-1/call exten=0812345"} << true;
}

void tst_filter::hotkeys()
{
    QFETCH(int, key);
    QFETCH(int, tabStatus);
    QFETCH(QString, search);
    QFETCH(bool, consumed);
    QFETCH(QStringList, requests);
    QFETCH(bool, clears);
    // With -1 there is no current tab. A -2 becomes an up call built without a channel id, and
    // other values are passed on as the status of a tab with channel "ch-A".
    if (tabStatus != -1)
        makeCurrentTab(tabStatus == -2 ? YODTypes::ChannelUp : tabStatus, tabStatus != -2);
    core::instance()->setContactsListFilter(search);
    QSignalSpy cleared(&m_filter, &filter::clearSearchBar);

    press(key, Qt::KeypadModifier);
    // Consumed presses do not type into the search bar.
    QCOMPARE(m_window->pressed.isEmpty(), consumed);
    // Only the release acts.
    QTest::qWait(100);
    // Counts requests of all paths, unlike requestsSeen(), so nothing at all may have been sent
    // while the key is down.
    QCOMPARE(m_fixture.service->requests().size(), 0);
    release(key, Qt::KeypadModifier);
    QCOMPARE(m_window->released.isEmpty(), consumed);

    QStringList seen = requestsSeen();
    // The number's field of the transfers is the service's business.
    for (QString& line : seen)
        if (line.contains(QLatin1String("/channel/")))
            line = line.section(QLatin1Char(' '), 0, 1);
    QCOMPARE(seen, requests);
    QCOMPARE(cleared.count(), clears ? 1 : 0);
}

void tst_filter::answerActsOnPressOnly()
{
    makeCurrentTab(YODTypes::ChannelRinging);
    // Even without the search bar's focus.
    m_filter.setHotkeysEnabled(false);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(m_window->pressed, QStringList());
    // Checked while the key is still down, so the request can only come from the press. It
    // addresses the ringing device's channel.
    QCOMPARE(requestsSeen(), QStringList({"POST /channel/ch-r/answer"}));

    // The tab still rings at the release: no second answer.
    m_filter.setHotkeysEnabled(true);
    m_fixture.service->clearRequests();
    release(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(requestsSeen(), QStringList());

    // Switched off, the key is an ordinary key.
    core::instance()->setHotkeyAnswerCallEnabled(false);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    release(Qt::Key_Enter, Qt::KeypadModifier);
    // Put back before the comparisons, because a failing QCOMPARE leaves the function at once and
    // the core would keep the setting for later cases.
    core::instance()->setHotkeyAnswerCallEnabled(true);
    // The earlier press was consumed, so this is the only entry in the list.
    QCOMPARE(m_window->pressed, QStringList({"Num+Enter"}));
    QCOMPARE(requestsSeen(), QStringList());
}

void tst_filter::parkToggles()
{
    callTab* tab = makeCurrentTab(YODTypes::ChannelUp);
    press(Qt::Key_Slash, Qt::KeypadModifier);
    release(Qt::Key_Slash, Qt::KeypadModifier);
    // Read right after the release, with no wait for the service's answer. The next press depends
    // on this state to choose between starting and ending the hold.
    QVERIFY(tab->hold());
    press(Qt::Key_Slash, Qt::KeypadModifier);
    release(Qt::Key_Slash, Qt::KeypadModifier);
    QVERIFY(!tab->hold());
    // One key gives both requests, in this order: POST while the tab is not on hold, DELETE once
    // it is.
    QCOMPARE(requestsSeen(), QStringList({"POST /channel/ch-A/hold", "DELETE /channel/ch-A/hold"}));
}

QTEST_MAIN(tst_filter)
#include "tst_filter.moc"
