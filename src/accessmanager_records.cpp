// Request builders: call history, recordings, the voicemail box, chat rooms
// and call queues.
#include "accessmanager.h"

#include "core.h"
#include "functions.h"

#include <QDebug>

namespace {

// Reads, pages and deletes the user's stored items and handles chat rooms and queues, with the
// HTTP verb choosing the action on a shared path. Long lists are fetched in pages whose size comes
// from core, while history callers give their own limit. Ids that the reply's handler will need
// travel in the property map, as do a download's target path and autoplay flag, which are not sent
// in the URL. Where a data entry is present, it equals the body.
const QString kData = QStringLiteral("data");

// Recordings and voicemails share these keys, so code that handles either download can read the
// same names.
QVariantMap audioProperties(const QString& id, const QString& path, bool autoplay)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("path"), path}, {QStringLiteral("autoplay"), autoplay}};
}

// A page of a list asked for newest first.
QString page(int limit, qint64 from)
{
    // The text starts with ?, so it must follow a path that has no query yet. page(25, 50) gives
    // ?limit=25&order=DESC&limit_from=50.
    return QStringLiteral("?limit=%1&order=DESC&limit_from=%2").arg(limit).arg(from);
}

} // namespace

void accessManager::roomsListRequest()
{
    apiGet(QStringLiteral("/user/chat/rooms"), 10);
}

void accessManager::roomReadRequest(const QString& roomId)
{
    apiGet(QStringLiteral("/chat/room/") + pathSegment(roomId), 15);
}

// from is the offset itself, not a page number, so it is not multiplied by the limit.
void accessManager::roomLatestMessagesRequest(const QString& roomId, uint from)
{
    apiGet(QStringLiteral("/chat/room/%1/messages").arg(pathSegment(roomId)) +
               page(core::instance()->chatMessagesLimit(), from),
           11, {{QStringLiteral("roomId"), roomId}});
}

void accessManager::roomMessageRequest(const QString& roomId, const QString& message)
{
    // Escaping keeps an & or = typed by the user from splitting the message into further pairs.
    const QByteArray body = "message=" + percentEncode(message);
    apiPost(QStringLiteral("/chat/room/%1/message").arg(pathSegment(roomId)), body, 13,
            {{QStringLiteral("roomId"), roomId}, {kData, body}});
}

// Finds the room by the other user's id, for callers that do not know a room id yet.
void accessManager::chatRequest(const QString& userId)
{
    apiGet(QStringLiteral("/user/chat/room/with/") + pathSegment(userId), 14);
}

void accessManager::inviteToChatRoom(const QString& roomId, const QString& userId)
{
    // Shares its path with leaveRoomRequest; POST adds the user and DELETE removes them. Both ids
    // go into one arg() call, so a %2 inside an escaped room id is not mistaken for the second
    // marker.
    apiPost(QStringLiteral("/chat/room/%1/user/%2").arg(pathSegment(roomId), pathSegment(userId)), QByteArray(), 88);
}

void accessManager::leaveRoomRequest(const QString& roomId, const QString& userId)
{
    const QString path = QStringLiteral("/chat/room/%1/user/%2").arg(pathSegment(roomId), pathSegment(userId));
    qDebug() << "leave room request:" << path;
    apiDelete(path, 87, {{QStringLiteral("roomId"), roomId}, {QStringLiteral("userId"), userId}});
}

void accessManager::browseHistoryRequest(int limit, int from)
{
    // Here limit_from comes before order.
    apiGet(QStringLiteral("/user/call/history?limit=%1&limit_from=%2&order=DESC").arg(limit).arg(from), 28);
}

void accessManager::removeHistoryEntryRequest(const QString& id)
{
    apiDelete(QStringLiteral("/call/history/") + pathSegment(id), 31, {{QStringLiteral("id"), id}});
}

// Sends DELETE to the path that browseHistoryRequest reads, and so covers the whole history.
// Single entries are removed under /call/history/ instead.
void accessManager::clearHistoryRequest()
{
    apiDelete(QStringLiteral("/user/call/history"), 84);
}

void accessManager::browseRecordingsRequest(uint pageNumber)
{
    const int limit = core::instance()->recordingsLimit();
    // Pages count from 0: with a limit of 25, page 0 starts at 0 and page 3 at 75. Widening
    // pageNumber first makes the product 64-bit; as uint times int it would wrap for large pages.
    apiGet(QStringLiteral("/user/recordings") + page(limit, qint64(pageNumber) * limit), 29);
}

void accessManager::recordingRequest(const QString& recordingId)
{
    apiGet(QStringLiteral("/recording/") + pathSegment(recordingId), 30);
}

