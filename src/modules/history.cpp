/*
 * Turns call records from paged replies and live events into rows, keeps them all in m_entries,
 * and derives the displayed list from that. Both sources go through importCdr(), which only
 * appends, and then rebuildView(), which sorts newest first, filters, and groups the rows under
 * day headers. The search, type and collapse slots change state and run rebuildView() again.
 * Core's recent-calls model gets copies, so it can be emptied without touching the entries.
 * clean() drops everything and raises the reply fence, which makes pages requested earlier count
 * as stale.
 */
#include "history.h"

#include "accessmanager.h"
#include "contactitem.h"
#include "core.h"
#include "functions.h"
#include "historyitem.h"
#include "listmodel.h"
#include "websocket.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>

namespace {

// Text that toUInt() cannot read counts as 0: "12" gives 12, while an empty string or "-3" gives
// 0.
uint unsignedText(const QJsonObject& object, const QString& key)
{
    bool ok = false;
    const uint value = jsonText(object, key).toUInt(&ok);
    return ok ? value : 0;
}

// Shared by the "missed" filter and the new-entries counter, so that both agree. Any disposition
// other than exactly ANSWER counts as unanswered, an empty one included.
bool isUnansweredIncoming(const historyItem* entry)
{
    return entry->direction() == QLatin1String("IN") && entry->disposition() != QLatin1String("ANSWER");
}

// The title has no year. Days a year apart still get separate headers, because rebuildView()
// compares full dates and not titles.
QString dayTitle(const QDateTime& date)
{
    return QLocale::system().toString(date.date(), QStringLiteral("dd MMMM"));
}

} // namespace

history::history(QObject* qmlRoot, QObject* parent)
    : QObject(parent), m_root(qmlRoot), m_view(new listModel(new historyItem, this))
{
    core* c = core::instance();
    if (c->websocket)
        connect(c->websocket, &websocket::websocketCdrFinished, this, &history::websocketCdrFinished,
                Qt::UniqueConnection);
    // The page's objects are looked up in moduleReady(), once the root announces them. The service
    // replies need no view and are connected right away.
    connectQml(m_root, SIGNAL(historyReady()), this, SLOT(moduleReady()));
    connect(accessManager::instance(), &accessManager::browseHistoryFinished, this, &history::browseHistoryFinished,
            Qt::UniqueConnection);
    connect(accessManager::instance(), &accessManager::removeHistoryEntryFinished, this,
            &history::removeHistoryEntryFinished, Qt::UniqueConnection);
    connect(accessManager::instance(), &accessManager::clearHistoryFinished, this, &history::clearHistoryFinished,
            Qt::UniqueConnection);
}

