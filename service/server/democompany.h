#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <mutex>

namespace ravuservice {

// A live event that a change raises: for one user, or for every signed-in
// user when userId is empty.
struct DemoEvent {
    QString userId;
    QString type;
    QJsonObject object;
};
using DemoEvents = QList<DemoEvent>;

// One of the user's own channels in a call.
struct DemoChannel {
    QString id;
    QString accountId;
    QString pjsipCallId;
    int state = 6; // a channel state: 5 ringing, 6 up
    QString stateText = QStringLiteral("Up");
    bool canAnswer = false;
};

// A current call of the signed-in user.
struct DemoCall {
    QString id;
    QString direction = QStringLiteral("OUT");
    QString did;
    QString diversion;
    QDateTime added;
    QDateTime answered; // null while nobody answered
    QList<DemoChannel> local;
    QJsonArray remote;
    QDateTime holdSince;
    QString holdId;
    QString recordingId;
    QDateTime recordingSince;
    QString atxferId;
    QString storedRecordingId; // the last recording this call made
};

// Everything the demo company holds. Records are kept as the JSON objects
// the service answers with, plus a few keys of its own ("avatars",
// "seconds", "tone", ...) that the replies leave out.
struct DemoState {
    QString company;
    QString ownUserId;
    QString mailboxId;
    QJsonArray colors;
    QJsonArray icons;
    QList<QJsonObject> profiles;
    QList<QJsonObject> calendars;
    QList<QJsonObject> users;
    QList<QJsonObject> contacts;
    QList<QJsonObject> schedules;
    QList<QJsonObject> history; // newest first
    QList<QJsonObject> recordings;
    QList<QJsonObject> voicemails;
    QList<QJsonObject> rooms;
    QList<QJsonObject> messages; // oldest first
    QList<QJsonObject> queues;   // with their "members" and "callers"
    QList<QJsonObject> accounts;
    QList<QJsonObject> cids;
    QList<QJsonObject> colleagueCalls; // ringing on a colleague's phone, to be picked up
    QJsonObject provisioning;
    QJsonObject updates;
    QMap<QString, DemoCall> calls;
    QMap<QString, QByteArray> uploadedAvatars;
    QString passwordExpired = QStringLiteral("0");
    int nextId = 1;

    QString newId(const QString& prefix) { return prefix + QString::number(nextId++); }
};

// How the installer download is paced.
struct DemoPacing {
    int chunkBytes = 64 * 1024;
    int chunkDelayMs = 40;
};

// The demo company of the local service: one fixture (demodata.json) read
// at start, changed by the API routes and kept until reset. Every method may
// be called from any thread; routes work on the state under its lock.
//
// The fixture holds records as the service answers with them, except that
// times are relative so that the demo never looks stale: "minutesAgo"
// (history, recordings, voicemails, messages), "lastCallMinutesAgo" (queue
// members), "waitSeconds" (queue callers), and for schedules either
// "startDay"/"startTime"/"endDay"/"endTime" (days from today, "hh:mm") or
// "startMinutes"/"durationMinutes" (from now), with an optional
// "repeatEndDay". Users carry their "avatars" ({"id", "hue"}); recordings
// and voicemails a "tone" (Hz) and recordings "seconds" for their audio;
// "updates" lists the installers per branch with their size.
class DemoCompany {
public:
    DemoCompany();

    // Back to the fixture, times taken from now.
    void reset();
    // Colleagues made up beside the fixture's, for measuring a company of
    // that size; kept across resets.
    void setGeneratedUsers(int count);
    QString ownUserId() const;
    void setSipPassword(const QString& password);
    QString sipPassword() const;
    void setPacing(const DemoPacing& pacing);
    DemoPacing pacing() const;

    template <class F> auto locked(F&& work)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return work(m_state);
    }

private:
    mutable std::mutex m_mutex;
    DemoState m_state;
    QString m_sipPassword;
    DemoPacing m_pacing;
    int m_generatedUsers = 0;
};

// Helpers over a locked state.
int indexOf(const QList<QJsonObject>& list, const QString& id);
QString text(const QJsonObject& object, const char* key);
// Local time with its UTC offset, e.g. 2024-05-02T12:00:00+02:00.
QString isoText(const QDateTime& time);
QDateTime parseIso(const QString& text);
// "now", "+15 minutes", "+2 hours 00 minutes", "+1 hour" or an ISO date-time.
QDateTime parseWhen(const QString& text, const QDateTime& now);

QJsonObject userObject(const DemoState& state, const QJsonObject& user, const QDateTime& now);
QJsonObject ownUserObject(const DemoState& state, const QDateTime& now);
QJsonObject userUpdateEvent(const DemoState& state, const QJsonObject& user, const QDateTime& now);
QJsonObject profileObject(const DemoState& state, const QJsonObject& profile, const QString& userId);
QJsonObject scheduleObject(const DemoState& state, const QJsonObject& schedule);
// The profile of the schedule entry in force now, if any.
QJsonObject activeSchedule(const DemoState& state, const QString& userId, const QDateTime& now);
bool occursWithin(const QJsonObject& schedule, const QDateTime& from, const QDateTime& to);
QJsonObject contactObject(const QJsonObject& contact);
QJsonObject recordingObject(const QJsonObject& recording);
QJsonObject voicemailObject(const QJsonObject& voicemail);
QJsonObject roomObject(const QJsonObject& room);
QJsonObject messageObject(const QJsonObject& message);
QJsonObject queueObject(const QJsonObject& queue);
QJsonArray memberObjects(const QJsonObject& queue);
QJsonArray callerObjects(const QJsonObject& queue, const QDateTime& now);
QJsonObject queueEvent(const QJsonObject& queue, const QDateTime& now);
QJsonObject callsObject(const DemoState& state, const QDateTime& now);
// The party behind a number: a colleague by extension, a contact by one of
// its numbers, or the bare number.
QJsonObject remoteParty(const DemoState& state, const QString& number);
// The own user's presence from the calls, and the event when it changed.
void updateOwnStatus(DemoState& state, DemoEvents& events);
// A call that has ended for the user: its history entry, and the recording
// it was making.
void endCall(DemoState& state, const QString& callId, const QDateTime& now, DemoEvents& events);
// A voicemail left in the user's mailbox, announced with the event type given
// ("VoicemailWaiting" for a call that went unanswered, "MessageWaiting" for
// a message left in the mailbox directly).
QJsonObject leaveVoicemail(DemoState& state, const QString& callerId, const QString& contactId, const QDateTime& now,
                           const QString& eventType, DemoEvents& events);
void finishRecording(DemoState& state, DemoCall& call, const QDateTime& now, DemoEvents& events);
// After any change of the calls: the user-calls event and the presence.
void callsChanged(DemoState& state, const QDateTime& now, DemoEvents& events);

} // namespace ravuservice
