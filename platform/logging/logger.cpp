/*
 * Carries log lines from Qt's message output and from direct calls to the appenders that print or
 * store them. messageHandler() or a caller hands the parts of a line to Logger::write(), which
 * builds a Record, picks the targets by category and calls Appender::write() on each. That filters
 * by level, expands the format and passes the finished text to the subclass's append(). The
 * logger's mutex guards its lists and is released before the appenders run; each appender has a
 * mutex of its own, held during append().
 */
#include "logger.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

namespace ravulog {

QString typeOne(Level level)
{
    switch (level) {
    case Level::Trace: return QStringLiteral("T");
    case Level::Debug: return QStringLiteral("D");
    case Level::Info: return QStringLiteral("I");
    case Level::Warning: return QStringLiteral("W");
    case Level::Error: return QStringLiteral("E");
    case Level::Fatal: return QStringLiteral("F");
    }
    // Reached only by a value outside the enumeration. With no default branch, the compiler can
    // warn when a new level is missing here.
    return QStringLiteral("?");
}

QString typeName(Level level)
{
    switch (level) {
    case Level::Trace: return QStringLiteral("Trace");
    case Level::Debug: return QStringLiteral("Debug");
    case Level::Info: return QStringLiteral("Info");
    case Level::Warning: return QStringLiteral("Warning");
    case Level::Error: return QStringLiteral("Error");
    case Level::Fatal: return QStringLiteral("Fatal");
    }
    return QString();
}

// Works in two passes: forward to the "(" that opens the argument list, then backward to the
// blank, "*" or "&" before the name. In the example below "(" is at 27 and the last blank at 12,
// so 14 characters from 13 are returned. Without a "(" the whole text is searched.
QString shortFunctionName(const QString& signature)
{
    // "static core* core::instance()" -> "core::instance": the name before the
    // argument list, without return type, qualifiers and pointer marks.
    int depth = 0;
    int end = signature.size();
    for (int i = 0; i < signature.size(); ++i) {
        const QChar c = signature.at(i);
        if (c == QLatin1Char('<'))
            ++depth;
        else if (c == QLatin1Char('>') && depth > 0)
            --depth;
        else if (c == QLatin1Char('(') && depth == 0 && i > 0) {
            end = i;
            break;
        }
    }
    int start = 0;
    // Blanks inside template arguments do not end the name: "void box<a, b>::put(int)" gives
    // "box<a, b>::put".
    depth = 0;
    for (int i = end - 1; i >= 0; --i) {
        const QChar c = signature.at(i);
        if (c == QLatin1Char('>'))
            ++depth;
        else if (c == QLatin1Char('<') && depth > 0)
            --depth;
        else if (depth == 0 && (c == QLatin1Char(' ') || c == QLatin1Char('*') || c == QLatin1Char('&'))) {
            start = i + 1;
            break;
        }
    }
    return signature.mid(start, end - start);
}

Appender::~Appender() = default;

void Appender::setFormat(const QString& format)
{
    QMutexLocker lock(&m_mutex);
    m_format = format;
}

QString Appender::format() const
{
    QMutexLocker lock(&m_mutex);
    return m_format;
}

void Appender::setDetailsLevel(Level level)
{
    QMutexLocker lock(&m_mutex);
    m_level = level;
}

Level Appender::detailsLevel() const
{
    QMutexLocker lock(&m_mutex);
    return m_level;
}

QString Appender::formatted(const Record& r) const
{
    // Works on a copy, so that the lock is not held while the text is built. Only the format is
    // scanned for placeholders; a "%{" inside the message is copied as it is.
    const QString fmt = format();
    QString out;
    out.reserve(fmt.size() + r.message.size() + 64);
    int i = 0;
    while (i < fmt.size()) {
        const QChar c = fmt.at(i);
        // A backslash followed by the letter n, as in a format read from a settings file; a real
        // line feed is copied like other characters.
        if (c == QLatin1Char('\\') && i + 1 < fmt.size() && fmt.at(i + 1) == QLatin1Char('n')) {
            out += QLatin1Char('\n');
            i += 2;
            continue;
        }
        if (c != QLatin1Char('%') || i + 1 >= fmt.size() || fmt.at(i + 1) != QLatin1Char('{')) {
            out += c;
            ++i;
            continue;
        }
        const int close = fmt.indexOf(QLatin1Char('}'), i + 2);
        // Without a closing brace the rest of the format is plain text.
        if (close < 0) {
            out += fmt.mid(i);
            break;
        }
        const QString name = fmt.mid(i + 2, close - i - 2);
        i = close + 1;
        QString argument;
        // In "%{time}{HH:mm}" the name ends at 6, the second brace opens at 7 and closes at 13, so
        // the argument is "HH:mm" and scanning goes on at 14. The group is consumed after other
        // placeholders too, though only time uses it; an unclosed one stays as text.
        if (i < fmt.size() && fmt.at(i) == QLatin1Char('{')) {
            const int argClose = fmt.indexOf(QLatin1Char('}'), i + 1);
            if (argClose > 0) {
                argument = fmt.mid(i + 1, argClose - i - 1);
                i = argClose + 1;
            }
        }
        if (name == QLatin1String("time"))
            out += r.time.toString(argument.isEmpty() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz") : argument);
        else if (name == QLatin1String("Type"))
            out += typeName(r.level);
        else if (name == QLatin1String("TypeOne"))
            out += typeOne(r.level);
        else if (name == QLatin1String("category"))
            out += r.category;
        else if (name == QLatin1String("file"))
            out += QFileInfo(r.file).fileName();
        else if (name == QLatin1String("File"))
            out += r.file;
        else if (name == QLatin1String("line"))
            out += QString::number(r.line);
        else if (name == QLatin1String("function"))
            out += shortFunctionName(r.function);
        else if (name == QLatin1String("Function"))
            out += r.function;
        else if (name == QLatin1String("message"))
            out += r.message;
        else
            out += QStringLiteral("%{") + name + QLatin1Char('}');
    }
    return out;
}

void Appender::write(const Record& record)
{
    // Relies on the levels being declared in rising order: with Warning (3) set, Info (2) is
    // dropped, before any formatting is done.
    if (static_cast<int>(record.level) < static_cast<int>(detailsLevel()))
        return;
    const QString text = formatted(record);
    // Taken only now because detailsLevel() and format() lock the same non-recursive mutex;
    // locking earlier would deadlock. For the same reason an append() must not call the public
    // setters and getters of the base class.
    QMutexLocker lock(&m_mutex);
    append(text);
}

void ConsoleAppender::append(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    // No line end is added; it has to come from the format.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// Opens nothing yet. The file is opened by the first append(), so a clock or limit set before that
// already applies to it.
RollingFileAppender::RollingFileAppender(const QString& fileName)
    : m_fileName(fileName), m_clock([] { return QDateTime::currentDateTime(); })
{
}

RollingFileAppender::~RollingFileAppender()
{
    m_file.close();
}

QString RollingFileAppender::fileName() const
{
    return m_fileName;
}

void RollingFileAppender::setLogFilesLimit(int limit)
{
    // At least 1, because the current file counts. A new limit takes effect at the next roll-over.
    m_limit = qMax(1, limit);
}

int RollingFileAppender::logFilesLimit() const
{
    return m_limit;
}

void RollingFileAppender::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void RollingFileAppender::openFile()
{
    QFileInfo info(m_fileName);
    QDir().mkpath(info.absolutePath());
    m_fileDate = m_clock().date();
    // A file left by an earlier run is rolled over under the day it was last written, so that its
    // lines do not mix with today's. An empty one is simply reused.
    if (info.exists() && info.size() > 0) {
        const QDate written = info.lastModified().date();
        if (written.isValid() && written < m_fileDate)
            rollOver(written);
    }
    m_file.setFileName(m_fileName);
    m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void RollingFileAppender::rollOver(const QDate& fileDate)
{
    // Closed before the rename, and because the callers then set the name and open the file anew.
    m_file.close();
    QString target = m_fileName + QLatin1Char('.') + fileDate.toString(QStringLiteral("yyyy-MM-dd"));
    // QFile::rename() does not overwrite, so a free name is sought: the date alone, then the date
    // with ".1", ".2" and so on.
    for (int n = 1; QFile::exists(target); ++n)
        target = m_fileName + QLatin1Char('.') + fileDate.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('.') +
                 QString::number(n);
    QFile::rename(m_fileName, target);
    removeOldFiles();
}

void RollingFileAppender::removeOldFiles()
{
    QFileInfo info(m_fileName);
    QDir dir(info.absolutePath());
    // The pattern needs a dot after the file name, so the current file is not in the list; hence
    // the limit minus one below. With a limit of 5 and five rolled files, the first is deleted and
    // four stay.
    QFileInfoList rolled = dir.entryInfoList({info.fileName() + QStringLiteral(".*")}, QDir::Files, QDir::Name);
    // The names sort by date; the current file counts as one of the kept ones.
    while (rolled.size() > m_limit - 1) {
        QFile::remove(rolled.first().absoluteFilePath());
        rolled.removeFirst();
    }
}

void RollingFileAppender::append(const QString& text)
{
    // Also true after a failed open, so each later line tries again.
    if (!m_file.isOpen()) {
        openFile();
    } else {
        const QDate today = m_clock().date();
        if (today != m_fileDate) {
            // Needs the day the lines were written on, so it runs before m_fileDate moves to
            // today. Any change of date triggers it, also a clock set back.
            rollOver(m_fileDate);
            m_fileDate = today;
            m_file.setFileName(m_fileName);
            m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
        }
    }
    // The line is dropped when the file cannot be opened.
    if (!m_file.isOpen())
        return;
    m_file.write(text.toUtf8());
    // Flushed after each line, so that the last ones are handed to the system even if the program
    // aborts.
    m_file.flush();
}

Logger* Logger::globalInstance()
{
    static Logger instance;
    return &instance;
}

Logger::~Logger()
{
    // Qt's own handler is restored first, so that later messages do not reach a logger being
    // destroyed.
    qInstallMessageHandler(nullptr);
    removeAllAppenders();
}

void Logger::removeAllAppenders()
{
    QMutexLocker lock(&m_mutex);
    // An appender may be registered globally and for several categories; collecting each pointer
    // once keeps it from being deleted twice. The m_toGlobal settings are kept.
    QList<Appender*> all = m_appenders;
    for (const auto& list : qAsConst(m_categoryAppenders))
        for (Appender* a : list)
            if (!all.contains(a))
                all.append(a);
    m_appenders.clear();
    m_categoryAppenders.clear();
    qDeleteAll(all);
}

void Logger::registerAppender(Appender* appender)
{
    QMutexLocker lock(&m_mutex);
    // Registering the same appender again has no effect, so it does not get a line twice.
    if (!m_appenders.contains(appender))
        m_appenders.append(appender);
}

void Logger::registerCategoryAppender(const QString& category, Appender* appender)
{
    QMutexLocker lock(&m_mutex);
    auto& list = m_categoryAppenders[category];
    if (!list.contains(appender))
        list.append(appender);
}

void Logger::logToGlobalInstance(const QString& category, bool enabled)
{
    QMutexLocker lock(&m_mutex);
    m_toGlobal[category] = enabled;
}

void Logger::write(const Record& record)
{
    // Copied under the lock and written to after it, so that a slow appender does not hold up
    // other threads in the logger.
    QList<Appender*> targets;
    {
        QMutexLocker lock(&m_mutex);
        const auto own = m_categoryAppenders.constFind(record.category);
        const bool hasOwn = own != m_categoryAppenders.constEnd() && !own->isEmpty();
        if (hasOwn)
            targets = *own;
        // A category with its own appender and no m_toGlobal entry reaches only that appender.
        // With the entry set, the global ones are added, and an appender in both lists still gets
        // the line once.
        if (!hasOwn || m_toGlobal.value(record.category, false))
            for (Appender* a : qAsConst(m_appenders))
                if (!targets.contains(a))
                    targets.append(a);
    }
    for (Appender* a : qAsConst(targets))
        a->write(record);
}

void Logger::write(Level level, const char* category, const char* file, int line, const char* function,
                   const QString& message)
{
    Record r;
    // The real time of the call, not a RollingFileAppender's replaceable clock.
    r.time = QDateTime::currentDateTime();
    r.level = level;
    // Qt passes null for file and function when built without message context; null becomes an
    // empty string.
    r.category = QString::fromUtf8(category ? category : "");
    r.file = QString::fromUtf8(file ? file : "");
    r.line = line;
    r.function = QString::fromUtf8(function ? function : "");
    r.message = message;
    write(r);
}

static void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Debug also stands for a message type the switch does not list.
    Level level = Level::Debug;
    switch (type) {
    case QtDebugMsg: level = Level::Debug; break;
    case QtInfoMsg: level = Level::Info; break;
    case QtWarningMsg: level = Level::Warning; break;
    case QtCriticalMsg: level = Level::Error; break;
    case QtFatalMsg: level = Level::Fatal; break;
    }
    const char* category = context.category;
    // Qt names the category of plain qDebug() lines "default"; the logger's records use an empty
    // one for them.
    if (category && qstrcmp(category, "default") == 0)
        category = "";
    Logger::globalInstance()->write(level, category, context.file, context.line, context.function, message);
    // Comes after the write, so that the fatal line is out first. abort() runs no destructors, so
    // nothing may be left in a buffer by then.
    if (type == QtFatalMsg)
        std::abort();
}

void Logger::installMessageHandler()
{
    // Applies to the whole process and replaces the handler set before; ~Logger() undoes it.
    qInstallMessageHandler(messageHandler);
}

} // namespace ravulog
