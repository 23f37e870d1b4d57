// The native types the QML creates itself (file access, clipboard, the
// self-fitting window) and the fonts the resources carry.
#include "clipboard.h"
#include "fileio.h"
#include "yodwindow.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRawFont>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Returns a null path when the file cannot be created, which FileIO then sees as no source. The
// QFile closes on return, so the bytes are on disk before the caller reads them. The caller must
// keep the QTemporaryDir alive, as its destructor removes the folder.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

// The part of the first screen left over by panels and docks. The window tests compute their
// positions from it, so they work on any screen size and origin.
QRect area()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

// Each test builds its own FileIO, clipboard or window, so no state passes between them.
class tst_smalltypes : public QObject {
    Q_OBJECT
private slots:
    void readReportsFailures_data();
    void readReportsFailures();
    void readStopsAtNul();
    void sameSourceNotifiesOnce();
    void writeReplacesContent();
    void writeWithoutSourceFails();

    void clipboardAndSelection();

    void fitToScreen_data();
    void fitToScreen();
    void fullScreenWindowIsLeftAlone();
    void burstOfResizesFitsOnce();

    void iconFontCoversEveryName();
    void iconNamesOfTheTable_data();
    void iconNamesOfTheTable();
    void sharedGlyphs();
    void textFacesAreInTheResources();

private:
    // Kept out of the private slots, because Qt Test would otherwise run it as a test.
    QVariantMap iconCodes();
};

void tst_smalltypes::readReportsFailures_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    // The first message is compared as a plain literal, while the other two go through
    // FileIO::tr() and so follow an installed translation.
    QTest::newRow("no source") << QString() << QStringLiteral("source is empty");
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/license.txt")
                                  << FileIO::tr("Unable to open the file");
    QTest::newRow("missing resource") << QStringLiteral(":/other/ui/none.txt") << FileIO::tr("Unable to open the file");
}

void tst_smalltypes::readReportsFailures()
{
    QFETCH(QString, source);
    QFETCH(QString, message);
    FileIO file;
    file.setSource(source);
    // The spy is attached after setSource(), so the count of one belongs to read() alone.
    QSignalSpy errors(&file, &FileIO::error);
    QCOMPARE(file.read(), QString());
    QCOMPARE(errors.count(), 1);
    QCOMPARE(errors.first().first().toString(), message);
}

void tst_smalltypes::readStopsAtNul()
{
    QTemporaryDir dir;
    FileIO file;
    file.setSource(
        writeFile(dir, QStringLiteral("nul.txt"), QByteArray("za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87\0tail", 14)));
    QSignalSpy errors(&file, &FileIO::error);
    QCOMPARE(file.read(), QStringLiteral("zażółć"));
    QCOMPARE(errors.count(), 0);
}

