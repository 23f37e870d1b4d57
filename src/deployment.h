#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QUrl>

// Provided by the deployment the program is linked with: registers its
// resources (the INI file and the CA certificates), and tells whether it is
// the local service's, whose CA is read from that service's folder.
void initBuiltInDeploymentResources();
bool builtInDeploymentIsLocal();

// Where the service lives and whom to trust: one small INI file, either the
// one built into the program or the one the RAVU_DEPLOYMENT environment
// variable names, read once at start.
class deployment {
public:
    // The deployment of this run.
    static const deployment& instance();
    // Reads a deployment file. Relative caFiles resolve against caBase, or
    // against the file's folder when caBase is empty.
    static deployment fromFile(const QString& path, const QString& caBase = QString());
    // The deployment built into the program.
    static deployment builtIn();
    // The folder the local service keeps its CA and deployment file in; the
    // built-in deployment's caFiles are relative to it.
    static QString localServiceFolder();

    bool isValid() const { return m_valid; }
    QString fileName() const { return m_fileName; }

    QUrl apiBaseUrl() const { return m_apiBaseUrl; }
    QString eventsHost() const { return m_eventsHost; }
    quint16 eventsPort() const { return m_eventsPort; }
    QUrl portalBaseUrl() const { return m_portalBaseUrl; }
    QStringList caFiles() const { return m_caFiles; }
    QList<QSslCertificate> caCertificates() const { return m_caCertificates; }
    QString logUploadHost() const { return m_logUploadHost; }
    quint16 logUploadPort() const { return m_logUploadPort; }
    QString logUploadUser() const { return m_logUploadUser; }
    QString logUploadPassword() const { return m_logUploadPassword; }
    QString logUploadHostKey() const { return m_logUploadHostKey; }

    // True when url is on the API host: same scheme, host and port as the
    // API base URL, and under its path.
    bool isApiUrl(const QUrl& url) const;
    // TLS for REST, the portal and downloads: the system's store plus the
    // deployment's CAs, peers always verified.
    QSslConfiguration restConfiguration() const { return m_restConfiguration; }

private:
    // compiledCaFiles, when given, replaces the files caFiles names.
    static deployment read(const QString& path, const QString& caBase, const QStringList* compiledCaFiles);

    bool m_valid = false;
    QString m_fileName;
    QUrl m_apiBaseUrl;
    QString m_eventsHost;
    quint16 m_eventsPort = 443;
    QUrl m_portalBaseUrl;
    QStringList m_caFiles;
    QList<QSslCertificate> m_caCertificates;
    QString m_logUploadHost;
    quint16 m_logUploadPort = 22;
    QString m_logUploadUser;
    QString m_logUploadPassword;
    QString m_logUploadHostKey;
    QSslConfiguration m_restConfiguration;
};
