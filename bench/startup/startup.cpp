// Start-up, memory and idle figures of the real program, measured beside a
// bare Qt Quick Controls 1 window in the same run, under the X display this
// runs in (scripts/bench starts a headless one):
//   - process start to the first window mapped, and RSS/PSS some seconds
//     after it, for the bare window and for the program's sign-in window;
//   - signed in (by typing, as a user does) against the local service with
//     its demo company and with N made-up colleagues more: RSS, the RSS per
//     directory row, the time from the users reply to the first request the
//     join sends, and the CPU the program uses at idle.
// Every figure is a median over the measured runs, after one warm-up run;
// ratios to the bare window or to the demo company are printed beside them,
// as the machines are shared and noisy.
//
//   bench_startup [--runs N] [--signed-in-runs N] [--users N] [--settle S] [--idle S]
#include "../benchutil.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <csignal>
#include <unistd.h>

namespace {

// The defaults repeat those of the options in main, which overwrite them. signedInSettleSeconds
// has no option and stays at 20; binDir is filled in from the folder of the running program.
struct options {
    int runs = 5;
    int signedInRuns = 3;
    int users = 8000;
    int settleSeconds = 15;
    int signedInSettleSeconds = 20;
    int idleSeconds = 30;
    QString binDir;
};

// Watches the root window for top-level windows being mapped.
class mapWatch {
public:
    // Leaves m_ok false when no display answers. The other methods use the connection without a
    // test of their own, so ok() has to be asked first.
    mapWatch()
    {
        // xcb_connect returns an object even when it fails, so the error must be asked for
        // separately, and the destructor releases the object in that case too.
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // On the root window this mask reports the mapping of its direct children, whichever
        // client made them. Windows of other processes therefore show up as well and are sorted
        // out by pid.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_pidAtom = atom("_NET_WM_PID");
        xcb_flush(m_connection);
        m_ok = true;
    }
    ~mapWatch()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    bool ok() const { return m_ok; }

    // Throws away what is queued without blocking, so that a later wait cannot match a window
    // mapped before this call. xcb hands over each event as allocated memory that the caller
    // frees.
    void drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            free(event);
    }

    // Waits for a window of process pid, at least minSize wide and high, to
    // be mapped; its id, or 0 on time-out.
    xcb_window_t waitForWindow(qint64 pid, int minWidth, int minHeight, int timeoutMs, int maxWidth = 100000)
    {
        // Events are taken off the queue one by one, and those that do not fit are gone
        // afterwards: a second wait cannot find a window that this one passed over.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeoutMs) {
            xcb_generic_event_t* event = xcb_poll_for_event(m_connection);
            if (!event) {
                // Polling lets the loop keep its time-out, and the short pause leaves the
                // processor to the program being timed.
                QThread::usleep(500);
                continue;
            }
            xcb_window_t window = 0;
            // The top bit only marks an event sent by another client, so it is masked off before
            // the type is compared.
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                // Override-redirect windows, such as menus and tooltips, bypass the window manager
                // and do not count as a window of the program here.
                if (!map->override_redirect)
                    window = map->window;
            }
            free(event);
            // A window may be gone by the time it is asked about. pidOf then gives -1 and sizeOf
            // an invalid size, and the wait goes on.
            if (window && pidOf(window) == pid) {
                const QSize size = sizeOf(window);
                if (size.width() >= minWidth && size.height() >= minHeight && size.width() <= maxWidth)
                    return window;
            }
        }
        return 0;
    }

private:
    // Like pidOf and sizeOf below, this waits for an answer from the server and must free it. The
    // reply is null when the request failed, and a fallback value is returned then.
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }
    qint64 pidOf(xcb_window_t window)
    {
        // Asks for one 32-bit unit from the start of the property. A window that does not carry it
        // gives a length of 0 instead of 4 bytes, and so the pid -1.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        qint64 pid = -1;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = *static_cast<uint32_t*>(xcb_get_property_value(reply));
        free(reply);
        return pid;
    }
    QSize sizeOf(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* reply =
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        const QSize size = reply ? QSize(reply->width, reply->height) : QSize();
        free(reply);
        return size;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    bool m_ok = false;
};

