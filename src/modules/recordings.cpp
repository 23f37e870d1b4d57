/*
 * Holds a paged list of recordings, shows it grouped under day headers, and plays or stores the
 * audio. The shared base module keeps the rows in m_entries, and rebuildView() derives the visible
 * list from them after each change of rows, search text or collapsed days. The recordings class
 * supplies the requests, counters and import, and passes each reply back to the base. Playing goes
 * through a cached file: a missing one is requested, written by audioReplied and started once the
 * player reports it loaded. Replies that a clean has overtaken are dropped, so they cannot refill
 * an emptied list.
 */
#include "recordings.h"

#include "accessmanager.h"
#include "contactitem.h"
#include "core.h"
#include "functions.h"
#include "listmodel.h"
#include "recorditem.h"
#include "websocket.h"

#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace {

QString directoryName(const contactItem* row)
{
    return row->contactName() + QLatin1Char(' ') + row->contactSurname();
}

// Stops at zero, because an unsigned 0 - 1 would wrap round to the largest value.
uint lessOne(uint value)
{
    return value > 0 ? value - 1 : 0;
}

} // namespace

// Shared part ----------------------------------------------------------------

recordsModule::recordsModule(QObject* qmlRoot, QObject* parent, const QString& pageName, const QString& listName,
                             const QString& cachePrefix, bool pageIsNext)
    : QObject(parent), m_root(qmlRoot), m_view(new listModel(new recordItem, this)), m_pageName(pageName),
      m_listName(listName), m_cachePrefix(cachePrefix), m_pageIsNext(pageIsNext)
{
}

// Made at the first playback: a media player loads the whole multimedia
// framework and its plugins, which most sessions never play through.
QMediaPlayer* recordsModule::player()
{
    if (m_player)
        return m_player;
    m_player = new QMediaPlayer(this);
    connect(m_player, &QMediaPlayer::positionChanged, this, &recordsModule::positionChanged, Qt::UniqueConnection);
    connect(m_player, &QMediaPlayer::stateChanged, this, &recordsModule::stateChanged, Qt::UniqueConnection);
    connect(m_player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), this, &recordsModule::mediaPlayerError,
            Qt::UniqueConnection);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &recordsModule::mediaStatusChanged,
            Qt::UniqueConnection);
    return m_player;
}

recordsModule::~recordsModule()
{
    // The rows are children of this object and are destroyed with it, so the view must let go of
    // them without deleting.
    m_view->clear(false);
}

// Builds the file name for a recording, or an empty string when either id fails the check, since
// both become parts of the path. With the prefix "recording", user 7 and id 42 give
// data/7/recording42.mp3 under the data path.
QString recordsModule::cachePath(const QString& id) const
{
    const QString user = core::instance()->ownUserId();
    if (!isSafeFileId(id) || !isSafeFileId(user))
        return QString();
    return core::instance()->dataPath() + QStringLiteral("/data/") + user + QLatin1Char('/') + m_cachePrefix + id +
           QStringLiteral(".mp3");
}

