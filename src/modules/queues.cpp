/*
 * Keeps a list of queues, each owning its agent and caller rows, in step with server replies and
 * live events. A queues reply rebuilds the list and asks for the agents and callers of each queue;
 * replies and events then meet in applyMembers and applyCallers, which update rows in place. Three
 * further lists in core, for the open queue's agents, its callers and the callers of all queues,
 * show those same row objects without owning them, so they must let go of a row before its queue
 * destroys it. A one-second timer advances the waiting times between server updates and rests when
 * there is nothing to count.
 */
#include "queues.h"

#include "accessmanager.h"
#include "calleritem.h"
#include "contactitem.h"
#include "core.h"
#include "functions.h"
#include "listmodel.h"
#include "memberitem.h"
#include "queueitem.h"
#include "websocket.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <climits>

namespace {

// Adds one second but stays at INT_MAX, because overflowing a signed int is undefined: 41 becomes
// 42, INT_MAX remains INT_MAX.
int bumped(int value)
{
    return value < INT_MAX ? value + 1 : value;
}

} // namespace

// Connects everything that exists from the start. The agent and caller lists of the details page
// are looked up later, in moduleReady(), when the interface reports them ready.
queues::queues(QObject* qmlRoot, QObject* parent) : QObject(parent), m_root(qmlRoot), m_timer(this)
{
    m_page = findQmlObject(m_root, QStringLiteral("queues"));

    connectQml(m_root, SIGNAL(queueDetailsReady()), this, SLOT(moduleReady()));
    connectQml(m_page, SIGNAL(queueClicked(QString)), this, SLOT(queueClicked(QString)));

    accessManager* network = accessManager::instance();
    connect(network, &accessManager::browseQueuesFinished, this, &queues::browseQueuesFinished, Qt::UniqueConnection);
    connect(network, &accessManager::browseCallersFinished, this, &queues::browseCallersFinished, Qt::UniqueConnection);
    connect(network, &accessManager::browseMembersFinished, this, &queues::browseMembersFinished, Qt::UniqueConnection);
    // The event source may be null; the lists then live on replies alone.
    if (websocket* events = core::instance()->websocket) {
        connect(events, &websocket::websocketQueueFinished, this, &queues::websocketQueueFinished,
                Qt::UniqueConnection);
        connect(events, &websocket::websocketUserStatusFinished, this, &queues::websocketUserStatusFinished,
                Qt::UniqueConnection);
    }
    connect(&m_timer, &QTimer::timeout, this, &queues::timerTimeout, Qt::UniqueConnection);

    connectQml(m_page, SIGNAL(removeMe(QString)), this, SLOT(removeMeClicked(QString)));
    connectQml(m_page, SIGNAL(addMe(QString)), this, SLOT(addMeClicked(QString)));
    connectQml(m_page, SIGNAL(pauseMe(QString, bool)), this, SLOT(pauseMeClicked(QString, bool)));

    // One tick per second, in milliseconds. The timer is not started here: wakeTimer() does that
    // once there is something to count.
    m_timer.setInterval(1000);
}

// Ends the session's data. Raising the fence makes queues replies that are still out stale, which
// reset() alone does not do.
void queues::clean()
{
    m_replies.raise();
    reset();
}

void queues::reset()
{
    m_timer.stop();
    core* c = core::instance();
    // The three showing lists are emptied without deleting, as their rows belong to the queues.
    // They go before the queues, so that none of them is left pointing at a destroyed row.
    c->membersModel()->clear(false);
    c->callersModel()->clear(false);
    c->allCallersModel()->clear(false);
    c->queuesModel()->clear(true);
    // With the counts gone, a late agents or callers reply finds no entry and is dropped, unless
    // the same queue has been asked for again by then.
    m_membersOutstanding.clear();
    m_callersOutstanding.clear();
}

// Tells whether the next tick would change anything. It has to name the same cases that
// timerTimeout() advances, or the timer would stop too early or run for nothing.
bool queues::hasTimeToCount() const
{
    core* c = core::instance();
    if (c->allCallersModel()->size() > 0)
        return true;
    const QString currentId = c->currentQueueId();
    for (listItem* item : c->queuesModel()->rows()) {
        auto* queue = static_cast<queueItem*>(item);
        if (queue->callers()->size() > 0)
            return true;
        // Agents' times are advanced just for the open queue and while both detail lists exist, so
        // agents of other queues must not keep the timer running.
        if (!m_membersList || !m_callersList || queue->identifier() != currentId)
            continue;
        for (listItem* member : queue->members()->rows()) {
            if (static_cast<memberItem*>(member)->lastCall() > 0)
                return true;
        }
    }
    return false;
}

