/*
 * Reads a deployment INI file into a deployment object and decides which one the program uses.
 * instance() calls load() once, which prefers the file named by the environment and otherwise
 * takes the built-in one; both paths end in read(). There iniReader fetches each value and
 * compares what QSettings made of it with the text as written, so a value the syntax would alter
 * stops the load instead of passing unnoticed. The result counts as valid only after the values,
 * the CA files and the URLs have been gone through in that order; each earlier return leaves
 * m_valid false. isApiUrl() then answers from the stored API base URL.
 */
#include "deployment.h"

#include "logcategories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>


namespace {

const char* const kBuiltIn = ":/deployment/deployment.ini";

// Base names only: compiledCertificateFiles() puts each into a resource path, and a name whose
// resource is absent is skipped.
const char* const kCertificates[] = {"AddTrustExternalCARoot", "AddTrustExternalCARoot_2015",
                                     "COMODOHigh-AssuranceSecureServerCA",
                                     "COMODOHigh-AssuranceSecureServerCA_2015",
                                     "ComodoRSADomainValidationSecureServerCA_2015"};

// The CA certificates compiled in with the built-in deployment: the
// resources that hold any, and their certificates.
QStringList compiledCertificateFiles()
{
    QStringList files;
    for (const char* name : kCertificates) {
        const QString file = QStringLiteral(":/certificate/certificate/%1.crt").arg(QLatin1String(name));
        // fromPath() gives an empty list for a missing file as well as for one without a PEM
        // certificate, so this one test covers both.
        if (!QSslCertificate::fromPath(file, QSsl::Pem).isEmpty())
            files.append(file);
    }
    return files;
}

// Turns a value into trimmed, non-empty items whether QSettings delivered it as a list or as one
// string. The quoted text "a.crt, b.crt," arrives as a string and gives a.crt and b.crt; the empty
// piece after the last comma is dropped.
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

// The values as written in the file, "section/key" to the text after "=",
// so that what the INI syntax would change can be told from what was meant.
QHash<QString, QString> rawValues(const QString& path)
{
    // Stays empty when the file cannot be opened.
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    QString section;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        // Skips lines with no "=" and lines with nothing before it, as neither has a key.
        if (equals <= 0)
            continue;
        // The key is built in the "section/key" form that QSettings uses, so that both readings
        // can be looked up by the same name. When a key is repeated, the last line wins.
        values.insert(section + QLatin1Char('/') + line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return values;
}

// Reads the deployment's values, refusing any that the INI syntax would
// silently change: an unquoted value is meant as written up to a comment
// (a ";" after white space), so a value that QSettings reads otherwise
// (a "," making a list, a ";" cutting it short, a "\\" escape) must be
// written in double quotes instead.
class iniReader {
public:
    // The file is read twice, once by QSettings and once as plain text, so that text() can compare
    // the two.
    explicit iniReader(const QString& path) : m_path(path), m_ini(path, QSettings::IniFormat), m_raw(rawValues(path)) {}

    bool readable() const { return m_ini.status() == QSettings::NoError; }
    QString error() const { return m_error; }

    // Returns the value, or an empty string when the key is absent or the value is refused; only
    // error() tells those two apart. Pass list as true for a key that may hold several
    // comma-separated items.
    QString text(const QString& key, bool list = false)
    {
        const QVariant value = m_ini.value(key);
        if (!value.isValid())
            return QString();
        const QString raw = m_raw.value(key);
        // Quoting shows that the value is meant as the INI syntax reads it, so the comparison
        // below is skipped. Only several quoted values in a row, such as "a","b", are refused.
        if (raw.startsWith(QLatin1Char('"'))) {
            if (value.type() == QVariant::StringList)
                return refuse(key, QStringLiteral("holds more than one quoted value"));
            return value.toString();
        }
        // For "host ; main" both sides come to "host" and the value passes. For "pass;word"
        // QSettings stops at the semicolon and reads "pass", while the written text stays
        // "pass;word", so the value is refused.
        const QString written = withoutComment(raw);
        const QString read = value.type() == QVariant::StringList ? value.toStringList().join(QLatin1Char(','))
                                                                  : value.toString();
        if (value.type() == QVariant::StringList && !list)
            return refuse(key, QStringLiteral("contains \",\"; write the value in double quotes"));
        // In a list, spaces around the commas may differ: "a , b" is read as "a,b" and still
        // accepted, because both normalise to the same text.
        if (read != written && !(list && normalisedList(read) == normalisedList(written)))
            return refuse(key, QStringLiteral("would be read as \"%1\"; write the value in double quotes").arg(read));
        return read;
    }

    // An absent key gives the fallback without an error. A key that is present but empty, not
    // decimal or above 65535, such as 70000, also returns the fallback but records an error, which
    // makes read() give up.
    quint16 port(const QString& key, quint16 fallback)
    {
        if (!m_ini.contains(key))
            return fallback;
        bool ok = false;
        const uint number = text(key).trimmed().toUInt(&ok, 10);
        // 0 is written for a server that is not there.
        if (!ok || number > 65535) {
            // If text() has already refused the value, its more exact reason stays, since refuse()
            // keeps the first message.
            refuse(key, QStringLiteral("is not a port number (0 to 65535)"));
            return fallback;
        }
        return quint16(number);
    }

private:
    // Cuts at the first ";" that follows white space. The loop starts at 1 because it looks at the
    // character before.
    static QString withoutComment(const QString& raw)
    {
        for (int i = 1; i < raw.size(); ++i) {
            if (raw.at(i) == QLatin1Char(';') && raw.at(i - 1).isSpace())
                return raw.left(i).trimmed();
        }
        return raw;
    }

    // Trims the items but keeps empty ones, so a missing or extra comma still counts as a
    // difference.
    static QString normalisedList(const QString& text)
    {
        QStringList items = text.split(QLatin1Char(','));
        for (QString& item : items)
            item = item.trimmed();
        return items.join(QLatin1Char(','));
    }

    // Keeps the first error only, so the caller can fetch all values and check error() once at the
    // end. The empty string it returns lets text() refuse and return in one statement.
    QString refuse(const QString& key, const QString& why)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Deployment file %1: the value of %2 %3").arg(m_path, key, why);
        return QString();
    }

    QString m_path;
    QSettings m_ini;
    QHash<QString, QString> m_raw;
    QString m_error;
};

bool isHttps(const QUrl& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// The two sources are not merged: when the named file is unusable, nothing from it is kept.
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
    // Must come before either branch, because both read the INI file from a ":/" resource path.
    initBuiltInDeploymentResources();
    // The local service writes its CA at run time; any other deployment's
    // CAs are in the program, and only those are trusted.
    if (builtInDeploymentIsLocal())
        return fromFile(QString::fromLatin1(kBuiltIn), localServiceFolder());
    const QStringList compiled = compiledCertificateFiles();
    // The list is passed by address and needs to live only until read() returns.
    return read(QString::fromLatin1(kBuiltIn), QString(), &compiled);
}

// A function-local static is initialised on the first call, so later changes to the environment or
// the file have no effect on this run.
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
    return read(path, caBase, nullptr);
}

