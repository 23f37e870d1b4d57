/*
 * Runs Kamailio as a child process and keeps track of it by its process id. start() fills two
 * templates from the settings, checks that the port is free, forks, and then polls until both
 * ports accept a connection, the child ends or ten seconds pass. stop() ends the child's process
 * group and reaps it, and the destructor calls it. m_pid is the shared state: above zero means a
 * child that has not been reaped, and -1 means there is none.
 */
#include "sipserver.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Resources of a static library are registered by hand, outside any namespace.
static void initSipResources()
{
    Q_INIT_RESOURCE(sip);
}

namespace ravuservice {

namespace {

// Gives an empty string when the resource is missing, which writeConfiguration() takes as a
// failure.
QString resourceText(const QString& name)
{
    initSipResources();
    QFile file(QStringLiteral(":/ravuservice/sip/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool writeFile(const QString& path, const QString& text)
{
    // QSaveFile writes to a temporary file and renames it in commit(), so Kamailio does not read
    // half a configuration. commit() also fails after a failed write, so write() needs no check of
    // its own.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // It holds the SIP passwords.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(text.toUtf8());
    return file.commit();
}

// Connects to the loopback address and closes at once. start() uses it in two senses: before the
// fork an answer means the port is taken, after it that Kamailio is up.
bool tcpAccepts(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Where Debian keeps the modules; Kamailio's built-in path otherwise.
QString modulePath()
{
    // The first folder that holds tls.so wins, so an installation without the TLS module is passed
    // over. The result ends in a slash.
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/kamailio/modules", "/usr/lib/aarch64-linux-gnu/kamailio/modules",
                            "/usr/lib/kamailio/modules", "/usr/lib64/kamailio/modules"})
        if (QFile::exists(QLatin1String(dir) + QStringLiteral("/tls.so")))
            return QLatin1String(dir) + QLatin1Char('/');
    return QString();
}

} // namespace

SipServer::SipServer(SipServerSettings settings) : m_settings(std::move(settings))
{
    // Settled here so that tlsPort() is right before start() as well: port 5060 with tlsPort 0
    // gives 5061.
    if (m_settings.tlsPort == 0)
        m_settings.tlsPort = quint16(m_settings.port + 1);
}

SipServer::~SipServer()
{
    stop();
}

QString SipServer::logFile() const
{
    return m_settings.dir + QStringLiteral("/kamailio.log");
}

bool SipServer::writeConfiguration(QString* error)
{
    QString cfg = resourceText(QStringLiteral("kamailio.cfg.in"));
    QString tls = resourceText(QStringLiteral("tls.cfg.in"));
    if (cfg.isEmpty() || tls.isEmpty()) {
        *error = QStringLiteral("no Kamailio configuration template");
        return false;
    }
    // Names and passwords are the service's own: letters and digits only,
    // so they need no quoting inside the configuration.
    QStringList names;
    for (const QString& name : qAsConst(m_settings.colleagues))
        names.append(QRegularExpression::escape(name));
    const QString mpath = modulePath();
    tls.replace(QLatin1String("@CERT@"), m_settings.certificateFile)
        .replace(QLatin1String("@KEY@"), m_settings.keyFile);
    // The colleagues become one anchored pattern: 201 and 202 give ^(201|202)$, which does not
    // match 2010. With no colleagues the pattern is ^$, since an empty group would be harder to
    // tell from a mistake. An empty module path drops the whole mpath setting.
    cfg.replace(QLatin1String("@PORT@"), QString::number(m_settings.port))
        .replace(QLatin1String("@TLS_PORT@"), QString::number(m_settings.tlsPort))
        .replace(QLatin1String("@TLS_CFG@"), m_settings.dir + QStringLiteral("/tls.cfg"))
        .replace(QLatin1String("@MPATH@"), mpath.isEmpty() ? QString() : QStringLiteral("mpath=\"%1\"").arg(mpath))
        .replace(QLatin1String("@USER@"), m_settings.user)
        .replace(QLatin1String("@USER_PASSWORD@"), m_settings.userPassword)
        .replace(QLatin1String("@COLLEAGUES@"),
                 names.isEmpty() ? QStringLiteral("^$") : QStringLiteral("^(%1)$").arg(names.join(QLatin1Char('|'))))
        .replace(QLatin1String("@COLLEAGUE_PASSWORD@"), m_settings.colleaguePassword);
    if (!writeFile(m_settings.dir + QStringLiteral("/tls.cfg"), tls) ||
        !writeFile(m_settings.dir + QStringLiteral("/kamailio.cfg"), cfg)) {
        *error = QStringLiteral("cannot write the Kamailio configuration into %1").arg(m_settings.dir);
        return false;
    }
    return true;
}

// Both ports must answer, since the two listeners need not come up together. No TLS handshake is
// tried.
bool SipServer::listening() const
{
    return tcpAccepts(m_settings.port) && tcpAccepts(m_settings.tlsPort);
}

// Keeps the last three lines that are not empty: a, b, c, d, e gives "c / d / e".
QString SipServer::lastLogLines() const
{
    QFile file(logFile());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    while (lines.size() > 3)
        lines.removeFirst();
    return lines.join(QStringLiteral(" / "));
}

bool SipServer::start(QString* error)
{
    // The helpers write through error without a check, so a null pointer is replaced by a local
    // string.
    QString ignored;
    if (!error)
        error = &ignored;
    if (m_pid > 0)
        return true;
    if (!QDir().mkpath(m_settings.dir)) {
        *error = QStringLiteral("cannot make %1").arg(m_settings.dir);
        return false;
    }
    if (!writeConfiguration(error))
        return false;
    // Must come before the fork: a stranger on this port would answer listening() later and pass
    // for Kamailio.
    if (tcpAccepts(m_settings.port)) {
        *error = QStringLiteral("port %1 of 127.0.0.1 is taken").arg(m_settings.port);
        return false;
    }

    // argv points into these arrays, so they must live until the exec. They are built before the
    // fork because the child of a threaded process should not allocate memory.
    const QByteArray cfg = QFile::encodeName(m_settings.dir + QStringLiteral("/kamailio.cfg"));
    const QByteArray dir = QFile::encodeName(m_settings.dir);
    const QByteArray pidFile = QFile::encodeName(m_settings.dir + QStringLiteral("/kamailio.pid"));
    const QByteArray log = QFile::encodeName(logFile());
    // -DD keeps the main process in the foreground, so the pid from fork() stays the one to wait
    // for and to signal. -E sends the log to stderr, which the child turns into the log file.
    const char* const argv[] = {
        "kamailio",          "-f", cfg.constData(), "-DD",  "-E", "-m", "64", "-M", "8", "-Y", dir.constData(), "-P",
        pidFile.constData(), "-w", dir.constData(), nullptr};
    // Truncated at each start, so lastLogLines() quotes this run. The exec closes this descriptor,
    // while the copies made by dup2 stay open.
    const int logFd = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (logFd < 0) {
        *error = QStringLiteral("cannot write %1").arg(logFile());
        return false;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(logFd);
        *error = QStringLiteral("cannot start Kamailio: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (pid == 0) {
        // The service blocks its end signals for sigwait; Kamailio must get them.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Never outlive the service, however it ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the service ended before prctl took effect, no signal would come; a changed parent id
        // shows that. The kernel ties the signal to the thread that forked, so that thread has to
        // live as long as Kamailio should.
        if (::getppid() != parent)
            _exit(1);
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0)
            ::dup2(null, 0);
        ::dup2(logFd, 1);
        ::dup2(logFd, 2);
        // Its own process group, so that stopping it reaches its children.
        ::setpgid(0, 0);
        ::execvp(argv[0], const_cast<char* const*>(argv));
        // Reached only when execvp fails. Status 127 is what start() reads as "not installed", and
        // _exit leaves the parent's exit handlers and copied buffers alone.
        const char message[] = "cannot run kamailio\n";
        ssize_t written = ::write(2, message, sizeof message - 1);
        (void)written;
        _exit(127);
    }
    ::close(logFd);
    m_pid = pid;

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // The child's end is tested before the ports, so a failed start is reported at once and
        // not after ten seconds. waitpid has reaped it here, so m_pid is cleared before anyone can
        // signal a reused id.
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            const QString last = lastLogLines();
            *error = WIFEXITED(status) && WEXITSTATUS(status) == 127
                         ? QStringLiteral("kamailio is not installed")
                         : QStringLiteral("kamailio ended at start%1")
                               .arg(last.isEmpty() ? QString() : QStringLiteral(": ") + last);
            return false;
        }
        if (listening())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stop();
    *error = QStringLiteral("kamailio did not listen on 127.0.0.1:%1 within 10 s").arg(m_settings.port);
    return false;
}

// Tells whether a started child is still to be reaped by stop(); it does not ask the system.
bool SipServer::isRunning() const
{
    return m_pid > 0;
}

void SipServer::stop()
{
    // The guard matters: with m_pid at -1, kill(m_pid) would signal every process the user may
    // signal. Below, the group gets the signal for Kamailio's children, and the pid itself in case
    // the child has not yet made its group.
    if (m_pid <= 0)
        return;
    ::kill(-m_pid, SIGTERM);
    ::kill(m_pid, SIGTERM);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    // Zero means still running; the pid or an error ends the loop. After five seconds SIGKILL
    // follows, and the blocking waitpid then leaves no zombie.
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            ::kill(-m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    m_pid = -1;
}

} // namespace ravuservice