void queues::wakeTimer()
{
    // A running timer is left alone: calling start() again would restart its interval, and
    // frequent events could then keep putting off the tick.
    if (!m_timer.isActive() && hasTimeToCount())
        m_timer.start();
}

// Returns null when no queue has this id; the cast passes a null through.
queueItem* queues::findQueue(const QString& id) const
{
    return qobject_cast<queueItem*>(core::instance()->queuesModel()->find(id));
}

// Uses up one expected reply for the id and tells whether there was one. After two requests for
// the same queue the count is 2: the first reply lowers it to 1, the second erases the entry, and
// a third is refused.
bool queues::takeOutstanding(QHash<QString, int>& outstanding, const QString& id)
{
    auto it = outstanding.find(id);
    if (it == outstanding.end())
        return false;
    if (--it.value() <= 0)
        outstanding.erase(it);
    return true;
}

void queues::browseQueuesFinished(QByteArray buff)
{
    if (m_replies.isStale()) {
        qDebug() << "queues reply from before the last clean dropped";
        return;
    }
    // Not clean(): a queues request sent meanwhile (at midnight) still counts.
    reset();
    // An empty list leaves the monitor empty after the reset and sends no further requests.
    const QJsonArray list = jsonArrayOf(buff);
    accessManager* network = accessManager::instance();
    for (const QJsonValue& value : list) {
        const QJsonObject object = value.toObject();
        browseQueueFinished(object);
        const QString id = jsonText(object, QStringLiteral("id"));
        // Counted before the request goes out, so the entry is there whenever the reply comes.
        ++m_membersOutstanding[id];
        network->browseMembersRequest(id);
        ++m_callersOutstanding[id];
        network->browseCallersRequest(id);
    }
}

// Updates the queue with this id or creates it. It serves full replies and partial events alike: a
// key that is absent leaves its field alone, so an event with just id and waiting keeps the name
// and totals already known.
void queues::browseQueueFinished(QJsonObject queue)
{
    const QString id = jsonText(queue, QStringLiteral("id"));
    queueItem* row = findQueue(id);
    const bool isNew = !row;
    if (isNew) {
        row = new queueItem();
        row->setIdentifier(id);
    }

    const auto has = [&queue](const char* key) { return queue.contains(QLatin1String(key)); };
    const auto number = [&queue](const char* key) { return jsonTextToInt(queue, QLatin1String(key)); };
    if (has("name"))
        row->setName(jsonText(queue, QStringLiteral("name")));
    if (has("strategy"))
        row->setStrategy(jsonText(queue, QStringLiteral("strategy")));
    if (has("pbx_queue_number"))
        row->setQueueNumber(jsonText(queue, QStringLiteral("pbx_queue_number")));
    if (has("waiting"))
        row->setWaiting(number("waiting"));
    if (has("total"))
        row->setTotal(number("total"));
    if (has("completed"))
        row->setCompleted(number("completed"));
    if (has("abandoned"))
        row->setAbandoned(number("abandoned"));
    if (has("talktime"))
        row->setTalkTime(number("talktime"));
    if (has("holdtime"))
        row->setHoldTime(number("holdtime"));
    if (has("member_total"))
        row->setMemberTotal(number("member_total"));
    if (has("member_available"))
        row->setMemberAvailable(number("member_available"));
    if (has("wait_longest"))
        row->setWaitLongest(number("wait_longest"));
    if (has("wait_avg"))
        row->setWaitAverage(number("wait_avg"));
    if (has("service_level"))
        row->setServiceLevel(jsonText(queue, QStringLiteral("service_level")).toDouble());
    if (has("service_level_time"))
        row->setServiceLevelTime(number("service_level_time"));
    // The object's keys are the thresholds and its values the colours: {"30": "red"} becomes one
    // threshold of 30 with the colour red. The whole set is replaced, not merged.
    if (has("wait_colors")) {
        const QJsonObject colors = queue.value(QStringLiteral("wait_colors")).toObject();
        QList<queueItem::WaitThreshold> thresholds;
        for (auto it = colors.begin(); it != colors.end(); ++it)
            thresholds.append({it.key().toInt(), it.value().toString()});
        row->setWaitThresholds(thresholds);
    }

    // A new row joins the list after its fields are set, so views meet it already filled in.
    if (isNew)
        core::instance()->queuesModel()->appendRow(row);
}

