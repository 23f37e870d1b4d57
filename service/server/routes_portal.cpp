// The update portal: manifest and release notes per branch, and the
// installers, streamed in paced chunks.
#include "demomedia.h"
#include "routes.h"

#include <QCryptographicHash>

#include <mutex>

namespace ravuservice {

namespace {

// One generated file together with its digest. sha1 holds the hexadecimal text of the hash over
// exactly these bytes, 40 characters long, so it can go into JSON as it stands.
struct installer {
    QByteArray bytes;
    QByteArray sha1;
};

// Builds a file on the first request for a version and size, then serves every later request from
// the static map. Nothing is ever removed from the map, so each distinct pair keeps its bytes in
// memory until the process ends.
installer installerOf(const QString& version, int size)
{
    static std::mutex mutex;
    static QMap<QString, installer> made;
    // The slash keeps pairs apart that would otherwise run together: version 1.1 with size 20 and
    // version 1.12 with size 0 would both give 1.120.
    const QString key = version + QLatin1Char('/') + QString::number(size);
    // Held through building and hashing as well, so two requests for the same new key produce one
    // file and the second waits for it. The returned copy is also made before the lock is
    // released.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = made.find(key);
    if (it == made.end()) {
        installer file;
        file.bytes = demoInstaller(version, size);
        file.sha1 = QCryptographicHash::hash(file.bytes, QCryptographicHash::Sha1).toHex();
        it = made.insert(key, file);
    }
    return it.value();
}

// Each release has a Windows installer ("file") and a Debian package
// ("package"), both made of the same demo bytes.
struct installerKind {
    // Name of the field in a release entry that holds this kind's file name.
    const char* key;
    const char* platform;
    const char* contentType;
};
// The manifest and the download route both loop over this table, so a new row shows up in both.
// Row order is also the order of the platforms in the manifest.
const installerKind kInstallerKinds[] = {
    {"file", "Q_OS_WIN32", "application/x-msi"},
    {"package", "Q_OS_LINUX", "application/vnd.debian.binary-package"},
};

QJsonArray releases(const DemoState& state, const QString& branch)
{
    // A missing branches object or an unknown branch falls through Qt's defaults to an empty
    // array, so callers need no error path of their own.
    return state.updates.value(QStringLiteral("branches")).toObject().value(branch).toArray();
}

} // namespace

void addPortalRoutes(LocalService& service, DemoCompany& company)
{
    // The handlers outlive this function and keep these pointers, so the service and the company
    // must exist for as long as requests can arrive.
    LocalService* s = &service;
    DemoCompany* c = &company;
    const QString base = QStringLiteral("/talvora/x86/{branch}/");

    service.addRoute(
        QStringLiteral("GET"), base + QStringLiteral("new_version_updater.php"),
        [s, c](const Request& request) {
            const QString branch = request.arg.value(QStringLiteral("branch"));
            // Only the list is fetched inside locked(). Generating and hashing the files then
            // works on that copy, outside the callback.
            const QJsonArray entries = c->locked([&](DemoState& state) { return releases(state, branch); });
            QJsonArray versions;
            for (const QJsonValue& value : entries) {
                const QJsonObject entry = value.toObject();
                // Fetched once per release because both kinds share the bytes, and so the same
                // sha1 and length. A release without a size counts as size 0.
                const installer file = installerOf(text(entry, "version"), entry.value(QStringLiteral("size")).toInt());
                QJsonArray platforms;
                for (const auto& kind : kInstallerKinds) {
                    const QString name = text(entry, kind.key);
                    // A release may lack one kind, which is then left out. With neither, the
                    // version is still listed with an empty platforms array.
                    if (name.isEmpty())
                        continue;
                    // The url has to keep the shape of the download route below, with the branch
                    // and file name filled in. Digest and length come from the cached bytes that
                    // route sends.
                    platforms.append(QJsonObject{
                        {QStringLiteral("platform"), QLatin1String(kind.platform)},
                        {QStringLiteral("url"), s->baseUrl() + QStringLiteral("/talvora/x86/") + branch +
                                                    QLatin1Char('/') + name},
                        {QStringLiteral("sha1"), QString::fromLatin1(file.sha1)},
                        {QStringLiteral("length"), file.bytes.size()}});
                }
                versions.append(QJsonObject{{QStringLiteral("version"), text(entry, "version")},
                                            {QStringLiteral("branch"), branch},
                                            {QStringLiteral("platforms"), platforms}});
            }
            return jsonReply(QJsonObject{{QStringLiteral("versions"), versions}});
        },
        false);

    // The branch in the path is not looked at: every branch gets the same notes.
    service.addRoute(
        QStringLiteral("GET"), base + QStringLiteral("changelog.php"),
        [c](const Request&) {
            return c->locked([](DemoState& state) {
                return jsonReply(
                    QJsonObject{{QStringLiteral("versions"), state.updates.value(QStringLiteral("notes"))}});
            });
        },
        false);

    // The file name is looked up among the branch's releases, never on disk. The pattern could
    // also fit the names of the two routes above, which are registered first.
    service.addRoute(
        QStringLiteral("GET"), base + QStringLiteral("{file}"),
        [c](const Request& request) {
            const QString branch = request.arg.value(QStringLiteral("branch"));
            const QString name = request.arg.value(QStringLiteral("file"));
            const QJsonArray entries = c->locked([&](DemoState& state) { return releases(state, branch); });
            for (const QJsonValue& value : entries) {
                const QJsonObject entry = value.toObject();
                for (const auto& kind : kInstallerKinds) {
                    // The first entry with this name in either field wins. An unknown branch has
                    // no entries and so ends in the same not-found reply as an unknown name.
                    if (text(entry, kind.key) != name)
                        continue;
                    // Read once per download, so chunk size and delay come from the same settings.
                    const DemoPacing pacing = c->pacing();
                    Reply reply = bytesReply(
                        installerOf(text(entry, "version"), entry.value(QStringLiteral("size")).toInt()).bytes,
                        kind.contentType);
                    reply.chunked = true;
                    reply.chunkSize = pacing.chunkBytes;
                    reply.chunkDelayMs = pacing.chunkDelayMs;
                    return reply;
                }
            }
            return notFound(QStringLiteral("no such installer"));
        },
        false);
}

} // namespace ravuservice
