/*
 * Runs sipp, openssl and kamailio as child processes, each working in a temporary directory that
 * disappears with its object. Ports are picked by binding to them briefly, written into command
 * lines or config files, and offered to the test once start() has been called. For a scenario the
 * order is start(), then the engine's side of the call, then finished() for the verdict. For the
 * registrar, TestPki::make() comes first, because Kamailio::start() needs the paths of its
 * certificate and key. Failures are returned as false, often with the program's output in a
 * warning.
 */
#pragma once

// Real SIP peers for the engine's end-to-end tests: SIPp scenarios and a
// Kamailio registrar, started on 127.0.0.x with bounded waits and stopped
// when the object goes.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

// The folder is compiled in through a macro from the build. It holds the SIPp scenarios as well as
// the Kamailio config templates.
inline QString scenarioDir()
{
    return QStringLiteral(RAVU_SIP_SCENARIOS);
}

// A port that is free on the address right now (UDP and TCP).
inline int freePort(const QString& address = QStringLiteral("127.0.0.1"))
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        QUdpSocket udp;
        if (!udp.bind(QHostAddress(address), 0))
            continue;
        // The system picks a free UDP port, and TCP is then tried on the same number. Both sockets
        // close on return, so the port is not reserved and should be used soon. After 20 failed
        // attempts the result is 0.
        const quint16 port = udp.localPort();
        QTcpServer tcp;
        if (tcp.listen(QHostAddress(address), port))
            return port;
    }
    return 0;
}

// A media port for SIPp: it binds audio RTP and RTCP there and video RTP and
// RTCP on the next two, so all four must be free. Taken below the range the
// system hands out for port 0, where the other tests' sockets land.
inline int freeMediaPort(const QString& address = QStringLiteral("127.0.0.1"))
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Bases run from 20000 to 31996 in steps of 4, so the highest port used is 31999. A draw
        // of 5 gives 20020 to 20023. Because of the step, two different bases never share a port.
        const int base = 20000 + 4 * int(QRandomGenerator::global()->bounded(3000));
        QUdpSocket sockets[4];
        bool free = true;
        // The sockets stay bound until the attempt ends, so the four ports are free at the same
        // time and not just one after another.
        for (int i = 0; i < 4 && free; ++i)
            free = sockets[i].bind(QHostAddress(address), quint16(base + i));
        if (free)
            return base;
    }
    return 0;
}

// One SIPp run of a scenario from the test folder.
class Sipp {
public:
    explicit Sipp(const QString& name) : m_name(name) {}
    ~Sipp() { stop(); }

