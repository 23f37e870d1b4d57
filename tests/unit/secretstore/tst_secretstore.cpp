// Protected forms and named secrets. The keyring case talks to the Secret
// Service of the session bus (gnome-keyring under scripts/headless).

#include "keychainsecretstore.h"
#include "memorysecretstore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

namespace {

// Exercises the secret store at two levels. Most cases use a memory store to check that plain
// bytes become a "v1:" text form which opens again only with the key that made it; that key lives
// in the same store under "protection-key" and is made by protecting, not by opening. The last
// case runs the same contract against the session keyring, and first polls here for up to about
// five seconds, skipping itself if no service appears. Stores are local to each case, so no key
// carries over between them.
bool secretServiceRunning()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (!bus)
        return false;
    // The keyring daemon may still be starting.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        if (bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")))
            return true;
        QThread::msleep(100);
    }
    return false;
}

} // namespace

class tst_secretstore : public QObject {
    Q_OBJECT

private slots:
    void protectRoundTrip_data();
    void protectRoundTrip();
    void protectedFormRevealsNothing();
    void changedFormIsRefused_data();
    void changedFormIsRefused();
    void otherUsersKeyIsRefused();
    void unprotectMakesNoKey();
    void noKeyringProtectsNothing();
    void installedStoreIsUsed();
    void keyring();
};

void tst_secretstore::protectRoundTrip_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("token") << QByteArray("eyJhbGciOi.refresh-token");
    QTest::newRow("one block") << QByteArray(32, 'a');
    QTest::newRow("block and a byte") << QByteArray(33, 'b');
    // The explicit length keeps the leading zero byte; without it the array would end there and
    // repeat the empty row.
    QTest::newRow("binary") << QByteArray("\0\xff\x01\x80", 4);
    QTest::newRow("long") << QByteArray(1000, 'z');
}

void tst_secretstore::protectRoundTrip()
{
    QFETCH(QByteArray, plain);
    MemorySecretStore store;
    QByteArray form;
    QVERIFY(store.protect(plain, &form));
    QVERIFY(form.startsWith("v1:"));
    // Starts non-empty so that the "empty" row proves the output is overwritten, not just left as
    // it was.
    QByteArray back("stale");
    QVERIFY(store.unprotect(form, &back));
    QCOMPARE(back, plain);
}

void tst_secretstore::protectedFormRevealsNothing()
{
    MemorySecretStore store;
    const QByteArray plain("correct horse battery staple");
    QByteArray first, second;
    QVERIFY(store.protect(plain, &first));
    QVERIFY(store.protect(plain, &second));
    // Equal input under the same key must still give different forms, so equal secrets can't be
    // matched by comparing them.
    QVERIFY(first != second);
    QVERIFY(!first.contains("horse"));
    // Skips the three characters of "v1:", since "v" and "1" are themselves base64 digits and
    // would shift the decoding.
    QVERIFY(!QByteArray::fromBase64(first.mid(3)).contains("horse"));
    // The form is plain ASCII, fit for an INI value.
    for (char ch : qAsConst(first))
        QVERIFY(ch > 32 && ch < 127);
    // One key per user, kept in the store.
    QVERIFY(store.contains(QStringLiteral("protection-key")));
    QCOMPARE(store.value(QStringLiteral("protection-key")).size(), 32);
}

void tst_secretstore::changedFormIsRefused_data()
{
    // Index into the decoded bytes, not the text; a negative one counts back from the end, so -2
    // in 50 bytes means byte 48.
    QTest::addColumn<int>("position");
    QTest::newRow("nonce") << 2;
    QTest::newRow("text") << 20;
    QTest::newRow("tag") << -2;
}

void tst_secretstore::changedFormIsRefused()
{
    QFETCH(int, position);
    MemorySecretStore store;
    QByteArray form;
    QVERIFY(store.protect("a refresh token", &form));
    QByteArray bytes = QByteArray::fromBase64(form.mid(3));
    const int at = position >= 0 ? position : bytes.size() + position;
    // Flipping one bit guarantees a different byte, which writing a fixed value would not.
    bytes[at] = char(bytes[at] ^ 0x01);
    QByteArray plain("untouched");
    QVERIFY(!store.unprotect("v1:" + bytes.toBase64(), &plain));
    QCOMPARE(plain, QByteArray("untouched"));
    QVERIFY(!store.unprotect(form.left(form.size() - 8), &plain));
    QVERIFY(!store.unprotect("not a form", &plain));
    QVERIFY(!store.unprotect("v1:!!!", &plain));
}

