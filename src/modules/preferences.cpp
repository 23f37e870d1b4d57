/*
 * Carries out the preferences page's requests: the start-up entry, the automation list and the
 * upload of the log. Automation changes are made in core's model, from which the whole list is
 * saved. The upload is a chain of callbacks: uploadLogsFileRequest() packs the files and connects,
 * sftpConnected() opens a channel, sftpChannelInitialized() starts the job and sftpOpfinished()
 * reports the result. Success and failure both end in cleanupUpload(). A non-null sshConnection
 * marks an upload as running, and the callbacks return early once it is null.
 */
#include "preferences.h"

#include "autostart.h"
#include "automationitem.h"
#include "callmodeitem.h"
#include "core.h"
#include "deployment.h"
#include "functions.h"
#include "localnetworkserver.h"
#include "logcategories.h"
#include "settings.h"
#include "sip/sipproxy.h"
#include "startup.h"

#include <JlCompress.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

namespace {

const char kAutomationListKey[] = "preferences/automationList";
// Setting and removing the start-up entry must use the same name, or the removal would miss the
// entry.
const char kEntryName[] = "ravu";

// The automation's own copy of a phone account row.
void appendAccount(automationItem* item, const callModeItem* mode)
{
    // A copy belonging to the automation's own model, so removing it there leaves core's call mode
    // row alone.
    auto* account = new callModeItem(item->selectedAccounts());
    account->setName(mode->name());
    account->setLabel(mode->label());
    account->setStatus(mode->status());
    account->setId(mode->id());
    item->selectedAccounts()->appendRow(account);
}

// Gives null when the row is not an automationItem; callers test for that.
automationItem* automationAt(int index)
{
    return qobject_cast<automationItem*>(core::instance()->automationListModel()->getRow(index));
}

// A file of the data folder itself: no link, nothing that resolves elsewhere.
bool isOwnFile(const QString& dataPath, const QString& path)
{
    const QFileInfo info(path);
    // isFile() follows links, so the link test has to be made separately.
    if (info.isSymLink() || !info.isFile())
        return false;
    // Both sides are resolved paths, so the comparison still holds when the data folder itself is
    // reached through a link.
    return info.canonicalPath() == QFileInfo(dataPath).canonicalFilePath();
}

// Makes room for a file the upload writes: a link in its place is removed
// rather than written through.
void clearWritePlace(const QString& path)
{
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
}

} // namespace

// The entry points at the path of the running executable.
bool setLaunchOnStartupEntry(const QString& valueName)
{
    return startupEntry::set(valueName, QCoreApplication::applicationFilePath());
}

bool removeLaunchOnStartupEntry(const QString& valueName)
{
    return startupEntry::remove(valueName);
}

preferences::preferences(QObject* qmlRoot, QObject* parent) : QObject(parent), root(qmlRoot)
{
    connectQml(root, SIGNAL(preferencesReady()), this, SLOT(moduleReady()));
    connect(core::instance(), &core::launchOnStartupChanged, this, &preferences::launchOnStartupChanged,
            Qt::UniqueConnection);
}

void preferences::clean() {}

// The message box is looked up before the early return, and showMessage() tries again if it was
// not found here.
void preferences::moduleReady()
{
    preferencesItem = findQmlObject(root, QStringLiteral("preferences"));
    messageBoxWindow = findQmlObject(root, QStringLiteral("messageBoxWindow"));
    if (!preferencesItem)
        return;
    // These signatures are matched as text at run time. A changed parameter type in the QML signal
    // or the slot breaks the connection without a compile error.
    connectQml(preferencesItem, SIGNAL(restartRequest()), this, SLOT(restartRequest()));
    connectQml(preferencesItem, SIGNAL(uploadLogsFileRequest()), this, SLOT(uploadLogsFileRequest()));
    connectQml(preferencesItem, SIGNAL(updateAutomationItem(int,QVariant)), this,
               SLOT(updateAutomationItem(int,QVariant)));
    connectQml(preferencesItem, SIGNAL(removeAutomationItem(int)), this, SLOT(removeAutomationItem(int)));
    connectQml(preferencesItem, SIGNAL(addNewAutomationItem()), this, SLOT(addNewAutomationItem()));
    connectQml(preferencesItem, SIGNAL(addSelectedAccount(int,int)), this, SLOT(addSelectedAccount(int,int)));
    connectQml(preferencesItem, SIGNAL(removeSelectedAccount(int,QString)), this,
               SLOT(removeSelectedAccount(int,QString)));
}

