/*
 * Tests core's helper functions: tray messages, raising a window, profile and tag lookups, stored
 * settings, expanding repeated schedules, cropping pictures and turning URLs into paths. The cases
 * work on the one core instance, so cleanup() detaches the engine and empties the shared lists and
 * the fake tray's record after each. initTestCase() points the data directory at a temporary
 * folder before core is first used. The schedule cases build a daily entry, let core expand it
 * into a second list and compare the start times there.
 */
#include "core.h"
#include "listmodel.h"
#include "models/fielditem.h"
#include "models/profileitem.h"
#include "models/scheduleitem.h"
#include "settings.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <QtQml>
#include <QtTest>

// Stands in for the tray icon of the shell: a native method with the same
// signature as the platform tray's.
class fakeTray : public QObject {
    Q_OBJECT
public:
    // The two default arguments make moc list shorter forms of the method too, so a call by name
    // with only title and message finds it. A call is recorded as "title|message".
    Q_INVOKABLE void showMessage(const QString& title, const QString& message, int iconType = 0, int msecs = 10000)
    {
        Q_UNUSED(iconType)
        Q_UNUSED(msecs)
        shown.append(title + QLatin1Char('|') + message);
    }
    // Static because QML creates the tray object and the tests hold no pointer to it.
    static QStringList shown;
};
QStringList fakeTray::shown;

class tst_invokables : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void trayMessageReachesTheTrayIcon_data();
    void trayMessageReachesTheTrayIcon();
    void trayMessageWithoutTrayDoesNothing();

    void raiseWindowBringsBackAMinimisedWindow();
    void raiseWindowLeavesFullScreenAlone();
    void raiseWindowWithoutWindow();

    void userProfileName();
    void checkTag();
    void storedValues();
    void storedValuesKeepSecretsOut_data();
    void storedValuesKeepSecretsOut();

    void filterSchedulesTakesTheWindow();
    void filterSchedulesOwnsItsCopies();
    void filterSchedulesEndlessSeriesIsBounded();
    void filterSchedulesOldSeriesReachesTheWindow();
    void updateModel2ReplacesTheRows();

    void cutImageWritesTheCopyIntoTheDataDirectory();
    void cutImageKeepsOutsideEmpty();
    void cutImageRefuses_data();
    void cutImageRefuses();
    void cutImageUnwritableTarget();

    void localPathFromUrl_data();
    void localPathFromUrl();

private:
    QString makePicture(const QString& name);
    QTemporaryDir m_home;
    QTemporaryDir m_pictures;
};

