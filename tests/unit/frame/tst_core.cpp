/*
 * Exercises the core singleton: its paths and machine settings, its list models, the contact
 * look-up, the content and session state and its event pump. The environment and settings are
 * prepared before the first call to core::instance(), and the same object then serves all the
 * tests. State therefore carries over from one test to the next, so tests put back what they
 * changed and some rely on the order in which the slots are declared. Signal spies and a small
 * recorder show which signals an action raises and in what order.
 */
#include "core.h"
#include "globalshortcut.h"
#include "headset/headsetapi.h"
#include "listmodel.h"
#include "localnetworkserver.h"
#include "models/contactitem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMetaProperty>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// QtTest runs the slots in the order of declaration. Moving one can break another: the call id
// base is stored by one test and compared by a later one, and the signed-out test expects the
// state its predecessor left.
class tst_core : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void oneInstance();
    void dataDirectory();
    void updateSwitchFromMachineSettings();
    void callIdBase();
    void listModels();
    void fixedMembers();
    void quitAndClean();
    void contactByIdKeepsUsersAndContactsApart();
    void contactByIdFollowsTheMasterList_data();
    void contactByIdFollowsTheMasterList();
    void contentLoadedHandsPendingNumberOnce();
    void contentLoadedWithoutPendingNumber();
    void invalidateSessionSignedIn();
    void invalidateSessionSignedOut();
    void processEventsForDeliversEvents();
    // Last: a quit leaves the thread's event loops ended.
    void processEventsForEndsOnQuit();

private:
    // Runs the action and returns the names of the session signals raised meanwhile, in order.
    QStringList sessionSignals(const std::function<void()>& action);
    QTemporaryDir m_home;
    localNetworkServer* m_server = nullptr;
    // Set by callIdBase and compared again near the end of the run; -1 is outside the valid range.
    int m_callIdBase = -1;
};

void tst_core::initTestCase()
{
    QVERIFY(m_home.isValid());
    // Qt takes the user's data directory from this variable on Linux, which keeps the test away
    // from the real one.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + "/data"));
    // Both names become part of the data path and of the settings file's path, so they have to be
    // set before either is used.
    QCoreApplication::setOrganizationName("marovel");
    QCoreApplication::setApplicationName("Talvora");
    // The machine-wide switch, where an administrator would put it.
    const QString system = m_home.path() + "/etc";
    // setPath affects only QSettings objects created afterwards, so it has to precede whatever
    // reads the machine settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, system);
    QVERIFY(QDir().mkpath(system + "/marovel"));
    QFile conf(system + "/marovel/Talvora.conf");
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write("[General]\ndisableUpdater=1\n");
    conf.close();
    m_server = new localNetworkServer(QStringLiteral("ravu-test-core"), this);
    core::instance()->localServer = m_server;
}

void tst_core::cleanupTestCase()
{
    // The server belongs to this test object while core lives on, so the pointer is cleared before
    // it can dangle.
    core::instance()->localServer = nullptr;
}

void tst_core::oneInstance()
{
    core* first = core::instance();
    QVERIFY(first);
    QCOMPARE(core::instance(), first);
    QCOMPARE(first->parent(), nullptr);
    QCOMPARE(first->thread(), QCoreApplication::instance()->thread());
}

void tst_core::dataDirectory()
{
    const QString expected = m_home.path() + "/data/marovel/Talvora";
    QCOMPARE(core::instance()->dataPath(), expected);
    // The test has made only the settings directory, so the data directory must have been created
    // by core.
    QVERIFY(QFileInfo(expected).isDir());
}

void tst_core::updateSwitchFromMachineSettings()
{
    QVERIFY(core::instance()->disableUpdates());
    QCOMPARE(core::instance()->property("disableUpdates").toBool(), true);
}

void tst_core::callIdBase()
{
    const int base = core::instance()->callIdBase();
    QVERIFY(base >= 0);
    // This is 2147483647 - 100, so a hundred ids can be added to the base without overflowing a
    // signed 32-bit integer.
    QVERIFY(base <= 2147483547);
    QCOMPARE(core::instance()->callIdBase(), base);
    m_callIdBase = base;
}

