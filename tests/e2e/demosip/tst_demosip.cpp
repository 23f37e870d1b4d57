// The demo's softphone end to end: main.qml loaded as the program loads it,
// the post-sign-in controller with every module and the real SIP engine in
// this process, against ravu-service run as ./scripts/start runs it, with
// its Kamailio and its colleagues on SIP. Steps act on the real QML objects.
#include "../../qml/qmlsetup.h"

#include "accessfactory.h"
#include "accessmanager.h"
#include "callstabview.h"
#include "core.h"
#include "deployment.h"
#include "listmodel.h"
#include "mainwindow.h"
#include "memorysecretstore.h"
#include "models/callmodeitem.h"
#include "models/calltab.h"
#include "models/historyitem.h"
#include "models/memberitem.h"
#include "settings.h"
#include "sip/sipproxy.h"
#include "websocket.h"
#include "yodtypes.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "../quickitems.h"

namespace {
using namespace quickitems;

const QString kSoft = QStringLiteral("a-100-soft");

// What a connected call carries as the softphone is provisioned.
QString expectedMedia()
{
    // Any setting but "no" counts as encrypted. The result is compared with the word the colleague
    // prints when a call ends.
    return QLatin1String(RAVU_DEMO_SIP_SRTP) == QLatin1String("no") ? QStringLiteral("RTP") : QStringLiteral("SRTP");
}

// Streams this process plays into PulseAudio right now (-1 when pactl cannot tell).
int playingStreams()
{
    QProcess p;
    p.start(QStringLiteral("pactl"), {"list", "sink-inputs"});
    // A failed pactl gives -1, which satisfies neither the wait for silence nor the wait for a
    // tone, so the busy step fails instead of passing unheard.
    if (!p.waitForFinished(5000) || p.exitCode() != 0)
        return -1;
    // The quotes are part of the pattern: without the closing one, process 12 would also match
    // 123.
    const QString mine = QStringLiteral("application.process.id = \"%1\"").arg(QCoreApplication::applicationPid());
    int n = 0;
    for (const QString& block : QString::fromUtf8(p.readAllStandardOutput()).split(QStringLiteral("Sink Input #")))
        if (block.contains(mine))
            ++n;
    return n;
}

// ravu-service as the start script runs it, on free ports, with the
// colleagues' answer delay scaled down.
class ServiceProcess {
public:
    ~ServiceProcess() { stop(); }