// The file does not have to exist: setting a source only stores it, and the signal carries the new
// value. The second identical call must stay silent.
void tst_smalltypes::sameSourceNotifiesOnce()
{
    FileIO file;
    QSignalSpy changes(&file, &FileIO::sourceChanged);
    file.setSource(QStringLiteral("/tmp/a.txt"));
    file.setSource(QStringLiteral("/tmp/a.txt"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.first().first().toString(), QStringLiteral("/tmp/a.txt"));
}

void tst_smalltypes::writeReplacesContent()
{
    QTemporaryDir dir;
    FileIO file;
    // The old content is longer than the new text, so a write that did not truncate the file would
    // leave its tail behind and fail the comparison. The umlauts also make write() and read()
    // agree on the encoding.
    file.setSource(writeFile(dir, QStringLiteral("out.txt"), QByteArray("a much longer old content")));
    QVERIFY(file.write(QStringLiteral("neu: äö")));
    QCOMPARE(file.read(), QStringLiteral("neu: äö"));
}

void tst_smalltypes::writeWithoutSourceFails()
{
    FileIO file;
    QSignalSpy errors(&file, &FileIO::error);
    QVERIFY(!file.write(QStringLiteral("text")));
    file.setSource(QStringLiteral("/nonexistent/folder/out.txt"));
    QVERIFY(!file.write(QStringLiteral("text")));
    // Unlike read(), a failed write() reports through its return value only, both without a source
    // and with a folder that does not exist.
    QCOMPARE(errors.count(), 0);
}

void tst_smalltypes::clipboardAndSelection()
{
    clipboard board;
    board.setText(QStringLiteral("+48 123 456"));
    QClipboard* system = QGuiApplication::clipboard();
    // The text is read back from the system clipboard and not from the wrapper. It is polled
    // because some platforms hand clipboard contents over asynchronously.
    QTRY_COMPARE(system->text(QClipboard::Clipboard), QStringLiteral("+48 123 456"));
    // Only some platforms, such as X11, have a separate selection; elsewhere this half is skipped.
    if (system->supportsSelection())
        QTRY_COMPARE(system->text(QClipboard::Selection), QStringLiteral("+48 123 456"));
}

void tst_smalltypes::fitToScreen_data()
{
    const QRect a = area();
    // QRect::right() and bottom() return the last column and row inside, so the first ones outside
    // are computed from position and size. For an area of 1920 x 1080 at 0,0 these are 1920 and
    // 1080.
    const int right = a.left() + a.width();  // first column past the area
    const int bottom = a.top() + a.height(); // first row past the area
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QRect>("fitted");
    // With that area the window starts at row 780 and is 600 high, so it would end at 1380. Its
    // height is cut to 300 and its position stays.
    QTest::newRow("reaching below the area ends on its last row")
        << QRect(a.left() + 100, bottom - 300, 400, 600) << QRect(a.left() + 100, bottom - 300, 400, 300);
    // Horizontally the window is moved, not narrowed: from column 2420 to 1520, which with a width
    // of 400 ends on column 1919.
    QTest::newRow("right of every screen comes back onto the first")
        << QRect(right + 500, a.top() + 50, 400, 300) << QRect(right - 400, a.top() + 50, 400, 300);
    QTest::newRow("reaching past the right edge ends on the last column")
        << QRect(right - 100, a.top() + 50, 400, 300) << QRect(right - 400, a.top() + 50, 400, 300);
    QTest::newRow("left of every screen comes back to the left edge")
        << QRect(a.left() - 250, a.top() + 50, 400, 300) << QRect(a.left(), a.top() + 50, 400, 300);
    QTest::newRow("above the area moves down to its top")
        << QRect(a.left() + 10, a.top() - 40, 400, 300) << QRect(a.left() + 10, a.top(), 400, 300);
    // Only 50 rows are left, but the minimum of 120 set in fitToScreen() wins, so this window
    // still reaches 70 rows below the area.
    QTest::newRow("never shorter than the minimum height")
        << QRect(a.left() + 10, bottom - 50, 400, 600) << QRect(a.left() + 10, bottom - 50, 400, 120);
    QTest::newRow("a window inside stays")
        << QRect(a.left() + 10, a.top() + 10, 400, 300) << QRect(a.left() + 10, a.top() + 10, 400, 300);
}

void tst_smalltypes::fitToScreen()
{
    QFETCH(QRect, start);
    QFETCH(QRect, fitted);
    YODWindow window;
    window.setMinimumHeight(120);
    // The window is first shown well inside the area, where a fit has nothing to change. Waiting
    // for that geometry keeps the start position from mixing with the platform's own placement.
    window.setGeometry(QRect(area().left() + 20, area().top() + 20, 200, 200));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.getGeometry(), QRect(area().left() + 20, area().top() + 20, 200, 200));
    window.setGeometry(start);
    QTRY_COMPARE_WITH_TIMEOUT(window.getGeometry(), fitted, 3000);
    // and stays so: the fit does not move the window on
    QTest::qWait(450);
    QCOMPARE(window.getGeometry(), fitted);
}