// The expected reply is used up even if the queue has since left the list, which keeps the count
// right for later requests.
void queues::browseMembersFinished(QString id, QByteArray buff)
{
    // A reply to a request sent before the last clean() belongs to another
    // session or an older queue list.
    if (!takeOutstanding(m_membersOutstanding, id))
        return;
    if (queueItem* queue = findQueue(id))
        applyMembers(queue, buff);
}

// Makes the queue's agent rows match the array: known agents are updated in place, new ones
// appended, and those not named are removed. The array is thus taken as the complete list, and an
// empty one removes all agents.
void queues::applyMembers(queueItem* queue, const QByteArray& buff)
{
    const QJsonArray array = jsonArrayOf(buff);
    queue->setMembersLoaded(true);

    QList<QJsonObject> objects;
    objects.reserve(array.size());
    for (const QJsonValue& value : array)
        objects.append(value.toObject());
    // Sorted by priority so that new rows are appended in that order; the stable sort keeps the
    // server's order among equals. Rows already in the list keep their place.
    std::stable_sort(objects.begin(), objects.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return jsonTextToInt(a, QStringLiteral("priority")) < jsonTextToInt(b, QStringLiteral("priority"));
    });

    core* c = core::instance();
    const QString ownUserId = c->ownUserId();
    QSet<QString> seen;
    bool ownMember = false;
    listModel* members = queue->members();
    for (const QJsonObject& object : qAsConst(objects)) {
        const QString memberId = jsonText(object, QStringLiteral("id"));
        seen.insert(memberId);
        // Reusing the row object matters because the open queue's list may be showing the same
        // pointer.
        auto* row = qobject_cast<memberItem*>(members->find(memberId));
        const bool isNew = !row;
        if (isNew) {
            row = new memberItem();
            row->setIdentifier(memberId);
        }
        const QString userId = jsonText(object, QStringLiteral("pbx_user_id"));
        row->setRemoteName(jsonText(object, QStringLiteral("remote_name")));
        row->setRemoteNumber(jsonText(object, QStringLiteral("remote_number")));
        row->setName(jsonText(object, QStringLiteral("membername")));
        row->setQueueId(jsonText(object, QStringLiteral("pbx_queue_id")));
        row->setPenalty(jsonTextToInt(object, QStringLiteral("penalty")));
        // Any text other than "0" counts as paused.
        row->setPaused(jsonText(object, QStringLiteral("paused")) != QLatin1String("0"));
        row->setPriority(jsonTextToInt(object, QStringLiteral("priority")));
        row->setCallsTaken(jsonTextToInt(object, QStringLiteral("calls_taken")));
        row->setLastCall(jsonTextToInt(object, QStringLiteral("last_call")));
        row->setSkills(jsonTextToInt(object, QStringLiteral("skills")));
        row->setUserId(userId);

        // The signed-in user's own row also sets the paused state of the queue. The empty check
        // keeps an agent without a user id from matching when the own id is empty as well.
        if (!userId.isEmpty() && userId == ownUserId) {
            queue->setPaused(row->paused());
            ownMember = true;
        }
        // Users are filed among the contacts under their id plus a suffix, so user 17 is looked up
        // as "17_user". An agent who is not found there keeps the status the row had.
        if (auto* contact = dynamic_cast<contactItem*>(c->contactsModel()->find(userId + QStringLiteral("_user"))))
            row->setContactStatus(contact->userStatus());
        if (isNew)
            members->appendRow(row);
    }

    // The open queue's agents list only shows the rows: it lets go of a
    // leaving agent first, so that the queue's own list can destroy it.
    listModel* shown = c->membersModel();
    // Walks backwards, so removing row i does not shift the rows still to be checked.
    for (int i = members->size() - 1; i >= 0; --i) {
        listItem* member = members->getRow(i);
        if (seen.contains(member->id()))
            continue;
        // indexOf gives -1 when this agent is not in the shown list, for instance because another
        // queue is open, so removeRow has to accept that.
        shown->removeRow(shown->rows().indexOf(member), false);
        members->removeRow(i, true);
    }
    // The user counts as logged in to the queue exactly when the array held an agent with the
    // user's own id.
    queue->setIsLoggedIn(ownMember);
    // The shown list is refilled after the removals, then the timer is woken, since an agent may
    // now have a last-call time to advance.
    publishCurrentQueue(queue);
    wakeTimer();
}

