// ravu-service: the local service the client talks to in development.
#include "eventchannel.h"
#include "localservice.h"
#include "uploadserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <pthread.h>

int main(int argc, char** argv)
{
    // SIGINT and SIGTERM are taken by sigwait below, so every thread the
    // service starts must have them blocked.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGINT);
    sigaddset(&endSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ravu-service"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local HTTPS service for the Talvora client"));
    parser.addHelpOption();
    const QString defaultDir =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ravu-service");
    QCommandLineOption stateOption(QStringLiteral("state-dir"),
                                   QStringLiteral("Folder for the CA, keys and the client's deployment file."),
                                   QStringLiteral("dir"), defaultDir);
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("HTTPS port (0: any free port)."),
                                  QStringLiteral("port"), QStringLiteral("8443"));
    QCommandLineOption eventsOption(QStringLiteral("events-port"), QStringLiteral("Port of the event channel."),
                                    QStringLiteral("port"), QStringLiteral("8444"));
    QCommandLineOption uploadOption(QStringLiteral("upload-port"),
                                    QStringLiteral("Port of the log-upload (SFTP) server (0: any free port)."),
                                    QStringLiteral("port"), QStringLiteral("2222"));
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
    parser.process(app);

    ravuservice::Settings settings;
    settings.stateDir = parser.value(stateOption);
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
    if (!ok || settings.generatedUsers < 0 || settings.generatedUsers > 1000000) {
        std::fprintf(stderr, "ravu-service: bad user count %s\n", qPrintable(parser.value(usersOption)));
        return 2;
    }
    settings.logRequests = parser.isSet(logOption);
    settings.uploadServer = true;
    const uint uploadPort = parser.value(uploadOption).toUInt(&ok);
    if (!ok || uploadPort > 65535) {
        std::fprintf(stderr, "ravu-service: bad upload port %s\n", qPrintable(parser.value(uploadOption)));
        return 2;
    }
    settings.uploadPort = quint16(uploadPort);

    ravuservice::LocalService service(settings);
    QString error;
    if (!service.start(&error)) {
        std::fprintf(stderr, "ravu-service: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("ravu-service listening on %s (127.0.0.1:%u), events port %u\n", qPrintable(service.baseUrl()),
                unsigned(service.port()), unsigned(service.eventChannel()->port()));
    if (const ravuservice::UploadServer* upload = service.uploadServer())
        std::printf("  log uploads: sftp://127.0.0.1:%u into %s\n", unsigned(upload->port()),
                    qPrintable(upload->folder()));
    else
        std::printf("  log uploads: off (the upload server could not start)\n");
    std::printf("  deployment file: %s\n", qPrintable(service.deploymentFile()));
    std::printf("  demo login: %s / %s\n", qPrintable(service.demoLogin()), qPrintable(service.demoPassword()));
    std::fflush(stdout);

    int received = 0;
    sigwait(&endSignals, &received);
    service.stop();
    std::printf("ravu-service stopped\n");
    return 0;
}
