#include "deployment.h"

#include "logcategories.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

// Resources of a static library are registered by hand.
static void registerBuiltInDeployment()
{
    Q_INIT_RESOURCE(deployment);
}

namespace {

const char* const kBuiltIn = ":/deployment/deployment.ini";

QStringList listValue(const QVariant& value)
{
    // QSettings splits unquoted commas into a list already.
    const QString joined =
        value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(',')) : value.toString();
    QStringList items;
    const QStringList parts = joined.split(QLatin1Char(','));
    for (const QString& part : parts) {
        const QString item = part.trimmed();
        if (!item.isEmpty())
            items.append(item);
    }
    return items;
}

QUrl baseUrl(const QVariant& value)
{
    QString text = value.toString().trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return QUrl(text, QUrl::StrictMode);
}

bool isHttps(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

deployment load()
{
    const QString path = qEnvironmentVariable("RAVU_DEPLOYMENT");
    if (!path.isEmpty()) {
        deployment named = deployment::fromFile(path);
        if (named.isValid()) {
            qCInfo(lcNetwork) << "Deployment from" << path;
            return named;
        }
        qCCritical(lcNetwork) << "RAVU_DEPLOYMENT names no usable deployment:" << path << "- using the built-in one";
    }
    return deployment::builtIn();
}

} // namespace

deployment deployment::builtIn()
{
    registerBuiltInDeployment();
    return fromFile(QString::fromLatin1(kBuiltIn), localServiceFolder());
}

const deployment& deployment::instance()
{
    static const deployment current = load();
    return current;
}

QString deployment::localServiceFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/ravu-service");
}

deployment deployment::fromFile(const QString& path, const QString& caBase)
{
    deployment result;
    result.m_fileName = path;
    result.m_restConfiguration = QSslConfiguration::defaultConfiguration();
    if (!QFileInfo::exists(path)) {
        qCWarning(lcNetwork) << "Deployment file not found:" << path;
        return result;
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        qCWarning(lcNetwork) << "Deployment file unreadable:" << path;
        return result;
    }
    result.m_apiBaseUrl = baseUrl(ini.value(QStringLiteral("api/baseUrl")));
    result.m_eventsHost = ini.value(QStringLiteral("events/host")).toString().trimmed();
    result.m_eventsPort = quint16(ini.value(QStringLiteral("events/port"), 443).toUInt());
    result.m_portalBaseUrl = baseUrl(ini.value(QStringLiteral("portal/baseUrl")));
    result.m_logUploadHost = ini.value(QStringLiteral("logUpload/host")).toString().trimmed();
    result.m_logUploadPort = quint16(ini.value(QStringLiteral("logUpload/port"), 22).toUInt());
    result.m_logUploadUser = ini.value(QStringLiteral("logUpload/user")).toString();
    result.m_logUploadPassword = ini.value(QStringLiteral("logUpload/password")).toString();
    result.m_logUploadHostKey = ini.value(QStringLiteral("logUpload/hostKey")).toString().trimmed();

    const QDir base(caBase.isEmpty() ? QFileInfo(path).absolutePath() : caBase);
    const QStringList names = listValue(ini.value(QStringLiteral("tls/caFiles")));
    for (const QString& name : names) {
        const QString file = QDir::isAbsolutePath(name) ? name : base.absoluteFilePath(name);
        result.m_caFiles.append(file);
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(file, QSsl::Pem);
        if (certificates.isEmpty())
            qCWarning(lcNetwork) << "No CA certificate in" << file;
        result.m_caCertificates += certificates;
    }

    if (!isHttps(result.m_apiBaseUrl)) {
        qCWarning(lcNetwork) << "Deployment" << path << "has no https API base URL";
        return result;
    }
    if (!result.m_portalBaseUrl.isEmpty() && !isHttps(result.m_portalBaseUrl)) {
        qCWarning(lcNetwork) << "Deployment" << path << "has a portal base URL that is not https";
        return result;
    }

    QSslConfiguration configuration = result.m_restConfiguration;
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    configuration.setCaCertificates(QSslConfiguration::systemCaCertificates() + result.m_caCertificates);
    result.m_restConfiguration = configuration;
    result.m_valid = true;
    return result;
}

bool deployment::isApiUrl(const QUrl& url) const
{
    if (!m_valid || !url.isValid())
        return false;
    if (url.scheme().compare(m_apiBaseUrl.scheme(), Qt::CaseInsensitive) != 0)
        return false;
    if (url.host().compare(m_apiBaseUrl.host(), Qt::CaseInsensitive) != 0)
        return false;
    if (url.port(443) != m_apiBaseUrl.port(443))
        return false;
    const QString basePath = m_apiBaseUrl.path();
    if (basePath.isEmpty() || basePath == QLatin1String("/"))
        return true;
    const QString path = url.path();
    return path == basePath || path.startsWith(basePath + QLatin1Char('/'));
}