    // uac: the remote "host:port" to call; empty for a server scenario.
    bool start(const QString& scenario, const QString& remote, const QStringList& extra = {},
               const QString& localAddress = QStringLiteral("127.0.0.1"), int timeoutSec = 20)
    {
        // Both ports are chosen anew for each start, so port() and mediaPort() are meaningful only
        // after it.
        m_port = freePort(localAddress);
        m_mediaPort = freeMediaPort(localAddress);
        QStringList args;
        if (!remote.isEmpty())
            args << remote;
        // One call in total and one at a time, so the exit code stands for that call. With
        // -timeout_error, running out of time counts as a failure. The extra arguments come last,
        // after the common ones.
        args << "-sf" << QDir(scenarioDir()).filePath(scenario) << "-i" << localAddress << "-p"
             << QString::number(m_port) << "-mi" << localAddress << "-mp" << QString::number(m_mediaPort) << "-m"
             << "1"
             << "-l"
             << "1"
             << "-timeout" << QStringLiteral("%1s").arg(timeoutSec) << "-timeout_error"
             << "-nostdin"
             << "-trace_err"
             << "-error_file" << m_dir.filePath("errors.log") << "-trace_msg"
             << "-message_file" << m_dir.filePath("messages.log") << extra;
        m_proc.setWorkingDirectory(m_dir.path());
        m_proc.setProcessChannelMode(QProcess::MergedChannels);
        m_proc.start(QStringLiteral("sipp"), args);
        if (!m_proc.waitForStarted(5000))
            return false;
        if (remote.isEmpty())
            QTest::qWait(200); // let it bind before the engine sends to it
        return true;
    }
    int port() const { return m_port; }
    int mediaPort() const { return m_mediaPort; }
    // Waits for the scenario to end; true when it passed.
    bool finished(int timeoutMs = 25000)
    {
        // The default wait of 25 s is longer than the 20 s SIPp gets in start(), so SIPp normally
        // gives up first and leaves its own error text. Whoever raises timeoutSec should raise
        // this too.
        if (m_proc.state() != QProcess::NotRunning && !m_proc.waitForFinished(timeoutMs)) {
            m_proc.kill();
            m_proc.waitForFinished(2000);
            qWarning().noquote() << m_name << "did not end in time\n" << diagnostics();
            return false;
        }
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        // Call this after start() has returned true.
        const bool ok = m_proc.exitStatus() == QProcess::NormalExit && m_proc.exitCode() == 0;
        if (!ok)
            qWarning().noquote() << m_name << "failed, exit code" << m_proc.exitCode() << "\n" << diagnostics();
        return ok;
    }
    QString messages() const { return read("messages.log"); }
    QString diagnostics() const
    {
        // The message trace can be long, so its last 6000 characters are shown, where the failure
        // is most likely to be.
        return QStringLiteral("--- errors ---\n%1\n--- messages ---\n%2")
            .arg(read("errors.log"), messages().right(6000));
    }
    // Asks first and kills after 2 s, so a hanging SIPp can't block the test run. It does nothing
    // once the process has ended, so calling it again before the destructor does is fine.
    void stop()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.terminate();
            if (!m_proc.waitForFinished(2000)) {
                m_proc.kill();
                m_proc.waitForFinished(2000);
            }
        }
    }

private:
    QString read(const char* file) const
    {
        QFile f(m_dir.filePath(QLatin1String(file)));
        // A file that doesn't exist reads as empty, so diagnostics can be built even if SIPp wrote
        // nothing.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString m_name;
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
    int m_mediaPort = 0;
};

inline bool runTool(const QString& program, const QStringList& args, const QString& dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // waitForFinished also returns false when the program could not be started, so a missing tool
    // ends here as well as a slow or failing one.
    if (!p.waitForFinished(20000) || p.exitCode() != 0) {
        qWarning().noquote() << program << args.join(' ') << "failed:" << p.readAll();
        return false;
    }
    return true;
}

// A test CA and a server certificate it signed, made with openssl.
struct TestPki {
    // The keys and certificates are deleted together with this object, so it has to outlive the
    // server that is given their paths.
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // names: the server certificate's subjectAltName entries.
    bool make(const QString& san = QStringLiteral("DNS:localhost,DNS:127.0.0.1,IP:127.0.0.1"))
    {
        const QString d = dir.path();
        QFile ext(path("ext.cnf"));
        if (!ext.open(QIODevice::WriteOnly))
            return false;
        // The names go into the certificate through this file at the signing step. The request
        // made below carries just a subject.
        ext.write(QStringLiteral("subjectAltName=%1\nbasicConstraints=CA:FALSE\n").arg(san).toUtf8());
        ext.close();
        // A new P-256 key for each certificate, without a passphrase, as nobody is there to type
        // one.
        const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
        // Three steps, each needing the files of the one before: a self-signed CA, then the
        // server's key and request, then the request signed by that CA. The && stops at the first
        // failure.
        return runTool(
                   "openssl",
                   QStringList{"req", "-x509"} + ec +
                       QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Ravu Test CA"},
                   d) &&
               runTool("openssl",
                       QStringList{"req"} + ec +
                           QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"},
                       d) &&
               runTool("openssl",
                       {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                        "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf"},
                       d);
    }
};