deployment deployment::read(const QString& path, const QString& caBase, const QStringList* compiledCaFiles)
{
    deployment result;
    result.m_fileName = path;
    // Set before the first return, so that even an invalid deployment carries Qt's default TLS
    // configuration.
    result.m_restConfiguration = QSslConfiguration::defaultConfiguration();
    if (!QFileInfo::exists(path)) {
        qCWarning(lcNetwork) << "Deployment file not found:" << path;
        return result;
    }
    iniReader ini(path);
    if (!ini.readable()) {
        qCWarning(lcNetwork) << "Deployment file unreadable:" << path;
        return result;
    }
    result.m_apiBaseUrl = baseUrl(ini.text(QStringLiteral("api/baseUrl")));
    result.m_eventsHost = ini.text(QStringLiteral("events/host")).trimmed();
    result.m_eventsPort = ini.port(QStringLiteral("events/port"), 443);
    result.m_portalBaseUrl = baseUrl(ini.text(QStringLiteral("portal/baseUrl")));
    result.m_logUploadHost = ini.text(QStringLiteral("logUpload/host")).trimmed();
    result.m_logUploadPort = ini.port(QStringLiteral("logUpload/port"), 22);
    result.m_logUploadUser = ini.text(QStringLiteral("logUpload/user"));
    result.m_logUploadPassword = ini.text(QStringLiteral("logUpload/password"));
    result.m_logUploadHostKey = ini.text(QStringLiteral("logUpload/hostKey")).trimmed();
    const QString caFiles = ini.text(QStringLiteral("tls/caFiles"), true);
    // Checked after the last text() and port() call, so that a refusal in any of the values stops
    // the load here, before a CA file is opened.
    if (!ini.error().isEmpty()) {
        qCCritical(lcNetwork).noquote() << ini.error();
        return result;
    }

    // With an empty caBase, "ca.crt" named in /etc/x/d.ini resolves to /etc/x/ca.crt.
    const QDir base(caBase.isEmpty() ? QFileInfo(path).absolutePath() : caBase);
    QStringList files;
    // Null and empty differ here: a given but empty list means no CA files, and does not fall back
    // to the names in the INI file.
    if (compiledCaFiles) {
        files = *compiledCaFiles;
    } else {
        for (const QString& name : listValue(caFiles))
            files.append(QDir::isAbsolutePath(name) ? name : base.absoluteFilePath(name));
    }
    for (const QString& file : qAsConst(files)) {
        // A file without a certificate is still listed and only causes a warning; the deployment
        // can become valid without it.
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
    // The portal is optional, so an empty URL passes, but one that is given must be https.
    if (!result.m_portalBaseUrl.isEmpty() && !isHttps(result.m_portalBaseUrl)) {
        qCWarning(lcNetwork) << "Deployment" << path << "has a portal base URL that is not https";
        return result;
    }

    QSslConfiguration configuration = result.m_restConfiguration;
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // The deployment's CAs are added to the system's store and do not replace it.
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
    // The added "/" keeps the match on whole path segments: with the base path "/api", both "/api"
    // and "/api/v1" match, but "/apix" does not.
    return path == basePath || path.startsWith(basePath + QLatin1Char('/'));
}