void recordsModule::moduleReady()
{
    if (!m_root)
        return;
    m_list = m_root->findChild<QObject*>(m_listName);
    m_page = m_root->findChild<QObject*>(m_pageName);
    if (m_list)
        m_list->setProperty("model", QVariant::fromValue(static_cast<QObject*>(m_view)));
    connectQml(m_page, SIGNAL(searchTextChanged(QString)), this, SLOT(searchTextChanged(QString)));
    connectQml(m_page, SIGNAL(removeAll()), this, SLOT(removeAll()));
    connectQml(m_list, SIGNAL(removeEntry(QString)), this, SLOT(removeEntry(QString)));
    connectQml(m_list, SIGNAL(playRequest(QString)), this, SLOT(playRequest(QString)));
    connectQml(m_list, SIGNAL(stopRequest(QString)), this, SLOT(stopRequest(QString)));
    connectQml(m_list, SIGNAL(collapse(QString)), this, SLOT(collapse(QString)));
    connectQml(m_list, SIGNAL(loadNextData(int)), this, SLOT(loadNextData(int)));
    connectQml(m_list, SIGNAL(downloadRequest(QString, QString)), this, SLOT(downloadRequest(QString, QString)));
    // Queued, so the list restores its scroll position after pageReplied() has returned and not in
    // the middle of it.
    connectQml(this, SIGNAL(restoreContentY(QVariant)), m_list, SLOT(restoreContentY(QVariant)),
               Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

// Counting from 0 after a clean, the flag decides what goes out first: with it set the pages asked
// for are 0, 1, 2; without it 1, 2, 3.
void recordsModule::sendNextPage()
{
    const int pageNo = m_pageIsNext ? m_pageNo++ : ++m_pageNo;
    requestPage(pageNo);
}

void recordsModule::loadNextData(int oldContentY)
{
    // One page at a time: further scroll requests are ignored until pageReplied() clears the flag,
    // otherwise page numbers would run ahead of the rows.
    if (m_loading)
        return;
    sendNextPage();
    m_loading = true;
    m_savedContentY = oldContentY;
}

bool recordsModule::takePageReply()
{
    if (!m_replies.isStale())
        return true;
    qDebug() << m_pageName << "reply after clean dropped";
    return false;
}

// Imports one page and refreshes the view. Rows already held are skipped by the import, so pages
// that overlap do no harm.
void recordsModule::pageReplied(const QJsonObject& reply, const QString& arrayKey)
{
    const QJsonArray array = reply.value(arrayKey).toArray();
    for (const QJsonValue& value : array)
        importObject(value.toObject());
    const uint count = jsonText(reply, QStringLiteral("count")).toUInt();
    setEntriesCount(count);
    // The count is the server's total, not the size of this page: with 50 rows held out of 120 the
    // list may ask for more, and at 120 it has ended.
    setListEnd(uint(m_entries.size()) >= count);
    rebuildView();
    m_loading = false;
    // INT_MIN stands for no saved position, as when no page was asked for by scrolling.
    if (m_savedContentY != INT_MIN)
        emit restoreContentY(m_savedContentY);
}

void recordsModule::setListEnd(bool end)
{
    if (m_list)
        m_list->setProperty("end", end);
}

// A page that has not been found yet does not count as hidden.
bool recordsModule::pageHidden() const
{
    return m_page && !m_page->property("visible").toBool();
}

recordItem* recordsModule::entryById(const QString& id) const
{
    for (recordItem* row : m_entries)
        if (row->identifier() == id)
            return row;
    return nullptr;
}

// Recreates the visible rows from m_entries. Headers exist just for the view and are deleted here,
// so no pointer to one may be kept across this call.
void recordsModule::rebuildView()
{
    // Backwards, so that removals do not shift the rows still to be visited. Headers must go
    // first, because the clear that follows deletes nothing.
    for (int row = m_view->count() - 1; row >= 0; --row)
        if (static_cast<recordItem*>(m_view->getRow(row))->isHeader())
            m_view->removeRow(row, true);
    m_view->clear(false);

    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const recordItem* a, const recordItem* b) { return a->date() > b->date(); });

    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    int shown = 0;
    QDate lastDate;
    QList<listItem*> rows;
    for (recordItem* entry : qAsConst(m_entries)) {
        if (!entry->matches(m_searchText))
            continue;
        const QDate day = entry->date().date();
        // With the newest first, a change of day starts a new group. Three matches from the 5th,
        // 5th and 4th give two headers, before the first and the third.
        if (shown == 0 || day != lastDate) {
            auto* header = new recordItem(this);
            header->setIsHeader(true);
            header->setDate(entry->date());
            // Headers get a random id, by which collapse() finds them in the view again.
            header->setIdentifier(QString::fromLatin1(randomId(16)));
            header->setCollapsed(entry->collapsed());
            // Only the first header can be today's, because the rows run from newest to oldest.
            header->setName(shown == 0 && entry->date() >= today ? todayText()
                                                                 : entry->date().toString(QStringLiteral("dd MMMM")));
            rows << header;
        }
        lastDate = day;
        // A collapsed day keeps its header but not its rows. They still count as shown, so the
        // next day is not mistaken for the first.
        if (!entry->collapsed())
            rows << entry;
        ++shown;
    }
    m_view->appendRows(rows);
}