// A fresh home with its XDG folders, as a new user has.
struct freshHome {
    // Deleted with its contents when the struct goes out of scope, so it must outlive the process
    // that uses it: callers declare it before their QProcess, which is then destroyed first.
    QTemporaryDir dir;
    QProcessEnvironment environment(const QProcessEnvironment& base) const
    {
        // Works on a copy, so the same base serves every run.
        QProcessEnvironment env = base;
        const QString root = dir.path();
        for (const char* sub : {"home", "home/.config", "home/.local/share", "home/.cache", "run"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub));
        QFile::setPermissions(root + QStringLiteral("/run"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The XDG variables are set along with HOME because values inherited from base would take
        // precedence over it and lead back to the folders of the real user.
        env.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/home/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/home/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/home/.cache"));
        // The session's runtime folder stays: PulseAudio and D-Bus live there.
        return env;
    }
};

// Both stay 0 when they cannot be read. RSS counts a page shared with other processes in full,
// while PSS counts only this process's share of it.
struct memory {
    qint64 rssKiB = 0;
    qint64 pssKiB = 0;
};

memory memoryOf(qint64 pid)
{
    memory m;
    QFile file(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return m;
    // A line looks like "Rss:    51200 kB"; simplified() folds the run of blanks, so the number
    // becomes the second part. Names are compared whole, which keeps entries such as Pss_Anon:
    // from overwriting the total.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() < 2)
            continue;
        if (parts.at(0) == "Rss:")
            m.rssKiB = parts.at(1).toLongLong();
        else if (parts.at(0) == "Pss:")
            m.pssKiB = parts.at(1).toLongLong();
    }
    return m;
}

// CPU time of a process, in nanoseconds: the sum over its threads of the time
// the scheduler ran them (schedstat), not the clock ticks of /proc/<pid>/stat,
// whose 10 ms steps are a twentieth of the idle goal over 20 s.
qint64 cpuNs(qint64 pid)
{
    // Each thread has a folder named by its id here. An empty list means that the process is gone,
    // reported as -1 to tell it from a process that has used no time.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (ids.isEmpty())
        return -1;
    qint64 total = 0;
    for (const QString& id : ids) {
        QFile file(tasks.filePath(id + QStringLiteral("/schedstat")));
        // The first number in the file is the time spent running. A thread that ends between the
        // listing and this read adds nothing.
        if (file.open(QIODevice::ReadOnly))
            total += file.readAll().split(' ').value(0).toLongLong();
    }
    return total;
}

// Asks the process to end and kills it after 5 s, so the call can block for about 7 s. It returns
// at once for a process that is not running.
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(2000);
    }
}

// Keeps Qt's events going while it waits, which a plain sleep would not. processEvents returns as
// soon as nothing is pending, so the short sleep keeps the loop from spinning.
void waitSeconds(int seconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < qint64(seconds) * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
}

// The three lists are appended to together, one entry per measured run, so they have the same
// length and share their index. Memory is in KiB.
struct firstWindow {
    QVector<qint64> mappedNs;
    QVector<qint64> rss;
    QVector<qint64> pss;
};

// One start of a program to its first window, then its memory once settled.
firstWindow measureFirstWindow(mapWatch& watch, const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& base, int runs, int settleSeconds, int minWidth,
                               int minHeight)
{
    // Any failure ends the series and returns what was gathered so far. That is nothing if no
    // measured run was completed, which main detects by the empty list.
    firstWindow result;
    // Makes one pass more than asked for: with runs = 5 it counts from 0 to 5, and pass 0 is left
    // out of the result.
    for (int run = 0; run <= runs; ++run) {
        freshHome home;
        QProcess process;
        process.setProcessEnvironment(home.environment(base));
        process.setProgram(program);
        process.setArguments(arguments);
        // The wait for the window does not read from the process, so its output goes to the null
        // device and not into a pipe that could fill up.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        watch.drain();
        QElapsedTimer timer;
        // The clock starts before the process does, so loading the program and its libraries is
        // part of the figure.
        timer.start();
        process.start();
        if (!process.waitForStarted(10000)) {
            std::fprintf(stderr, "cannot start %s\n", qPrintable(program));
            return result;
        }
        const xcb_window_t window = watch.waitForWindow(process.processId(), minWidth, minHeight, 60000);
        // Read straight after the wait, so that neither the check nor the settling time adds to
        // it.
        const qint64 ns = timer.nsecsElapsed();
        if (!window) {
            std::fprintf(stderr, "%s showed no window\n", qPrintable(program));
            stop(process);
            return result;
        }
        waitSeconds(settleSeconds);
        const memory m = memoryOf(process.processId());
        stop(process);
        if (run == 0)
            continue; // warm-up
        result.mappedNs.append(ns);
        result.rss.append(m.rssKiB);
        result.pss.append(m.pssKiB);
    }
    return result;
}

