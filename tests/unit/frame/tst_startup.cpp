/*
 * Checks the start-up helpers as functions from texts, sizes and a settings path to plain results,
 * so no window is needed and a core application is enough. Most tests are a pair: the _data method
 * fills a table and the method of the same name runs once per row. Where a test method shares its
 * name with the helper, the call is written with startup::, because the member would otherwise
 * hide the function.
 */
#include "startup.h"

#include <QCommandLineParser>
#include <QTemporaryDir>
#include <QtTest>

using namespace startup;
// Lets the enum travel through a QVariant, which the test table needs for its OpenGl column.
Q_DECLARE_METATYPE(startup::OpenGl)

class tst_startup : public QObject {
    Q_OBJECT
private slots:
    void versionText_data();
    void versionText();
    void numberFromCommandLine_data();
    void numberFromCommandLine();
    void openGlChoice_data();
    void openGlChoice();
    void openGlWarningText();
    void earlyOpenGlOption_data();
    void earlyOpenGlOption();
    void storedOpenGlChoice();
    void defaultScale_data();
    void defaultScale();
};

void tst_startup::versionText_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("build");
    QTest::addColumn<QString>("text");
    QTest::newRow("current") << "1.3.1"
                             << "4568"
                             << "1.3.1 4568 1.3.1";
    // A version starting with "1.1." is not repeated after the build number, while other versions
    // are.
    QTest::newRow("1.1 line") << "1.1.7"
                              << "900"
                              << "1.1.7 900";
    // "1.10.2" starts with "1.1" but not with "1.1.", so the dot in the comparison decides that
    // the version is repeated.
    QTest::newRow("1.10 is not 1.1.") << "1.10.2"
                                      << "5"
                                      << "1.10.2 5 1.10.2";
}

void tst_startup::versionText()
{
    QFETCH(QString, version);
    QFETCH(QString, build);
    QFETCH(QString, text);
    QCOMPARE(applicationVersionText(version, build), text);
}

void tst_startup::numberFromCommandLine_data()
{
    // The command line as the real parser sees it, so that positional
    // arguments and option values come out as at start-up.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("number");
    // The scheme is cut off and the rest percent-decoded: "%2B4812345" becomes "+4812345".
    QTest::newRow("tel with encoded plus") << QStringList{"ravu", "tel:%2B4812345"} << "+4812345";
    QTest::newRow("tel plain") << QStringList{"ravu", "tel:+468123"} << "+468123";
    QTest::newRow("callto") << QStringList{"ravu", "callto:0812345"} << "0812345";
    QTest::newRow("callto encoded blank") << QStringList{"ravu", "callto:08%2012"} << "08 12";
    // The scheme is matched by case, so "TEL:" is no prefix here and the text comes back whole.
    QTest::newRow("upper-case TEL unchanged") << QStringList{"ravu", "TEL:0812345"} << "TEL:0812345";
    // Decoding belongs to the schemes; without one, "%2B48" stays as typed.
    QTest::newRow("plain number unchanged") << QStringList{"ravu", "%2B48"} << "%2B48";
    QTest::newRow("call option wins over extra") << QStringList{"ravu", "-c", "123", "456"} << "123";
    // The option's value is passed on as given, with neither the scheme removed nor the escapes
    // decoded.
    QTest::newRow("long call option") << QStringList{"ravu", "--call", "tel:%2B1"} << "tel:%2B1";
    // A positional argument counts as the number only when it is the single one.
    QTest::newRow("two plain arguments") << QStringList{"ravu", "123", "456"} << "";
    QTest::newRow("no argument") << QStringList{"ravu"} << "";
    // This has two arguments, just like "ravu 123", so counting arguments alone would take the
    // option for a number.
    QTest::newRow("option in one argument") << QStringList{"ravu", "--opengl=soft"} << "";
    QTest::newRow("compact option") << QStringList{"ravu", "-osoft"} << "";
}

void tst_startup::numberFromCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, number);
    QCommandLineParser parser;
    const QCommandLineOption call({"c", "call"}, "Call a number", "call");
    const QCommandLineOption openGl({"o", "opengl"}, "OpenGL", "opengl");
    parser.addOption(call);
    parser.addOption(openGl);
    // parse() reports an error through its result, whereas process() would end the test program.
    QVERIFY2(parser.parse(arguments), qPrintable(parser.errorText()));
    QCOMPARE(startup::numberFromCommandLine(parser.value(call), arguments, parser.positionalArguments()), number);
}