void queues::browseCallersFinished(QString id, QByteArray buff)
{
    if (!takeOutstanding(m_callersOutstanding, id))
        return;
    if (queueItem* queue = findQueue(id))
        applyCallers(queue, buff);
}

// Does for callers what applyMembers does for agents: the array is the complete list, so a caller
// it does not name has left the queue. New callers reach the merged list through mergeCallers().
void queues::applyCallers(queueItem* queue, const QByteArray& buff)
{
    const QJsonArray array = jsonArrayOf(buff);
    queue->setCallersLoaded(true);

    QSet<QString> seen;
    listModel* callers = queue->callers();
    for (const QJsonValue& value : array) {
        const QJsonObject object = value.toObject();
        const QString callerId = jsonText(object, QStringLiteral("id"));
        seen.insert(callerId);
        auto* row = qobject_cast<callerItem*>(callers->find(callerId));
        const bool isNew = !row;
        if (isNew) {
            row = new callerItem();
            row->setIdentifier(callerId);
        }
        row->setName(queue->name());
        row->setQueueId(jsonText(object, QStringLiteral("pbx_queue_id")));
        row->setWaitTime(jsonTextToInt(object, QStringLiteral("wait_time")));
        row->setPosition(jsonTextToInt(object, QStringLiteral("position")));
        row->setNumber(jsonText(object, QStringLiteral("number")));
        // The server's timestamp is shown in local time: 09:05 UTC reads 11:05 in a zone two hours
        // ahead. Text that is not a valid ISO date gives an empty string.
        const QDateTime added = QDateTime::fromString(jsonText(object, QStringLiteral("added")), Qt::ISODateWithMs);
        row->setAddedDate(added);
        row->setAdded(added.isValid() ? added.toLocalTime().toString(QStringLiteral("hh:mm")) : QString());
        if (isNew) {
            row->setQueueName(queue->name());
            callers->appendRow(row);
        }
    }

    // The merged list and the open queue's list only show the rows: they let
    // go of a leaving caller first, so that the queue's own list can destroy it.
    listModel* allCallers = core::instance()->allCallersModel();
    listModel* shown = core::instance()->callersModel();
    for (int i = callers->size() - 1; i >= 0; --i) {
        listItem* caller = callers->getRow(i);
        if (seen.contains(caller->id()))
            continue;
        // Each caller may be held by three lists. The two that merely show it release it without
        // deleting, and the queue's own list then destroys it.
        allCallers->removeItem(caller->id(), false);
        shown->removeRow(shown->rows().indexOf(caller), false);
        callers->removeRow(i, true);
    }

    // Merging comes after the removals, so a caller who has left cannot be gathered again.
    mergeCallers();
    publishCurrentQueue(queue);
    wakeTimer();
}

// Brings the callers of all queues into the one merged list. It adds and updates but does not
// remove; callers who have left were already taken out by applyCallers.
void queues::mergeCallers()
{
    core* c = core::instance();
    QList<callerItem*> gathered;
    for (listItem* item : c->queuesModel()->rows()) {
        for (listItem* caller : static_cast<queueItem*>(item)->callers()->rows())
            gathered.append(static_cast<callerItem*>(caller));
    }
    // Higher positions come first, and equal positions are ordered by descending id, so the
    // outcome does not depend on the order of the queues. Callers at positions 1, 3 and 2 are
    // appended as 3, 2, 1.
    std::stable_sort(gathered.begin(), gathered.end(), [](const callerItem* a, const callerItem* b) {
        if (a->position() != b->position())
            return a->position() > b->position();
        return a->identifier() > b->identifier();
    });

    listModel* allCallers = c->allCallersModel();
    for (callerItem* row : qAsConst(gathered)) {
        if (auto* known = qobject_cast<callerItem*>(allCallers->find(row->identifier()))) {
            // The merged list holds this very object, which was already updated in place, so there
            // is nothing to copy. Copying is for a different row that carries the same id.
            if (known == row)
                continue;
            known->setName(row->name());
            known->setNumber(row->number());
            known->setPosition(row->position());
            known->setWaitColor(row->waitColor());
            known->setWaitTime(row->waitTime());
            continue;
        }
        // Reached just for a caller the merged list does not know yet, so further updates of a
        // waiting caller raise no new tray message.
        if (c->tipWhenNewCallerInQueue())
            c->showTrayMessage(tr("New call in queue \"%1\"").arg(row->queueName()), row->number());
        // The queue's own row is added, not a copy, so a waiting time advanced through the merged
        // list is advanced in the queue too.
        allCallers->appendRow(row);
    }
}