// Runs a service with a state folder of its own and reads its output for two things: the login it
// prints at start and its request log. The object owns both process and folder; the destructor
// stops the process before the members are destroyed, so the folder is still there while it shuts
// down.
class localService {
public:
    // Returns true once the login line has appeared, the sign used here that the service is up,
    // and false after 20 s or when the process ends first. login() and password() are empty until
    // then.
    bool start(const QString& program, int users, const QProcessEnvironment& env)
    {
        m_process.setProcessEnvironment(env);
        m_process.setProgram(program);
        m_process.setArguments({QStringLiteral("--state-dir"), m_dir.filePath(QStringLiteral("service")),
                                QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--events-port"),
                                QStringLiteral("0"), QStringLiteral("--upload-port"), QStringLiteral("0"),
                                QStringLiteral("--sip-port"), QStringLiteral("0"), QStringLiteral("--users"),
                                QString::number(users), QStringLiteral("--log-requests")});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 20000) {
            // Waits 100 ms at most, so that the time-out and the process state are looked at even
            // while the service prints nothing.
            m_process.waitForReadyRead(100);
            m_output += m_process.readAll();
            // Searches all the output so far, since the text can arrive in several reads. The line
            // "demo login: a / b" gives the login a and the password b.
            const QRegularExpressionMatch login =
                QRegularExpression(QStringLiteral("demo login: (\\S+) / (\\S+)")).match(QString::fromUtf8(m_output));
            if (login.hasMatch()) {
                m_login = login.captured(1);
                m_password = login.captured(2);
                return true;
            }
            // Tested after the read, so the last words of a service that failed are in the message
            // below.
            if (m_process.state() == QProcess::NotRunning)
                break;
        }
        std::fprintf(stderr, "the local service did not start:\n%s\n", m_output.constData());
        return false;
    }
    ~localService() { stop(m_process); }

    QString deploymentFile() const { return m_dir.filePath(QStringLiteral("service/deployment.ini")); }
    QString login() const { return m_login; }
    QString password() const { return m_password; }
    // The log lines since the last call.
    QList<QByteArray> takeLog()
    {
        // start() leaves the text it has read in m_output, so the first call returns those lines
        // as well.
        m_output += m_process.readAll();
        QList<QByteArray> lines = m_output.split('\n');
        // The piece after the last newline is an unfinished line, or empty. It is held back and
        // completed by a later call: "a\nb\nc" returns a and b and keeps c.
        m_output = lines.takeLast();
        return lines;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QByteArray m_output;
    QString m_login;
    QString m_password;
};

// Blocks until xdotool has ended, so clicks and keys are sent in the order of the calls.
void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

// Milliseconds from the users reply to the first request the join sends
// once both directory replies are in (the recordings, mailbox, history and
// calls loads); -1 when the log lacks them.
qint64 joinDelay(const QList<QByteArray>& log)
{
    static const QList<QByteArray> joinLoads{"/user/recordings", "/user/mailbox", "/user/call/history", "/user/calls"};
    qint64 users = -1;
    bool contacts = false;
    // The parts are the kind of line, a time, a field not used here, and the path. With the users
    // reply at 1000, the contacts reply at 1040 and a request for /user/calls at 1100, the result
    // is 100. The two replies may come in either order, and requests logged before both are in are
    // passed over.
    for (const QByteArray& line : log) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 4)
            continue;
        const qint64 time = parts.at(1).toLongLong();
        if (parts.at(0) == "reply" && parts.at(3) == "/company/users")
            users = time;
        else if (parts.at(0) == "reply" && parts.at(3) == "/user/contacts")
            contacts = true;
        else if (parts.at(0) == "request" && users >= 0 && contacts && joinLoads.contains(parts.at(3)))
            return time - users;
    }
    return -1;
}

