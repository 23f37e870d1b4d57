// A session bus that accepts the connection and then never answers: the
// keyring layer gives up within its bound and does not wait again.

#include "keychainsecretstore.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

class tst_secretstore_unresponsive : public QObject {
    Q_OBJECT

private slots:
    void givesUpAndStaysAway();
};

void tst_secretstore_unresponsive::givesUpAndStaysAway()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The silent bus runs on a thread of its own, as a real one would.
    const QString path = folder.filePath(QStringLiteral("bus"));
    QThread busThread;
    auto* server = new QLocalServer;
    QVERIFY(server->listen(path));
    QList<QLocalSocket*> held;
    connect(server, &QLocalServer::newConnection, server, [server, &held] {
        while (QLocalSocket* socket = server->nextPendingConnection())
            held << socket;
    });
    server->moveToThread(&busThread);
    busThread.start();
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path.toUtf8());

    KeychainSecretStore store(QStringLiteral("ravu-test-silent"), 500);
    QElapsedTimer timer;
    timer.start();
    QByteArray value("untouched");
    QCOMPARE(store.readSecret(QStringLiteral("preferences/proxyPassword"), &value), SecretStore::Status::Unavailable);
    QVERIFY(timer.elapsed() < 10000);
    QCOMPARE(value, QByteArray("untouched"));
    QVERIFY(store.lastError().contains(QLatin1String("did not answer")));

    QCOMPARE(store.writeSecret(QStringLiteral("preferences/proxyPassword"), "x"), SecretStore::Status::Unavailable);
    QVERIFY(store.lastError().contains(QLatin1String("earlier")));
    QByteArray form;
    QVERIFY(!store.protect("secret", &form));
    QVERIFY(form.isEmpty());

    QMetaObject::invokeMethod(
        server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    busThread.quit();
    busThread.wait();
}

QTEST_GUILESS_MAIN(tst_secretstore_unresponsive)
#include "tst_secretstore_unresponsive.moc"