void queues::websocketQueueFinished(QJsonObject object)
{
    if (!object.contains(QStringLiteral("queue"))) {
        qDebug() << "Could not find queue info.";
        return;
    }
    const QJsonObject queueObject = object.value(QStringLiteral("queue")).toObject();
    browseQueueFinished(queueObject);
    if (!queueObject.contains(QStringLiteral("id"))) {
        qDebug() << "Could not find queue id.";
        return;
    }
    const QString id = jsonText(queueObject, QStringLiteral("id"));
    queueItem* queue = findQueue(id);
    if (!queue)
        return;
    if (object.contains(QStringLiteral("members"))) {
        // Turned back into bytes so that events and replies share one path. The outstanding counts
        // are not touched, as an event answers no request.
        applyMembers(queue, QJsonDocument(object.value(QStringLiteral("members")).toArray()).toJson());
        // applyMembers leaves known rows where they are, so an agent whose priority changed is
        // moved to its new place here.
        queue->members()->sortBy([](listItem* a, listItem* b) {
            return static_cast<memberItem*>(a)->priority() < static_cast<memberItem*>(b)->priority();
        });
    }
    if (object.contains(QStringLiteral("callers")))
        applyCallers(queue, QJsonDocument(object.value(QStringLiteral("callers")).toArray()).toJson());
    // Publishes once more, so that the open queue shows the sorted agents and also the new figures
    // of an event that brought neither agents nor callers.
    publishCurrentQueue(queue);
}

// Looks through the open queue's agents and stops at the first with this user id. The row is
// shared with the queue itself, so the status survives a later publish.
void queues::websocketUserStatusFinished(QJsonObject object)
{
    const QString userId = jsonText(object, QStringLiteral("pbx_user_id"));
    const int status = jsonTextToInt(object, QStringLiteral("status"));
    for (listItem* item : core::instance()->membersModel()->rows()) {
        auto* member = static_cast<memberItem*>(item);
        if (member->userId() == userId) {
            member->setContactStatus(status);
            return;
        }
    }
}

// Copies the open queue's figures into core and refills the two showing lists. A null queue or one
// that is not open changes nothing, so callers may pass whichever queue they have just updated.
void queues::publishCurrentQueue(queueItem* queue)
{
    core* c = core::instance();
    if (!queue || queue->identifier() != c->currentQueueId())
        return;
    c->setQueueName(queue->name());
    c->setQueueNumber(queue->queueNumber());
    c->setQueueCompleted(queue->completed());
    c->setQueueTotal(queue->total());
    c->setQueueMemberAvailable(queue->memberAvailable());
    c->setQueueMemberTotal(queue->memberTotal());
    c->setQueueServiceLevel(queue->serviceLevel());
    c->setQueueWaitAverage(queue->waitAverage());
    c->setQueueWaiting(queue->waiting());
    c->setQueueWaitLongest(queue->waitLongest());

    // Emptied without deleting, since the rows put back on the next line may be the same objects.
    c->membersModel()->clear(false);
    c->membersModel()->appendRows(queue->members()->rows());
    c->callersModel()->clear(false);
    c->callersModel()->appendRows(queue->callers()->rows());
}

void queues::queueClicked(QString id)
{
    queueItem* queue = findQueue(id);
    if (!queue)
        return;
    // The id has to be set first: publishCurrentQueue() ignores a queue that is not the current
    // one. Afterwards the timer is woken, because opening a queue makes its agents' times count.
    core::instance()->setCurrentQueueId(id);
    publishCurrentQueue(queue);
    wakeTimer();
}