    // Returns once the service has printed its demo login, because the sign-in and the
    // provisioning request both need it. The wait runs the event loop, and on failure the log
    // collected so far is printed.
    bool start(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        m_proc.setProcessEnvironment(environment);
        // With both channels merged, output() carries the error messages too, in the one log that
        // the steps search.
        m_proc.setProcessChannelMode(QProcess::MergedChannels);
        m_proc.start(QStringLiteral(RAVU_SERVICE_PROGRAM),
                     {"--state-dir", m_dir.path(), "--port", "0", "--events-port", "0", "--upload-port", "0",
                      "--sip-port", "0", "--answer-delay", "300", "--talk-time", "60000", "--sip-transport",
                      RAVU_DEMO_SIP_TRANSPORT, "--srtp", RAVU_DEMO_SIP_SRTP});
        if (!m_proc.waitForStarted(5000))
            return false;
        static const QRegularExpression login(QStringLiteral("demo login: (\\S+) / (\\S+)"));
        QRegularExpressionMatch match;
        if (!QTest::qWaitFor([&] { return (match = login.match(output())).hasMatch(); }, 20000)) {
            qWarning().noquote() << "ravu-service did not start:\n" << output();
            return false;
        }
        m_login = match.captured(1);
        m_password = match.captured(2);
        return true;
    }
    QString output()
    {
        // Reading drains the process, so the text is appended to a log that only grows. Positions
        // taken from its length, such as m_mark, therefore stay valid, and a line already matched
        // can be matched again.
        m_log += QString::fromUtf8(m_proc.readAll());
        return m_log;
    }
    QString stateDir() const { return m_dir.path(); }
    // What GET /user/provisioning answers the demo user, asked as the client asks.
    QJsonObject provisioning()
    {
        // The service's address comes from the deployment file in its state folder, so start()
        // must have succeeded first.
        const QSettings deployment(m_dir.filePath(QStringLiteral("deployment.ini")), QSettings::IniFormat);
        const QString base = deployment.value(QStringLiteral("api/baseUrl")).toString();
        QNetworkAccessManager network;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        // This replaces the default authorities, so for these requests only a certificate that
        // leads to the service's own CA is accepted.
        tls.setCaCertificates(QSslCertificate::fromPath(m_dir.filePath(QStringLiteral("ca.pem"))));
        // A form makes the request a POST and a null pointer makes it a GET. A timeout or a body
        // that is not a JSON object comes out as an empty object, so the callers' comparisons fail
        // on empty values.
        auto send = [&](QNetworkRequest request, const QByteArray* form) {
            request.setSslConfiguration(tls);
            QNetworkReply* reply = form ? network.post(request, *form) : network.get(request);
            QSignalSpy done(reply, &QNetworkReply::finished);
            done.wait(10000);
            const QByteArray body = reply->readAll();
            delete reply;
            return QJsonDocument::fromJson(body).object();
        };
        QNetworkRequest grant(QUrl(base + QStringLiteral("/oauth2/user-credentials")));
        grant.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        // Login and password are percent-encoded, since a bare & or + in either would split or
        // change the form.
        const QByteArray form =
            "grant_type=password&client_id=ravu.desktop&username=" + QUrl::toPercentEncoding(m_login) +
            "&password=" + QUrl::toPercentEncoding(m_password);
        // Two requests in a row: the first trades the password for a token, the second presents
        // that token. Without a token the second goes out with an empty one.
        const QString token = send(grant, &form).value(QStringLiteral("access_token")).toString();
        QNetworkRequest provisioning(QUrl(base + QStringLiteral("/user/provisioning")));
        provisioning.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        return send(provisioning, nullptr);
    }
    QString login() const { return m_login; }
    QString password() const { return m_password; }
    // The control command a newcomer types: a colleague calls the PC.
    bool ring(const QString& from, bool answerAfter)
    {
        // The same program is run a second time as a command. The state folder tells it which
        // running service to talk to, which matters as withoutKamailio starts another one.
        QStringList args{"ring", "--state-dir", m_dir.path(), "--from", from};
        if (answerAfter)
            args << "--answer-after";
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(RAVU_SERVICE_PROGRAM), args);
        // This blocks without running the event loop, so nothing on the GUI thread reacts to the
        // call until the step waits again.
        if (!p.waitForFinished(15000) || p.exitCode() != 0) {
            qWarning().noquote() << "ring failed:" << p.readAll();
            return false;
        }
        return true;
    }
    // The line a colleague writes when a call of it ended.
    QRegularExpressionMatch callEnded(const QString& extension, int from)
    {
        // Captures: 1 the direction as the colleague sees it, 2 whether it was answered, 3 RTP or
        // SRTP, 4 packets received, 5 packets sent. A call the user dials therefore reads "from
        // 100", and one made by ring() reads "to 100".
        const QRegularExpression line(QStringLiteral("colleague %1: call (to|from) 100 ended \\((answered|not "
                                                     "answered), \\d+ ms talked\\); (S?RTP) packets received "
                                                     "(\\d+), sent (\\d+)")
                                          .arg(extension));
        // Text before the given position is ignored. Colleague 101 takes part in more than one
        // step, and an earlier call's line would otherwise match at once.
        return line.match(output().mid(from));
    }
    void stop()
    {
        // Safe to repeat: the last step, cleanupTestCase and the destructor all come through here.
        if (m_proc.state() == QProcess::NotRunning)
            return;
        // A polite request comes first so that the service can end its Kamailio and write its
        // closing line. It is killed only after ten seconds without an exit.
        m_proc.terminate();
        if (!m_proc.waitForFinished(10000)) {
            m_proc.kill();
            m_proc.waitForFinished(2000);
        }
    }

private:
    // The destructor stops the process before any member is destroyed, so the folder is not
    // removed from under a running service.
    QTemporaryDir m_dir;
    QProcess m_proc;
    QString m_log;
    QString m_login;
    QString m_password;
};

} // namespace