void tst_smalltypes::fullScreenWindowIsLeftAlone()
{
    YODWindow window;
    window.setGeometry(QRect(area().left() + 20, area().top() + 20, 200, 200));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setWindowStates(Qt::WindowFullScreen);
    // Only 100 of the 500 rows lie inside the area, so a fit would be plain to see. The wait below
    // gives it time to happen.
    const QRect overhanging(area().left() + 20, area().top() + area().height() - 100, 300, 500);
    window.setGeometry(overhanging);
    QTRY_COMPARE(window.getGeometry(), overhanging);
    QTest::qWait(500);
    QCOMPARE(window.getGeometry(), overhanging);
}

void tst_smalltypes::burstOfResizesFitsOnce()
{
    const QRect a = area();
    const int bottom = a.top() + a.height();
    YODWindow window;
    window.setMinimumHeight(50);
    window.setGeometry(QRect(a.left() + 20, bottom - 400, 300, 200));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(window.getGeometry().height(), 200);

    // each resize reaches below the area; a fit would cut it back to 400
    QElapsedTimer clock;
    clock.start();
    // The window's top is 400 rows above the lower edge, so the heights overhang by 100, 200 and
    // 300. The pause of 100 ms between them is short enough to restart the pending fit each time.
    for (int height : {500, 600, 700}) {
        window.resize(300, height);
        QTRY_COMPARE(window.getGeometry().height(), height);
        QTest::qWait(100);
    }
    // 300 ms after the first resize the fit has not run: the timer restarted
    QVERIFY2(clock.elapsed() >= 300, "the resizes came too slowly to tell");
    QCOMPARE(window.getGeometry().height(), 700);
    QTRY_COMPARE_WITH_TIMEOUT(window.getGeometry().height(), 400, 2000);
    // The fit shortens the window from 700 to 400 and leaves its top where it was.
    QCOMPARE(window.getGeometry().y(), bottom - 400);
}

// Reads the table through a small QML object, the same way the program's QML imports it. Each call
// builds a new engine; the map is converted to a plain QVariantMap before the object and the
// engine are destroyed on return.
QVariantMap tst_smalltypes::iconCodes()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\n"
                      "import \"qrc:/components/ui/icons.js\" as Icons\n"
                      "QtObject { property var codes: Icons.codes }\n",
                      QUrl(QStringLiteral("qrc:/tests/icons.qml")));
    QScopedPointer<QObject> object(component.create());
    // A failed import logs its reason and returns an empty map, which the callers notice through
    // their size or contains() checks.
    if (!object) {
        qWarning() << component.errorString();
        return QVariantMap();
    }
    return object->property("codes").toMap();
}