void recordsModule::searchTextChanged(const QString& text)
{
    m_searchText = text;
    // The playing row may not match the new text, so playback ends before the view is rebuilt.
    stopRequest(m_currentId);
    rebuildView();
}

void recordsModule::collapse(const QString& id)
{
    auto* header = static_cast<recordItem*>(m_view->find(id));
    if (!header)
        return;
    const bool collapsed = !header->collapsed();
    header->setCollapsed(collapsed);
    const QDate day = header->date().date();
    // The state is stored in each entry of that day, since the header itself is destroyed by the
    // rebuild and takes its state from an entry.
    for (recordItem* entry : qAsConst(m_entries))
        if (entry->date().date() == day)
            entry->setCollapsed(collapsed);
    rebuildView();
}

void recordsModule::removeEntry(const QString& id)
{
    if (!entryById(id)) {
        qDebug() << m_pageName << "no entry to remove:" << id;
        return;
    }
    // This merely asks; the row stays until the server's answer reaches removeConfirmed().
    requestRemove(id);
}

void recordsModule::removeConfirmed(const QString& id)
{
    recordItem* entry = entryById(id);
    if (!entry)
        return;
    // The order matters: stopping needs the entry still in the list, and both lists must have
    // dropped the pointer before it is deleted. The rebuild also removes a day header left without
    // rows.
    stopRequest(id);
    m_entries.removeOne(entry);
    m_view->removeItem(id, false);
    rebuildView();
    delete entry;
    setEntriesCount(lessOne(entriesCount()));
}

// Tells whether a clear was asked for and forgets it, so one request accepts one reply. clean()
// drops the mark too, which turns away a reply that arrives after it.
bool recordsModule::takeClearReply()
{
    const bool asked = m_clearPending;
    m_clearPending = false;
    return asked;
}

void recordsModule::clean()
{
    for (int row = m_view->count() - 1; row >= 0; --row)
        if (static_cast<recordItem*>(m_view->getRow(row))->isHeader())
            m_view->removeRow(row, true);
    // The view lets go of the entries before they are deleted on the next line.
    m_view->clear(false);
    qDeleteAll(m_entries);
    m_entries.clear();
    m_pageNo = 0;
    m_replies.raise();
    m_clearPending = false;
    // Audio requests remember the generation they were sent in, so raising it makes replies to
    // older ones no longer current.
    ++m_generation;
    m_autoplayRequests.clear();
}

// Playback ----------------------------------------------------------------------

void recordsModule::playRequest(const QString& id)
{
    // The previous recording is stopped while m_currentId still names it.
    stopRequest(m_currentId);
    m_currentId = id;
    const QString path = cachePath(id);
    if (path.isEmpty()) {
        qDebug() << m_pageName << "audio not cached, unsafe id:" << id;
        return;
    }
    QFile file(path);
    // An empty file counts as not cached and is requested again.
    if (file.open(QIODevice::ReadOnly) && file.size() != 0) {
        file.close();
        // Playback begins in mediaStatusChanged(), once the player has loaded the file.
        m_playWhenLoaded = true;
        // The same file again must load again.
        player()->setMedia(QMediaContent());
        player()->setMedia(QUrl::fromLocalFile(path));
        return;
    }
    // The reply is compared with this generation, so audio asked for before a clean does not start
    // playing afterwards.
    m_autoplayRequests.insert(id, m_generation);
    requestAudio(path, id, true, true);
}

// Stores downloaded audio and plays it if it was requested for playing. A plain download skips the
// checks on selection and generation and is just written to its path.
void recordsModule::audioReplied(const QByteArray& buff, const QString& id, const QString& path, bool autoplay)
{
    if (autoplay) {
        const auto it = m_autoplayRequests.find(id);
        const bool current = it != m_autoplayRequests.end() && it.value() == m_generation;
        if (it != m_autoplayRequests.end())
            m_autoplayRequests.erase(it);
        // The user may have chosen another recording while this one was loading; its audio is then
        // neither stored nor played.
        if (id != m_currentId || !current)
            return;
        // Played files go only where the cache would put them.
        if (path != cachePath(id))
            return;
    }
    const QString local = core::localPathFromUrl(path);
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed or short
    // write leaves an existing file as it was.
    QSaveFile file(local);
    if (local.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(buff) != buff.size() || !file.commit()) {
        qDebug() << "Couldn't store sound file";
        return;
    }
    if (autoplay) {
        m_playWhenLoaded = true;
        player()->setMedia(QMediaContent());
        player()->setMedia(QUrl::fromLocalFile(local));
    }
}