void tst_invokables::initTestCase()
{
    QVERIFY(m_home.isValid() && m_pictures.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
    QCoreApplication::setOrganizationName(QStringLiteral("marovel"));
    QCoreApplication::setApplicationName(QStringLiteral("Talvora"));
    // Proves that the variable was set in time, so the pictures cut later land in the temporary
    // folder and not in the user's own data.
    QVERIFY(core::instance()->dataPath().startsWith(m_home.path()));
    qmlRegisterType<fakeTray>("ravu.test", 1, 0, "FakeTray");
}

void tst_invokables::cleanup()
{
    // The engines are locals of the cases, so core must not carry a pointer to one into the next
    // case.
    core::instance()->setEngine(nullptr);
    core::instance()->allProfilesModel()->clear(true);
    core::instance()->profileSearchTagsModel()->clear(true);
    fakeTray::shown.clear();
}

void tst_invokables::trayMessageReachesTheTrayIcon_data()
{
    QTest::addColumn<QByteArray>("qml");
    // The tray lies deep in the root's tree, as in the main window.
    QTest::newRow("native tray") << QByteArray("import QtQuick 2.15\nimport ravu.test 1.0\n"
                                               "Item { Item { Item { FakeTray { objectName: \"trayIcon\" } } } }");
    // A function written in QML takes its arguments as QVariant, not with the QString signature of
    // the native method, so core has to cope with both. This one passes the call on to a FakeTray,
    // so the result can be read the same way.
    QTest::newRow("script tray") << QByteArray(
        "import QtQuick 2.15\nimport ravu.test 1.0\nItem { Item { QtObject { objectName: \"trayIcon\";"
        " function showMessage(title, message) { fake.showMessage(title, message) } } }"
        " FakeTray { id: fake } }");
}

void tst_invokables::trayMessageReachesTheTrayIcon()
{
    QFETCH(QByteArray, qml);
    QQmlApplicationEngine engine;
    engine.loadData(qml);
    QCOMPARE(engine.rootObjects().size(), 1);
    core::instance()->setEngine(&engine);
    core::instance()->showTrayMessage(QStringLiteral("Lost connection"),
                                      QStringLiteral("Lost connection with the server, please reconnect."));
    // Comparing the whole list also proves that the message was shown once and not through both
    // ways of calling.
    QCOMPARE(fakeTray::shown,
             QStringList{QStringLiteral("Lost connection|Lost connection with the server, please reconnect.")});
}

// The tray can be missing at three stages: no engine, an engine without a root object, and a root
// without an object of the right name. None of them may crash or show anything.
void tst_invokables::trayMessageWithoutTrayDoesNothing()
{
    core::instance()->showTrayMessage(QStringLiteral("a"), QStringLiteral("b")); // no engine
    QQmlApplicationEngine empty;
    core::instance()->setEngine(&empty);
    core::instance()->showTrayMessage(QStringLiteral("a"), QStringLiteral("b")); // no root
    QQmlApplicationEngine engine;
    // The type is right but the name is not, so the tray has to be found by its objectName.
    engine.loadData("import QtQuick 2.15\nimport ravu.test 1.0\nItem { FakeTray { objectName: \"otherIcon\" } }");
    core::instance()->setEngine(&engine);
    core::instance()->showTrayMessage(QStringLiteral("a"), QStringLiteral("b")); // no tray
    QVERIFY(fakeTray::shown.isEmpty());
}

void tst_invokables::raiseWindowBringsBackAMinimisedWindow()
{
    QQuickWindow window;
    window.resize(200, 100);
    // Set explicitly, so that the later comparison shows any flag that raising the window added
    // and did not take back.
    const Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    window.setFlags(flags);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showMinimized();
    // Minimising goes through the window system and may take effect only after some events.
    QTRY_VERIFY(window.windowStates().testFlag(Qt::WindowMinimized));

    core::instance()->raiseWindow(&window);
    QVERIFY(window.isVisible());
    QVERIFY(!window.windowStates().testFlag(Qt::WindowMinimized));
    QCOMPARE(window.flags(), flags);
    QVERIFY(!window.flags().testFlag(Qt::WindowStaysOnTopHint));

    // a hidden window is shown as well
    window.hide();
    core::instance()->raiseWindow(&window);
    QVERIFY(window.isVisible());
    QCOMPARE(window.flags(), flags);
}

void tst_invokables::raiseWindowLeavesFullScreenAlone()
{
    QQuickWindow window;
    // The window is given the state but never shown. raiseWindow() must leave such a window
    // entirely alone, so it stays hidden, unlike the plain hidden window in the case before.
    window.setWindowStates(Qt::WindowFullScreen);
    const Qt::WindowFlags flags = window.flags();
    core::instance()->raiseWindow(&window);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.flags(), flags);
    QCOMPARE(window.windowStates(), Qt::WindowStates(Qt::WindowFullScreen));
}

void tst_invokables::raiseWindowWithoutWindow()
{
    // There is nothing to compare; the case passes if the call returns.
    core::instance()->raiseWindow(nullptr);
}

