// ravu-service: the local service the client talks to in development.
#include "eventchannel.h"
#include "localservice.h"
#include "sipdemo.h"
#include "uploadserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <pthread.h>

// Reads the command line, then either hands over to ringCommand or runs one LocalService until
// SIGINT or SIGTERM arrives. The exit code is 2 for an argument refused here, 1 when the service
// cannot start and 0 after an ordered stop; the ring command returns whatever ringCommand gives.
int main(int argc, char** argv)
{
    // SIGINT and SIGTERM are taken by sigwait below, so every thread the
    // service starts must have them blocked.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    // A new thread inherits the signal mask of the thread that creates it, so this has to come
    // before QCoreApplication and the service. A thread started earlier would keep both signals
    // unblocked, and their default action would end the process without service.stop().
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ravu-service"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local HTTPS service for the Talvora client"));
    parser.addHelpOption();
    // RAVU_SERVICE_DIR as for ./scripts/start, so that "ring" finds the running service.
    const QString defaultDir =
        qEnvironmentVariable("RAVU_SERVICE_DIR", QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                                     QStringLiteral("/ravu-service"));
    // The default comes from RAVU_SERVICE_DIR when that is set, otherwise from the user's generic
    // data folder. The ring command reads the same option, so it must be given the same folder as
    // the service it is meant to reach.
    QCommandLineOption stateOption(QStringLiteral("state-dir"),
                                   QStringLiteral("Folder for the CA, keys and the client's deployment file."),
                                   QStringLiteral("dir"), defaultDir);
    // The defaults here are fixed ports, while a default Settings asks for any free one. Option
    // values stay strings until they are converted and checked further down.
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("HTTPS port (0: any free port)."),
                                  QStringLiteral("port"), QStringLiteral("8443"));
    QCommandLineOption eventsOption(QStringLiteral("events-port"), QStringLiteral("Port of the event channel."),
                                    QStringLiteral("port"), QStringLiteral("8444"));
    QCommandLineOption uploadOption(QStringLiteral("upload-port"),
                                    QStringLiteral("Port of the log-upload (SFTP) server (0: any free port)."),
                                    QStringLiteral("port"), QStringLiteral("2222"));
    QCommandLineOption sipPortOption(
        QStringLiteral("sip-port"),
        QStringLiteral("UDP and TCP port of the SIP server, TLS on the next (0: free ports)."), QStringLiteral("port"),
        QStringLiteral("5060"));
    QCommandLineOption transportOption(QStringLiteral("sip-transport"),
                                       QStringLiteral("Transport the softphone is provisioned for: udp, tcp or tls."),
                                       QStringLiteral("transport"), QStringLiteral("udp"));
    QCommandLineOption srtpOption(QStringLiteral("srtp"),
                                  QStringLiteral("SRTP use the softphone is provisioned for: no, prefer or yes."),
                                  QStringLiteral("use"), QStringLiteral("no"));
    QCommandLineOption answerOption(QStringLiteral("answer-delay"),
                                    QStringLiteral("Milliseconds a colleague's phone rings before it answers."),
                                    QStringLiteral("ms"), QStringLiteral("2500"));
    QCommandLineOption talkOption(QStringLiteral("talk-time"),
                                  QStringLiteral("Milliseconds a colleague talks before hanging up."),
                                  QStringLiteral("ms"), QStringLiteral("20000"));
    QCommandLineOption fromOption(QStringLiteral("from"), QStringLiteral("ring: the colleague who calls."),
                                  QStringLiteral("extension"), QStringLiteral("101"));
    QCommandLineOption answerAfterOption(QStringLiteral("answer-after"),
                                         QStringLiteral("ring: ask the softphone to answer by itself."));
    QCommandLineOption usersOption(QStringLiteral("users"),
                                   QStringLiteral("Colleagues made up beside the demo's (for measurements)."),
                                   QStringLiteral("count"), QStringLiteral("0"));
    QCommandLineOption logOption(QStringLiteral("log-requests"),
                                 QStringLiteral("Print a line when a request arrives and when its reply is ready."));
    parser.addOption(usersOption);
    parser.addOption(logOption);
    parser.addOption(stateOption);
    parser.addOption(portOption);
    parser.addOption(eventsOption);
    parser.addOption(uploadOption);
    parser.addOption(sipPortOption);
    parser.addOption(transportOption);
    parser.addOption(srtpOption);
    parser.addOption(answerOption);
    parser.addOption(talkOption);
    parser.addOption(fromOption);
    parser.addOption(answerAfterOption);
    parser.addPositionalArgument(QStringLiteral("ring"),
                                 QStringLiteral("Without a command: run the service. \"ring\": make a colleague "
                                                "call the PC through the running service."),
                                 QStringLiteral("[ring]"));
    // Handles --help and unknown options by printing a message and ending the process, so the code
    // below sees only options that were declared above. The options must all be added before this
    // call.
    parser.process(app);

    const QStringList commands = parser.positionalArguments();
    if (!commands.isEmpty()) {
        // Comparing the whole list also refuses extra words: "ring now" is an unknown command,
        // just as "now" alone is.
        if (commands != QStringList{QStringLiteral("ring")}) {
            std::fprintf(stderr, "ravu-service: unknown command %s\n", qPrintable(commands.join(QLatin1Char(' '))));
            return 2;
        }
        // Returns before the settings are filled in, so no service is started in this process and
        // the port, SIP and timing options are not checked for ring.
        return ravuservice::ringCommand(parser.value(stateOption), parser.value(fromOption),
                                        parser.isSet(answerAfterOption));
    }

    ravuservice::Settings settings;
    settings.stateDir = parser.value(stateOption);
    // Shared by all the number conversions below. Each one overwrites it, so it has to be tested
    // before the next conversion runs.
    bool ok = false;
    settings.port = quint16(parser.value(portOption).toUInt(&ok));
    if (!ok) {
        std::fprintf(stderr, "ravu-service: bad port %s\n", qPrintable(parser.value(portOption)));
        return 2;
    }
    settings.eventsPort = quint16(parser.value(eventsOption).toUInt(&ok));
    if (!ok) {
        std::fprintf(stderr, "ravu-service: bad events port %s\n", qPrintable(parser.value(eventsOption)));
        return 2;
    }
    settings.generatedUsers = parser.value(usersOption).toInt(&ok);
    // A failed conversion yields 0, which is also a valid count, so only ok tells "--users abc"
    // from "--users 0". The accepted range is 0 to 1000000, both included.
    if (!ok || settings.generatedUsers < 0 || settings.generatedUsers > 1000000) {
        std::fprintf(stderr, "ravu-service: bad user count %s\n", qPrintable(parser.value(usersOption)));
        return 2;
    }
    settings.logRequests = parser.isSet(logOption);
    // Off in a default Settings, but this program always asks for the upload server and, below,
    // the SIP server; the options choose only their ports and behaviour.
    settings.uploadServer = true;
    const uint uploadPort = parser.value(uploadOption).toUInt(&ok);
    // The range is checked on the wide value, before the cast to 16 bits. Afterwards it would be
    // too late: 65536 would wrap to 0, which means any free port.
    if (!ok || uploadPort > 65535) {
        std::fprintf(stderr, "ravu-service: bad upload port %s\n", qPrintable(parser.value(uploadOption)));
        return 2;
    }
    settings.uploadPort = quint16(uploadPort);
    settings.sipServer = true;
    const uint sipPort = parser.value(sipPortOption).toUInt(&ok);
    // The limit is one below the highest port because TLS takes the next one: 5060 puts TLS on
    // 5061, and 65534 still leaves 65535 for it.
    if (!ok || sipPort > 65534) {
        std::fprintf(stderr, "ravu-service: bad SIP port %s\n", qPrintable(parser.value(sipPortOption)));
        return 2;
    }
    settings.sipPort = quint16(sipPort);
    // Lower-cased before the check, so "TLS" is accepted and the service gets one of the three
    // exact spellings. The SRTP use below is treated the same way.
    settings.sipTransport = parser.value(transportOption).toLower();
    if (!QStringList{QStringLiteral("udp"), QStringLiteral("tcp"), QStringLiteral("tls")}.contains(
            settings.sipTransport)) {
        std::fprintf(stderr, "ravu-service: bad SIP transport %s\n", qPrintable(settings.sipTransport));
        return 2;
    }
    settings.sipSrtp = parser.value(srtpOption).toLower();
    if (!QStringList{QStringLiteral("no"), QStringLiteral("prefer"), QStringLiteral("yes")}.contains(
            settings.sipSrtp)) {
        std::fprintf(stderr, "ravu-service: bad SRTP use %s\n", qPrintable(settings.sipSrtp));
        return 2;
    }
    settings.colleagueAnswerDelayMs = parser.value(answerOption).toInt(&ok);
    // Zero is allowed here and means no ringing time before the answer, whereas the talk time
    // below has to be at least one millisecond.
    if (!ok || settings.colleagueAnswerDelayMs < 0) {
        std::fprintf(stderr, "ravu-service: bad answer delay %s\n", qPrintable(parser.value(answerOption)));
        return 2;
    }
    settings.colleagueTalkMs = parser.value(talkOption).toInt(&ok);
    if (!ok || settings.colleagueTalkMs <= 0) {
        std::fprintf(stderr, "ravu-service: bad talk time %s\n", qPrintable(parser.value(talkOption)));
        return 2;
    }

    // Created after app and therefore destroyed before it, on the failure path as well, so the
    // application object exists for the service's whole life.
    ravuservice::LocalService service(settings);
    QString error;
    if (!service.start(&error)) {
        std::fprintf(stderr, "ravu-service: %s\n", qPrintable(error));
        return 1;
    }
    // Asks the running service for its ports instead of printing the settings, since a requested 0
    // is replaced by a real port. This must follow a successful start(), because eventChannel() is
    // null before it.
    std::printf("ravu-service listening on %s (127.0.0.1:%u), events port %u\n", qPrintable(service.baseUrl()),
                unsigned(service.port()), unsigned(service.eventChannel()->port()));
    // The upload server was asked for above, so null here means it is not listening. That does not
    // end the program; the other parts keep running without it.
    if (const ravuservice::UploadServer* upload = service.uploadServer())
        std::printf("  log uploads: sftp://127.0.0.1:%u into %s\n", unsigned(upload->port()),
                    qPrintable(upload->folder()));
    else
        std::printf("  log uploads: off (the upload server could not start)\n");
    if (const ravuservice::SipDemo* sip = service.sip())
        std::printf("  SIP server: %s\n", qPrintable(sip->status()));
    std::printf("  deployment file: %s\n", qPrintable(service.deploymentFile()));
    std::printf("  demo login: %s / %s\n", qPrintable(service.demoLogin()), qPrintable(service.demoPassword()));
    // Standard output is usually block-buffered when it goes to a pipe or file. Without the flush
    // a script waiting for these lines would see nothing while the main thread sleeps below.
    std::fflush(stdout);

    int received = 0;
    // The main thread runs no Qt event loop and just sleeps here while the service works on its
    // own threads. A signal that came during start-up stayed pending because it was blocked, so it
    // is taken here at once.
    sigwait(&endSignals, &received);
    service.stop();
    std::printf("ravu-service stopped\n");
    return 0;
}