void queues::timerTimeout()
{
    // This pass still runs: it clears the colours of a queue whose last
    // caller has gone.
    if (!hasTimeToCount())
        m_timer.stop();
    core* c = core::instance();
    // Queue rows are shared with this list, so advancing it also moves the waiting times inside
    // the queues.
    for (listItem* item : c->allCallersModel()->rows()) {
        auto* caller = static_cast<callerItem*>(item);
        caller->setWaitTime(bumped(caller->waitTime()));
    }

    queueItem* current = nullptr;
    const QString currentId = c->currentQueueId();
    for (listItem* item : c->queuesModel()->rows()) {
        auto* queue = static_cast<queueItem*>(item);
        if (queue->identifier() == currentId)
            current = queue;
        // Colours follow the waiting times, so they are refreshed after those have been advanced.
        queue->updateWaitColors();
    }

    // What follows is for the details page alone and needs its two lists and an open queue.
    if (!m_membersList || !m_callersList || !current)
        return;
    for (listItem* item : current->members()->rows()) {
        auto* member = static_cast<memberItem*>(item);
        // Zero means there is no last call to count from and is left at zero.
        if (member->lastCall() > 0)
            member->setLastCall(bumped(member->lastCall()));
    }
    int longest = 0;
    for (listItem* item : current->callers()->rows())
        longest = qMax(longest, bumped(static_cast<callerItem*>(item)->waitTime()));
    // A tick can raise the longest wait but not lower it; a lower figure has to come from the
    // server. It is stored in the queue as well, or the next publish would bring the old value
    // back.
    if (c->queueWaitLongest() < longest) {
        c->setQueueWaitLongest(longest);
        current->setWaitLongest(longest);
    }
}

// Finds the detail lists once the interface has created them and connects their buttons.
void queues::moduleReady()
{
    m_membersList = findQmlObject(m_root, QStringLiteral("membersList"));
    m_callersList = findQmlObject(m_root, QStringLiteral("callersList"));
    connectQml(m_membersList, SIGNAL(memberRemoveClicked(QString, QString)), this,
               SLOT(memberRemoveClicked(QString, QString)));
    connectQml(m_membersList, SIGNAL(memberPauseClicked(QString, QString)), this,
               SLOT(memberPauseClicked(QString, QString)));
    // hasTimeToCount() passes over agents while the lists are missing, so the answer may have
    // changed now.
    wakeTimer();
}

namespace {

// Finds the signed-in user's row among a queue's agents, or null. Without the empty check, an
// unknown own id would match an agent that has no user id.
memberItem* findOwnMember(const queueItem* queue, const QString& ownUserId)
{
    if (!queue || ownUserId.isEmpty())
        return nullptr;
    for (listItem* item : queue->members()->rows()) {
        auto* member = static_cast<memberItem*>(item);
        if (member->userId() == ownUserId)
            return member;
    }
    return nullptr;
}

} // namespace

// Sends the user id, since the user may have no agent row in this queue yet; leaving and pausing
// send the agent id instead. No row changes here: the lists follow later replies and events.
void queues::addMeClicked(QString queueId)
{
    const QString ownUserId = core::instance()->ownUserId();
    if (ownUserId.isEmpty())
        return;
    accessManager::instance()->addQueueMemberRequest(queueId, ownUserId);
}

// Does nothing when the queue is unknown or the user is not one of its agents.
void queues::removeMeClicked(QString queueId)
{
    if (memberItem* own = findOwnMember(findQueue(queueId), core::instance()->ownUserId()))
        accessManager::instance()->removeQueueMemberRequest(queueId, own->identifier());
}

void queues::pauseMeClicked(QString queueId, bool pause)
{
    if (memberItem* own = findOwnMember(findQueue(queueId), core::instance()->ownUserId()))
        accessManager::instance()->pauseQueueMemberRequest(queueId, own->identifier(), pause);
}

// The agent may have left between drawing the button and the click, so the row is looked up again
// before asking.
void queues::memberRemoveClicked(QString queueId, QString memberId)
{
    queueItem* queue = findQueue(queueId);
    if (!queue || !queue->members()->find(memberId))
        return;
    accessManager::instance()->removeQueueMemberRequest(queueId, memberId);
}

void queues::memberPauseClicked(QString queueId, QString memberId)
{
    queueItem* queue = findQueue(queueId);
    if (!queue)
        return;
    // A toggle: the request asks for the opposite of the state in the row, so a paused agent is
    // sent false.
    if (auto* member = qobject_cast<memberItem*>(queue->members()->find(memberId)))
        accessManager::instance()->pauseQueueMemberRequest(queueId, memberId, !member->paused());
}