// One entry per measured sign-in in each list, added together at the end of a run; rss is in KiB.
struct signedIn {
    QVector<qint64> rss;
    QVector<qint64> joinMs;
    QVector<qint64> idleNs; // per idle period
};

signedIn measureSignedIn(mapWatch& watch, const options& opt, int users, const QProcessEnvironment& base)
{
    // As in measureFirstWindow, pass 0 is the warm-up and a failure returns the runs completed
    // before it. The steps depend on each other: find the sign-in window, type, wait for the main
    // window, let it settle, then read memory, log and idle time.
    signedIn result;
    for (int run = 0; run <= opt.signedInRuns; ++run) {
        // A new service and a new home for each pass keep one sign-in from leaving state to the
        // next. The service is declared first, so it is destroyed after the client that talks to
        // it.
        localService service;
        if (!service.start(opt.binDir + QStringLiteral("/ravu-service"), users, base))
            return result;
        freshHome home;
        QProcessEnvironment env = home.environment(base);
        env.insert(QStringLiteral("RAVU_DEPLOYMENT"), service.deploymentFile());
        QProcess client;
        client.setProcessEnvironment(env);
        client.setProgram(opt.binDir + QStringLiteral("/ravu"));
        client.setStandardOutputFile(QProcess::nullDevice());
        client.setStandardErrorFile(QProcess::nullDevice());
        watch.drain();
        client.start();
        if (!client.waitForStarted(10000))
            return result;
        // The program's two windows are told apart by width: this wait accepts at most 340, and
        // the one for the main window below asks for at least 341.
        const xcb_window_t signIn = watch.waitForWindow(client.processId(), 200, 200, 60000, 340);
        if (!signIn) {
            std::fprintf(stderr, "no sign-in window\n");
            stop(client);
            return result;
        }
        waitSeconds(1);
        const QString id = QString::number(signIn);
        // The service offers an update at start, whose window opens over the
        // sign-in window; that is brought forward again, as a click would.
        for (int i = 0; i < 50; ++i) {
            // The search is tried up to 50 times, and the sign-in goes on even if no try finds the
            // window. The pattern is anchored at both ends, so a longer title that contains the
            // word does not match.
            QProcess search;
            search.start(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(client.processId()), QStringLiteral("--name"), QStringLiteral("^Update$")});
            if (search.waitForFinished(5000) && search.exitCode() == 0 && !search.readAllStandardOutput().isEmpty())
                break;
            waitSeconds(0);
            QThread::msleep(100);
        }
        xdotool({QStringLiteral("windowraise"), id});
        waitSeconds(0);
        QThread::msleep(300);
        // The clicks land at x 160 and y 127 or 195, in pixels from the corner of the sign-in
        // window, where the login and password fields are expected. A change to that window's
        // layout has to be followed here.
        for (const auto& [y, text] : {std::pair<int, QString>{127, service.login()}, {195, service.password()}}) {
            xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QStringLiteral("160"),
                     QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
            // Empties the field first, so that text already in it does not end up in front of what
            // is typed.
            xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+a"),
                     QStringLiteral("BackSpace")});
            // The double dash ends xdotool's options, so a text that begins with a dash is still
            // typed as text.
            xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), QStringLiteral("--"), text});
        }
        // Drops windows mapped during the typing, so that what the next wait finds was mapped
        // after this point.
        watch.drain();
        xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("Return")});
        const xcb_window_t main = watch.waitForWindow(client.processId(), 341, 200, 120000);
        if (!main) {
            std::fprintf(stderr, "signed in, but no main window\n");
            stop(client);
            return result;
        }
        // The settling time also lets the join send its requests, which joinDelay looks for in the
        // log taken below.
        waitSeconds(opt.signedInSettleSeconds);
        const memory m = memoryOf(client.processId());
        const qint64 join = joinDelay(service.takeLog());
        // Both readings need the client alive, as its folder in /proc goes away with it. Their
        // difference leaves out the time spent on start and sign-in.
        const qint64 before = cpuNs(client.processId());
        waitSeconds(opt.idleSeconds);
        const qint64 after = cpuNs(client.processId());
        stop(client);
        if (run == 0)
            continue;
        result.rss.append(m.rssKiB);
        result.joinMs.append(join);
        result.idleNs.append(after - before);
    }
    return result;
}

