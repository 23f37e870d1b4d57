// The system-wide hotkey's X11 grab: keys sent through the X server's test
// extension (xdotool) activate it, with and without the lock keys. Other
// tests share the X display and the program grabs F3 there, so these keys
// all carry Ctrl+Shift.
#include "globalshortcut.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

// Every shortcut is a local of its test, so no case relies on a grab made by another. The X
// server, however, is shared, and so is the state of its lock keys.
class tst_globalShortcut : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void activates_data();
    void activates();
    void otherKeysDoNot();
    void lockKeysDoNotDisable_data();
    void lockKeysDoNotDisable();
    void releasedAndDisabled();
    void keyHeldByAnotherProgram();
    void noDisplayNoGrab();

private:
    // Sends keys as a user would type them; bounded.
    bool type(const QStringList& keys);
};

void tst_globalShortcut::initTestCase()
{
    // A skip in initTestCase() skips all tests of the class, so none of them has to check for the
    // display or the tool again.
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("no X display: the grab needs one (run under scripts/headless)");
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        QSKIP("xdotool is not installed");
}

// Each entry is one chord, pressed and released in turn: {"ctrl+shift+F3"} runs "xdotool key
// ctrl+shift+F3". The result is false if the tool fails to start, hangs, crashes or reports an
// error, so a key that was never sent is not taken for a missing activation.
bool tst_globalShortcut::type(const QStringList& keys)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys);
    if (!xdotool.waitForFinished(5000)) {
        xdotool.kill();
        // Gives the killed process time to end before the QProcess is destroyed.
        xdotool.waitForFinished(1000);
        return false;
    }
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

void tst_globalShortcut::activates_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QString>("typed");

    QTest::newRow("function key") << "Ctrl+Shift+F3" << "ctrl+shift+F3";
    QTest::newRow("chord") << "Ctrl+Shift+K" << "ctrl+shift+k";
    // The two columns use different spellings: Qt writes the keypad as "Num+", while xdotool takes
    // the X key name KP_Enter.
    QTest::newRow("keypad") << "Ctrl+Shift+Num+Enter" << "ctrl+shift+KP_Enter";
}

void tst_globalShortcut::activates()
{
    QFETCH(QString, sequence);
    QFETCH(QString, typed);
    globalShortcut shortcut;
    // Portable text is parsed the same way in every language, whereas native text may use
    // translated key names.
    QVERIFY(shortcut.setShortcut(QKeySequence::fromString(sequence, QKeySequence::PortableText)));
    QVERIFY(shortcut.isGrabbed());
    QSignalSpy activated(&shortcut, &globalShortcut::activated);
    QVERIFY(type({typed}));
    QVERIFY(activated.wait(3000));
    // wait() returns at the first signal. The extra time lets a surplus one arrive, so that the
    // count of one proves something.
    QTest::qWait(100);
    QCOMPARE(activated.count(), 1);
}

void tst_globalShortcut::otherKeysDoNot()
{
    globalShortcut shortcut;
    QVERIFY(shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F3"))));
    QSignalSpy activated(&shortcut, &globalShortcut::activated);
    // One chord lacks Shift, one lacks Ctrl, one adds Super and one has another key: the match
    // must be exact.
    QVERIFY(type({"ctrl+F3", "shift+F3", "ctrl+shift+super+F3", "ctrl+shift+F4"}));
    QTest::qWait(300);
    QCOMPARE(activated.count(), 0);
}

void tst_globalShortcut::lockKeysDoNotDisable_data()
{
    QTest::addColumn<QStringList>("locks");

    QTest::newRow("NumLock") << QStringList{"Num_Lock"};
    QTest::newRow("CapsLock") << QStringList{"Caps_Lock"};
    QTest::newRow("both") << QStringList{"Num_Lock", "Caps_Lock"};
}

void tst_globalShortcut::lockKeysDoNotDisable()
{
    QFETCH(QStringList, locks);
    globalShortcut shortcut;
    QVERIFY(shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F3"))));
    QSignalSpy activated(&shortcut, &globalShortcut::activated);
    // X reports a lock as a modifier bit, and a grab matches its modifiers exactly. A grab on
    // Ctrl+Shift alone would therefore miss the key while a lock is on.
    QVERIFY(type(locks));
    // Kept for later instead of verified here, since a failure would return with the locks still
    // switched.
    const bool typed = type({"ctrl+shift+F3"});
    // Lock keys toggle: put them back for the next case.
    QVERIFY(type(locks));
    QVERIFY(typed);
    QVERIFY(activated.wait(3000));
}

void tst_globalShortcut::releasedAndDisabled()
{
    globalShortcut shortcut;
    QVERIFY(shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F3"))));
    QSignalSpy activated(&shortcut, &globalShortcut::activated);

    shortcut.setEnabled(false);
    QVERIFY(type({"ctrl+shift+F3"}));
    QTest::qWait(300);
    QCOMPARE(activated.count(), 0);

    shortcut.setEnabled(true);
    // Taking a new sequence must also give up the old one, so F3 is tried first and has to stay
    // silent.
    QVERIFY(shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F4"))));
    QVERIFY(type({"ctrl+shift+F3"}));
    QTest::qWait(300);
    QCOMPARE(activated.count(), 0);
    QVERIFY(type({"ctrl+shift+F4"}));
    QVERIFY(activated.wait(3000));

    // An empty sequence lets the key go.
    QVERIFY(shortcut.setShortcut(QKeySequence()));
    QVERIFY(!shortcut.isGrabbed());
    QVERIFY(type({"ctrl+shift+F4"}));
    QTest::qWait(300);
    // Still the one activation of F4 from before the sequence was cleared.
    QCOMPARE(activated.count(), 1);
}

void tst_globalShortcut::keyHeldByAnotherProgram()
{
    // Each shortcut has a connection of its own, as another program would.
    globalShortcut first;
    QVERIFY(first.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F5"))));
    globalShortcut second;
    // X lets only one client grab a given key with given modifiers. The refusal has to come back
    // as false instead of ending the program.
    QVERIFY(!second.setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+F5"))));
    QVERIFY(!second.isGrabbed());
    // The refused one took nothing: the first still works.
    QSignalSpy activated(&first, &globalShortcut::activated);
    QVERIFY(type({"ctrl+shift+F5"}));
    QVERIFY(activated.wait(3000));
}

void tst_globalShortcut::noDisplayNoGrab()
{
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    globalShortcut shortcut;
    const bool canGrab = globalShortcut::canGrab();
    const bool grabbed = shortcut.setShortcut(QKeySequence(QStringLiteral("F6")));
    // Restored before the checks, because a failing QVERIFY returns at once and would leave the
    // process without its display.
    qputenv("DISPLAY", display);
    QVERIFY(!canGrab);
    QVERIFY(!grabbed);
    QVERIFY(!shortcut.isGrabbed());
}

// Creates a QCoreApplication only, so there is no X connection of Qt's own that the shortcut could
// lean on.
QTEST_GUILESS_MAIN(tst_globalShortcut)
#include "tst_globalshortcut.moc"