// The steps share one sign-in, one window and one service, and Qt Test runs them in the order they
// are declared. quitAfterSignIn drops the registration and stoppedWithTheService ends the server,
// so a step that needs calls has to stand before those two.
class tst_demoSip : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void provisionedForTheRunningServer();
    void withoutKamailio();
    void registersAfterSignIn();
    void callToAnsweringColleague();
    void callToBusyColleague();
    void callToSilentColleague();
    void ringThePc();
    void ringThePcAnswerAfter();
    void quitAfterSignIn();
    void stoppedWithTheService();

private:
    void typeText(const QString& text);
    QQuickItem* stripTab(int index) const { return itemIn(m_root, QStringLiteral("callTab%1").arg(index)); }
    QQuickItem* openTab(int index);
    bool dial(const QString& number);
    void activateOtherProgram();
    listModel* historyList() const;
    QList<int> ownQueueStatuses() const;
    QStringList historyIds() const;
    historyItem* newHistoryRow(const QStringList& before, const QString& number) const;

    MemorySecretStore m_secrets;
    ServiceProcess m_service;
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_root = nullptr;
    std::unique_ptr<mainWindow> m_controller;
    std::unique_ptr<QWindow> m_otherProgram;
    // Records status changes from before the sign-in on, so registersAfterSignIn can look back at
    // the first registration.
    std::unique_ptr<QSignalSpy> m_status;
    int m_mark = 0; // where the service's output of the current step begins
};