void tst_startup::openGlChoice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<OpenGl>("kind");
    QTest::addColumn<bool>("store");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("logLine");
    // An empty choice means the option was not given: store is false, so a value stored earlier is
    // left alone.
    QTest::newRow("empty") << "" << OpenGl::None << false << ""
                           << "";
    // Here store is true with an empty value, which clears an earlier choice instead of keeping
    // it.
    QTest::newRow("system clears") << "system" << OpenGl::Desktop << true << ""
                                   << "OpenGL system";
    QTest::newRow("System upper") << "SYSTEM" << OpenGl::Desktop << true << ""
                                  << "OpenGL system";
    QTest::newRow("angle") << "angle" << OpenGl::Es << true << "angle"
                           << "OpenGL angle";
    // Case is ignored for matching and the log line is lower case, but the stored value keeps the
    // user's spelling.
    QTest::newRow("Soft kept as given") << "Soft" << OpenGl::Software << true << "Soft"
                                        << "OpenGL soft";
    QTest::newRow("foo") << "foo" << OpenGl::Invalid << false << ""
                         << "";
    // Blanks are not trimmed, so " soft" matches no known name.
    QTest::newRow("padded") << " soft" << OpenGl::Invalid << false << ""
                            << "";
}

void tst_startup::openGlChoice()
{
    QFETCH(QString, choice);
    QFETCH(OpenGl, kind);
    QFETCH(bool, store);
    QFETCH(QString, stored);
    QFETCH(QString, logLine);
    const OpenGlChoice c = startup::openGlChoice(choice);
    QCOMPARE(c.kind, kind);
    QCOMPARE(c.store, store);
    QCOMPARE(c.storedValue, stored);
    QCOMPARE(c.logLine, logLine);
}

void tst_startup::openGlWarningText()
{
    // Rich text: the help's value names and the given choice stay text.
    QCOMPARE(startup::openGlWarningText("<img src=x>", "-c, --call <call>  Call & dial"),
             QString("<html><head/><body><h2>Not valid option for opengl: &lt;img src=x&gt;</h2>"
                     "<pre>-c, --call &lt;call&gt;  Call &amp; dial</pre></body></html>"));
    QCOMPARE(
        startup::openGlWarningText("foo", "Usage: ravu"),
        QString("<html><head/><body><h2>Not valid option for opengl: foo</h2><pre>Usage: ravu</pre></body></html>"));
}

void tst_startup::earlyOpenGlOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("value");
    QTest::newRow("long") << QStringList{"ravu", "--opengl", "soft"} << "soft";
    QTest::newRow("long with =") << QStringList{"ravu", "--opengl=angle"} << "angle";
    QTest::newRow("short") << QStringList{"ravu", "-o", "system"} << "system";
    QTest::newRow("compact short") << QStringList{"ravu", "-oSoft"} << "Soft";
    // An option the helper does not know must not stop it from finding the one after it.
    QTest::newRow("with unknown option") << QStringList{"ravu", "--help", "--opengl", "soft"} << "soft";
    QTest::newRow("absent") << QStringList{"ravu", "-c", "123"} << "";
    // An option without its value gives the same empty text as an absent option.
    QTest::newRow("missing value") << QStringList{"ravu", "--opengl"} << "";
}

void tst_startup::earlyOpenGlOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, value);
    QCOMPARE(openGlOptionFromArguments(arguments), value);
}

void tst_startup::storedOpenGlChoice()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("settings.ini");
    QCOMPARE(startup::storedOpenGlChoice(path), QString());
    QVERIFY2(!QFile::exists(path), "reading must not create the file");
    {
        // The inner block matters: QSettings writes its changes out when it is destroyed, so the
        // file is complete before the helper reads it.
        QSettings settings(path, QSettings::IniFormat);
        settings.setValue("main/opengl", "angle");
    }
    QCOMPARE(startup::storedOpenGlChoice(path), QString("angle"));
}

void tst_startup::defaultScale_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("portrait");
    QTest::addColumn<double>("scale");
    QTest::newRow("reference") << QSize(1920, 1080) << false << 1.0;
    QTest::newRow("2560x1440") << QSize(2560, 1440) << false << 2560.0 / 1920.0;
    // The smaller ratio wins: 1280/1920 is 0.667 and 1024/1080 is 0.948, so the width decides.
    QTest::newRow("1280x1024") << QSize(1280, 1024) << false << 1280.0 / 1920.0;
    // In portrait the reference is turned as well, to 1080x1920, which gives 1.0 on both sides.
    QTest::newRow("portrait 1080x1920") << QSize(1080, 1920) << true << 1.0;
    // 3440/1920 is 1.79 but 1440/1080 is 1.33, so the height decides; scaling by the width would
    // overrun the screen.
    QTest::newRow("ultra wide takes height") << QSize(3440, 1440) << false << 1440.0 / 1080.0;
}

void tst_startup::defaultScale()
{
    QFETCH(QSize, screen);
    QFETCH(bool, portrait);
    QFETCH(double, scale);
    const double got = startup::defaultScale(screen, portrait);
    QCOMPARE(got, scale);
    // The figures as people read them.
    if (screen == QSize(2560, 1440))
        QCOMPARE(qRound(got * 10000), 13333);
    if (screen == QSize(1280, 1024))
        QCOMPARE(qRound(got * 10000), 6667);
}

QTEST_GUILESS_MAIN(tst_startup)
#include "tst_startup.moc"
