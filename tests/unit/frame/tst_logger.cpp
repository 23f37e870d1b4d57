/*
 * Exercises a logging library: turning a Record into text by a format string, routing messages by
 * category and detail level, and rolling log files by date. The format tests call formatted() on
 * an appender directly. The routing and file tests register appenders with the global Logger, send
 * messages through Qt's macros, LOG_TRACE or write(), and compare what arrived in a list or on
 * disk. That Logger and Qt's message handler are shared by the whole process, so cleanup() resets
 * them between tests. The rolling tests give the file appender a clock of their own, so days pass
 * without waiting.
 */
#include "logger.h"

#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace ravulog;

// QtDebugMsg enables both categories from debug upwards by default, so Qt does not drop the
// qCDebug lines before the handler sees them.
Q_LOGGING_CATEGORY(lcTestSip, "sip", QtDebugMsg)
Q_LOGGING_CATEGORY(lcTestCore, "core", QtDebugMsg)

namespace {

// The line break belongs to the format, so the expected strings below must end in one too.
const QString kConsoleFormat =
    QStringLiteral("[%{time}{HH:mm:ss} %{TypeOne}] [%{category}] [%{file}:%{line}] [%{function}] - %{message}\n");
const QString kFileFormat =
    QStringLiteral("[%{time}{yyyyMMdd HH:mm:ss}] [%{TypeOne}] [%{category}] [%{file}:%{line}] - %{message}\n");

// Keeps what it is given, for the routing tests.
class captureAppender : public Appender {
public:
    explicit captureAppender(QStringList* lines) : m_lines(lines)
    {
        // Without time, file or line the kept text is the same on every run and can be compared
        // whole, as in "sip|D|one".
        setFormat(QStringLiteral("%{category}|%{TypeOne}|%{message}"));
    }

protected:
    void append(const QString& text) override { m_lines->append(text); }

private:
    // Not owned: it points at a list local to the test function, so nothing may be logged here
    // after that function returns.
    QStringList* m_lines;
};

// The directory in the file name and the full signature are there to be shortened: the format
// tests expect qmain.cpp and qMain.
Record sampleRecord()
{
    Record r;
    r.time = QDateTime(QDate(2024, 1, 2), QTime(9, 8, 7));
    r.level = Level::Info;
    r.category = QStringLiteral("core");
    r.file = QStringLiteral("/build/src/qmain.cpp");
    r.line = 42;
    r.function = QStringLiteral("int qMain(int, char**)");
    r.message = QStringLiteral("Starting the application");
    return r;
}

// A file that cannot be opened gives an empty list, so a missing file shows up as a failed
// comparison. Empty parts are skipped: "a\nb\n" yields two entries, not three, and blank lines go
// unnoticed.
QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class tst_logger : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void typeOne_data();
    void typeOne();
    void consoleFormat();
    void fileFormat();
    void shortFunctionName_data();
    void shortFunctionName();
    void qtMessagesReachAppenders();
    void categoriesRouted();
    void traceOnlyWhereDetailAllows();
    void fileLinesMatchFormat();
    void dailyRollOver();
    void keepsAtMostFiveFiles();
    void oldFileRolledAtStart();
};

// Qt Test calls this after every test function, failed ones included. By then the lists and clocks
// that the appenders refer to are gone, so the appenders must not stay registered.
void tst_logger::cleanup()
{
    // Restores Qt's default handler first, so no Qt message can reach the Logger while it is being
    // reset.
    qInstallMessageHandler(nullptr);
    Logger::globalInstance()->removeAllAppenders();
    // Undoes the flag that categoriesRouted() turns on, which would otherwise depend on the order
    // of the tests.
    Logger::globalInstance()->logToGlobalInstance(QStringLiteral("sip"), false);
}

void tst_logger::typeOne_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("letter");
    QTest::newRow("trace") << int(Level::Trace) << "T";
    QTest::newRow("debug") << int(Level::Debug) << "D";
    QTest::newRow("info") << int(Level::Info) << "I";
    QTest::newRow("warning") << int(Level::Warning) << "W";
    QTest::newRow("error") << int(Level::Error) << "E";
    QTest::newRow("fatal") << int(Level::Fatal) << "F";
}

void tst_logger::typeOne()
{
    QFETCH(int, level);
    QFETCH(QString, letter);
    // The namespace is needed: inside the class the plain name finds the test slot of the same
    // name. The same holds in shortFunctionName().
    QCOMPARE(ravulog::typeOne(Level(level)), letter);
}

void tst_logger::consoleFormat()
{
    // Only satisfies the constructor; formatted() returns its text and the list is not looked at.
    QStringList lines;
    captureAppender appender(&lines);
    appender.setFormat(kConsoleFormat);
    QCOMPARE(appender.formatted(sampleRecord()),
             QString("[09:08:07 I] [core] [qmain.cpp:42] [qMain] - Starting the application\n"));
}