void tst_invokables::userProfileName()
{
    listModel* profiles = core::instance()->allProfilesModel();
    QCOMPARE(core::instance()->userProfileName(QStringLiteral("p1")), QString());
    // "p1" is also the beginning of "p10", so a lookup that matched prefixes could return the
    // wrong name.
    const QStringList ids{QStringLiteral("p1"), QStringLiteral("p10"), QStringLiteral("p2")};
    const QStringList names{QStringLiteral("Available"), QStringLiteral("Meeting"), QStringLiteral("Holiday")};
    for (int i = 0; i < ids.size(); ++i) {
        // The profile gets the list as its parent, which then owns it.
        auto* profile = new profileItem(profiles);
        profile->setProfileId(ids.at(i));
        profile->setProfileName(names.at(i));
        profiles->appendRow(profile);
    }
    // only in the list of all profiles, not among the user's own
    QCOMPARE(core::instance()->userProfilesModel()->count(), 0);
    QCOMPARE(core::instance()->userProfileName(QStringLiteral("p2")), QStringLiteral("Holiday"));
    QCOMPARE(core::instance()->userProfileName(QStringLiteral("p1")), QStringLiteral("Available"));
    // Ids are compared exactly: neither another case nor a mere beginning finds a profile, and the
    // answer is then an empty string.
    QCOMPARE(core::instance()->userProfileName(QStringLiteral("P1")), QString());
    QCOMPARE(core::instance()->userProfileName(QStringLiteral("p")), QString());
}

// Tags are compared by name, whole but without regard to case: "sALES" finds "Sales", "Sale" does
// not. An empty text matches nothing.
void tst_invokables::checkTag()
{
    listModel* tags = core::instance()->profileSearchTagsModel();
    QVERIFY(!core::instance()->checkTag(QStringLiteral("sales")));
    tags->appendRow(
        new fieldItem(QStringLiteral("t1"), QStringLiteral("Support"), QStringLiteral("tag"), QString(), tags));
    tags->appendRow(
        new fieldItem(QStringLiteral("t2"), QStringLiteral("Sales"), QStringLiteral("tag"), QString(), tags));
    QVERIFY(core::instance()->checkTag(QStringLiteral("sALES")));
    QVERIFY(core::instance()->checkTag(QStringLiteral("Support")));
    QVERIFY(!core::instance()->checkTag(QStringLiteral("Sale")));
    QVERIFY(!core::instance()->checkTag(QString()));
}

// The value is written through core and read back with readSetting() too, which shows that both
// use the same store. The default of 7 comes back only for a key that was never stored.
void tst_invokables::storedValues()
{
    core::instance()->storeValue(QStringLiteral("main/someView"), 42);
    QCOMPARE(readSetting(QStringLiteral("main/someView")).toInt(), 42);
    QCOMPARE(core::instance()->readStoredValue(QStringLiteral("main/someView"), 7).toInt(), 42);
    QCOMPARE(core::instance()->readStoredValue(QStringLiteral("main/absent"), 7).toInt(), 7);
}

void tst_invokables::storedValuesKeepSecretsOut_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("proxy password") << QStringLiteral("preferences/proxyPassword");
    QTest::newRow("refresh token") << QStringLiteral("authorisation/refreshToken");
}

// The two keys are closed in both directions. storeValue() must not write them, and
// readStoredValue() must return the default even when a value is there, which is why one is put
// there with storeSetting().
void tst_invokables::storedValuesKeepSecretsOut()
{
    QFETCH(QString, key);
    core::instance()->storeValue(key, QStringLiteral("in clear"));
    QVERIFY(!readSetting(key).isValid());
    storeSetting(key, QStringLiteral("protected-form"));
    QCOMPARE(core::instance()->readStoredValue(key, QStringLiteral("none")).toString(), QStringLiteral("none"));
    // Takes the value away again, so that no later case finds it.
    removeSetting(key);
}

namespace {

// Counts days from 4 March 2024 in local time: at(1, 10) is 5 March at 10:00.
QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2024, 3, 4).addDays(day), QTime(hour, 0));
}

// A daily entry from 10:00 to 11:00 on day 0, occurring `times` times (0: no end).
scheduleItem* daily(listModel* list, const QString& id, int times)
{
    auto* entry = new scheduleItem(list);
    entry->setId(id);
    entry->setStartDate(at(0, 10));
    entry->setEndDate(at(0, 11));
    entry->setRepeatType(QStringLiteral("daily"));
    entry->setRepeatEvery(1);
    // The series ends at midnight at the start of day `times`. With 3 that leaves 10:00 on days 0,
    // 1 and 2, while day 3 at 10:00 is already past the end.
    if (times > 0)
        entry->setRepeatEndDate(at(times, 0));
    list->appendRow(entry);
    return entry;
}