// The signal carries no value, so the new setting is read from core. A failure is only logged; the
// setting keeps its new value.
void preferences::launchOnStartupChanged()
{
    const bool ok = core::instance()->launchOnStartup() ? setLaunchOnStartupEntry(QLatin1String(kEntryName))
                                                        : removeLaunchOnStartupEntry(QLatin1String(kEntryName));
    if (!ok)
        qCDebug(lcCore) << "The start-up entry could not be changed";
}

void preferences::restartRequest()
{
    core::instance()->restartProgram();
}

// Writes the complete list each time, in model order, and skips rows of another type.
void preferences::saveAutomationList()
{
    QVariantList list;
    for (listItem* row : core::instance()->automationListModel()->rows()) {
        if (const auto* item = qobject_cast<automationItem*>(row))
            list.append(item->toJson());
    }
    storeSetting(QLatin1String(kAutomationListKey), list);
}

// A new automation starts with every account that the call modes model holds at this moment.
void preferences::addNewAutomationItem()
{
    listModel* automations = core::instance()->automationListModel();
    auto* item = new automationItem(automations);
    for (listItem* row : core::instance()->callModesModel()->rows()) {
        const auto* mode = qobject_cast<callModeItem*>(row);
        if (!mode)
            continue;
        appendAccount(item, mode);
    }
    // Appended before saving, because saveAutomationList() reads the model.
    automations->appendRow(item);
    saveAutomationList();
}

// accountIndex is a row of core's call modes model, not of the automation's own account list.
void preferences::addSelectedAccount(int automationItemIndex, int accountIndex)
{
    automationItem* item = automationAt(automationItemIndex);
    const auto* mode = qobject_cast<callModeItem*>(core::instance()->callModesModel()->getRow(accountIndex));
    // An account whose id is already selected is not added again.
    if (!item || !mode || item->selectedAccounts()->find(mode->id()))
        return;
    appendAccount(item, mode);
}

// Takes an id and not an index, since the automation's accounts need not line up with the rows of
// the call modes model.
void preferences::removeSelectedAccount(int automationItemIndex, const QString& accountId)
{
    if (automationItem* item = automationAt(automationItemIndex))
        item->selectedAccounts()->removeItem(accountId, true);
}

void preferences::removeAutomationItem(int index)
{
    // Saves only when a row was really removed.
    if (core::instance()->automationListModel()->removeRow(index, true))
        saveAutomationList();
}

// Every field below is overwritten, so the map must be complete. A missing key reads as an empty
// string, 0 or false: a map with only "name" would clear the URLs and switch off all triggers. The
// selected accounts are not touched.
void preferences::updateAutomationItem(int index, const QVariant& vmap)
{
    const QVariantMap map = vmap.toMap();
    automationItem* item = automationAt(index);
    if (!item)
        return;
    const auto text = [&map](const char* key) { return map.value(QLatin1String(key)).toString(); };
    const auto flag = [&map](const char* key) { return map.value(QLatin1String(key)).toBool(); };
    item->setName(text("name"));
    item->setWebUrl(text("webUrl"));
    item->setAppUrl(text("appUrl"));
    item->setAppArgs(text("appArgs"));
    item->setActionType(map.value(QStringLiteral("actionType")).toInt());
    item->setLaunchInBackground(flag("launchInBackground"));
    item->setViewOnCallTab(flag("viewOnCallTab"));
    item->setTriggerOnIncomingCall(flag("triggerOnIncomingCall"));
    item->setTriggerOnOutgoingCall(flag("triggerOnOutgoingCall"));
    item->setTriggerOnIncomingCallAnswer(flag("triggerOnIncomingCallAnswer"));
    item->setTriggerOnOutgoingCallAnswer(flag("triggerOnOutgoingCallAnswer"));
    item->setTriggerOnCallHangup(flag("triggerOnCallHangup"));
    item->setTriggerOnOutgoingCallNoAnswer(flag("triggerOnOutgoingCallNoAnswer"));
    saveAutomationList();
}

// User 42 gets "/upload/42_", then the time to the second, then "_yod.zip". The time keeps uploads
// made in different seconds apart. A user id that fails the check gives an empty path, which
// sftpChannelInitialized() treats as a reason not to start.
QString preferences::remoteLogPath(const QString& userId, const QDateTime& time)
{
    if (!isSafeFileId(userId))
        return QString();
    return QStringLiteral("/upload/") + userId + QLatin1Char('_') + time.toString(QStringLiteral("yyyy.MM.dd_HHmmss")) +
           QStringLiteral("_yod.zip");
}