// Brings the program to a signed-in, registered state once for all steps. The order matters: the
// service must run before the client is pointed at it, and settings and spies must be in place
// before main.qml loads.
void tst_demoSip::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    SecretStore::setInstance(&m_secrets);
    QVERIFY(m_service.start());
    QVERIFY2(m_service.output().contains(QLatin1String("SIP server: Kamailio on 127.0.0.1:")),
             qPrintable(m_service.output()));
    // Points the client at this service's file, and has to come before the first use of
    // deployment::instance() in this method.
    qputenv("RAVU_DEPLOYMENT", (m_service.stateDir() + QStringLiteral("/deployment.ini")).toLocal8Bit());
    QVERIFY(deployment::instance().apiBaseUrl().port() > 0);
    // Remembered sign-in choices from an earlier run are dropped, so that the run starts at the
    // sign-in window awaited below.
    for (const char* key :
         {"authorisation/savePassword", "authorisation/loginAutomatically", "authorisation/refreshToken"})
        removeSetting(QLatin1String(key));
    syncSettings();

    qmlsetup::prepareApplication();
    qmlsetup::registerTypes();
    core* c = core::instance();
    // The window is not raised by a call, so ringThePc can count on the other program staying in
    // front. The busy tone is switched on because callToBusyColleague listens for it.
    c->setRaiseOnIncomingCall(false);
    c->setShowPopupOnIncomingCall(true);
    c->setPlayCallBusyTone(true);
    m_status = std::make_unique<QSignalSpy>(sipProxy::instance(), &sipProxy::sigStatusChanged);

    m_engine = new QQmlApplicationEngine;
    qmlsetup::setContextProperties(m_engine);
    auto* events = m_engine->rootContext()->contextProperty(QStringLiteral("eventFilter")).value<QObject*>();
    QVERIFY(events);
    qApp->installEventFilter(events);
    c->setEngine(m_engine);
    // The QML engine does not take ownership of the factory, so it is static and outlives the
    // engine. It is set before any QML loads, so that requests made while loading go through it
    // too.
    static accessFactory factory;
    m_engine->setNetworkAccessManagerFactory(&factory);
    // The engine is the parent and deletes the channel with itself, which is why cleanupTestCase
    // clears this pointer first.
    c->websocket = new websocket(m_engine);
    m_engine->load(QUrl(QStringLiteral("qrc:///ui/main.qml")));
    QVERIFY(!m_engine->rootObjects().isEmpty());
    m_root = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
    QVERIFY(m_root);
    m_controller = std::make_unique<mainWindow>(m_root);

    QTRY_VERIFY_WITH_TIMEOUT(m_root->property("authorisationWindow").value<QObject*>(), 5000);
    QObject* signIn = m_root->property("authorisationWindow").value<QObject*>();
    c->setLogin(m_service.login());
    c->setPassword(m_service.password());
    QVERIFY(QMetaObject::invokeMethod(signIn, "loginClicked"));
    QTRY_VERIFY_WITH_TIMEOUT(c->authorised(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(c->contentLoaded(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_root->isVisible(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(c->websocket->isConnected(), 5000);
    // The remaining waits cover what the steps take for granted: the softphone's account and its
    // registration, the colleagues' names, and a filled history. A history still loading would
    // make old rows look new to newHistoryRow.
    QTRY_COMPARE_WITH_TIMEOUT(sipProxy::instance()->accountId(), kSoft, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(sipProxy::instance()->available(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(c->contactById(QStringLiteral("2_user")), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(historyList() && historyList()->size() > 0, 10000);
}

void tst_demoSip::init()
{
    m_otherProgram.reset();
    m_root->show();
    m_root->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_root));
    // Numbers typed into the search bar are to be dialled on the softphone, whatever account an
    // earlier step left selected.
    core::instance()->setDefaultAccountId(kSoft);
    itemIn(itemIn(m_root, QStringLiteral("callSearch")), QStringLiteral("input"))->setProperty("text", QString());
    // Taken last, so that lines the service wrote about earlier calls fall before the mark.
    m_mark = m_service.output().size();
}

void tst_demoSip::cleanup()
{
    m_otherProgram.reset();
    // Whatever a failed step left ringing or talking ends here.
    for (listModel* tabs :
         {core::instance()->callsTabView()->visibleModel(), core::instance()->callsTabView()->hiddenModel()})
        for (int i = tabs->size() - 1; i >= 0; --i)
            if (auto* tab = qobject_cast<callTab*>(tabs->getRow(i)))
                if (!tab->pjsipCallId().isEmpty())
                    sipProxy::instance()->hangupCall(tab->pjsipCallId().toInt());
    // Steps look for their call at index 0, so a tab left over here would be taken for the next
    // step's call.
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 10000);
}

// The controller goes first, since it was built on the root window that the engine owns. The
// core's pointers are cleared before the engine is deleted, as they would otherwise dangle. The
// service is stopped last, so the client does not lose its server while it closes.
void tst_demoSip::cleanupTestCase()
{
    m_controller.reset();
    core::instance()->setEngine(nullptr);
    core::instance()->websocket = nullptr;
    delete m_engine;
    m_engine = nullptr;
    m_service.stop();
}

void tst_demoSip::typeText(const QString& text)
{
    // Characters are sent as Latin-1 key presses, which is enough for the digits dialled here. A
    // character outside Latin-1 would arrive as a null key.
    for (const QChar ch : text)
        QTest::keyClick(m_root, ch.toLatin1());
}

// The header is clicked only when the view is hidden. The result is null when the tab is missing,
// the click fails or the view does not show within three seconds, so callers verify it before
// using it.
QQuickItem* tst_demoSip::openTab(int index)
{
    QQuickItem* tab = stripTab(index);
    if (!tab)
        return nullptr;
    QQuickItem* view = itemIn(tab, QStringLiteral("callTabView"));
    if (view && !view->isVisible())
        if (!click(itemIn(tab, QStringLiteral("headerArea"))))
            return nullptr;
    return QTest::qWaitFor([view] { return shown(view); }, 3000) ? view : nullptr;
}

// The number typed into the search bar and Return, as the user dials.
bool tst_demoSip::dial(const QString& number)
{
    QQuickItem* input = itemIn(itemIn(m_root, QStringLiteral("callSearch")), QStringLiteral("input"));
    if (!input)
        return false;
    input->forceActiveFocus();
    typeText(number);
    // A key lost to another item would dial a different number. The comparison stops that before
    // Return is pressed.
    if (input->property("text").toString() != number)
        return false;
    QTest::keyClick(m_root, Qt::Key_Return);
    // True means that Return was pressed, not that a call exists. The steps wait for the tab or
    // for the colleague's line themselves.
    return true;
}

// Takes activation away from the main window, so that an incoming call is announced in the pop-up.
// The window is kept in a member and stays until the step, cleanup() or init() drops it.
void tst_demoSip::activateOtherProgram()
{
    m_otherProgram = std::make_unique<QWindow>();
    m_otherProgram->resize(100, 100);
    m_otherProgram->show();
    m_otherProgram->requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(m_otherProgram.get()));
}

// The history page's list, as the page shows it (newest first, day headers between).
listModel* tst_demoSip::historyList() const
{
    // Looked up anew on each call, and null while the page or its model is not there, so callers
    // test it before reading rows.
    QObject* list = m_root->findChild<QObject*>(QStringLiteral("historyList"));
    return list ? qobject_cast<listModel*>(list->property("model").value<QObject*>()) : nullptr;
}

// The user's presence on the member rows of the queue shown.
QList<int> tst_demoSip::ownQueueStatuses() const
{
    // One entry for each of the user's rows, so comparing with a list of one value also checks
    // that the user appears exactly once. With no such row the list is empty.
    QList<int> statuses;
    for (listItem* item : core::instance()->membersModel()->rows())
        if (auto* member = qobject_cast<memberItem*>(item); member && member->userId() == QLatin1String("1"))
            statuses.append(member->contactStatus());
    return statuses;
}

// A snapshot to take before a call. Day headers are included, which does no harm because
// newHistoryRow skips them anyway.
QStringList tst_demoSip::historyIds() const
{
    QStringList ids;
    if (listModel* history = historyList())
        for (int i = 0; i < history->size(); ++i)
            ids.append(history->getRow(i)->id());
    return ids;
}

// A row that was not there before, of a call with that number.
historyItem* tst_demoSip::newHistoryRow(const QStringList& before, const QString& number) const
{
    // Either number may match, since the colleague is the destination of an outgoing call and the
    // source of an incoming one. The search runs from the top, where the newest rows are, and a
    // missing list gives null.
    listModel* history = historyList();
    for (int i = 0; history && i < history->size(); ++i) {
        auto* row = qobject_cast<historyItem*>(history->getRow(i));
        if (row && !row->isHeader() && !before.contains(row->id()) &&
            (row->srcNumber() == number || row->dstNumber() == number))
            return row;
    }
    return nullptr;
}

void tst_demoSip::provisionedForTheRunningServer()
{
    // Captures 1 and 2 are the plain port and the TLS port. Both were chosen at start, so the
    // expected values can only come from the log.
    static const QRegularExpression server(
        QStringLiteral("Kamailio on 127\\.0\\.0\\.1:(\\d+) \\(UDP, TCP\\), TLS (\\d+)"));
    const QRegularExpressionMatch ports = server.match(m_service.output());
    QVERIFY(ports.hasMatch());
    const QJsonObject provisioning = m_service.provisioning();
    const bool overTls = QLatin1String(RAVU_DEMO_SIP_TRANSPORT) == QLatin1String("tls");
    // The port must fit the transport: TLS is compared with the second capture, UDP and TCP with
    // the first, which they share.
    QCOMPARE(provisioning.value(QStringLiteral("port")).toString(), ports.captured(overTls ? 2 : 1));
    QCOMPARE(provisioning.value(QStringLiteral("transport")).toString(), QStringLiteral(RAVU_DEMO_SIP_TRANSPORT));
    QCOMPARE(provisioning.value(QStringLiteral("srtp")).toString(), QStringLiteral(RAVU_DEMO_SIP_SRTP));
    QCOMPARE(provisioning.value(QStringLiteral("username")).toString(), QStringLiteral("100"));
    // The per-machine password of the state folder, handed out only here.
    QFile kept(m_service.stateDir() + QStringLiteral("/sip-password"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(provisioning.value(QStringLiteral("password")).toString(), QString::fromLatin1(kept.readAll().trimmed()));
    // The log is printed when a step fails, so the password must not appear in it.
    QVERIFY(!m_service.output().contains(provisioning.value(QStringLiteral("password")).toString()));

    // TLS with the service's own CA and server certificate.
    QSslSocket socket;
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(m_service.stateDir() + QStringLiteral("/ca.pem")));
    socket.setSslConfiguration(tls);
    // The connection goes to the address, but the certificate is checked against the name
    // localhost. This runs whichever transport the softphone uses, as the server listens for TLS
    // in each case.
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(ports.captured(2).toUInt()),
                                  QStringLiteral("localhost"));
    // Fails on a certificate that does not verify as well as on a refused connection, since no
    // errors are ignored.
    QVERIFY2(socket.waitForEncrypted(5000), qPrintable(socket.errorString()));
}

void tst_demoSip::withoutKamailio()
{
    // A machine without Kamailio: the service says so and provisions as before.
    ServiceProcess bare;
    // An empty search path hides an installed Kamailio from this service alone. It is a second
    // process with its own state folder, so the shared one keeps running.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/nonexistent"));
    QVERIFY(bare.start(environment));
    QVERIFY2(bare.output().contains(QLatin1String("SIP server: off (Kamailio could not start: kamailio is not "
                                                  "installed)")),
             qPrintable(bare.output()));
    const QJsonObject provisioning = bare.provisioning();
    QCOMPARE(provisioning.value(QStringLiteral("port")).toString(), QStringLiteral("5060"));
    QCOMPARE(provisioning.value(QStringLiteral("hostname")).toString(), QStringLiteral("localhost"));
    QVERIFY(!provisioning.value(QStringLiteral("password")).toString().isEmpty());
    bare.stop();
}

void tst_demoSip::registersAfterSignIn()
{
    // Sent, then answered 200 OK by the registrar: never the 100 of a failure.
    QTRY_VERIFY_WITH_TIMEOUT(m_status->count() >= 2, 10000);
    // Every recorded status is checked, not just the last, so a failure followed by a successful
    // retry is still caught.
    for (const QList<QVariant>& status : qAsConst(*m_status))
        QCOMPARE(status.first().toInt(), 200);
    listModel* modes = core::instance()->callModesModel();
    auto* soft = qobject_cast<callModeItem*>(modes->find(kSoft));
    QVERIFY(soft);
    QCOMPARE(soft->status(), 200);
    // The accounts menu shows no warning mark on the softphone's row.
    QQuickItem* row = itemIn(m_root, QStringLiteral("account_") + kSoft);
    QVERIFY(row);
    QCOMPARE(itemIn(row, QStringLiteral("status"))->property("image").toString(), QString());
}

void tst_demoSip::callToAnsweringColleague()
{
    // The Sales queue's details, as a click on its row opens them.
    QObject* queuesPage = m_root->findChild<QObject*>(QStringLiteral("queues"));
    QVERIFY(queuesPage);
    // The member rows belong to the queue being shown, so the queue has to be opened before the
    // user's presence can be read. It should go from 0 to 1 during the call and back to 0 after
    // it.
    QVERIFY(QMetaObject::invokeMethod(queuesPage, "rowClicked", Q_ARG(QVariant, QStringLiteral("q1"))));
    QTRY_COMPARE_WITH_TIMEOUT(ownQueueStatuses(), QList<int>{0}, 5000);

    // Taken before dialling, so that the row for this call is the one missing from it.
    const QStringList before = historyIds();
    QVERIFY(dial(QStringLiteral("101")));
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 5000);
    // Answered after a short ring: the call is up on the softphone.
    QTRY_COMPARE_WITH_TIMEOUT(stripTab(0)->property("status").toInt(), int(YODTypes::ChannelUp), 10000);
    // The service names the colleague on the tab.
    QTRY_COMPARE_WITH_TIMEOUT(stripTab(0)->property("title").toString(), QStringLiteral("Anna Kowalska"), 5000);
    QQuickItem* view = openTab(0);
    QVERIFY(view);
    QTRY_VERIFY_WITH_TIMEOUT(shown(itemIn(view, QStringLiteral("micButton"))), 3000);
    // The queue the user answers for sees the user in a call.
    QTRY_COMPARE_WITH_TIMEOUT(ownQueueStatuses(), QList<int>{1}, 5000);
    QTest::qWait(1000); // a second of audio each way

    QVERIFY(click(itemIn(view, QStringLiteral("hangupButton"))));
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
    QRegularExpressionMatch ended;
    // The match is assigned inside the condition, so each retry searches the grown log and the
    // last result is kept for the checks below.
    QTRY_VERIFY_WITH_TIMEOUT((ended = m_service.callEnded(QStringLiteral("101"), m_mark)).hasMatch(), 5000);
    QCOMPARE(ended.captured(1), QStringLiteral("from"));
    QCOMPARE(ended.captured(2), QStringLiteral("answered"));
    // RTP both ways, counted at the colleague: 50 packets a second at 20 ms.
    QCOMPARE(ended.captured(3), expectedMedia());
    // One second makes about 50 packets each way. Asking for more than 20 leaves room for a slow
    // start but not for a stream that stops early.
    QVERIFY2(ended.captured(4).toInt() > 20, qPrintable(ended.captured(0)));
    QVERIFY2(ended.captured(5).toInt() > 20, qPrintable(ended.captured(0)));

    historyItem* row = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((row = newHistoryRow(before, QStringLiteral("101"))), 5000);
    QCOMPARE(row->dstNumber(), QStringLiteral("101"));
    QCOMPARE(row->direction(), QStringLiteral("OUT"));
    QCOMPARE(row->disposition(), QStringLiteral("ANSWER"));
    QTRY_COMPARE_WITH_TIMEOUT(ownQueueStatuses(), QList<int>{0}, 5000);
}

void tst_demoSip::callToBusyColleague()
{
    // The last call's streams may take a moment to close.
    QTRY_COMPARE_WITH_TIMEOUT(playingStreams(), 0, 5000);
    // The silence established above matters here: a stream of the previous call still open would
    // pass for the busy tone.
    QVERIFY(dial(QStringLiteral("103")));
    // 486 from the colleague: the tab goes and the busy tone sounds.
    QTRY_VERIFY_WITH_TIMEOUT(m_service.callEnded(QStringLiteral("103"), m_mark).hasMatch(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(playingStreams() > 0, 3000);
    // The line is searched for again, which works because the log keeps what has been read.
    QCOMPARE(m_service.callEnded(QStringLiteral("103"), m_mark).captured(2), QStringLiteral("not answered"));
    // Played once, then silence.
    QTRY_COMPARE_WITH_TIMEOUT(playingStreams(), 0, 10000);
}

void tst_demoSip::callToSilentColleague()
{
    QVERIFY(dial(QStringLiteral("104")));
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 5000);
    // It rings and rings; the user gives up from the call tab.
    QTRY_COMPARE_WITH_TIMEOUT(stripTab(0)->property("title").toString(), QStringLiteral("Olof Berg"), 5000);
    QTest::qWait(600); // longer than any colleague that answers
    // A fixed wait is needed because nothing signals that a call stays unanswered. The status is
    // read after the time in which an answering colleague would have picked up.
    QVERIFY(stripTab(0)->property("status").toInt() != int(YODTypes::ChannelUp));
    QQuickItem* view = openTab(0);
    QVERIFY(view);
    QVERIFY(click(itemIn(view, QStringLiteral("hangupButton"))));
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
    QRegularExpressionMatch ended;
    QTRY_VERIFY_WITH_TIMEOUT((ended = m_service.callEnded(QStringLiteral("104"), m_mark)).hasMatch(), 5000);
    QCOMPARE(ended.captured(2), QStringLiteral("not answered"));
}

void tst_demoSip::ringThePc()
{
    // Done before the call is raised, because the pop-up depends on the main window not being
    // active when it arrives.
    activateOtherProgram();
    const QStringList before = historyIds();
    QVERIFY(m_service.ring(QStringLiteral("102"), false));
    QTRY_VERIFY_WITH_TIMEOUT(callWindow(), 10000);
    QQuickWindow* popup = callWindow();
    QCOMPARE(textOf(popup, QStringLiteral("header")), QStringLiteral("Incoming call"));
    // The pop-up may open before the caller's name is known, so the name is waited for while the
    // header is compared at once.
    QTRY_COMPARE_WITH_TIMEOUT(textOf(popup, QStringLiteral("name")), QStringLiteral("ERIK LINDQVIST"), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 5000);
    QCOMPARE(stripTab(0)->property("status").toInt(), int(YODTypes::ChannelRinging));
    // The INVITE's ids joined the service's call: one tab, on the softphone.
    callTab* tab = core::instance()->callsTabView()->currentTab();
    // The tab can appear from the service's event before the INVITE has joined it, so the first
    // row is read again until it carries a softphone call id. A second tab would mean the two were
    // not matched.
    QTRY_VERIFY_WITH_TIMEOUT(
        (tab = qobject_cast<callTab*>(core::instance()->callsTabView()->visibleModel()->getRow(0))) &&
            !tab->pjsipCallId().isEmpty(),
        5000);
    QVERIFY(!stripTab(1));

    QVERIFY(QTest::qWaitForWindowExposed(popup));
    QVERIFY(click(itemIn(popup, QStringLiteral("answerButton"))));
    QTRY_COMPARE_WITH_TIMEOUT(stripTab(0)->property("status").toInt(), int(YODTypes::ChannelUp), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!itemIn(popup, QStringLiteral("answerButton"))->isVisible(), 3000);
    QTest::qWait(500);
    // The other window is closed before the call is ended from the main window's tab.
    m_otherProgram.reset();
    QQuickItem* view = openTab(0);
    QVERIFY(view);
    QVERIFY(click(itemIn(view, QStringLiteral("hangupButton"))));
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!callWindow(), 5000);
    QRegularExpressionMatch ended;
    QTRY_VERIFY_WITH_TIMEOUT((ended = m_service.callEnded(QStringLiteral("102"), m_mark)).hasMatch(), 5000);
    QCOMPARE(ended.captured(1), QStringLiteral("to"));
    QCOMPARE(ended.captured(2), QStringLiteral("answered"));
    QCOMPARE(ended.captured(3), expectedMedia());
    // The call is held only briefly, so any traffic in both directions is enough here.
    // callToAnsweringColleague checks the amount.
    QVERIFY2(ended.captured(4).toInt() > 0 && ended.captured(5).toInt() > 0, qPrintable(ended.captured(0)));

    historyItem* row = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((row = newHistoryRow(before, QStringLiteral("102"))), 5000);
    QCOMPARE(row->srcNumber(), QStringLiteral("102"));
    QCOMPARE(row->disposition(), QStringLiteral("ANSWER"));
    QCOMPARE(row->direction(), QStringLiteral("IN"));
}

void tst_demoSip::ringThePcAnswerAfter()
{
    // The spy is set up before the call is raised, so an answer that comes at once is still
    // counted.
    QSignalSpy answered(sipProxy::instance(), &sipProxy::sigInCallAnswered);
    QVERIFY(m_service.ring(QStringLiteral("101"), true));
    QTRY_VERIFY_WITH_TIMEOUT(stripTab(0), 10000);
    // Nobody clicks: the server asked the softphone to answer by itself.
    QTRY_COMPARE_WITH_TIMEOUT(stripTab(0)->property("status").toInt(), int(YODTypes::ChannelUp), 5000);
    // Exactly one answer: the status alone would not show a call that was answered twice.
    QCOMPARE(answered.count(), 1);
    QQuickItem* view = openTab(0);
    QVERIFY(view);
    QVERIFY(click(itemIn(view, QStringLiteral("hangupButton"))));
    QTRY_VERIFY_WITH_TIMEOUT(!stripTab(0), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(m_service.callEnded(QStringLiteral("101"), m_mark).hasMatch(), 5000);
    QCOMPARE(m_service.callEnded(QStringLiteral("101"), m_mark).captured(2), QStringLiteral("answered"));
}

void tst_demoSip::quitAfterSignIn()
{
    // What the about-to-quit handler does: the registrar answers the
    // unregistration at once, so nothing waits for it to time out.
    QVERIFY(sipProxy::instance()->available());
    QElapsedTimer timer;
    timer.start();
    // clean() is timed as a blocking call, since on quitting the user waits for it. A limit of one
    // second separates an answered unregistration from one that runs into a timeout.
    sipProxy::instance()->clean();
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!sipProxy::instance()->available());
}

void tst_demoSip::stoppedWithTheService()
{
    // The process id is read while the service runs, as the file may be gone once it has stopped.
    QFile pidFile(m_service.stateDir() + QStringLiteral("/sip/kamailio.pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const QString pid = QString::fromLatin1(pidFile.readAll().trimmed());
    QVERIFY(!pid.isEmpty());
    // On Linux a process has a folder under /proc for as long as it exists. Finding it first
    // proves that the id is a live one, so its absence later means something.
    const QString proc = QStringLiteral("/proc/") + pid;
    QVERIFY(QFile::exists(proc));
    m_service.stop();
    QVERIFY2(m_service.output().contains(QLatin1String("ravu-service stopped")), qPrintable(m_service.output()));
    // Waited for rather than checked once, because the entry may outlast the service's own exit by
    // a moment.
    QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(proc), 5000);
}

QTEST_MAIN(tst_demoSip)
#include "tst_demosip.moc"