void tst_core::listModels()
{
    core* c = core::instance();
    // Direct children only, so a model nested inside another object does not change the count.
    const QList<listModel*> models = c->findChildren<listModel*>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(models.size(), 30);
    // The model properties are constant and always give the same object.
    const QMetaObject* meta = c->metaObject();
    int constantModels = 0;
    // Starts after the properties of QObject itself, leaving out objectName.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        // Gives null for a property that holds no list model, and such properties are skipped.
        auto* model = qobject_cast<listModel*>(property.read(c).value<QObject*>());
        if (!model)
            continue;
        ++constantModels;
        QVERIFY2(property.isConstant(), property.name());
        QVERIFY(models.contains(model));
        QCOMPARE(property.read(c).value<QObject*>(), model);
    }
    // 28 properties give a model, while core has 30 models as children. The own schedules and all
    // profiles models are therefore looked up through their getters.
    QCOMPARE(constantModels, 28);
    QVERIFY(models.contains(c->ownSchedulesModel()));
    QVERIFY(models.contains(c->allProfilesModel()));
    QVERIFY(c->ownSchedulesModel() != c->allProfilesModel());
}

void tst_core::fixedMembers()
{
    core* c = core::instance();
    QCOMPARE(c->forceCalleridPbxDidId(), QString("0"));
    QCOMPARE(c->historyLimit(), 20);
    QCOMPARE(c->recordingsLimit(), 20);
    QCOMPARE(c->voicemailsLimit(), 20);
    QCOMPARE(c->chatMessagesLimit(), 20);
    QCOMPARE(c->callsTabView(), nullptr);
    QVERIFY(!c->defaultAccountFound());
    QCOMPARE(c->pendingScheduleRequests(), 0);
    QVERIFY(c->headsetApi);
    QCOMPARE(c->headsetApi->parent(), c);
    QVERIFY(c->markToDialShortcut);
    // Unlike the headset object, the shortcut is a child of the application and not of core.
    QCOMPARE(c->markToDialShortcut->parent(), QCoreApplication::instance());
    QVERIFY(c->administrationUrl.isEmpty());
    QVERIFY(c->allContacts().isEmpty());
    QCOMPARE(c->contactById("42_user"), nullptr);
}

void tst_core::contactByIdKeepsUsersAndContactsApart()
{
    core* c = core::instance();
    contactItem contact(QStringLiteral("42_contact"));
    contactItem user(QStringLiteral("42_user"));
    contactItem second(QStringLiteral("42_user"));
    // allContacts() returns a reference, so this replaces core's own list. The items live on the
    // stack, which is why the list has to be cleared before the test returns.
    c->allContacts() = {&contact, &user, &second};
    // Two rows share this id, and the earlier one wins.
    QCOMPARE(c->contactById(QStringLiteral("42_user")), &user);
    QCOMPARE(c->contactById(QStringLiteral("42_contact")), &contact);
    // The whole id must match, including its suffix and its case; the bare number finds nothing.
    QCOMPARE(c->contactById(QStringLiteral("42")), nullptr);
    QCOMPARE(c->contactById(QStringLiteral("42_USER")), nullptr);
    c->allContacts().clear();
}

// The look-up is indexed; every way of changing the master list must show in
// the next look-up, whether it went through appendContact or not.
void tst_core::contactByIdFollowsTheMasterList_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // the object name of the row found, or ""
    QTest::newRow("appended through core") << "appendContact" << "3_user" << "third";
    QTest::newRow("appended directly") << "append" << "3_user" << "third";
    // One row out and one row in leaves the list at two entries, so an index that watched only the
    // length would still find the removed row. Replacing in place has the same effect.
    QTest::newRow("removed and another appended") << "removeOne+append" << "1_user" << "";
    QTest::newRow("the one appended after a removal") << "removeOne+append" << "3_user" << "third";
    QTest::newRow("replaced in place") << "replace" << "2_user" << "";
    QTest::newRow("the replacement") << "replace" << "3_user" << "third";
    QTest::newRow("cleared") << "clear" << "1_user" << "";
    QTest::newRow("assigned") << "assign" << "1_user" << "";
    QTest::newRow("a second row of a key stays behind the first") << "appendDuplicate" << "1_user" << "first";
    // Once the first row is gone, the later row with the same key must take its place.
    QTest::newRow("the first of a key removed") << "removeFirstOfDuplicate" << "1_user" << "duplicate";
}