void recordsModule::mediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    // Files can also be reported as loaded when nobody wants them played, so the flag set by a
    // play request decides.
    if (status != QMediaPlayer::LoadedMedia || !m_playWhenLoaded)
        return;
    if (recordItem* row = entryById(m_currentId)) {
        row->setDuration(playerDuration());
        row->setPosition(0);
        row->setPlayingState(true);
    }
    player()->play();
}

// 0 while the player does not know the length yet: the bar then shows no fill.
qint64 recordsModule::playerDuration() const
{
    return m_player ? qMax<qint64>(0, m_player->duration()) : 0;
}

void recordsModule::positionChanged(qint64 pos)
{
    if (recordItem* row = entryById(m_currentId)) {
        // Set again at each step, because the length may still have been unknown when the file was
        // loaded.
        row->setDuration(playerDuration());
        row->setPosition(pos);
    }
}

// Resets the row when a recording plays to its end. stopRequest() stops the player again, but a
// stopped player changes no state, so the two do not call each other endlessly.
void recordsModule::stateChanged(QMediaPlayer::State state)
{
    if (state == QMediaPlayer::StoppedState)
        stopRequest(m_currentId);
}

// Rows of a collapsed day are reached too, so a hidden row never stays
// marked as playing.
void recordsModule::stopRequest(const QString& id)
{
    recordItem* row = entryById(id);
    if (!row)
        return;
    // The player is touched only for the current recording; for another id just the marks of its
    // row are reset.
    if (id == m_currentId) {
        // Cleared before stopping, so that a loaded status reported on the way cannot start
        // playback again.
        m_playWhenLoaded = false;
        if (m_player)
            m_player->stop();
    }
    row->setPlayingState(false);
    row->setPosition(0);
}

void recordsModule::mediaPlayerError(QMediaPlayer::Error error)
{
    if (error != QMediaPlayer::NoError)
        qDebug() << "media player:" << m_player->errorString();
}

void recordsModule::downloadRequest(const QString& path, const QString& id)
{
    // The last argument is false, so the reply is stored at the chosen path and not played. The
    // format follows from the ending of that path.
    requestAudio(path, id, path.endsWith(QStringLiteral(".mp3")), false);
}

// Recordings -------------------------------------------------------------------

recordings::recordings(QObject* qmlRoot, QObject* parent)
    : recordsModule(qmlRoot, parent, QStringLiteral("recordings"), QStringLiteral("recordingsList"),
                    QStringLiteral("recording"), false)
{
    if (::websocket* events = core::instance()->websocket)
        connect(events, &websocket::websocketRecordingFinished, this, &recordings::recordingFinished,
                Qt::UniqueConnection);
    accessManager* network = accessManager::instance();
    connect(network, &accessManager::browseRecordingsFinished, this, &recordings::browseRecordingsFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::downloadRecordingFinished, this, &recordings::downloadRecordingFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::removeRecordingFinished, this, &recordings::removeRecordingFinished,
            Qt::UniqueConnection);
    connect(network, &accessManager::clearRecordingsFinished, this, &recordings::clearRecordingsFinished,
            Qt::UniqueConnection);
    connectQml(qmlRoot, SIGNAL(recordingsReady()), this, SLOT(moduleReady()));
}

void recordings::clean()
{
    recordsModule::clean();
    // Forgets the scroll position, or the first page after a clean would scroll to a place in the
    // old list.
    m_savedContentY = INT_MIN;
}

void recordings::removeAll()
{
    // Marked before the request is sent, as clearRecordingsFinished() accepts a reply only while
    // the mark is set.
    clearRequested();
    accessManager::instance()->clearRecordingsRequest();
}