void tst_smalltypes::iconFontCoversEveryName()
{
    const QVariantMap codes = iconCodes();
    QCOMPARE(codes.size(), 116);

    QFile file(QStringLiteral(":/images/ui/icons.ttf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QRawFont font(file.readAll(), 32);
    QVERIFY(font.isValid());
    QCOMPARE(font.familyName(), QStringLiteral("tikuIcons"));

    QSet<uint> distinct;
    int outside = 0;
    for (auto it = codes.constBegin(); it != codes.constEnd(); ++it) {
        const uint code = it.value().toUInt();
        distinct.insert(code);
        // U+E000 to U+F8FF is Unicode's private use area. The six codes outside it are the 0 of
        // noIcon and the five low codes in the rows of iconNamesOfTheTable_data(). A value that is
        // no number reads as 0 and would raise that count.
        if (code < 0xE000 || code > 0xF8FF)
            ++outside;
        else
            QVERIFY2(code >= 0xE001 && code <= 0xE0DE, qPrintable(it.key()));
        // The code 0 stands for no icon and has no glyph to look up. It has already been counted
        // in both totals.
        if (code == 0)
            continue;
        QVERIFY2(font.supportsCharacter(code), qPrintable(it.key()));
        const QVector<quint32> glyphs = font.glyphIndexesForString(QString(QChar(code)));
        QCOMPARE(glyphs.size(), 1);
        // A character can be supported and still map to a blank glyph, so the outline itself must
        // not be empty.
        QVERIFY2(!font.pathForGlyph(glyphs.first()).isEmpty(), qPrintable(it.key() + " draws nothing"));
    }
    QCOMPARE(outside, 6);
    // eight glyphs serve under two names each
    QCOMPARE(distinct.size(), 116 - 8);
}

void tst_smalltypes::iconNamesOfTheTable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("code");
    QTest::newRow("noIcon") << QStringLiteral("noIcon") << 0x0000u;
    QTest::newRow("checkedIcon") << QStringLiteral("checkedIcon") << 0xE033u;
    QTest::newRow("okIcon2") << QStringLiteral("okIcon2") << 0xE033u;
    QTest::newRow("oneColumnModeIcon") << QStringLiteral("oneColumnModeIcon") << 0xE055u;
    QTest::newRow("twoColumnsModeIcon") << QStringLiteral("twoColumnsModeIcon") << 0xE054u;
    QTest::newRow("threeColumnsModeIcon") << QStringLiteral("threeColumnsModeIcon") << 0x017Bu;
    QTest::newRow("fourColumnsModeIcon") << QStringLiteral("fourColumnsModeIcon") << 0x00B0u;
    QTest::newRow("fiveColumnsModeIcon") << QStringLiteral("fiveColumnsModeIcon") << 0x00B1u;
    QTest::newRow("tinySubIcon") << QStringLiteral("tinySubIcon") << 0x0142u;
    QTest::newRow("tinyAddIcon") << QStringLiteral("tinyAddIcon") << 0x02DBu;
    QTest::newRow("infinityIcon") << QStringLiteral("infinityIcon") << 0xE0D1u;
    QTest::newRow("humanIcon") << QStringLiteral("humanIcon") << 0xE0A5u;
}

void tst_smalltypes::iconNamesOfTheTable()
{
    QFETCH(QString, name);
    QFETCH(uint, code);
    const QVariantMap codes = iconCodes();
    // Needed before the comparison, because a missing name also reads as 0 and would pass as
    // noIcon.
    QVERIFY(codes.contains(name));
    QCOMPARE(codes.value(name).toUInt(), code);
}

void tst_smalltypes::sharedGlyphs()
{
    const QVariantMap codes = iconCodes();
    // These eight pairs account for the 116 - 8 = 108 distinct codes expected in
    // iconFontCoversEveryName(). A pair added or removed here changes that number too.
    const QList<QPair<QString, QString>> shared = {{"okIcon2", "checkedIcon"},
                                                   {"starIcon", "favouriteIcon"},
                                                   {"downloadIcon", "loadingIcon"},
                                                   {"missedCallIcon", "returnKeyIcon"},
                                                   {"arrowDown", "incomingIcon"},
                                                   {"tearOffIcon", "expandModule"},
                                                   {"commonContactIcon", "connectionIcon"},
                                                   {"downArrowIcon", "dropIndicatorIcon"}};
    for (const auto& pair : shared) {
        // Two missing names would both read as 0 and compare equal, so both must be present first.
        QVERIFY2(codes.contains(pair.first) && codes.contains(pair.second), qPrintable(pair.first));
        QCOMPARE(codes.value(pair.first).toUInt(), codes.value(pair.second).toUInt());
    }
}

void tst_smalltypes::textFacesAreInTheResources()
{
    for (const char* face : {"Regular", "Light", "Medium", "Bold", "Black", "Thin"}) {
        const QString path = QStringLiteral(":/fonts/ui/Roboto-%1.ttf").arg(QLatin1String(face));
        // Returns -1 when the file is missing or is no font. Each face must also report the family
        // "Roboto", so that one family name reaches all the weights.
        const int id = QFontDatabase::addApplicationFont(path);
        QVERIFY2(id >= 0, qPrintable(path));
        QVERIFY(QFontDatabase::applicationFontFamilies(id).contains(QStringLiteral("Roboto")));
    }
}

QTEST_MAIN(tst_smalltypes)

#include "tst_smalltypes.moc"