// Kamailio from the system as registrar: digest authentication against one
// user and password, UDP and TLS listeners on 127.0.0.1.
class Kamailio {
public:
    ~Kamailio() { stop(); }

    // Fills in the two templates, starts the server and returns true once it accepts connections.
    // The certificate and key must already exist at the given paths.
    bool start(const QString& password, const QString& certFile, const QString& keyFile)
    {
        m_udpPort = freePort();
        m_tlsPort = freePort();
        QFile tpl(QDir(scenarioDir()).filePath("kamailio.cfg.in"));
        QFile tlsTpl(QDir(scenarioDir()).filePath("kamailio-tls.cfg.in"));
        if (!tpl.open(QIODevice::ReadOnly) || !tlsTpl.open(QIODevice::ReadOnly))
            return false;
        QString cfg = QString::fromUtf8(tpl.readAll());
        QString tls = QString::fromUtf8(tlsTpl.readAll());
        tls.replace("@CERT@", certFile).replace("@KEY@", keyFile);
        // The main config refers to the TLS config by its full path in the temporary directory, so
        // both files are written before the start. Modules are expected where Debian-style x86-64
        // systems install them.
        cfg.replace("@UDP_PORT@", QString::number(m_udpPort))
            .replace("@TLS_PORT@", QString::number(m_tlsPort))
            .replace("@TLS_CFG@", m_dir.filePath("tls.cfg"))
            .replace("@PASSWORD@", password)
            .replace("@MPATH@", QStringLiteral("/usr/lib/x86_64-linux-gnu/kamailio/modules/"));
        if (!write("kamailio.cfg", cfg) || !write("tls.cfg", tls))
            return false;
        m_proc.setProcessChannelMode(QProcess::MergedChannels);
        m_proc.setWorkingDirectory(m_dir.path());
        // -DD keeps the main process in the foreground, so m_proc is the server itself and stop()
        // reaches it. -E sends the log to stderr, where output() collects it.
        m_proc.start(QStringLiteral("kamailio"),
                     {"-f", m_dir.filePath("kamailio.cfg"), "-DD", "-E", "-m", "64", "-M", "8", "-Y", m_dir.path(),
                      "-P", m_dir.filePath("kamailio.pid"), "-w", m_dir.path()});
        if (!m_proc.waitForStarted(5000))
            return false;
        // Ready once both listeners accept.
        for (int i = 0; i < 100; ++i) {
            // A server that has already exited, for instance over a config error, ends the wait at
            // once.
            if (m_proc.state() == QProcess::NotRunning)
                break;
            QTcpSocket probe;
            // The probe is a plain TCP connection to the TLS port, without a handshake. A round
            // takes at most about 150 ms, so 100 rounds limit the wait to roughly 15 s.
            probe.connectToHost(QHostAddress::LocalHost, quint16(m_tlsPort));
            if (probe.waitForConnected(100)) {
                probe.abort();
                return true;
            }
            QTest::qWait(50);
        }
        qWarning().noquote() << "kamailio did not come up:" << output();
        return false;
    }
    int udpPort() const { return m_udpPort; }
    int tlsPort() const { return m_tlsPort; }
    // Reading empties the process's buffer, so the text is added to m_log and each call returns
    // the log from the beginning.
    QString output() { return m_log += QString::fromUtf8(m_proc.readAll()); }
    void stop()
    {
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.terminate();
            // Longer than for SIPp, since the main process has to shut down its workers first.
            if (!m_proc.waitForFinished(5000)) {
                m_proc.kill();
                m_proc.waitForFinished(2000);
            }
        }
    }

private:
    bool write(const char* name, const QString& text)
    {
        QFile f(m_dir.filePath(QLatin1String(name)));
        // QFile::write returns -1 on failure. An empty text writes 0 bytes and counts as success.
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
    }
    QTemporaryDir m_dir;
    QProcess m_proc;
    QString m_log;
    int m_udpPort = 0;
    int m_tlsPort = 0;
};
