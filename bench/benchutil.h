#pragma once
// Shared helpers of the benchmark programs: a median timer, the process's
// resident memory, a fixed-width table and deterministic test data.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <functional>

namespace bench {

// Runs body at least minRuns and at most maxRuns times, stopping once the
// timed runs have taken budgetMs together (a single run over twice the
// budget ends the case alone); setup and teardown run around every run,
// outside the timing. Returns the run times in nanoseconds.
inline QVector<qint64> timeRuns(const std::function<void()>& body, const std::function<void()>& setup = {},
                                const std::function<void()>& teardown = {}, int minRuns = 3, int maxRuns = 9,
                                qint64 budgetMs = 1500)
{
    QVector<qint64> times;
    qint64 total = 0;
    const qint64 budget = budgetMs * 1000000;
    while (times.size() < maxRuns && (times.size() < minRuns || total < budget) &&
           !(times.size() == 1 && total > 2 * budget)) {
        if (setup)
            setup();
        QElapsedTimer timer;
        timer.start();
        body();
        const qint64 ns = timer.nsecsElapsed();
        if (teardown)
            teardown();
        times.append(ns);
        total += ns;
    }
    return times;
}

inline qint64 median(QVector<qint64> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int mid = values.size() / 2;
    return values.size() % 2 ? values.at(mid) : (values.at(mid - 1) + values.at(mid)) / 2;
}

inline qint64 minimum(const QVector<qint64>& values)
{
    return values.isEmpty() ? 0 : *std::min_element(values.cbegin(), values.cend());
}

inline QString duration(double ns)
{
    if (ns < 1e3)
        return QString::number(ns, 'f', 0) + QStringLiteral(" ns");
    if (ns < 1e6)
        return QString::number(ns / 1e3, 'f', 1) + QStringLiteral(" us");
    if (ns < 1e9)
        return QString::number(ns / 1e6, 'f', 2) + QStringLiteral(" ms");
    return QString::number(ns / 1e9, 'f', 2) + QStringLiteral(" s");
}

// A line of /proc/self/status in KiB ("VmRSS", "VmHWM"); 0 where unknown.
inline qint64 statusKiB(const char* key)
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

inline qint64 rssKiB() { return statusKiB("VmRSS"); }
inline qint64 peakRssKiB() { return statusKiB("VmHWM"); }

// Lets the peak start again from the current size (Linux 4.0 and later);
// false where the kernel does not allow it, and the peak is the process's.
inline bool resetPeakRss()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

// Hands freed heap pages back, so that the resident size after a clean-up
// is not the previous case's high-water mark.
inline void trimHeap()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

inline QString mib(qint64 kib)
{
    return QString::number(double(kib) / 1024.0, 'f', 1) + QStringLiteral(" MiB");
}

class table {
public:
    explicit table(const QString& title)
    {
        std::printf("\n%s\n", qPrintable(title));
        line(QStringLiteral("case"), QStringLiteral("n"), QStringLiteral("runs"), QStringLiteral("median"),
             QStringLiteral("min"), QStringLiteral("notes"));
        std::printf("%s\n", QString(110, QLatin1Char('-')).toUtf8().constData());
    }

    // One row; perOp divides the run times, for cases that repeat an
    // operation inside a run.
    void row(const QString& name, int n, const QVector<qint64>& times, const QString& notes = QString(),
             int perOp = 1)
    {
        if (times.isEmpty()) {
            line(name, QString::number(n), QStringLiteral("0"), QStringLiteral("-"), QStringLiteral("-"), notes);
            return;
        }
        const double div = std::max(1, perOp);
        QString med = duration(double(median(times)) / div);
        QString min = duration(double(minimum(times)) / div);
        if (perOp > 1) {
            med += QStringLiteral("/op");
            min += QStringLiteral("/op");
        }
        line(name, QString::number(n), QString::number(times.size()), med, min, notes);
        std::fflush(stdout);
    }

private:
    static void line(const QString& a, const QString& b, const QString& c, const QString& d, const QString& e,
                     const QString& f)
    {
        std::printf("%-40s %7s %5s %14s %14s  %s\n", a.toUtf8().constData(), b.toUtf8().constData(),
                    c.toUtf8().constData(), d.toUtf8().constData(), e.toUtf8().constData(), f.toUtf8().constData());
    }
};

// Deterministic data: the same names and numbers on every run.
class generator {
public:
    explicit generator(quint32 seed = 12345) : m_state(seed) {}
    quint32 next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    int below(int bound) { return bound > 0 ? int(next() % quint32(bound)) : 0; }
    QString firstName()
    {
        static const QStringList names{"Anna", "Erik", "Maja", "Lars", "Ida", "Olof", "Sara", "Nils", "Karin",
                                       "Jonas", "Elin", "Per", "Linnea", "Hugo", "Agnes", "Tomas", "Frida", "Axel"};
        return names.at(below(names.size()));
    }
    QString surname()
    {
        static const QStringList syllables{"berg", "lund", "strom", "holm", "dahl", "gren", "sten", "vik", "ek",
                                           "mark", "fors", "by", "ro", "kvist"};
        QString s = syllables.at(below(syllables.size())) + syllables.at(below(syllables.size()));
        s[0] = s.at(0).toUpper();
        return s;
    }
    QString number(const char* prefix, int digits)
    {
        QString s = QString::fromLatin1(prefix);
        for (int i = 0; i < digits; ++i)
            s += QChar(QLatin1Char(char('0' + below(10))));
        return s;
    }

private:
    quint32 m_state;
};

// What every benchmark does first: no display needed, and settings and data
// folders of test mode instead of the user's own.
inline void prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
}

// Keeps the output to the figures: the modules' debug lines would drown them.
inline void quietMessages()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
}

} // namespace bench