// Keeps the order of the rows, so a comparison checks number, order and times together. Each row
// must be a scheduleItem, as the result of the cast is used unchecked.
QList<QDateTime> starts(const listModel& list)
{
    QList<QDateTime> result;
    for (int row = 0; row < list.count(); ++row)
        result.append(qobject_cast<scheduleItem*>(list.getRow(row))->startDate());
    return result;
}

} // namespace

void tst_invokables::filterSchedulesTakesTheWindow()
{
    listModel in(new scheduleItem);
    listModel out(new scheduleItem);
    daily(&in, QStringLiteral("s1"), 3);
    // a window over the second and third day: the entry itself ended before it
    core::instance()->filterSchedules(&in, &out, at(1, 0), at(3, 0));
    QCOMPARE(starts(out), (QList<QDateTime>{at(1, 10), at(2, 10)}));
    // Emptied between the runs, so that each result stands by itself.
    out.clear(true);
    // a window from the entry's own end: the entry and its later occurrences
    core::instance()->filterSchedules(&in, &out, at(0, 11), at(2, 0));
    QCOMPARE(starts(out), (QList<QDateTime>{at(0, 10), at(1, 10)}));
    out.clear(true);
    // updateModel1() must find the same two occurrences as the first run above.
    core::instance()->updateModel1(&in, &out, at(1, 0), at(3, 0));
    QCOMPARE(out.count(), 2);
    out.clear(true);
}

// The rows of the result are new objects that belong to the target list, so they must go away with
// it and leave the source list as it was.
void tst_invokables::filterSchedulesOwnsItsCopies()
{
    listModel in(new scheduleItem);
    // Created on the heap because the case deletes it halfway to see what becomes of its rows.
    auto* out = new listModel(new scheduleItem);
    daily(&in, QStringLiteral("s1"), 2);
    core::instance()->filterSchedules(&in, out, at(0, 0), at(5, 0));
    QCOMPARE(out->count(), 2);
    for (int row = 0; row < out->count(); ++row) {
        QCOMPARE(out->getRow(row)->parent(), out);
        QCOMPARE(out->getRow(row)->id(), QStringLiteral("s1"));
    }
    QCOMPARE(in.count(), 1);
    // Row 1 is an occurrence worked out by core and not the entry itself. The QPointer turns null
    // when the object is deleted.
    QPointer<QObject> copy = out->getRow(1);
    delete out;
    QVERIFY(copy.isNull());
}

void tst_invokables::filterSchedulesEndlessSeriesIsBounded()
{
    listModel in(new scheduleItem);
    listModel out(new scheduleItem);
    daily(&in, QStringLiteral("forever"), 0);
    core::instance()->filterSchedules(&in, &out, at(0, 0), at(0, 0).addYears(100));
    // The entry itself plus the allowed number of repeats. A hundred years would hold more than
    // 36,000 daily occurrences, so it is the limit that ends the loop and not the window.
    QCOMPARE(out.count(), core::kMaxOccurrencesPerRow + 1);
    out.clear(true);
}

void tst_invokables::filterSchedulesOldSeriesReachesTheWindow()
{
    // More occurrences before the window than one row may give: the window
    // still gets its own.
    listModel in(new scheduleItem);
    listModel out(new scheduleItem);
    daily(&in, QStringLiteral("old"), 0);
    // The window opens three times the limit after the start of the series. If the skipped
    // occurrences counted towards the limit, the result would be empty.
    const QDateTime from = at(0, 0).addDays(3 * core::kMaxOccurrencesPerRow);
    core::instance()->filterSchedules(&in, &out, from, from.addDays(7));
    QList<QDateTime> week;
    // Each expected start is 10:00 local time on its day, even if the clocks have changed since
    // the series began.
    for (int day = 0; day < 7; ++day)
        week.append(QDateTime(from.date().addDays(day), QTime(10, 0), Qt::LocalTime));
    QCOMPARE(starts(out), week);
    out.clear(true);
}

