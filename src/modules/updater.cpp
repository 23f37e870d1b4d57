/*
 * Runs the client's self-update as a chain of requests and replies. The constructor finds the QML
 * windows, connects the signals and asks for the manifest; updatesCheckingFinished puts the chosen
 * installer into newest and requests the release notes, whose arrival opens the update window.
 * From there the user skips the version or starts installUpdate, and the file has to pass the
 * SHA-1 check before the confirmation window opens. That check is repeated before the installer is
 * launched and the program quits. The steps share newest, so a later manifest reply can change
 * what a running download is compared with.
 */
#include "updater.h"

#include "accessmanager.h"
#include "core.h"
#include "functions.h"
#include "installerlauncher.h"
#include "settings.h"
#include "startup.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace {

// Holds the text built by skippedText in percent-encoded form. loadSkippedUpdates and
// skipNewestVersion have to agree on both the key and the encoding.
const char kSkippedKey[] = "preferences/skippedUpdates";

// The root is compared first because findChild searches descendants and would miss the root
// itself. Returns null when no object has the name, so the callers check their window pointers
// before use.
QObject* findWindow(QObject* root, const char* name)
{
    if (!root)
        return nullptr;
    const QString objectName = QString::fromLatin1(name);
    if (root->objectName() == objectName)
        return root;
    return root->findChild<QObject*>(objectName, Qt::FindChildrenRecursively);
}

// The call goes by method name through the meta-object, so a plain QObject pointer is enough. A
// window that was not found is skipped.
void showWindow(QObject* window, bool show)
{
    if (window)
        QMetaObject::invokeMethod(window, show ? "show" : "hide");
}

// A missing key and a value that is not a JSON string both come back as an empty string, so a
// version written as a bare number reads as empty.
QString jsonString(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// This is wall-clock time and can jump when the system clock is set; speedTimerTimeout guards
// against a zero or negative difference.
qint64 nowSeconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

} // namespace

// The first differing part decides: 2.10 beats 2.9 because 10 > 9, although a text comparison
// would say otherwise. With 2.3.0 against 2.3 the two common parts are equal, and three parts beat
// two. Equal versions give false in both directions, which the sorts using this function as their
// ordering rely on.
bool isNewerVersion(const QString& a, const QString& b)
{
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    const int common = int(std::min(left.size(), right.size()));
    for (int i = 0; i < common; ++i) {
        const int l = left.at(i).toInt(nullptr, 10);
        const int r = right.at(i).toInt(nullptr, 10);
        if (l != r)
            return l > r;
    }
    return left.size() > right.size();
}

bool newerVersionFirst(const updateInfo& first, const updateInfo& second)
{
    return isNewerVersion(first.version, second.version);
}