// A base of 0 has no ratio and gives a dash; 300 over 150 gives 2.00x.
QString ratio(double value, double base)
{
    return base > 0 ? QString::number(value / base, 'f', 2) + QStringLiteral("x") : QStringLiteral("-");
}

void printLine(const QString& figure, const QString& value, const QString& beside)
{
    std::printf("%-58s %16s   %s\n", qPrintable(figure), qPrintable(value), qPrintable(beside));
}

} // namespace

int main(int argc, char** argv)
{
    // No GUI application is needed: the windows belong to the child processes, and this one speaks
    // to the display through xcb.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Measured starts per program."),
                                        QStringLiteral("n"), QStringLiteral("5"));
    const QCommandLineOption signedInOption(QStringLiteral("signed-in-runs"),
                                            QStringLiteral("Measured sign-ins per directory size."),
                                            QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption usersOption(QStringLiteral("users"), QStringLiteral("Colleagues added to the demo's."),
                                         QStringLiteral("n"), QStringLiteral("8000"));
    const QCommandLineOption settleOption(QStringLiteral("settle"),
                                          QStringLiteral("Seconds after the first window before its memory is read."),
                                          QStringLiteral("s"), QStringLiteral("15"));
    const QCommandLineOption idleOption(QStringLiteral("idle"), QStringLiteral("Seconds of idle CPU measured."),
                                        QStringLiteral("s"), QStringLiteral("30"));
    parser.addOptions({runsOption, signedInOption, usersOption, settleOption, idleOption});
    parser.addHelpOption();
    parser.process(app);
    options opt;
    // toInt gives 0 for text that is not a number, and the lower bound lifts that to 1. The users
    // and the idle seconds must not be 0 because they are divisors below, while a settling time of
    // 0 is allowed.
    opt.runs = std::max(1, parser.value(runsOption).toInt());
    opt.signedInRuns = std::max(1, parser.value(signedInOption).toInt());
    opt.users = std::max(1, parser.value(usersOption).toInt());
    opt.settleSeconds = std::max(0, parser.value(settleOption).toInt());
    opt.idleSeconds = std::max(1, parser.value(idleOption).toInt());
    // The programs to measure and the service are expected in the same folder as this one.
    opt.binDir = QCoreApplication::applicationDirPath();

    mapWatch watch;
    if (!watch.ok()) {
        std::fprintf(stderr, "bench_startup needs an X display (scripts/bench starts one)\n");
        return 1;
    }
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    // The watch sees only X windows, so the Qt programs started here must not choose another
    // platform, such as Wayland.
    base.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    std::printf("\nStart-up and memory (medians of %d runs after one warm-up; memory %d s after the first window)\n",
                opt.runs, opt.settleSeconds);
    std::printf("%s\n", QString(100, QLatin1Char('-')).toUtf8().constData());
    const firstWindow bare = measureFirstWindow(watch, opt.binDir + QStringLiteral("/bench_bare_window"), {}, base,
                                                opt.runs, opt.settleSeconds, 200, 200);
    // The program needs a service to point at; a fresh home reaches the
    // sign-in window without signing in.
    localService idleService;
    if (!idleService.start(opt.binDir + QStringLiteral("/ravu-service"), 0, base))
        return 1;
    QProcessEnvironment ravuEnv = base;
    // Every start of the program in this series uses the one service, which keeps running until
    // main returns.
    ravuEnv.insert(QStringLiteral("RAVU_DEPLOYMENT"), idleService.deploymentFile());
    const firstWindow ravu = measureFirstWindow(watch, opt.binDir + QStringLiteral("/ravu"), {}, ravuEnv, opt.runs,
                                                opt.settleSeconds, 200, 200);
    if (bare.mappedNs.isEmpty() || ravu.mappedNs.isEmpty())
        return 1;
    // The times are kept in nanoseconds, and 1e6 of them make a millisecond.
    const double bareMs = bench::median(bare.mappedNs) / 1e6;
    const double ravuMs = bench::median(ravu.mappedNs) / 1e6;
    const qint64 bareRss = bench::median(bare.rss);
    const qint64 ravuRss = bench::median(ravu.rss);
    printLine(QStringLiteral("first window mapped: bare Qt Quick Controls 1 window"),
              QString::number(bareMs, 'f', 0) + QStringLiteral(" ms"), QString());
    printLine(QStringLiteral("first window mapped: sign-in window"), QString::number(ravuMs, 'f', 0) + QStringLiteral(" ms"),
              ratio(ravuMs, bareMs) + QStringLiteral(" the bare window (goal <= 2x)"));
    printLine(QStringLiteral("RSS: bare window"), bench::mib(bareRss),
              QStringLiteral("PSS ") + bench::mib(bench::median(bare.pss)));
    printLine(QStringLiteral("RSS: sign-in window"), bench::mib(ravuRss),
              QStringLiteral("+") + bench::mib(ravuRss - bareRss) + QStringLiteral(" over the bare window (goal <= +45 MiB); PSS ") +
                  bench::mib(bench::median(ravu.pss)));

    std::printf("\nSigned in (medians of %d sign-ins after one warm-up; memory %d s after the main window, then %d s idle)\n",
                opt.signedInRuns, opt.signedInSettleSeconds, opt.idleSeconds);
    std::printf("%s\n", QString(100, QLatin1Char('-')).toUtf8().constData());
    // The two series differ only in the number of added users, so their difference shows what a
    // larger directory costs.
    const signedIn demo = measureSignedIn(watch, opt, 0, base);
    const signedIn large = measureSignedIn(watch, opt, opt.users, base);
    if (demo.rss.isEmpty() || large.rss.isEmpty())
        return 1;
    const qint64 demoRss = bench::median(demo.rss);
    const qint64 largeRss = bench::median(large.rss);
    // CPU time as a share of one core over the idle period: 30,000,000 ns are 0.03 s, and over 30
    // s that is 0.1 %.
    auto idlePercent = [&](const signedIn& s) {
        return 100.0 * double(bench::median(s.idleNs)) / 1e9 / double(opt.idleSeconds);
    };
    printLine(QStringLiteral("RSS: demo company"), bench::mib(demoRss),
              ratio(double(demoRss), double(ravuRss)) + QStringLiteral(" the sign-in window (goal <= 230 MiB)"));
    printLine(QStringLiteral("RSS: demo company + %1 colleagues").arg(opt.users), bench::mib(largeRss),
              ratio(double(largeRss), double(demoRss)) + QStringLiteral(" the demo company (goal <= 255 MiB)"));
    // Taking the difference cancels what both companies have in common: 24000 KiB more with 8000
    // added users is 3.00 KiB a row.
    printLine(QStringLiteral("RSS per directory row"),
              QString::number(double(largeRss - demoRss) / opt.users, 'f', 2) + QStringLiteral(" KiB"),
              QStringLiteral("goal <= 3 KiB"));
    printLine(QStringLiteral("users reply -> the join's first request: demo"),
              QString::number(bench::median(demo.joinMs)) + QStringLiteral(" ms"), QString());
    // The divisor is raised to at least 1, so a demo median of 0 ms still gives a ratio: 120 ms
    // beside it prints as 120.00x.
    printLine(QStringLiteral("users reply -> the join's first request: +%1").arg(opt.users),
              QString::number(bench::median(large.joinMs)) + QStringLiteral(" ms"),
              ratio(double(bench::median(large.joinMs)), double(std::max<qint64>(1, bench::median(demo.joinMs)))) +
                  QStringLiteral(" the demo company (goal <= 250 ms)"));
    printLine(QStringLiteral("idle CPU, signed in: demo company"),
              QString::number(idlePercent(demo), 'f', 2) + QStringLiteral(" %"), QStringLiteral("goal <= 0.1 %"));
    printLine(QStringLiteral("idle CPU, signed in: +%1 colleagues").arg(opt.users),
              QString::number(idlePercent(large), 'f', 2) + QStringLiteral(" %"), QStringLiteral("goal <= 0.1 %"));
    return 0;
}