// Unlike the cases above, the target list starts with a row of its own, which must be gone from
// the list and in the end deleted.
void tst_invokables::updateModel2ReplacesTheRows()
{
    listModel in(new scheduleItem);
    listModel out(new scheduleItem);
    daily(&in, QStringLiteral("s1"), 3);
    QPointer<scheduleItem> former = daily(&out, QStringLiteral("former"), 1);
    core::instance()->updateModel2(&in, &out, at(1, 0), at(3, 0));
    QCOMPARE(starts(out), (QList<QDateTime>{at(1, 10), at(2, 10)}));
    QVERIFY(out.find(QStringLiteral("former")) == nullptr);
    // Waits because the old row may be deleted only once the event loop runs.
    QTRY_VERIFY(former.isNull());
    out.clear(true);
}

// Gives the pixel at (x, y) the colour (x, y, 100), so the colour of a pixel in a crop tells where
// it came from. A size of 200 by 150 keeps both values below 256. The result is an empty string if
// the file cannot be saved.
QString tst_invokables::makePicture(const QString& name)
{
    QImage picture(200, 150, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x, y, 100));
    const QString path = m_pictures.filePath(name);
    // The format is named explicitly, so it does not depend on the suffix of the file.
    if (!picture.save(path, "PNG"))
        return QString();
    return path;
}

void tst_invokables::cutImageWritesTheCopyIntoTheDataDirectory()
{
    // The name has two dots, to show that the copy keeps all of it and not just the part before
    // the first one.
    const QString source = makePicture(QStringLiteral("me.large.png"));
    QVERIFY(!source.isEmpty());
    const QString copy = core::instance()->cutImage(QUrl::fromLocalFile(source).toString(), 10, 20, 100, 100);
    QCOMPARE(copy, core::instance()->dataPath() + QStringLiteral("/copy_me.large.png"));
    QVERIFY(!copy.startsWith(QLatin1String("file:")));
    // The copy belongs in the data directory; the folder of the source must stay as it was.
    QVERIFY(!QFile::exists(m_pictures.filePath(QStringLiteral("copy_me.large.png"))));
    const QImage cut(copy);
    QCOMPARE(cut.size(), QSize(100, 100));
    QCOMPARE(cut.pixelColor(0, 0), QColor(10, 20, 100));
    // The crop starts at (10, 20), so its last pixel (99, 99) comes from (109, 119) in the source.
    QCOMPARE(cut.pixelColor(99, 99), QColor(109, 119, 100));
    // a plain path works too, and a second crop replaces the first
    QCOMPARE(core::instance()->cutImage(source, 0, 0, 50, 40), copy);
    QCOMPARE(QImage(copy).size(), QSize(50, 40));
}

// A rectangle reaching over the edge is not refused or made smaller. From (150, 100) only 50 by 50
// pixels lie inside the 200 by 150 picture, yet the crop keeps its 100 by 100 size and the rest is
// transparent.
void tst_invokables::cutImageKeepsOutsideEmpty()
{
    const QString source = makePicture(QStringLiteral("edge.png"));
    const QString copy = core::instance()->cutImage(QUrl::fromLocalFile(source).toString(), 150, 100, 100, 100);
    QVERIFY(!copy.isEmpty());
    const QImage cut(copy);
    QCOMPARE(cut.size(), QSize(100, 100));
    QCOMPARE(cut.pixelColor(0, 0), QColor(150, 100, 100));
    // This pixel would come from (249, 199), which is outside the source.
    QCOMPARE(cut.pixelColor(99, 99).alpha(), 0);
}