// Walks the line anchor by anchor: the text before each match is escaped, then the anchor is
// either rebuilt or reduced to its label, and from moves to the end of the match. A line without
// anchors falls through to the last append and is escaped as a whole.
QString releaseNoteHtml(const QString& line)
{
    // Links the portal writes as <a href="...">text</a> stay links when they
    // point at the web or a mail address; every other character is text.
    static const QRegularExpression anchor(
        QStringLiteral("<a\\s+href\\s*=\\s*([\"'])(.*?)\\1\\s*>(.*?)</a\\s*>"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The whole address must match, from its scheme to its last character. Spaces, quotes and
    // angle brackets are excluded, so a match cannot end the href attribute that it is written
    // into.
    static const QRegularExpression allowed(QStringLiteral("^(https?://|ftp://|mailto:)[^\\s<>\"']+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString out;
    int from = 0;
    QRegularExpressionMatchIterator it = anchor.globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += escapeHtml(line.mid(from, m.capturedStart(0) - from));
        const QString href = m.captured(2).trimmed();
        // Nested tags are removed before escaping; in the other order their brackets would already
        // be entities and the tags would show up as text.
        const QString label = escapeHtml(QString(m.captured(3)).remove(tag));
        if (allowed.match(href).hasMatch())
            out += QStringLiteral("<a href=\"") + escapeHtml(href) + QStringLiteral("\">") + label +
                   QStringLiteral("</a>");
        else
            out += label;
        // Without this step the next piece of plain text would contain the anchor just handled a
        // second time.
        from = m.capturedEnd(0);
    }
    out += escapeHtml(line.mid(from));
    return out;
}

QString installerFileName(const QString& url)
{
    // Decoded, so that an encoded separator cannot hide in the name.
    const QString name = QUrl(url).fileName(QUrl::FullyDecoded);
    // An address that ends in a slash has an empty last component and is refused. Decoding turns
    // %5C into a backslash, so a name such as a%5Cb is refused as well. Callers treat the empty
    // result as an unusable installer.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0)))
        return QString();
    return name;
}

updater::updater(QObject* qmlRoot, QObject* parent)
    : QObject(parent), root(qmlRoot), updateWindow(findWindow(qmlRoot, "updateWindow")),
      downloadUpdateProgressWindow(findWindow(qmlRoot, "downloadUpdateProgressWindow")),
      updateConfirmationWindow(findWindow(qmlRoot, "updateConfirmationWindow")),
      messageBoxWindow(findWindow(qmlRoot, "messageBoxWindow"))
{
    // The timer is only configured here; installUpdate starts it, and cancelUpdate or
    // updateDownloadFinished stops it.
    speedTimer.setInterval(1000);
    speedTimer.setSingleShot(false);

    // The reply signals are connected before the check is requested at the end of this
    // constructor, so its answer finds a receiver.
    accessManager* network = accessManager::instance();
    connect(network, &accessManager::updatesCheckingFinished, this, &updater::updatesCheckingFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::releaseNotesFinished, this, &updater::releaseNotesFinished, Qt::UniqueConnection);
    connect(network, &accessManager::updateDownloadFinished, this, &updater::updateDownloadFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::downloadingUpdateProgress, this, &updater::downloadingUpdateProgress,
            Qt::UniqueConnection);
    // These signals are declared in QML and unknown to the C++ compiler, hence the connection by
    // signature text. A renamed QML signal is therefore not noticed at compile time.
    connectQml(updateWindow, SIGNAL(skipThisVersion()), this, SLOT(skipNewestVersion()));
    connectQml(updateWindow, SIGNAL(installUpdate()), this, SLOT(installUpdate()));
    connectQml(downloadUpdateProgressWindow, SIGNAL(cancel()), this, SLOT(cancelUpdate()));
    connectQml(updateConfirmationWindow, SIGNAL(okClicked()), this, SLOT(installDownloadedVersionConfirmed()));
    connect(&speedTimer, &QTimer::timeout, this, &updater::speedTimerTimeout, Qt::UniqueConnection);

    core* c = core::instance();
    // With updates disabled no check is requested here, and neither the skipped list nor the
    // running version is loaded.
    if (!c->disableUpdates()) {
        loadSkippedUpdates();
        network->updatesCheckRequest(c->currentBranchName(), false);
    }
}

void updater::clean() {}

// Also fills current, which updatesCheckingFinished compares the manifest with, so it has to run
// before a check is requested. Entries are appended to skippedList without clearing it, so a
// second call would add the stored ones again.
void updater::loadSkippedUpdates()
{
    current.platform = InstallerLauncher::platformTag();
    current.version = QString::fromLatin1(startup::kVersion);
    const QByteArray stored = readSetting(QString::fromLatin1(kSkippedKey)).toByteArray();
    const QString text = QString::fromUtf8(percentDecode(QString::fromUtf8(stored)));
    // Splitting an empty text would still give one empty part and add an entry with no version and
    // no branch.
    if (text.isEmpty())
        return;
    for (const QString& part : text.split(QLatin1Char('|'))) {
        const QStringList pieces = part.split(QLatin1Char(';'));
        // A hand-edited entry without ";" reads as one with an empty branch.
        skippedList.append({pieces.value(0), pieces.value(1)});
    }
}

// Version and branch must both match exactly: skipping 2.4.0 on one branch leaves 2.4.0 on another
// branch on offer.
bool updater::isUpdateSkipped(const QString& version, const QString& branch) const
{
    return std::any_of(skippedList.cbegin(), skippedList.cend(),
                       [&](const skippedUpdate& entry) { return entry.version == version && entry.branch == branch; });
}

// Two entries come out as 2.4.0;stable|2.5.0;beta. loadSkippedUpdates splits at the same two
// separators, so both methods must change together.
QString updater::skippedText(const QList<skippedUpdate>& list)
{
    QStringList parts;
    for (const skippedUpdate& entry : list)
        parts.append(entry.version + QLatin1Char(';') + entry.branch);
    return parts.join(QLatin1Char('|'));
}

// Flattens the manifest into one candidate for each usable installer of this platform, branch and
// version not skipped, then offers the newest. A reply that is not valid JSON yields an empty list
// and ends like a manifest without updates. The user hears of that outcome only when the check was
// forced.
void updater::updatesCheckingFinished(QByteArray reply, QString branch, bool forced)
{
    const QJsonArray versions = QJsonDocument::fromJson(reply).object().value(QStringLiteral("versions")).toArray();
    QList<updateInfo> candidates;
    for (const QJsonValue& value : versions) {
        const QJsonObject entry = value.toObject();
        const QString version = jsonString(entry, "version");
        const QString entryBranch = jsonString(entry, "branch");
        qDebug() << "version" << version << "branch" << entryBranch;
        if (entryBranch != branch || isUpdateSkipped(version, entryBranch))
            continue;
        for (const QJsonValue& platformValue : entry.value(QStringLiteral("platforms")).toArray()) {
            const QJsonObject platform = platformValue.toObject();
            updateInfo candidate;
            candidate.platform = jsonString(platform, "platform");
            candidate.version = version;
            candidate.branch = entryBranch;
            candidate.sha1 = jsonString(platform, "sha1");
            candidate.url = jsonString(platform, "url");
            // Going through QVariant accepts a length written as a number or as numeric text.
            // Missing, unreadable and negative values become 0, which downloadingUpdateProgress
            // takes as unknown size.
            candidate.length = std::max(0, platform.value(QStringLiteral("length")).toVariant().toInt());
            if (candidate.platform != InstallerLauncher::platformTag())
                continue;
            // Only an https package with a plain file name can be fetched.
            const QString name = installerFileName(candidate.url);
            // An unusable entry is dropped here, before sorting, so an older version with a usable
            // installer can still be offered.
            if (QUrl(candidate.url).scheme() != QLatin1String("https") || name.isEmpty() ||
                !InstallerLauncher::isPackageName(name)) {
                qWarning() << "Update" << version << "ignored, unusable installer address:" << candidate.url;
                continue;
            }
            candidates.append(candidate);
        }
    }

    if (!candidates.isEmpty()) {
        // The sort is stable: when two entries have equal versions, the one listed first in the
        // manifest is taken.
        std::stable_sort(candidates.begin(), candidates.end(), newerVersionFirst);
        const updateInfo& first = candidates.first();
        // On the stable branch the candidate must be newer than the running version: with 2.3.1
        // installed, a listed 2.3.1 is not offered. On other branches the newest listed version is
        // offered whatever its number, which also permits going back to a lower one.
        if (branch != QLatin1String("stable") || isNewerVersion(first.version, current.version)) {
            newest = first;
            if (updateWindow)
                updateWindow->setProperty("newVersion", newest.version + QLatin1Char(' ') + newest.branch);
            // The update window is not opened here. The true flag travels with the request and
            // makes releaseNotesFinished show the window once the notes are in place.
            accessManager::instance()->releaseNotesRequest(branch, true);
            return;
        }
    }
    if (forced)
        showMessage(tr("Information"), tr("No new updates available"));
}

void updater::releaseNotesFinished(QByteArray reply, QString branch, bool showUpdateWindow)
{
    Q_UNUSED(branch)
    const QJsonObject versions = QJsonDocument::fromJson(reply).object().value(QStringLiteral("versions")).toObject();
    QStringList keys = versions.keys();
    // JSON object keys are ordered as text, which would put 1.10 before 1.9; sorting by version
    // number lists the newest release first.
    std::stable_sort(keys.begin(), keys.end(), isNewerVersion);

    // The heading is filled in before any notes are appended, so a percent sign followed by a
    // digit in a note is not taken for a placeholder.
    QString text =
        QStringLiteral("<html><head><style>a { color: #FF6C3C; }</style></head><body><h1>%1</h1>").arg(tr("Changelog"));
    for (const QString& key : keys) {
        text += QStringLiteral("<b>") + escapeHtml(key) + QStringLiteral("</b><ol>");
        for (const QJsonValue& line : versions.value(key).toArray())
            text += QStringLiteral("<li>") + releaseNoteHtml(line.toString()) + QStringLiteral(" </li>");
        text += QStringLiteral("</ol>");
    }
    text += QStringLiteral("</body></html>");
    // The text is stored before the window is shown, so the notes are set by the time the window
    // opens.
    core::instance()->setReleaseNotes(text);
    if (showUpdateWindow)
        showWindow(updateWindow, true);
}

void updater::skipNewestVersion()
{
    // Keeps the stored list free of duplicates when the same version is skipped again.
    if (isUpdateSkipped(newest.version, newest.branch))
        return;
    skippedList.append({newest.version, newest.branch});
    storeSetting(QString::fromLatin1(kSkippedKey), percentEncode(skippedText(skippedList)));
}

// A file of that name left by an earlier download is reused if its digest matches, which goes
// straight to the confirmation. Otherwise it is removed and the download starts. With no update
// chosen yet, newest has an empty address and the error message appears.
void updater::installUpdate()
{
    const QString name = installerFileName(newest.url);
    if (name.isEmpty()) {
        qCritical() << "Update file name unusable:" << newest.url;
        showMessage(tr("Error"), tr("Could not start update process"));
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    const QString fileName = folder + QLatin1Char('/') + name;
    const QFileInfo target(fileName);
    qInfo() << "Update fileName" << fileName;
    qInfo() << "Update fileInfo path" << target.absoluteFilePath();

    if (validateFile(target, newest.sha1)) {
        downloadedFile = target;
        showWindow(updateWindow, false);
        showWindow(updateConfirmationWindow, true);
        return;
    }
    if (target.exists() && !QFile::remove(target.absoluteFilePath()))
        qCritical() << "Old filename was found but can't remove it.";
    // A fresh account may have no Downloads folder yet.
    QDir().mkpath(folder);

    // Start time, byte count and flag are reset before the request, so that progress and speed do
    // not carry over values from an earlier download.
    downloadStart = nowSeconds();
    speedTimer.start();
    bytesReceived = 0;
    downloading = true;
    accessManager::instance()->downloadUpdateRequest(newest.version, newest.branch, newest.url,
                                                     target.absoluteFilePath());
    showWindow(downloadUpdateProgressWindow, true);
    showWindow(updateWindow, false);
}

// Progress is a fraction: 2500000 of 10000000 bytes gives 0.25. The byte count is also kept for
// speedTimerTimeout, which works out the speed independently of these reports.
void updater::downloadingUpdateProgress(qlonglong received)
{
    // An installer of unknown size shows no progress rather than a bogus one.
    const double progress = newest.length > 0 ? double(received) / double(newest.length) : 0.0;
    bytesReceived = quint32(std::max<qlonglong>(0, received));
    if (downloadUpdateProgressWindow) {
        downloadUpdateProgressWindow->setProperty("progress", progress);
        downloadUpdateProgressWindow->setProperty("fileSize", newest.length);
    }
}

// Shows the average since the download began, not the rate of the last second: 3000000 bytes after
// 4 seconds give 750000. Counting at least one second avoids a division by zero on an early tick.
void updater::speedTimerTimeout()
{
    const qint64 elapsed = std::max<qint64>(1, nowSeconds() - downloadStart);
    const quint32 speed = quint32(bytesReceived / quint64(elapsed));
    // The cap keeps the unsigned value within int, where a larger one would turn negative.
    if (downloadUpdateProgressWindow)
        downloadUpdateProgressWindow->setProperty("kBps", int(std::min<quint32>(speed, INT_MAX)));
}

void updater::cancelUpdate()
{
    showWindow(downloadUpdateProgressWindow, false);
    speedTimer.stop();
    // With no transfer running a set flag would abort the next download.
    if (downloading)
        accessManager::instance()->cancelUpdateDownload();
    downloading = false;
}

// The progress window is closed and the timer stopped whatever the outcome. If newest has changed
// since the request, the file belongs to another version and is dropped without a message.
void updater::updateDownloadFinished(QString branch, QString version, QString fileName)
{
    downloading = false;
    showWindow(downloadUpdateProgressWindow, false);
    speedTimer.stop();
    downloadedFile = QFileInfo(fileName);
    if (version != newest.version || branch != newest.branch)
        return;
    if (validateFile(downloadedFile, newest.sha1))
        showWindow(updateConfirmationWindow, true);
    else
        showMessage(tr("Error"), tr("Downloaded file did not pass validation test"));
}

// Reads the file in blocks of 8192 bytes, so memory use does not grow with the installer's size.
// Any failure to read gives false, which callers handle like a wrong digest.
bool updater::validateFile(const QFileInfo& file, const QString& sha1) const
{
    // A fresh stat: the file may have changed since the QFileInfo was made.
    const QFileInfo info(file.absoluteFilePath());
    if (!info.isReadable()) {
        qCritical() << "Can not read file:" << info.absoluteFilePath();
        return false;
    }
    QFile in(info.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly)) {
        qCritical() << "Can not open file for reading." << info.absoluteFilePath();
        return false;
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(8192);
        // A failed read returns no data and may leave atEnd false; without this exit the loop
        // could run forever.
        if (chunk.isEmpty())
            break;
        hash.addData(chunk);
    }
    const QString computed = QString::fromLatin1(hash.result().toHex());
    // toHex writes lower-case digits while the manifest may use upper case. A missing digest
    // cannot match, since the computed text has 40 digits.
    if (computed.compare(sha1, Qt::CaseInsensitive) == 0)
        return true;
    qCritical() << "sha1 doesn't match";
    qCritical() << "original:" << sha1;
    qCritical() << "from hdd:" << computed;
    return false;
}

void updater::installDownloadedVersionConfirmed()
{
    // This only adds a log line; a missing file is turned away by the validation that follows.
    if (!QFileInfo::exists(downloadedFile.absoluteFilePath()))
        qCritical() << downloadedFile.absoluteFilePath() << "does not exists";
    // The file may have been replaced since it was checked.
    if (!validateFile(downloadedFile, newest.sha1)) {
        showMessage(tr("Error"), tr("Downloaded file did not pass validation test"));
        return;
    }
    // The program quits only after the installer has been started. On failure it keeps running and
    // tells the user.
    if (windowsRunDetach(downloadedFile))
        core::instance()->quit();
    else
        showMessage(tr("Error"), tr("Could not start update process"));
}

// The path is examined afresh, because QFileInfo can hold cached results from before the download.
// A directory of the same name is refused by the isFile test.
bool updater::windowsRunDetach(const QFileInfo& file)
{
    const QFileInfo info(file.absoluteFilePath());
    if (!info.exists() || !info.isFile()) {
        qCritical() << info.absoluteFilePath() + QStringLiteral(" doesn't exist.");
        return false;
    }
    if (!info.isReadable()) {
        qCritical() << info.absoluteFilePath() << "is not executable.";
        return false;
    }
    if (InstallerLauncher::instance()->launch(info.absoluteFilePath())) {
        qDebug() << "Started" << info.absoluteFilePath();
        return true;
    }
    qCritical() << "Failed to start" << info.absoluteFilePath();
    return false;
}

void updater::showMessage(const QString& header, const QString& content)
{
    if (!messageBoxWindow)
        return;
    // The texts are set before the window is shown, so it does not open with those of an earlier
    // message.
    setOkMessage(messageBoxWindow, header, content);
    showWindow(messageBoxWindow, true);
}