QByteArray preferences::infoText()
{
    core* c = core::instance();
    const QString userAgent = QCoreApplication::applicationName() + QLatin1Char(' ') +
                              QCoreApplication::applicationVersion() + QLatin1Char('/') +
                              QSysInfo::prettyProductName();
    const auto one = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    QString text;
    const auto line = [&text](const char* label, const QString& value) {
        text += QLatin1String(label) + value + QLatin1Char('\n');
    };
    line("Branding: ", QLatin1String(startup::kBrandFolder));
    line("Version: ", QLatin1String(startup::kVersion));
    line("Branch: ", QLatin1String(startup::kBranch));
    line("Name: ", QLatin1String(startup::kApplicationName));
    line("User agent: ", userAgent);
    line("sip account: ", sipProxy::instance()->accountId());
    // "Activated" is the setting and "running" tells whether the object exists, so a headset
    // integration that is switched on but has no object shows as 1 followed by 0.
    line("Jabra activated: ", one(c->useJabraImplementation()));
    line("Jabra is running: ", one(c->jabra != nullptr));
    line("Plantronics activated: ", one(c->usePlantronicsImplementation()));
    line("Plantronics is running: ", one(c->plantronics != nullptr));
    line("Sennheiser activated: ", one(c->useSennheiserImplementation()));
    line("Sennheiser is running: ", QStringLiteral("unknown"));
    return text.toUtf8();
}

// A missing log does not stop the upload; the archive then holds only the info text.
void preferences::uploadLogsFileRequest()
{
    // One upload at a time: the file names are fixed and the paths, connection and channel are
    // single members, so a second run would overwrite those of the first.
    if (sshConnection) {
        qCDebug(lcSsh) << "SFTP: An upload is already running";
        return;
    }
    core* c = core::instance();
    const QString dataPath = c->dataPath();
    const QString logPath = dataPath + QStringLiteral("/yod.log");
    const QString infoPath = dataPath + QStringLiteral("/info.txt");
    const QString zipPath = dataPath + QStringLiteral("/yod.zip");

    QStringList files;
    if (isOwnFile(dataPath, logPath))
        files.append(logPath);
    else
        qCDebug(lcSsh) << "SFTP: The log file is missing or not a plain file";
    clearWritePlace(infoPath);
    QFile info(infoPath);
    if (info.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        info.write(infoText());
        // Closed before compression so that the buffered text is in the file when it is read.
        info.close();
        files.append(infoPath);
    }
    clearWritePlace(zipPath);
    // Removes the archive of an earlier run, so that it cannot be sent in place of a new one if
    // compression fails.
    QFile::remove(zipPath);
    if (!files.isEmpty())
        JlCompress::compressFiles(zipPath, files);

    const deployment& d = deployment::instance();
    QSsh::SshConnectionParameters parameters;
    parameters.host = d.logUploadHost();
    parameters.port = d.logUploadPort();
    parameters.userName = d.logUploadUser();
    parameters.password = d.logUploadPassword();
    parameters.authenticationType = QSsh::SshConnectionParameters::AuthenticationTypePassword;
    parameters.timeout = 30;
    parameters.hostKey = d.logUploadHostKey();

    // Resolved only after compression, because canonicalFilePath() returns an empty string for a
    // file that does not exist.
    localZipPath = QFileInfo(zipPath).canonicalFilePath();
    // The name carries the time of the request, not that of the finished transfer.
    remotePath = remoteLogPath(c->ownUserId(), QDateTime::currentDateTime());

    sshConnection = new QSsh::SshConnection(parameters, this);
    connect(sshConnection, &QSsh::SshConnection::connected, this, &preferences::sftpConnected, Qt::UniqueConnection);
    connect(sshConnection, &QSsh::SshConnection::error, this, &preferences::sftpConnectionError,
            Qt::UniqueConnection);
    qCDebug(lcSsh) << "SFTP: Connecting to host" << parameters.host;
    // Started last, once the member is set and both signals are connected, so no early result is
    // missed.
    sshConnection->connectToHost();
}