// Rows differ either in the source or in the rectangle, with the other part kept valid. A leading
// "@" asks the test to create the file first.
void tst_invokables::cutImageRefuses_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QRect>("rect");
    const QRect ok(0, 0, 20, 20);
    QTest::newRow("missing file") << QStringLiteral("file:///nonexistent/me.png") << ok;
    QTest::newRow("not a picture") << QStringLiteral("@notapicture.png") << ok;
    QTest::newRow("web address") << QStringLiteral("https://localhost:8443/me.png") << ok;
    QTest::newRow("resource") << QStringLiteral("qrc:///ui/marovel/logo.png") << ok;
    // The name alone is refused, although the same name with a full path is accepted elsewhere.
    QTest::newRow("relative path") << QStringLiteral("me.png") << ok;
    QTest::newRow("empty") << QString() << ok;
    QTest::newRow("no suffix") << QStringLiteral("@nosuffix") << ok;
    QTest::newRow("unknown format") << QStringLiteral("@me.notaformat") << ok;
    QTest::newRow("empty rectangle") << QStringLiteral("@me.png") << QRect(0, 0, 0, 20);
    QTest::newRow("negative size") << QStringLiteral("@me.png") << QRect(0, 0, 20, -5);
    // At four bytes a pixel this would need 40 GB, so it has to be turned down before an image of
    // that size is made.
    QTest::newRow("huge rectangle") << QStringLiteral("@me.png") << QRect(0, 0, 100000, 100000);
}

void tst_invokables::cutImageRefuses()
{
    QFETCH(QString, fileName);
    QFETCH(QRect, rect);
    // "@name": a file of that name in the pictures folder
    if (fileName.startsWith(QLatin1Char('@'))) {
        const QString name = fileName.mid(1);
        // These three get a file that holds no picture: a line of text in the first and nothing in
        // the other two. The other "@" rows get a real picture, so only their rectangle can be the
        // reason for the refusal.
        if (name == QLatin1String("notapicture.png") || name == QLatin1String("nosuffix") ||
            name == QLatin1String("me.notaformat")) {
            QFile file(m_pictures.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name == QLatin1String("notapicture.png") ? QByteArray("not a picture") : QByteArray());
        } else {
            makePicture(name);
        }
        fileName = QUrl::fromLocalFile(m_pictures.filePath(name)).toString();
    }
    // Listed before and after the call, since a refusal must not leave a partly written copy
    // behind either.
    const QStringList before = QDir(core::instance()->dataPath()).entryList(QDir::Files);
    QCOMPARE(core::instance()->cutImage(fileName, rect.x(), rect.y(), rect.width(), rect.height()), QString());
    QCOMPARE(QDir(core::instance()->dataPath()).entryList(QDir::Files), before);
}

// A folder under the name of the copy stops the file from being opened for writing, even when the
// tests run as root. cutImage() must then return an empty string and not the path of a copy that
// does not exist.
void tst_invokables::cutImageUnwritableTarget()
{
    const QString source = makePicture(QStringLiteral("blocked.png"));
    // a folder where the copy would go
    QVERIFY(QDir().mkpath(core::instance()->dataPath() + QStringLiteral("/copy_blocked.png")));
    QCOMPARE(core::instance()->cutImage(QUrl::fromLocalFile(source).toString(), 0, 0, 10, 10), QString());
}

// File URLs lose their scheme and have percent signs decoded, so "rec%201.wav" becomes "rec
// 1.wav". A web address comes back unchanged, and backslashes turn into slashes.
void tst_invokables::localPathFromUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file URL") << QStringLiteral("file:///home/anna/Downloads/rec 1.wav")
                              << QStringLiteral("/home/anna/Downloads/rec 1.wav");
    QTest::newRow("encoded file URL") << QStringLiteral("file:///home/anna/rec%201.wav")
                                      << QStringLiteral("/home/anna/rec 1.wav");
    QTest::newRow("web address") << QStringLiteral("https://localhost:8443/recording/7")
                                 << QStringLiteral("https://localhost:8443/recording/7");
    QTest::newRow("backslashes") << QStringLiteral("Downloads\\rec.wav") << QStringLiteral("Downloads/rec.wav");
    QTest::newRow("plain path") << QStringLiteral("/tmp/rec.wav") << QStringLiteral("/tmp/rec.wav");
}

void tst_invokables::localPathFromUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, expected);
    // Called on the class without an instance, so the result depends on the text alone.
    QCOMPARE(core::localPathFromUrl(url), expected);
}

// The test class is declared in this source file, so the code moc generates for it has to be
// included at the end.
QTEST_MAIN(tst_invokables)
#include "tst_invokables.moc"