void tst_core::contactByIdFollowsTheMasterList()
{
    QFETCH(QString, change);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    core* c = core::instance();
    contactItem first(QStringLiteral("1_user"));
    contactItem second(QStringLiteral("2_user"));
    contactItem third(QStringLiteral("3_user"));
    contactItem duplicate(QStringLiteral("1_user"));
    first.setObjectName(QStringLiteral("first"));
    second.setObjectName(QStringLiteral("second"));
    third.setObjectName(QStringLiteral("third"));
    duplicate.setObjectName(QStringLiteral("duplicate"));
    c->allContacts().clear();
    c->appendContact(&first);
    c->appendContact(&second);
    // These look-ups come before the change on purpose: they let the index form, so that the
    // change has something to make stale. The second one also shows that a miss is not remembered
    // once the key is added.
    QCOMPARE(c->contactById(QStringLiteral("1_user")), &first);
    QCOMPARE(c->contactById(QStringLiteral("3_user")), nullptr);

    // A reference to the master list itself, so the branches below can alter it without core being
    // told.
    QList<contactItem*>& all = c->allContacts();
    if (change == QLatin1String("appendContact")) {
        c->appendContact(&third);
    } else if (change == QLatin1String("append")) {
        all.append(&third);
    } else if (change == QLatin1String("removeOne+append")) {
        all.removeOne(&first);
        all.append(&third);
    } else if (change == QLatin1String("replace")) {
        all[1] = &third;
    } else if (change == QLatin1String("clear")) {
        all.clear();
    } else if (change == QLatin1String("assign")) {
        all = {&second};
    } else if (change == QLatin1String("appendDuplicate")) {
        c->appendContact(&duplicate);
    } else if (change == QLatin1String("removeFirstOfDuplicate")) {
        c->appendContact(&duplicate);
        // Looks the key up while both rows are present, so the index points at the row that is
        // removed next.
        QCOMPARE(c->contactById(key), &first);
        all.removeOne(&first);
    }
    contactItem* found = c->contactById(key);
    // A null result becomes an empty string, which equals the empty name in the rows that expect
    // nothing.
    QCOMPARE(found ? found->objectName() : QString(), expected);
    c->allContacts().clear();
}

void tst_core::quitAndClean()
{
    core* c = core::instance();
    QSignalSpy quit(c, &core::quitRequest);
    QSignalSpy clean(c, &core::cleanRequest);
    QSignalSpy lost(c, &core::authorisationError);
    // Called by name through the meta-object, which fails if the methods are no longer slots or
    // invokable.
    QVERIFY(QMetaObject::invokeMethod(c, "quit"));
    QVERIFY(QMetaObject::invokeMethod(c, "clean"));
    QCOMPARE(quit.count(), 1);
    QCOMPARE(clean.count(), 1);
    QCOMPARE(lost.count(), 0);
}