void recordings::clearRecordingsFinished()
{
    if (!takeClearReply())
        return;
    clean();
    // Nothing is left to load, so the list must not ask for another page.
    setListEnd(true);
    setEntriesCount(0);
}

void recordings::removeRecordingFinished(const QString& id)
{
    removeConfirmed(id);
}

void recordings::browseRecordingsFinished(const QByteArray& buff)
{
    if (!takePageReply())
        return;
    // A body that does not parse as a JSON object imports no rows.
    pageReplied(QJsonDocument::fromJson(buff).object(), QStringLiteral("recordings"));
}

void recordings::recordingFinished(const QJsonObject& object)
{
    importObject(object);
    core* c = core::instance();
    c->setRecordingEntriesCount(c->recordingEntriesCount() + 1);
    // The count of new recordings grows only while the page is out of sight.
    if (pageHidden())
        c->setRecordingNewEntries(c->recordingNewEntries() + 1);
    rebuildView();
}

void recordings::downloadRecordingFinished(const QByteArray& buff, const QString& id, const QString& path,
                                           bool autoplay)
{
    audioReplied(buff, id, path, autoplay);
}

void recordings::requestPage(int pageNo)
{
    accessManager::instance()->browseRecordingsRequest(uint(pageNo));
}

void recordings::requestAudio(const QString& path, const QString& id, bool mp3, bool autoplay)
{
    accessManager::instance()->downloadRecordingRequest(path, id, mp3, autoplay);
}

void recordings::requestRemove(const QString& id)
{
    accessManager::instance()->removeRecordingRequest(id);
}

QString recordings::todayText() const
{
    return tr("Today");
}

uint recordings::entriesCount() const
{
    return core::instance()->recordingEntriesCount();
}

void recordings::setEntriesCount(uint value)
{
    core::instance()->setRecordingEntriesCount(value);
}

// Turns one server object into an entry. It does not touch the view, so the caller has to run
// rebuildView() afterwards, which also sorts the entry into place.
void recordings::importObject(const QJsonObject& object)
{
    const QString id = jsonText(object, QStringLiteral("id"));
    // A live event and a later page can both bring the same recording; the first one is kept.
    if (entryById(id))
        return;
    QString direction = jsonText(object, QStringLiteral("direction"));
    if (direction.isEmpty())
        direction = QStringLiteral("OUT");
    const QString userId = jsonText(object, QStringLiteral("remote_pbx_user_id"));
    const QString contactId = jsonText(object, QStringLiteral("remote_pbx_contact_id"));
    QString key;
    // A user id takes precedence over a contact id: user 17 is looked up as "17_user", contact 5
    // as "5_contact". With neither, the directory is not searched.
    if (!userId.isEmpty())
        key = userId + QStringLiteral("_user");
    else if (!contactId.isEmpty())
        key = contactId + QStringLiteral("_contact");

    auto* row = new recordItem(this);
    bool found = false;
    if (!key.isEmpty())
        if (const contactItem* contact = core::instance()->contactById(key)) {
            row->setExistsInContacts(true);
            row->setName(directoryName(contact));
            found = true;
        }
    const QString remoteName = jsonText(object, QStringLiteral("remote_name"));
    // A name from the directory wins over the one sent along, and the text "Missing" is not taken
    // for a name.
    if (!found && !remoteName.isEmpty() && remoteName != QStringLiteral("Missing"))
        row->setName(remoteName);
    row->setIdentifier(id);
    row->setChannelId(jsonText(object, QStringLiteral("channel_id")));
    row->setCdrId(jsonText(object, QStringLiteral("pbx_cdr_id")));
    row->setDirection(direction);
    row->setCallerId(jsonText(object, QStringLiteral("remote_callerid")));
    row->setDownloaded(jsonText(object, QStringLiteral("downloaded")));
    QDateTime date =
        QDateTime::fromString(jsonText(object, QStringLiteral("added")), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The text carries no time zone; its digits are taken as local time without conversion.
    date.setTimeSpec(Qt::LocalTime);
    row->setDate(date);
    row->setTime(date.toString(QStringLiteral("hh:mm")));
    m_entries.append(row);
}