void tst_secretstore::otherUsersKeyIsRefused()
{
    MemorySecretStore mine, theirs;
    QByteArray form, ignored;
    QVERIFY(mine.protect("secret", &form));
    // Gives this store a key of its own, so the refusal below comes from a wrong key and not from
    // a missing one.
    QVERIFY(theirs.protect("their own", &ignored));
    QByteArray plain;
    QVERIFY(!theirs.unprotect(form, &plain));
    // Opening it with the right key shows that the form itself was sound.
    QVERIFY(mine.unprotect(form, &plain));
    QCOMPARE(plain, QByteArray("secret"));
}

void tst_secretstore::unprotectMakesNoKey()
{
    MemorySecretStore maker, fresh;
    QByteArray form, plain;
    QVERIFY(maker.protect("secret", &form));
    QVERIFY(!fresh.unprotect(form, &plain));
    QVERIFY(!fresh.contains(QStringLiteral("protection-key")));
}

void tst_secretstore::noKeyringProtectsNothing()
{
    MemorySecretStore store;
    store.setAvailable(false);
    QByteArray form("untouched");
    QVERIFY(!store.protect("secret", &form));
    QCOMPARE(form, QByteArray("untouched"));
    QVERIFY(!store.lastError().isEmpty());
    QCOMPARE(store.writeSecret(QStringLiteral("x"), "y"), SecretStore::Status::Unavailable);

    // A key made while the keyring worked is not replaced while it is away.
    store.setAvailable(true);
    QVERIFY(store.protect("secret", &form));
    MemorySecretStore later;
    // The key has to be copied in before the store goes away, as writes are refused from then on.
    later.writeSecret(QStringLiteral("protection-key"), store.value(QStringLiteral("protection-key")));
    later.setAvailable(false);
    QByteArray plain;
    QVERIFY(!later.unprotect(form, &plain));
    later.setAvailable(true);
    // Opens only if the failed attempt above left the stored key alone.
    QVERIFY(later.unprotect(form, &plain));
    QCOMPARE(plain, QByteArray("secret"));
}

void tst_secretstore::installedStoreIsUsed()
{
    MemorySecretStore fake;
    SecretStore::setInstance(&fake);
    QCOMPARE(SecretStore::instance(), static_cast<SecretStore*>(&fake));
    // The fake is a local object, so it must be uninstalled before it goes out of scope; null
    // brings back the keychain store.
    SecretStore::setInstance(nullptr);
    QVERIFY(SecretStore::instance() != static_cast<SecretStore*>(&fake));
    QVERIFY(dynamic_cast<KeychainSecretStore*>(SecretStore::instance()));
}

void tst_secretstore::keyring()
{
    if (!secretServiceRunning())
        QSKIP("No Secret Service on the session bus: run under scripts/headless, which starts gnome-keyring");
    // A random service name, zero-padded to eight hex digits (255 gives "ravu-test-000000ff"),
    // keeps leftovers of other runs from breaking the NotFound check.
    const QString service =
        QStringLiteral("ravu-test-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    KeychainSecretStore store(service);
    const QString name = QStringLiteral("preferences/proxyPassword");
    QByteArray value("stale");
    QCOMPARE(store.readSecret(name, &value), SecretStore::Status::NotFound);
    // Ten bytes: the two-byte UTF-8 letter and the embedded zero must both survive the keyring.
    QCOMPARE(store.writeSecret(name, QByteArray("p\xc3\xa4ss\0word", 10)), SecretStore::Status::Ok);
    QCOMPARE(store.readSecret(name, &value), SecretStore::Status::Ok);
    QCOMPARE(value, QByteArray("p\xc3\xa4ss\0word", 10));
    QCOMPARE(store.writeSecret(name, "second"), SecretStore::Status::Ok);
    QCOMPARE(store.readSecret(name, &value), SecretStore::Status::Ok);
    QCOMPARE(value, QByteArray("second"));

    // A second store under the same service sees the same secrets and key.
    QByteArray form;
    QVERIFY2(store.protect("refresh", &form), qPrintable(store.lastError()));
    {
        KeychainSecretStore again(service);
        QByteArray plain;
        QVERIFY2(again.unprotect(form, &plain), qPrintable(again.lastError()));
        QCOMPARE(plain, QByteArray("refresh"));
    }

    QCOMPARE(store.removeSecret(name), SecretStore::Status::Ok);
    QCOMPARE(store.readSecret(name, &value), SecretStore::Status::NotFound);
    // Removing a name that is already gone counts as success.
    QCOMPARE(store.removeSecret(name), SecretStore::Status::Ok);
    // Protecting stored this key in the real keyring, so it is removed along with the secret.
    QCOMPARE(store.removeSecret(QStringLiteral("protection-key")), SecretStore::Status::Ok);
}

QTEST_GUILESS_MAIN(tst_secretstore)
#include "tst_secretstore.moc"
