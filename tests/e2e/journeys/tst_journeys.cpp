// The program as a user meets it: the real ravu (its start-up, core, modules
// and windows) against the local service, signed in by typing the demo login,
// then driven through its windows only. One journey per area; each run of
// this program takes one journey, so that each has its own time limit.
#include "journeyharness.h"

#include "core.h"
#include "democompany.h"
#include "settings.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

using namespace journeys;

namespace {

const QString kNewContactName = QStringLiteral("Journey");
const QString kNewContactSurname = QStringLiteral("Testperson");

} // namespace

// The service as each journey finds it at start; set before the program
// starts, since the update check runs as the main window is made.
void prepareService(const QStringList& arguments)
{
    ravuservice::DemoCompany& demo = service()->demo();
    if (!arguments.contains(QStringLiteral("updateWindow")))
        // the update window belongs to its own journey
        demo.locked([](ravuservice::DemoState& state) { state.updates = QJsonObject(); });
    if (arguments.contains(QStringLiteral("secondaryWindows")))
        demo.locked([](ravuservice::DemoState& state) { state.passwordExpired = QStringLiteral("1"); });
}

class tst_journeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pages();

private:
    QQuickWindow* m_main = nullptr;
};

QObject* makeJourneys()
{
    return new tst_journeys;
}

void tst_journeys::initTestCase()
{
    watchWarnings();
    QVERIFY(waitFor([] { return mainWindow() != nullptr; }, 10000));
    m_main = mainWindow();
    core* c = core::instance();

    // The sign-in window, as the program opens it at start.
    QQuickWindow* signIn = nullptr;
    QVERIFY(waitFor(
        [&] {
            signIn = qobject_cast<QQuickWindow*>(m_main->property("authorisationWindow").value<QObject*>());
            return signIn && signIn->isVisible() && shown(item(signIn, QStringLiteral("loginField")));
        },
        15000));
    QVERIFY(QTest::qWaitForWindowExposed(signIn, 5000));
    QVERIFY(typeText(item(signIn, QStringLiteral("loginField")), service()->demoLogin()));
    QVERIFY(typeText(item(signIn, QStringLiteral("passwordField")), service()->demoPassword()));
    QCOMPARE(c->login(), service()->demoLogin());
    QVERIFY(click(signIn, QStringLiteral("logInButton")));

    QVERIFY2(waitFor([c] { return c->authorised(); }, 10000), "the demo login did not sign in");
    QVERIFY2(waitFor([c] { return c->contentLoaded(); }, 20000), "signed in, but the content did not load");
    QVERIFY(waitFor([this] { return m_main->isVisible(); }, 5000));
    QVERIFY(QTest::qWaitForWindowExposed(m_main, 5000));
    // The directory's rows: the start-up loads are through.
    QVERIFY(waitFor([] { return requestCount(QStringLiteral("GET"), QStringLiteral("/user/calls")) > 0; }, 10000));
}

void tst_journeys::cleanup()
{
    // Let late replies and bindings of the last step show their warnings too.
    QTest::qWait(300);
    const QStringList warnings = forbiddenWarnings();
    clearForbiddenWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void tst_journeys::pages()
{
    QVERIFY(shown(item(m_main, QStringLiteral("contactsList"))));
}

#include "tst_journeys.moc"
