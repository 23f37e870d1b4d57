// Call history, call recordings and the voicemail box, with their audio.
#include "demomedia.h"
#include "routes.h"

namespace ravuservice {

namespace {

// Shape for lists whose records go out as stored. pageReply() wants a shape function for every
// list, and the call history needs no change.
QJsonObject same(const QJsonObject& object)
{
    return object;
}

// A list answered as {"count": total, key: page}.
Reply pageReply(const QList<QJsonObject>& list, const Request& request, const char* key,
                const std::function<QJsonObject(const QJsonObject&)>& shape)
{
    // The count is the size of the whole list, not of the page, and is sent as a string: 30
    // entries give "30" even if the page holds fewer.
    return jsonReply(QJsonObject{{QStringLiteral("count"), QString::number(list.size())},
                                 {QLatin1String(key), page(list, request, shape)}});
}

// Builds the sound from the record at request time; no audio is stored with it. The caller passes
// a record that exists and the longest length to derive from its duration.
Reply audio(const QJsonObject& record, bool mp3, int defaultSeconds)
{
    // A record without a numeric tone gets 440.
    const int tone = record.value(QStringLiteral("tone")).toInt(440);
    // A stored "seconds" is used as it is. Without it the call's duration is clamped to
    // 1..defaultSeconds: with a default of 5, "3" gives 3, "90" gives 5, and text that is no
    // number parses to 0 and gives 1.
    const int seconds = record.contains(QStringLiteral("seconds"))
                            ? record.value(QStringLiteral("seconds")).toInt()
                            : qBound(1, text(record, "duration").toInt(), defaultSeconds);
    return mp3 ? bytesReply(demoMp3(tone, seconds), "audio/mpeg") : bytesReply(demoWav(tone, seconds), "audio/wav");
}

} // namespace

// Each handler reads or changes the lists inside locked(), and a lookup stays in the same locked
// call as the use of its index, since another request could shift the list in between. A missing
// id gives a negative index, which must be answered with not found before at() or removeAt() sees
// it.
void addRecordRoutes(LocalService& service, DemoCompany& company)
{
    // The handlers run after this function has returned and keep a copy of this pointer, so the
    // company must outlive the routes.
    DemoCompany* c = &company;

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/call/history"), [c](const Request& request) {
        return c->locked([&](DemoState& state) { return pageReply(state.history, request, "calls", same); });
    });
    // Removes one entry. Its path has no /user prefix, unlike the route below that clears the
    // whole list.
    service.addRoute(QStringLiteral("DELETE"), QStringLiteral("/call/history/{id}"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            const int index = indexOf(state.history, request.arg.value(QStringLiteral("id")));
            if (index < 0)
                return notFound(QStringLiteral("no such history entry"));
            state.history.removeAt(index);
            return jsonReply(QJsonObject());
        });
    });
    // Clearing an empty history succeeds too, with the same empty object.
    service.addRoute(QStringLiteral("DELETE"), QStringLiteral("/user/call/history"), [c](const Request&) {
        return c->locked([](DemoState& state) {
            state.history.clear();
            return jsonReply(QJsonObject());
        });
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/recordings"), [c](const Request& request) {
        return c->locked(
            [&](DemoState& state) { return pageReply(state.recordings, request, "recordings", recordingObject); });
    });
    // Returns the details in the same shape as an entry of the list above; the sound has its own
    // routes below.
    service.addRoute(QStringLiteral("GET"), QStringLiteral("/recording/{recordingId}"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            const int index = indexOf(state.recordings, request.arg.value(QStringLiteral("recordingId")));
            return index < 0 ? notFound(QStringLiteral("no such recording"))
                             : jsonReply(recordingObject(state.recordings.at(index)));
        });
    });
    // Registers two routes with one handler body: true gives the path ending in /mp3, false the
    // bare path, which answers WAV. The flag is captured by value because the loop variable is
    // gone when a request arrives.
    for (const bool mp3 : {true, false}) {
        const QString pattern =
            mp3 ? QStringLiteral("/recording/stored/{id}/mp3") : QStringLiteral("/recording/stored/{id}");
        service.addRoute(QStringLiteral("GET"), pattern, [c, mp3](const Request& request) {
            // Only the copy of the record is made under the lock. The sound is generated
            // afterwards, so other requests need not wait for it. An empty object stands for an
            // unknown id.
            const QJsonObject record = c->locked([&](DemoState& state) {
                const int index = indexOf(state.recordings, request.arg.value(QStringLiteral("id")));
                return index < 0 ? QJsonObject() : state.recordings.at(index);
            });
            // A recording without its own "seconds" plays at most 5 seconds: a duration of "12"
            // gives 5.
            return record.isEmpty() ? notFound(QStringLiteral("no such recording")) : audio(record, mp3, 5);
        });
    }
    // The details and both audio paths look in this same list, so they answer not found for this
    // id afterwards.
    service.addRoute(QStringLiteral("DELETE"), QStringLiteral("/recording/stored/{id}"), [c](const Request& request) {
        return c->locked([&](DemoState& state) {
            const int index = indexOf(state.recordings, request.arg.value(QStringLiteral("id")));
            if (index < 0)
                return notFound(QStringLiteral("no such recording"));
            state.recordings.removeAt(index);
            return jsonReply(QJsonObject());
        });
    });
    service.addRoute(QStringLiteral("DELETE"), QStringLiteral("/user/recordings"), [c](const Request&) {
        return c->locked([](DemoState& state) {
            state.recordings.clear();
            return jsonReply(QJsonObject());
        });
    });

    service.addRoute(QStringLiteral("GET"), QStringLiteral("/user/mailbox"), [c](const Request&) {
        return c->locked([](DemoState& state) {
            // The count is taken from the list at each request, so it follows deletions without a
            // counter to maintain. It is a string, as in pageReply().
            return jsonReply(QJsonObject{{QStringLiteral("uniqueid"), state.mailboxId},
                                         {QStringLiteral("count"), QString::number(state.voicemails.size())}});
        });
    });
    service.addRoute(QStringLiteral("GET"), QStringLiteral("/mailbox/{mailboxId}/voicemail"),
                     [c](const Request& request) {
                         return c->locked([&](DemoState& state) {
                             // There is one mailbox, so the id in the path is compared with it
                             // rather than looked up.
                             if (request.arg.value(QStringLiteral("mailboxId")) != state.mailboxId)
                                 return notFound(QStringLiteral("no such mailbox"));
                             return pageReply(state.voicemails, request, "voicemails", voicemailObject);
                         });
                     });
    service.addRoute(QStringLiteral("GET"), QStringLiteral("/mailbox/{mailboxId}/voicemail/{id}/{format}"),
                     [c](const Request& request) {
                         const QString format = request.arg.value(QStringLiteral("format"));
                         // Checked before the lock is taken, as it needs no state. The match is
                         // exact, so "MP3" is refused.
                         if (format != QLatin1String("mp3") && format != QLatin1String("wav"))
                             return notFound(QStringLiteral("no such format"));
                         // A wrong mailbox and an unknown message both come back as an empty
                         // object and get the same answer. As with recordings, the sound is made
                         // outside the lock.
                         const QJsonObject record = c->locked([&](DemoState& state) {
                             if (request.arg.value(QStringLiteral("mailboxId")) != state.mailboxId)
                                 return QJsonObject();
                             const int index = indexOf(state.voicemails, request.arg.value(QStringLiteral("id")));
                             return index < 0 ? QJsonObject() : state.voicemails.at(index);
                         });
                         // The format is "mp3" or "wav" by now, so anything but "mp3" means WAV.
                         // The derived length is capped at 8 seconds here, against 5 for
                         // recordings.
                         return record.isEmpty() ? notFound(QStringLiteral("no such voicemail"))
                                                 : audio(record, format == QLatin1String("mp3"), 8);
                     });
    service.addRoute(QStringLiteral("DELETE"), QStringLiteral("/mailbox/{mailboxId}/voicemail/{id}"),
                     [c](const Request& request) {
                         return c->locked([&](DemoState& state) {
                             const int index = indexOf(state.voicemails, request.arg.value(QStringLiteral("id")));
                             // Both tests must pass before removeAt(), which needs a valid index.
                             if (request.arg.value(QStringLiteral("mailboxId")) != state.mailboxId || index < 0)
                                 return notFound(QStringLiteral("no such voicemail"));
                             state.voicemails.removeAt(index);
                             return jsonReply(QJsonObject());
                         });
                     });
    service.addRoute(QStringLiteral("DELETE"), QStringLiteral("/mailbox/{mailboxId}/voicemail"),
                     [c](const Request& request) {
                         return c->locked([&](DemoState& state) {
                             if (request.arg.value(QStringLiteral("mailboxId")) != state.mailboxId)
                                 return notFound(QStringLiteral("no such mailbox"));
                             // Empties the messages but keeps the mailbox and its id, so it can
                             // still be listed and then reports a count of "0".
                             state.voicemails.clear();
                             return jsonReply(QJsonObject());
                         });
                     });
}

} // namespace ravuservice