void tst_core::contentLoadedHandsPendingNumberOnce()
{
    core* c = core::instance();
    c->setContentLoaded(false);
    // Content loads only once signed in; before that the number stays pending.
    c->setAuthorised(true);
    QSignalSpy commands(m_server, &localNetworkServer::commandReceived);
    QSignalSpy changed(c, &core::contentLoadedChanged);
    c->pendingCallNumber = QStringLiteral("+46 8 123");
    c->setContentLoaded(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(commands.count(), 1);
    // The number is percent-encoded to fit into the command text: the plus sign becomes %2B and
    // each space %20.
    QCOMPARE(commands.at(0).at(0).toString(), QString("call %2B46%208%20123"));
    QVERIFY(c->pendingCallNumber.isEmpty());
    // Already true: nothing happens, a new pending number stays pending.
    c->pendingCallNumber = QStringLiteral("555");
    c->setContentLoaded(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(commands.count(), 1);
    QCOMPARE(c->pendingCallNumber, QString("555"));
    // Puts back the empty number and the signed-out, unloaded state that later tests start from.
    c->pendingCallNumber.clear();
    c->setContentLoaded(false);
    c->setAuthorised(false);
}

void tst_core::contentLoadedWithoutPendingNumber()
{
    core* c = core::instance();
    c->setContentLoaded(false);
    QSignalSpy commands(m_server, &localNetworkServer::commandReceived);
    QSignalSpy changed(c, &core::contentLoadedChanged);
    c->setContentLoaded(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(commands.count(), 0);
    QVERIFY(c->contentLoaded());
    c->setContentLoaded(false);
    // Going back to false is a change too and is announced like the first.
    QCOMPARE(changed.count(), 2);
}

QStringList tst_core::sessionSignals(const std::function<void()>& action)
{
    core* c = core::instance();
    QStringList order;
    // Ties the connections to this call: they end when it goes out of scope, so no lambda is left
    // holding a reference to the local list.
    QObject context;
    connect(c, &core::authorisedChanged, &context, [&] { order << "authorisedChanged"; });
    connect(c, &core::contentLoadedChanged, &context, [&] { order << "contentLoadedChanged"; });
    connect(c, &core::cleanRequest, &context, [&] { order << "cleanRequest"; });
    connect(c, &core::authorisationError, &context, [&] { order << "authorisationError"; });
    action();
    return order;
}

void tst_core::invalidateSessionSignedIn()
{
    core* c = core::instance();
    // Set before recording starts, so these two changes do not appear in the result.
    c->setAuthorised(true);
    c->setContentLoaded(true);
    const QStringList order = sessionSignals([c] { c->invalidateSession(); });
    // Both flags drop before the clean-up is requested, and the authorisation error comes last, so
    // its listeners find the session already cleared.
    QCOMPARE(order, (QStringList{"authorisedChanged", "contentLoadedChanged", "cleanRequest", "authorisationError"}));
    QVERIFY(!c->authorised());
    QVERIFY(!c->contentLoaded());
}

void tst_core::invalidateSessionSignedOut()
{
    core* c = core::instance();
    QVERIFY(!c->authorised());
    QVERIFY(!c->contentLoaded());
    const QStringList order = sessionSignals([c] { c->invalidateSession(); });
    // The flags were false already, so no change is announced, but the clean-up and the error are
    // still raised.
    QCOMPARE(order, (QStringList{"cleanRequest", "authorisationError"}));
}

void tst_core::processEventsForDeliversEvents()
{
    int fired = 0;
    // Both timers are due within the 300 ms of the pump, so both must have fired when it returns.
    QTimer::singleShot(20, this, [&] { ++fired; });
    QTimer::singleShot(120, this, [&] { ++fired; });
    QElapsedTimer clock;
    clock.start();
    core::instance()->processEventsFor(300);
    const qint64 took = clock.elapsed();
    QCOMPARE(fired, 2);
    // The pump uses its full time even though the last timer fires at about 120 ms. The upper
    // limit is wide to allow for a slow machine.
    QVERIFY2(took >= 300, QByteArray::number(took));
    QVERIFY2(took < 10000, QByteArray::number(took));
    // Nothing to wait for: returns at once.
    clock.restart();
    core::instance()->processEventsFor(0);
    core::instance()->processEventsFor(-5);
    QVERIFY(clock.elapsed() < 1000);
    // Compared with the value stored early in the run, showing that the base does not change
    // during the life of the process.
    QCOMPARE(core::instance()->callIdBase(), m_callIdBase);
}

void tst_core::processEventsForEndsOnQuit()
{
    // A second start quits once its message is written; the pump must not
    // then hold the process for the rest of its time.
    QTimer::singleShot(50, QCoreApplication::instance(), &QCoreApplication::quit);
    QElapsedTimer clock;
    clock.start();
    core::instance()->processEventsFor(60000);
    // The quit comes after 50 ms and the pump was asked for 60 seconds, so returning within half
    // of that proves that it ended early.
    QVERIFY2(clock.elapsed() < 30000, QByteArray::number(clock.elapsed()));
}

QTEST_MAIN(tst_core)
#include "tst_core.moc"