// m_page and m_list stay null when the lookup finds nothing, which is why later code tests them
// before use.
void history::moduleReady()
{
    if (!m_root)
        return;
    m_page = m_root->findChild<QObject*>(QStringLiteral("history"));
    m_list = m_root->findChild<QObject*>(QStringLiteral("historyList"));
    if (m_list)
        m_list->setProperty("model", QVariant::fromValue<QObject*>(m_view));

    connectQml(m_list, SIGNAL(loadNextData(int)), this, SLOT(loadNextData(int)));
    connectQml(m_list, SIGNAL(removeEntry(QString)), this, SLOT(removeEntry(QString)));
    connectQml(m_list, SIGNAL(collapse(QString)), this, SLOT(collapse(QString)));
    connectQml(m_page, SIGNAL(searchTextChanged(QString)), this, SLOT(searchTextChanged(QString)));
    connectQml(m_page, SIGNAL(typeModelChanged(int)), this, SLOT(typeModelChanged(int)));
    connectQml(m_page, SIGNAL(removeAll()), this, SLOT(removeAll()));
    // Queued, so that the list scrolls only after it has taken the new rows.
    connectQml(this, SIGNAL(restoreContentY(QVariant)), m_list, SLOT(restoreContentY(QVariant)),
               Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

// Appends without sorting or refreshing the view, so a caller must run rebuildView() before it
// relies on the order of m_entries.
historyItem* history::importCdr(const QJsonObject& cdr)
{
    const auto text = [&cdr](const char* key) { return jsonText(cdr, QLatin1String(key)); };

    auto* entry = new historyItem(this);
    entry->setIdentifier(text("id"));
    entry->setRecordingId(text("pbx_recording_id"));
    entry->setDstUserId(text("dst_pbx_user_id"));
    entry->setSrcUserId(text("src_pbx_user_id"));
    entry->setDstNumber(text("dst"));
    entry->setSrcNumber(text("src"));
    entry->setDisposition(text("disposition"));
    entry->setDirection(text("direction"));

    // The key of the other party in core's master list. A contact id wins; otherwise it is the
    // called user for an outgoing call and the calling user for the rest. With no contact id,
    // direction OUT and dst_pbx_user_id 7, the key is "7_user".
    QString key;
    const QString contactId = text("remote_pbx_contact_id");
    if (!contactId.isEmpty())
        key = contactId + QStringLiteral("_contact");
    else if (entry->direction() == QLatin1String("OUT"))
        key = text("dst_pbx_user_id") + QStringLiteral("_user");
    else
        key = text("src_pbx_user_id") + QStringLiteral("_user");
    if (const contactItem* row = core::instance()->contactById(key)) {
        entry->setExistsInContacts(true);
        entry->setName(row->contactName() + QLatin1Char(' ') + row->contactSurname());
    }

    // Converted to local time so that the shown time and the day grouping follow the user's clock:
    // 23:30 UTC becomes 01:30 of the next day at UTC+2. Empty or unreadable text leaves the date
    // invalid and the time blank.
    const QString callDate = text("calldate");
    QDateTime date;
    if (!callDate.isEmpty()) {
        date = QDateTime::fromString(callDate, Qt::ISODateWithMs);
        if (date.isValid())
            date = date.toLocalTime();
    }
    entry->setDate(date);
    entry->setTime(date.isValid() ? date.toString(QStringLiteral("hh:mm")) : QString());
    // Passing through a number guarantees a numeric duration; an unreadable value becomes "0".
    entry->setDuration(QString::number(unsignedText(cdr, QStringLiteral("billsec"))));
    entry->setCollapsed(false);
    m_entries.append(entry);
    return entry;
}

// The number is the position chosen in the type selector. 0 and unknown positions keep everything.
bool history::keptByFilter(const historyItem* entry) const
{
    switch (m_typeFilter) {
    case 1: return entry->direction() == QLatin1String("OUT");
    case 2: return entry->direction() == QLatin1String("IN");
    // Every duration is a number, so "missed" is an incoming call nobody answered.
    case 3: return isUnansweredIncoming(entry);
    case 4: return !entry->srcUserId().isEmpty() && !entry->dstUserId().isEmpty();
    default: return true;
    }
}

// The header takes the date and collapsed state of the first entry shown under it. collapse()
// later uses that date to find the day's entries.
void history::appendHeader(const historyItem* entry, const QString& title)
{
    auto* header = new historyItem(m_view);
    header->setIsHeader(true);
    header->setName(title);
    header->setDate(entry->date());
    // Each rebuild gives its headers new ids, so an id passed to collapse() must come from a
    // header currently shown.
    header->setIdentifier(QString::fromLatin1(randomId(16)));
    header->setCollapsed(entry->collapsed());
    m_view->appendRow(header);
}

// Headers belong to the view; entries only pass through it.
void history::clearView()
{
    // Runs backwards so that a removal does not shift the rows still to be visited.
    for (int row = m_view->count() - 1; row >= 0; --row) {
        const auto* item = static_cast<historyItem*>(m_view->getRow(row));
        if (item && item->isHeader())
            m_view->removeRow(row, true);
    }
    // What is left are entries that m_entries still holds, so they leave the view without being
    // deleted.
    m_view->clear(false);
}

void history::rebuildView()
{
    clearView();
    // Grouping compares neighbours only, so entries of one day must be adjacent. The stable sort
    // keeps the existing order for equal dates.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const historyItem* a, const historyItem* b) { return a->date() > b->date(); });

    const QDateTime today(QDate::currentDate(), QTime(0, 0));
    int shown = 0;
    QList<listItem*> rows;
    for (historyItem* entry : qAsConst(m_entries)) {
        if (!entry->matches(m_searchText) || !keptByFilter(entry))
            continue;
        // Only the first shown entry can open the "Today" group, since it is the newest. If a
        // filter hides today's calls, this first header gets a plain day title.
        if (shown == 0) {
            const bool isToday = entry->date().isValid() && entry->date() >= today;
            appendHeader(entry, isToday ? QCoreApplication::translate("history", "Today") : dayTitle(entry->date()));
        } else {
            // The last row may be an entry or a header; both carry a date. For a collapsed day
            // with three entries, the first adds the header and the other two find that header
            // with the same date, so nothing more is added.
            const auto* last = static_cast<historyItem*>(m_view->getRow(m_view->count() - 1));
            if (!last || last->date().date() != entry->date().date())
                appendHeader(entry, dayTitle(entry->date()));
        }
        if (!entry->collapsed())
            m_view->appendRow(entry);
        // Counts collapsed entries too, so the first-header branch runs once per rebuild.
        ++shown;
    }
}

// Keeps at most five copies, newest first. An entry that is not strictly newer than the top row is
// left out.
void history::addRecentCall(const historyItem* entry)
{
    listModel* recent = core::instance()->callsHistoryModel();
    if (recent->count() == 0) {
        recent->appendRow(new historyItem(entry, this));
        return;
    }
    const auto* first = static_cast<historyItem*>(recent->getRow(0));
    if (entry->date() > first->date()) {
        // With five rows present, the oldest at index 4 goes before the new one is put on top.
        if (recent->count() > 4)
            recent->removeRow(4, true);
        recent->prependRow(new historyItem(entry, this));
        return;
    }
    qDebug() << "new history entry is older than first one in history";
}

// Needs m_entries already sorted by rebuildView().
void history::fillRecentCalls()
{
    core::instance()->callsHistoryModel()->clear(true);
    const historyItem* previous = nullptr;
    // Walks from older to newer because addRecentCall() accepts only newer entries: 8 entries give
    // indexes 4 to 0, 3 give 2 to 0, and an empty list starts at -1 and does nothing.
    for (int i = std::min(int(m_entries.size()) - 1, 4); i >= 0; --i) {
        const historyItem* entry = m_entries.at(i);
        if (previous && entry->date() == previous->date())
            continue;
        addRecentCall(entry);
        previous = entry;
    }
}

void history::websocketCdrFinished(const QJsonObject& reply)
{
    historyItem* entry = importCdr(reply);
    core* c = core::instance();
    c->setHistoryEntriesCount(c->historyEntriesCount() + 1);
    // Missed calls count as new only while the history page is hidden.
    if (m_page && !m_page->property("visible").toBool() && isUnansweredIncoming(entry))
        c->setHistoryNewEntries(c->historyNewEntries() + 1);
    rebuildView();
    // After the sort, first() is the newest entry, not necessarily the one just imported. If it is
    // already on top of the recent calls, the equal date keeps it from being added twice.
    addRecentCall(m_entries.first());
}

void history::browseHistoryFinished(const QByteArray& buff)
{
    if (m_replies.isStale()) {
        qDebug() << "history page from before the reset dropped";
        return;
    }

    const QJsonObject object = jsonObjectOf(buff);
    const QJsonArray calls = object.value(QStringLiteral("calls")).toArray();
    for (const QJsonValue& value : calls)
        importCdr(value.toObject());
    const uint count = unsignedText(object, QStringLiteral("count"));
    core::instance()->setHistoryEntriesCount(count);
    // The count is the total held by the service: 50 entries of 120 leave the end open, 120 of 120
    // close it.
    if (m_list)
        m_list->setProperty("end", uint(m_entries.size()) >= count);
    rebuildView();
    m_loading = false;
    fillRecentCalls();
    // INT_MIN means that no loadNextData() call has saved a scroll position since the last
    // clean().
    if (m_savedContentY != INT_MIN)
        emit restoreContentY(QVariant(m_savedContentY));
}

void history::loadNextData(int oldContentY)
{
    // A repeated request during loading would advance the page number again and ask for a further
    // page.
    if (m_loading)
        return;
    // Raised before the offset is computed, so the first call asks for page 1: with a limit of 50,
    // that is offset 50.
    ++m_pageNumber;
    const int limit = core::instance()->historyLimit();
    accessManager::instance()->browseHistoryRequest(limit, m_pageNumber * limit);
    m_loading = true;
    m_savedContentY = oldContentY;
}

void history::searchTextChanged(const QString& text)
{
    m_searchText = text;
    rebuildView();
}

void history::typeModelChanged(int pos)
{
    m_typeFilter = pos;
    rebuildView();
}

void history::removeAll()
{
    // The rows go when the service has cleared the history, not before.
    m_clearPending = true;
    accessManager::instance()->clearHistoryRequest();
}

// clean() resets the flag, so an answer that arrives after a reset is ignored.
void history::clearHistoryFinished()
{
    if (!m_clearPending)
        return;
    clean();
    if (m_list)
        m_list->setProperty("end", true);
}

void history::removeEntry(const QString& id)
{
    // Only held entries can be deleted: a header's or an unknown id would
    // otherwise send a deletion for nothing.
    const auto held = std::any_of(m_entries.begin(), m_entries.end(),
                                  [&id](const historyItem* entry) { return entry->identifier() == id; });
    if (id.isEmpty() || !held)
        return;
    accessManager::instance()->removeHistoryEntryRequest(id);
}

// The entry must leave both m_entries and the view before it is deleted, because both hold plain
// pointers to it. It has no row in the view when it is filtered out or its day is collapsed.
void history::removeHistoryEntryFinished(const QString& id)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [&id](const historyItem* entry) { return entry->identifier() == id; });
    if (id.isEmpty() || it == m_entries.end())
        return;
    historyItem* entry = *it;
    m_entries.erase(it);
    const int row = m_view->indexFromItem(entry).row();
    if (row >= 0)
        m_view->removeRow(row, false);
    delete entry;
    rebuildView();
    core* c = core::instance();
    if (c->historyEntriesCount() > 0)
        c->setHistoryEntriesCount(c->historyEntriesCount() - 1);
}

void history::collapse(const QString& id)
{
    historyItem* header = nullptr;
    // Searches the displayed rows because headers exist nowhere else.
    for (listItem* item : m_view->rows()) {
        if (static_cast<historyItem*>(item)->identifier() == id) {
            header = static_cast<historyItem*>(item);
            break;
        }
    }
    if (!header)
        return;
    const bool collapsed = !header->collapsed();
    header->setCollapsed(collapsed);
    const QDate day = header->date().date();
    // The state goes to every entry of the day, even those hidden by a filter. rebuildView()
    // discards the headers and reads the state back from the entries.
    for (historyItem* entry : qAsConst(m_entries))
        if (entry->date().date() == day)
            entry->setCollapsed(collapsed);
    rebuildView();
}

void history::clean()
{
    core* c = core::instance();
    c->setHistoryEntriesCount(0);
    // The view lets go of its rows before qDeleteAll() below destroys the entries it points to.
    clearView();
    m_savedContentY = INT_MIN;
    m_pageNumber = 0;
    c->callsHistoryModel()->clear(true);
    qDeleteAll(m_entries);
    m_entries.clear();
    m_replies.raise();
    m_clearPending = false;
}
