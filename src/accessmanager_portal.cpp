// Request builders: the update portal (version check, release notes, the
// streamed installer download) and the two password requests.
#include "accessmanager.h"

#include "core.h"
#include "deployment.h"
#include "functions.h"
#include "logcategories.h"

#include <QDebug>

namespace {

QUrl portalUrl(const QString& pathTemplate, const QString& branch)
{
    return QUrl(deployment::instance().portalBaseUrl().toString() + pathTemplate.arg(pathSegment(branch)),
                QUrl::TolerantMode);
}

} // namespace

void accessManager::updatesCheckRequest(const QString& branch, bool forced)
{
    const QNetworkRequest request =
        portalRequest(portalUrl(QStringLiteral("/talvora/x86/%1/new_version_updater.php"), branch));
    // TLS errors are logged by the manager's own handler and never ignored.
    sendRequest(GetOperation, request, QByteArray(), 89,
                {{QStringLiteral("branch"), branch}, {QStringLiteral("forced"), forced}});
}

void accessManager::releaseNotesRequest(const QString& branch, bool showUpdateWindow)
{
    const QNetworkRequest request = portalRequest(portalUrl(QStringLiteral("/talvora/x86/%1/changelog.php"), branch));
    sendRequest(GetOperation, request, QByteArray(), 90,
                {{QStringLiteral("branch"), branch}, {QStringLiteral("showUpdateWindow"), showUpdateWindow}});
}

void accessManager::downloadUpdateRequest(const QString& version, const QString& branch, const QString& fileUrl,
                                          const QString& fileName)
{
    // One download at a time: a new one replaces any that still runs.
    if (m_updateReply) {
        QNetworkReply* old = m_updateReply;
        m_updateReply = nullptr;
        old->disconnect(this);
        old->abort();
        old->deleteLater();
        m_updateFile.close();
    }
    // A cancel belongs to the download it was meant for.
    m_updateCancelled = false;

    const QUrl url(fileUrl, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qCWarning(lcNetwork) << "Update download refused, not an https address:" << fileUrl;
        // The end is announced all the same: the file check then rejects
        // whatever is (not) there.
        emit updateDownloadFinished(branch, version, fileName);
        return;
    }
    QNetworkReply* reply = sendRequest(GetOperation, portalRequest(url), QByteArray(), 91,
                                       {{QStringLiteral("branch"), branch},
                                        {QStringLiteral("version"), version},
                                        {QStringLiteral("fileName"), fileName}});
    m_updateReply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, &accessManager::updateDownloadProgress,
            Qt::UniqueConnection);
    connect(reply, &QNetworkReply::finished, this, &accessManager::updateDownloadProgressFinished,
            Qt::UniqueConnection);
}

void accessManager::cancelUpdateDownload()
{
    m_updateCancelled = true;
}

bool accessManager::writeUpdateChunk(QNetworkReply* reply)
{
    const QString path = reply->property("fileName").toString();
    const QByteArray bytes = reply->readAll();
    if (bytes.isEmpty())
        return false;
    if (!m_updateFile.isOpen()) {
        m_updateFile.setFileName(path);
        if (!m_updateFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            qCCritical(lcNetwork) << "couldn't open update file:" << path << m_updateFile.errorString();
            return false;
        }
    }
    // Never held whole in memory: every chunk goes to disk at once.
    m_updateFile.write(bytes);
    m_updateFile.flush();
    return true;
}

void accessManager::updateDownloadProgress(qint64 bytesReceived, qint64 bytesTotal)
{
    Q_UNUSED(bytesTotal)
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply || reply != m_updateReply)
        return;
    if (m_updateCancelled) {
        reply->setProperty("cancelled", true);
        reply->abort();
        return;
    }
    if (!writeUpdateChunk(reply))
        return;
    if (bytesReceived >= 0)
        emit downloadingUpdateProgress(bytesReceived);
}

void accessManager::updateDownloadProgressFinished()
{
    auto* reply = qobject_cast<QNetworkReply*>(sender());
    if (!reply)
        return;
    if (reply != m_updateReply) {
        reply->deleteLater();
        return;
    }
    m_updateReply = nullptr;
    const bool cancelled = m_updateCancelled;
    // Bytes that came with the end itself.
    if (!cancelled && reply->error() != QNetworkReply::OperationCanceledError)
        writeUpdateChunk(reply);
    m_updateFile.close();
    if (!cancelled)
        emit updateDownloadFinished(reply->property("branch").toString(), reply->property("version").toString(),
                                    reply->property("fileName").toString());
    m_updateCancelled = false;
    reply->deleteLater();
}

void accessManager::testPassword(const QString& password)
{
    // The body holds the password: never kept on the reply, never sent again.
    apiPost(QStringLiteral("/user/testpassword"), "password=" + percentEncode(password), 102);
}

void accessManager::changePasswordRequest(const QString& password)
{
    const QString path = QStringLiteral("/user/") + pathSegment(core::instance()->ownUserId());
    apiPatch(path, "password=" + percentEncode(password), 103);
}