void preferences::sftpConnected()
{
    if (!sshConnection)
        return;
    qCDebug(lcSsh) << "SFTP: Connected";
    qCDebug(lcSsh) << "SFTP: Creating SFTP channel...";
    // The member's shared pointer keeps the channel alive after this function returns.
    sftpChannel = sshConnection->createSftpChannel();
    if (!sftpChannel) {
        qCDebug(lcSsh) << "SFTP: Error null channel";
        showMessage(tr("Error"), tr("Null channel error when uploading log file"));
        cleanupUpload();
        return;
    }
    connect(sftpChannel.data(), &QSsh::SftpChannel::initialized, this, &preferences::sftpChannelInitialized,
            Qt::UniqueConnection);
    connect(sftpChannel.data(), &QSsh::SftpChannel::channelError, this, &preferences::sftpChannelError,
            Qt::UniqueConnection);
    connect(sftpChannel.data(), &QSsh::SftpChannel::finished, this, &preferences::sftpOpfinished,
            Qt::UniqueConnection);
    // Only starts the set-up; the outcome arrives as initialized or channelError, which is why
    // both are connected first.
    sftpChannel->initialize();
}

void preferences::sftpChannelInitialized()
{
    if (!sshConnection || !sftpChannel)
        return;
    qCDebug(lcSsh) << "SFTP: Channel Initialized";
    // No name the user id cannot safely give: the job never starts.
    const QSsh::SftpJobId job = remotePath.isEmpty()
                                    ? QSsh::SftpInvalidJob
                                    : sftpChannel->uploadFile(localZipPath, remotePath, QSsh::SftpOverwriteExisting);
    // A valid job has merely begun; its result comes to sftpOpfinished().
    if (job != QSsh::SftpInvalidJob) {
        qCDebug(lcSsh) << "SFTP: Starting job #" << job;
        return;
    }
    // Reached both when the remote name is empty and when the channel refuses the upload.
    qCDebug(lcSsh) << "SFTP: Invalid Job";
    showMessage(tr("Error"), tr("Invalid job when uploading log file"));
    cleanupUpload();
}

// An empty error text means success.
void preferences::sftpOpfinished(QSsh::SftpJobId job, const QString& error)
{
    if (!sshConnection)
        return;
    qCDebug(lcSsh) << "SFTP: Finished job #" << job << ":" << (error.isEmpty() ? QStringLiteral("OK") : error);
    if (error.isEmpty())
        showMessage(tr("Information"), tr("Uploading log file finished"));
    else
        showMessage(tr("Error"), tr("Uploading log file failed: ") + error);
    cleanupUpload();
}

void preferences::sftpConnectionError(QSsh::SshError err)
{
    if (!sshConnection)
        return;
    // The error text has to be read before cleanupUpload() gives up the connection.
    qCDebug(lcSsh) << "SFTP: Connection error" << int(err) << sshConnection->errorString();
    showMessage(tr("Error"), tr("Connection error when uploading log file"));
    cleanupUpload();
}

void preferences::sftpChannelError(const QString& err)
{
    if (!sshConnection)
        return;
    qCDebug(lcSsh) << "SFTP: Error:" << err;
    showMessage(tr("Error"), tr("Channel error when uploading log file"));
    cleanupUpload();
}

// Ends an upload in whatever state it is: the channel and the connection may each be missing. The
// archive is deleted, while the log and info.txt stay in the data folder.
void preferences::cleanupUpload()
{
    QFile::remove(core::instance()->dataPath() + QStringLiteral("/yod.zip"));
    localZipPath.clear();
    // The channel goes with its connection.
    if (sftpChannel)
        sftpChannel->disconnect(this);
    sftpChannel.reset();
    if (sshConnection) {
        // Disconnected first, so that closing down cannot call back into these slots and report a
        // second result.
        sshConnection->disconnect(this);
        // This can run inside a slot called by the connection's own signal, where an immediate
        // delete would destroy the sender while it is still emitting.
        sshConnection->deleteLater();
    }
    // Null again, which lets the next upload request through.
    sshConnection = nullptr;
}

void preferences::showMessage(const QString& header, const QString& content)
{
    if (!messageBoxWindow)
        messageBoxWindow = findQmlObject(root, QStringLiteral("messageBoxWindow"));
    // Without a message box the text is dropped, and the upload code carries on with its cleanup.
    if (!messageBoxWindow)
        return;
    setOkMessage(messageBoxWindow, header, content);
    QMetaObject::invokeMethod(messageBoxWindow, "show");
}