// The /mp3 ending is added only on request; without it the path ends at the id.
void accessManager::downloadRecordingRequest(const QString& path, const QString& id, bool mp3, bool autoplay)
{
    apiGet(QStringLiteral("/recording/stored/") + pathSegment(id) + (mp3 ? QStringLiteral("/mp3") : QString()), 35,
           audioProperties(id, path, autoplay));
}

// The id property tells the reply's handler which recording was meant.
void accessManager::removeRecordingRequest(const QString& id)
{
    apiDelete(QStringLiteral("/recording/stored/") + pathSegment(id), 32, {{QStringLiteral("id"), id}});
}

void accessManager::clearRecordingsRequest()
{
    apiDelete(QStringLiteral("/user/recordings"), 86);
}

void accessManager::browseMailboxRequest()
{
    apiGet(QStringLiteral("/user/mailbox"), 26);
}

// Pages as browseRecordingsRequest does, but with the voicemail limit, and needs the mailbox id in
// the path.
void accessManager::browseVoicemailsRequest(const QString& mailboxId, uint pageNumber)
{
    const int limit = core::instance()->voicemailsLimit();
    apiGet(QStringLiteral("/mailbox/%1/voicemail").arg(pathSegment(mailboxId)) +
               page(limit, qint64(pageNumber) * limit),
           27);
}

// Unlike a recording's path, this one always names the format, mp3 or wav.
void accessManager::downloadVoicemailRequest(const QString& mailboxId, const QString& path, const QString& id, bool mp3,
                                             bool autoplay)
{
    apiGet(QStringLiteral("/mailbox/%1/voicemail/%2/%3")
               .arg(pathSegment(mailboxId), pathSegment(id), mp3 ? QStringLiteral("mp3") : QStringLiteral("wav")),
           36, audioProperties(id, path, autoplay));
}

void accessManager::removeVoicemailRequest(const QString& mailboxId, const QString& id)
{
    apiDelete(QStringLiteral("/mailbox/%1/voicemail/%2").arg(pathSegment(mailboxId), pathSegment(id)), 33,
              {{QStringLiteral("mailboxId"), mailboxId}, {QStringLiteral("id"), id}});
}

// Without a voicemail id the DELETE addresses the mailbox's whole list, so this must not be used
// for a single message.
void accessManager::clearVoicemailsRequest(const QString& mailboxId)
{
    apiDelete(QStringLiteral("/mailbox/%1/voicemail").arg(pathSegment(mailboxId)), 85, {{QStringLiteral("mailboxId"), mailboxId}});
}

void accessManager::browseQueuesRequest()
{
    apiGet(QStringLiteral("/company/queues"), 45);
}

// Replies for several queues may arrive in any order, so the queueId property tells them apart.
void accessManager::browseCallersRequest(const QString& queueId)
{
    apiGet(QStringLiteral("/queue/%1/caller").arg(pathSegment(queueId)), 46, {{QStringLiteral("queueId"), queueId}});
}

void accessManager::browseMembersRequest(const QString& queueId)
{
    apiGet(QStringLiteral("/queue/%1/member").arg(pathSegment(queueId)), 47, {{QStringLiteral("queueId"), queueId}});
}

// section() keeps what stands before the first underscore, or the whole text if there is none, so
// "42_user" and "42" both give pbx_user_id=42.
void accessManager::addQueueMemberRequest(const QString& queueId, const QString& userKey)
{
    // A directory row key ("<id>_user") or a bare user id.
    const QByteArray body = "pbx_user_id=" + userKey.section(QLatin1Char('_'), 0, 0).toUtf8();
    apiPost(QStringLiteral("/queue/%1/member").arg(pathSegment(queueId)), body, 50, {{kData, body}});
}

// memberId goes into the path uncut, so a directory row key must not be passed here as it can be
// to addQueueMemberRequest.
void accessManager::removeQueueMemberRequest(const QString& queueId, const QString& memberId)
{
    apiDelete(QStringLiteral("/queue/%1/member/%2").arg(pathSegment(queueId), pathSegment(memberId)), 48);
}

// One method both pauses and resumes, by sending paused=1 or paused=0 to the path that removal
// uses with DELETE.
void accessManager::pauseQueueMemberRequest(const QString& queueId, const QString& memberId, bool paused)
{
    const QByteArray body = paused ? QByteArrayLiteral("paused=1") : QByteArrayLiteral("paused=0");
    apiPatch(QStringLiteral("/queue/%1/member/%2").arg(pathSegment(queueId), pathSegment(memberId)), body, 49,
             {{kData, body}});
}

// A caller is addressed within a queue, so both ids are needed; the POST itself has no body.
void accessManager::answerCallerRequest(const QString& queueId, const QString& callerId)
{
    apiPost(QStringLiteral("/queue/%1/caller/%2/pickup").arg(pathSegment(queueId), pathSegment(callerId)), QByteArray(),
            51, {{kData, QByteArray()}});
}
