/*
 * Puts a Qt message handler in front of the current one; it stores each text in a mutex-guarded
 * list and passes the message on. Tests search copies of that list, so no lock is held while they
 * compare.
 */
#pragma once

// Keeps the log lines of a test run; the driver logs from several threads.
#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>

namespace logcapture {

inline QMutex& lock()
{
    static QMutex mutex;
    return mutex;
}

inline QStringList& lines()
{
    static QStringList all;
    return all;
}

inline QtMessageHandler& previous()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    {
        // The inner block frees the mutex before the previous handler runs, so slow output does
        // not hold up readers.
        QMutexLocker locker(&lock());
        lines().append(text);
    }
    if (previous())
        previous()(type, context, text);
}

// Call once: a second call would make the handler its own predecessor.
inline void install()
{
    previous() = qInstallMessageHandler(handler);
}

inline void clear()
{
    QMutexLocker locker(&lock());
    lines().clear();
}

inline QStringList all()
{
    QMutexLocker locker(&lock());
    return lines();
}

inline bool contains(const QString& line)
{
    return all().contains(line);
}

inline bool startsWith(const QString& prefix)
{
    const QStringList copy = all();
    return std::any_of(copy.cbegin(), copy.cend(), [&](const QString& line) { return line.startsWith(prefix); });
}

} // namespace logcapture