void tst_logger::fileFormat()
{
    QStringList lines;
    captureAppender appender(&lines);
    appender.setFormat(kFileFormat);
    QCOMPARE(appender.formatted(sampleRecord()),
             QString("[20240102 09:08:07] [I] [core] [qmain.cpp:42] - Starting the application\n"));
    Record plain = sampleRecord();
    // An empty category must leave its brackets in place, "[]", so that the columns of a line keep
    // their number.
    plain.category.clear();
    plain.level = Level::Error;
    plain.message = QStringLiteral("SSL is not supported");
    QCOMPARE(appender.formatted(plain), QString("[20240102 09:08:07] [E] [] [qmain.cpp:42] - SSL is not supported\n"));
}

void tst_logger::shortFunctionName_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("name");
    QTest::newRow("free") << "int qMain(int, char**)"
                          << "qMain";
    QTest::newRow("member") << "void core::setContentLoaded(bool)"
                            << "core::setContentLoaded";
    // The result type ends in a star before the space; neither may end up in the name.
    QTest::newRow("static pointer") << "static core* core::instance()"
                                    << "core::instance";
    QTest::newRow("reference result") << "QString& x::name() const"
                                      << "x::name";
    // Both the parameter list and the trailing "[with T = int]" must go, while the <T> inside the
    // class name stays.
    QTest::newRow("template") << "void QList<T>::append(const T&) [with T = int]"
                              << "QList<T>::append";
    // Text without parentheses or a result type comes back unchanged.
    QTest::newRow("no arguments") << "plain"
                                  << "plain";
}

void tst_logger::shortFunctionName()
{
    QFETCH(QString, signature);
    QFETCH(QString, name);
    QCOMPARE(ravulog::shortFunctionName(signature), name);
}

void tst_logger::qtMessagesReachAppenders()
{
    QStringList lines;
    Logger::globalInstance()->registerAppender(new captureAppender(&lines));
    Logger::globalInstance()->installMessageHandler();
    qCDebug(lcTestCore) << "debug line";
    qCInfo(lcTestCore).noquote() << "info line";
    qCWarning(lcTestSip) << "warning line";
    qCritical() << "critical line";
    // qCritical() without a category uses Qt's category named "default", which is expected here as
    // an empty first field.
    QCOMPARE(lines, (QStringList{"core|D|debug line", "core|I|info line", "sip|W|warning line", "|E|critical line"}));
}

void tst_logger::categoriesRouted()
{
    QStringList global;
    QStringList sipOnly;
    Logger* logger = Logger::globalInstance();
    logger->registerAppender(new captureAppender(&global));
    logger->registerCategoryAppender(QStringLiteral("sip"), new captureAppender(&sipOnly));
    logger->installMessageHandler();

    // A category with appenders of its own stays there unless it is also
    // sent to the global instance.
    qCDebug(lcTestSip) << "one";
    QCOMPARE(sipOnly, QStringList{"sip|D|one"});
    QCOMPARE(global, QStringList());
    // Affects later messages only: "one" is not sent again, so the global list starts with "two".
    logger->logToGlobalInstance(QStringLiteral("sip"), true);
    qCDebug(lcTestSip) << "two";
    QCOMPARE(sipOnly, (QStringList{"sip|D|one", "sip|D|two"}));
    QCOMPARE(global, QStringList{"sip|D|two"});
    // Any other category goes to the global appenders.
    qCDebug(lcTestCore) << "three";
    QCOMPARE(global, (QStringList{"sip|D|two", "core|D|three"}));
    QCOMPARE(sipOnly.size(), 2);
}

void tst_logger::traceOnlyWhereDetailAllows()
{
    QStringList console;
    QStringList file;
    auto* consoleLike = new captureAppender(&console); // the library default: Debug
    auto* fileLike = new captureAppender(&file);
    // Qt has no message type below debug, so trace lines enter through LOG_TRACE, and only an
    // appender lowered to Trace keeps them.
    fileLike->setDetailsLevel(Level::Trace);
    Logger::globalInstance()->registerAppender(consoleLike);
    Logger::globalInstance()->registerAppender(fileLike);
    Logger::globalInstance()->installMessageHandler();
    LOG_TRACE("sip", QStringLiteral("fine detail"));
    qCDebug(lcTestSip) << "debug";
    QCOMPARE(file, (QStringList{"sip|T|fine detail", "sip|D|debug"}));
    QCOMPARE(console, QStringList{"sip|D|debug"});
    // The level can change while the appender is registered. Info now lies below the limit, so of
    // the next two messages only "warn" is added.
    consoleLike->setDetailsLevel(Level::Warning);
    qCInfo(lcTestSip) << "info";
    qCWarning(lcTestSip) << "warn";
    QCOMPARE(console, (QStringList{"sip|D|debug", "sip|W|warn"}));
}

