#pragma once

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <functional>

// A small logging layer: a process-wide logger with appenders, per-category
// appenders and a Qt message handler, so that qDebug()/qCDebug() lines of the
// whole program end up in the same appenders.
namespace ravulog {

enum class Level { Trace, Debug, Info, Warning, Error, Fatal };

struct Record {
    QDateTime time;
    Level level = Level::Debug;
    QString category; // empty for lines without a category
    QString file;     // source path as the compiler gave it
    int line = 0;
    QString function;
    QString message;
};

// One letter per level: T, D, I, W, E, F.
QString typeOne(Level level);
QString typeName(Level level);
// The bare name of a function from its full signature (Q_FUNC_INFO).
QString shortFunctionName(const QString& signature);

class Appender {
public:
    virtual ~Appender();

    // Placeholders: %{time}{<QDateTime format>}, %{Type}, %{TypeOne},
    // %{category}, %{file} (file name only), %{File} (as given), %{line},
    // %{function} (bare name), %{Function} (full signature), %{message}, and
    // "\n" as a real line feed.
    void setFormat(const QString& format);
    QString format() const;
    void setDetailsLevel(Level level);
    Level detailsLevel() const;

    void write(const Record& record);
    QString formatted(const Record& record) const;

protected:
    virtual void append(const QString& text) = 0;

private:
    mutable QMutex m_mutex;
    QString m_format = QStringLiteral("%{time}{yyyy-MM-ddTHH:mm:ss.zzz} [%{Type}] <%{function}> %{message}\n");
    Level m_level = Level::Debug;
};

class ConsoleAppender : public Appender {
protected:
    void append(const QString& text) override;
};

// Writes to one file and rolls it over when the day changes; keeps at most
// logFilesLimit files in all (the current one and the rolled ones).
class RollingFileAppender : public Appender {
public:
    explicit RollingFileAppender(const QString& fileName);
    ~RollingFileAppender() override;

    QString fileName() const;
    void setLogFilesLimit(int limit);
    int logFilesLimit() const;
    // The clock decides when a day has passed; tests replace it.
    void setClock(std::function<QDateTime()> clock);

protected:
    void append(const QString& text) override;

private:
    void openFile();
    void rollOver(const QDate& fileDate);
    void removeOldFiles();

    QString m_fileName;
    QFile m_file;
    QDate m_fileDate;
    int m_limit = 5;
    std::function<QDateTime()> m_clock;
};

class Logger {
public:
    static Logger* globalInstance();

    // Appenders are owned by the logger and deleted with it.
    void registerAppender(Appender* appender);
    void registerCategoryAppender(const QString& category, Appender* appender);
    // A category with appenders of its own writes to the global appenders only
    // when this is set; a category without appenders always does.
    void logToGlobalInstance(const QString& category, bool enabled);

    void write(const Record& record);
    void write(Level level, const char* category, const char* file, int line, const char* function,
               const QString& message);

    // Routes Qt's message output (qDebug, qCWarning, ...) to this logger.
    void installMessageHandler();
    void removeAllAppenders();

    ~Logger();

private:
    Logger() = default;
    QMutex m_mutex;
    QList<Appender*> m_appenders;
    QHash<QString, QList<Appender*>> m_categoryAppenders;
    QHash<QString, bool> m_toGlobal;
};

} // namespace ravulog

// Trace has no counterpart in Qt's message types, so it goes to the logger
// directly.
#define LOG_TRACE(category, message)                                                                                   \
    ravulog::Logger::globalInstance()->write(ravulog::Level::Trace, category, __FILE__, __LINE__, Q_FUNC_INFO, message)
