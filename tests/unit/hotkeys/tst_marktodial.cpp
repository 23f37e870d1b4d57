// Mark-to-dial: the hotkey takes the marked text (the X11 primary selection)
// and dials it, the pending state expires, and a later copy is not dialled.
#include "restfixture.h"

#include "core.h"
#include "filter.h"
#include "globalshortcut.h"
#include "sip/sipproxy.h"

#include <QClipboard>
#include <QGuiApplication>

// Most tests call hotkeysInit() directly in place of the key, and one emits the shortcut's signal.
// No real key is sent, so the cases do not depend on the grab.
class tst_markToDial : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void dialsMarkedText_data();
    void dialsMarkedText();
    void nothingMarkedExpires();
    void laterCopyIsNotDialled();
    void switchedOff();
    void raisesWindowAfterwards();

private:
    void mark(const QString& text);
    QStringList callsSeen();

    restFixture m_fixture;
    std::unique_ptr<filter> m_filter;
};

void tst_markToDial::initTestCase()
{
    // On X11 the selection must be there. Otherwise mark() would fall back to the clipboard
    // unnoticed and the selection would go untested.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        QVERIFY(QGuiApplication::clipboard()->supportsSelection());
    QVERIFY(m_fixture.start());
    restFixture::useTestTimings();
    QVERIFY(m_fixture.signIn());
    core::instance()->setDefaultAccountId(QStringLiteral("acc-1"));
    sipProxy::instance()->setProvisioned(QString(), false);
    // A key of its own: other tests share the X display, where the program
    // grabs the default F3.
    core::instance()->setHotkeyMarkToDial(QStringLiteral("Ctrl+Alt+Shift+F9"));
    core::instance()->loadSettings();
    // Not installed as an event filter here; the tests only watch its clearSearchBar signal.
    m_filter = std::make_unique<filter>();
}

void tst_markToDial::init()
{
    // The expiry tests shorten this to 100, and the core keeps its settings between cases, so the
    // long value is put back each time.
    core::instance()->setMarkToDialExpiry(3000);
    core::instance()->setMarkToDialPending(false);
    core::instance()->setHotkeyMarkToDialEnabled(true);
    // Text left by an earlier case would count as marked, and nothingMarkedExpires() would dial
    // instead of waiting.
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    if (QGuiApplication::clipboard()->supportsSelection())
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
    m_fixture.service->clearRequests();
}

void tst_markToDial::mark(const QString& text)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Platforms without a selection use the ordinary clipboard, so the same cases can run there.
    clipboard->setText(text, clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard);
}

QStringList tst_markToDial::callsSeen()
{
    // The fixed wait serves the cases that expect no call as well: a late one would still be seen.
    QTest::qWait(300);
    QStringList out;
    for (const ravuservice::RecordedRequest& request : m_fixture.service->requests())
        if (request.path.endsWith(QLatin1String("/call")))
            out.append(request.method + QLatin1Char(' ') + request.path + QLatin1Char(' ') +
                       QString::fromUtf8(request.body));
    return out;
}

void tst_markToDial::dialsMarkedText_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("dialled");

    // The plus becomes 00, and spaces and brackets go: 00, 46, 8, 123 and 45 make 0046812345.
    QTest::newRow("international") << "+46 (8) 123 45" << "0046812345";
    // The words and the hyphen are dropped, and the leading zero stays.
    QTest::newRow("in a sentence") << "Call me on 08-123 45 67" << "081234567";
    // An empty result stands for no call at all, and then the search bar must not be cleared
    // either.
    QTest::newRow("no digits") << "Anna Berg" << QString();
}

void tst_markToDial::dialsMarkedText()
{
    QFETCH(QString, marked);
    QFETCH(QString, dialled);
    mark(marked);
    QSignalSpy cleared(m_filter.get(), &filter::clearSearchBar);
    // The shortcut's signal, as the X11 grab gives it.
    emit core::instance()->markToDialShortcut->activated();

    // Holds for "Anna Berg" too: marked text without a number ends the attempt and does not leave
    // it waiting for a copy.
    QVERIFY(!core::instance()->markToDialPending());
    const QStringList expected =
        dialled.isEmpty() ? QStringList() : QStringList{"POST /account/acc-1/call exten=" + dialled};
    QCOMPARE(callsSeen(), expected);
    QCOMPARE(cleared.count(), dialled.isEmpty() ? 0 : 1);
}

void tst_markToDial::nothingMarkedExpires()
{
    core::instance()->setMarkToDialExpiry(100);
    core::instance()->hotkeysInit();
    // Nothing marked: it waits for a copy, but not for ever.
    QVERIFY(core::instance()->markToDialPending());
    QTRY_VERIFY_WITH_TIMEOUT(!core::instance()->markToDialPending(), 2000);
}

void tst_markToDial::laterCopyIsNotDialled()
{
    core::instance()->setMarkToDialExpiry(100);
    // Nothing is marked yet, so this starts the wait that has to run out before the number
    // appears.
    core::instance()->hotkeysInit();
    QTRY_VERIFY_WITH_TIMEOUT(!core::instance()->markToDialPending(), 2000);
    mark(QStringLiteral("0812345"));
    // The number is offered both as a selection and as a copy, so neither way may revive the
    // expired request.
    QGuiApplication::clipboard()->setText(QStringLiteral("0812345"));
    QCOMPARE(callsSeen(), QStringList());
}

void tst_markToDial::switchedOff()
{
    core::instance()->setHotkeyMarkToDialEnabled(false);
    // Switching off frees the key at once, so other programs can have it.
    QVERIFY(!core::instance()->markToDialShortcut->isGrabbed());
    // There is a number to dial, so only the switch can be what prevents the call.
    mark(QStringLiteral("0812345"));
    core::instance()->hotkeysInit();
    QVERIFY(!core::instance()->markToDialPending());
    QCOMPARE(callsSeen(), QStringList());
}

void tst_markToDial::raisesWindowAfterwards()
{
    QSignalSpy raise(core::instance(), &core::trayMenuOpen);
    core::instance()->hotkeysInit();
    // The window is not raised within the call itself. The signal comes later from the event loop,
    // so it has to be waited for.
    QCOMPARE(raise.count(), 0);
    QVERIFY(raise.wait(2000));
}

// Written by hand because the platform must be chosen before QGuiApplication is constructed, which
// is when Qt reads the variable. Without a display the platform is left as it was set.
int main(int argc, char** argv)
{
    // The primary selection needs the X display where there is one.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    tst_markToDial test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_marktodial.moc"