void tst_logger::fileLinesMatchFormat()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("yod.log");
    auto* file = new RollingFileAppender(path);
    file->setFormat(kFileFormat);
    file->setDetailsLevel(Level::Trace);
    Logger::globalInstance()->registerAppender(file);
    Logger::globalInstance()->installMessageHandler();
    qCInfo(lcTestCore) << "Starting the application";
    LOG_TRACE("sip", QStringLiteral("trace line"));
    qWarning() << "no category";
    // The appender is still registered and has not been closed, so its lines must already be on
    // disk after each message.
    const QStringList lines = readLines(path);
    QCOMPARE(lines.size(), 3);
    // The category may be empty, but the file must be the bare name without a directory. Letters
    // other than the six level letters fail.
    const QRegularExpression line(QStringLiteral(
        "^\\[\\d{8} \\d{2}:\\d{2}:\\d{2}\\] \\[[TDIWEF]\\] \\[[^\\]]*\\] \\[tst_logger\\.cpp:\\d+\\] - .+$"));
    for (const QString& text : lines)
        QVERIFY2(line.match(text).hasMatch(), qPrintable(text));
    QVERIFY(lines.at(0).contains("] [I] [core] ["));
    QVERIFY(lines.at(1).contains("] [T] [sip] ["));
    QVERIFY(lines.at(2).contains("] [W] [] ["));
}

void tst_logger::dailyRollOver()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("yod.log");
    QDateTime now(QDate(2024, 3, 30), QTime(23, 59, 0));
    auto* file = new RollingFileAppender(path);
    file->setFormat(QStringLiteral("%{message}\n"));
    // The lambda refers to the local variable, so changing now moves the appender's clock.
    file->setClock([&now] { return now; });
    Logger::globalInstance()->registerAppender(file);
    // Calling write() directly bypasses Qt, so no message handler has to be installed.
    Logger::globalInstance()->write(Level::Info, "core", __FILE__, __LINE__, Q_FUNC_INFO, "first day");
    now = now.addSecs(30);
    Logger::globalInstance()->write(Level::Info, "core", __FILE__, __LINE__, Q_FUNC_INFO, "same day");
    // 23:59:00 plus 30 and 60 seconds is 00:00:30 on 31 March.
    now = now.addSecs(60); // past midnight
    Logger::globalInstance()->write(Level::Info, "core", __FILE__, __LINE__, Q_FUNC_INFO, "next day");
    QCOMPARE(readLines(path), QStringList{"next day"});
    // The rolled file is named after the day its lines were written, not the day it was rolled.
    QCOMPARE(readLines(path + ".2024-03-30"), (QStringList{"first day", "same day"}));
}

void tst_logger::keepsAtMostFiveFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("yod.log");
    QDateTime now(QDate(2024, 5, 1), QTime(12, 0));
    auto* file = new RollingFileAppender(path);
    file->setFormat(QStringLiteral("%{message}\n"));
    // The limit counts the current file too. Nine days from 1 to 9 May leave yod.log for the 9th
    // and four dated files, the 5th to the 8th; the older four are removed.
    file->setLogFilesLimit(5);
    file->setClock([&now] { return now; });
    Logger::globalInstance()->registerAppender(file);
    for (int day = 0; day < 9; ++day) {
        Logger::globalInstance()->write(Level::Info, "core", __FILE__, __LINE__, Q_FUNC_INFO,
                                        now.date().toString(Qt::ISODate));
        now = now.addDays(1);
    }
    QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    QCOMPARE(files, (QStringList{"yod.log", "yod.log.2024-05-05", "yod.log.2024-05-06", "yod.log.2024-05-07",
                                 "yod.log.2024-05-08"}));
    QCOMPARE(readLines(path), QStringList{"2024-05-09"});
    QCOMPARE(readLines(path + ".2024-05-05"), QStringList{"2024-05-05"});
}

void tst_logger::oldFileRolledAtStart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("yod.log");
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("from an earlier run\n");
        // Written out before the time is set, since a later write on closing would move the
        // modification time to the present.
        old.flush();
        QVERIFY(old.setFileTime(QDateTime(QDate(2024, 6, 1), QTime(8, 0)), QFileDevice::FileModificationTime));
        old.close();
    }
    // Two days after the file's time: the suffix must come from the file's own date, 2024-06-01,
    // not from yesterday's.
    QDateTime now(QDate(2024, 6, 3), QTime(9, 0));
    auto* file = new RollingFileAppender(path);
    file->setFormat(QStringLiteral("%{message}\n"));
    file->setClock([&now] { return now; });
    Logger::globalInstance()->registerAppender(file);
    Logger::globalInstance()->write(Level::Info, "core", __FILE__, __LINE__, Q_FUNC_INFO, "this run");
    QCOMPARE(readLines(path), QStringList{"this run"});
    QCOMPARE(readLines(path + ".2024-06-01"), QStringList{"from an earlier run"});
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_logger)
#include "tst_logger.moc"
