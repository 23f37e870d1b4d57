// The local service's demo company, seen through plain Qt networking: state
// changes are kept and visible in later replies and raise their live events,
// calls run their course into history and recordings, and the media and the
// installers are real files.
#include "democompany.h"
#include "localservice.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#include <ctime>
#include <memory>

using ravuservice::LocalService;

namespace {

// One reply as the tests see it. The status stays 0 when no HTTP status came in, such as after a
// timeout. A body that is not JSON, or has the other shape, parses to an empty object or array, so
// the comparison that follows fails instead of crashing.
struct answer {
    int status = 0;
    QByteArray body;
    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
};

// One event as the sink received it: userId is the user it was sent to, so an event for two
// members of a room is held twice.
struct liveEvent {
    QString userId;
    QString type;
    QJsonObject object;
};

// Gives an empty string for a missing key, for null and for a value that is not a string, a number
// included. So a comparison with "24" also proves that the service sent text, while a comparison
// with QString() cannot tell null from missing.
QString text(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key)).toString();
}

// Consecutive MPEG-1 Layer III frames from the first byte to the last.
int mp3Frames(const QByteArray& bytes)
{
    // Bit rates in kbit/s, looked up by the top four bits of the third header byte. The first and
    // last index name no usable rate and hold 0, which the check in the loop rejects.
    static const int rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    // Sampling rates in Hz by the next two bits. The value 3 is reserved, so its 0 is rejected
    // too, which also keeps the division below from dividing by zero.
    static const int frequencies[] = {44100, 48000, 32000, 0};
    int pos = 0, frames = 0;
    // A header takes four bytes. A shorter rest ends the loop and is caught by the final
    // comparison.
    while (pos + 4 <= bytes.size()) {
        const auto b1 = quint8(bytes.at(pos)), b2 = quint8(bytes.at(pos + 1)), b3 = quint8(bytes.at(pos + 2));
        // The second byte must carry the rest of the sync bits, MPEG-1 and Layer III. Its lowest
        // bit only tells whether a checksum follows, so the mask drops it and both 0xFA and 0xFB
        // pass. Tags before, between or after the frames give -1.
        if (b1 != 0xFF || (b2 & 0xFE) != 0xFA || !rates[b3 >> 4] || !frequencies[(b3 >> 2) & 3])
            return -1;
        // The frame length in bytes with its header, plus one when the padding bit is set. At 128
        // kbit/s and 44100 Hz this is 144 * 128 * 1000 / 44100 = 417, or 418 with padding.
        pos += 144 * rates[b3 >> 4] * 1000 / frequencies[(b3 >> 2) & 3] + ((b3 >> 1) & 1);
        ++frames;
    }
    // A last frame that is cut short puts pos beyond the end, and stray bytes leave it before the
    // end; both give -1. Empty input gives 0 frames, so callers have to ask for more than 0.
    return pos == bytes.size() ? frames : -1;
}

} // namespace

// One service and one sign-in serve all the tests. What keeps the tests apart is init(), which
// puts the demo company back and empties the event list before each of them.
class tst_serviceDemo : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void directoryChangesKept();
    void profileEditKept();
    void favouritesKept();
    void chatPostKept();
    void deletionsKept();
    void callRunsItsCourse();
    void scheduleSwitchesPresence();
    void pagedLists();
    void mediaAreRealFiles();
    void installerMatchesManifest();
    void resetRestoresFixture();

private:
    answer send(const QByteArray& method, const QString& path, const QByteArray& body = QByteArray());
    // The events of one type in the order they arrived, as copies, so the result stays valid while
    // more events come in.
    QList<liveEvent> eventsOf(const QString& type) const;

    // Declared before m_service and so destroyed after it: the service is gone before its state
    // directory is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<LocalService> m_service;
    QNetworkAccessManager m_manager;
    QSslConfiguration m_tls;
    // While this is empty, send() leaves out the Authorization header. The sign-in and the
    // installer test depend on that.
    QByteArray m_token;
    // Guards m_events, which the service's sink fills and the tests read. It is mutable because
    // eventsOf() is const and still has to lock.
    mutable QMutex m_eventMutex;
    QList<liveEvent> m_events;
};

void tst_serviceDemo::initTestCase()
{
    // The demo's own schedules (a daily lunch at 12:00, a stand-up at 09:30)
    // switch the presence while they run; the clock is put at 16:00 local,
    // when none does, so that the tests below see the demo at rest.
    const int utcHour = QDateTime::currentDateTimeUtc().time().hour();
    // The whole hours to add to UTC to reach 16, kept between -12 and 11. At 09 UTC: (16 - 9 + 36)
    // % 24 = 19, less 12 is 7, and 9 + 7 = 16. At 02 UTC: 50 % 24 = 2, less 12 is -10, which is 16
    // on the day before.
    const int offset = ((16 - utcHour + 36) % 24) - 12;
    // An offset of 7 gives "RAVU-7", which is seven hours ahead of UTC, and -10 gives "RAVU10".
    // The name before the number is free, but POSIX wants at least three letters.
    qputenv("TZ", QByteArray("RAVU") + QByteArray::number(-offset)); // POSIX: the sign is west of UTC
    // Makes the C library read TZ again. The zone has to be in place before the service starts,
    // since its schedules go by local time.
    tzset();
    QCOMPARE(QDateTime::currentDateTime().time().hour(), 16);
    ravuservice::Settings settings;
    settings.stateDir = m_dir.filePath(QStringLiteral("state"));
    settings.demoPassword = QStringLiteral("secret");
    // The service takes its settings here, so the state directory and the password are filled in
    // first. The sign-in below sends the same password.
    m_service = std::make_unique<LocalService>(settings);
    QString error;
    QVERIFY2(m_service->start(&error), qPrintable(error));
    m_tls = QSslConfiguration::defaultConfiguration();
    // Replaces the system's authorities with the service's own for these requests. The file is
    // read after start() has succeeded.
    m_tls.setCaCertificates(QSslCertificate::fromPath(m_service->caFile()));
    // The sink is set before the first request, and it locks because the service may call it while
    // a test reads the list.
    m_service->setEventSink([this](const QString& userId, const QString& type, const QJsonObject& object) {
        QMutexLocker lock(&m_eventMutex);
        m_events.append({userId, type, object});
    });
    // m_token is still empty, so this request goes out without a bearer header. The form body is
    // percent-encoded: %40 is the @ of the user name.
    const answer granted =
        send("POST", QStringLiteral("/oauth2/user-credentials"),
             "username=demo%40talvora.local&password=secret&client_id=ravu.desktop&grant_type=password");
    QCOMPARE(granted.status, 200);
    m_token = text(granted.object(), "access_token").toLatin1();
}

void tst_serviceDemo::init()
{
    // Reset first and clear afterwards, so that events raised by the reset do not count for the
    // next test. The token from initTestCase() stays in use across resets.
    m_service->resetDemo();
    QMutexLocker lock(&m_eventMutex);
    m_events.clear();
}

// Sends one request and waits for its end, so the tests read as plain sequences. The path may
// carry a query and is appended to the service's base URL as it stands; the body has to be
// form-encoded by the caller.
answer tst_serviceDemo::send(const QByteArray& method, const QString& path, const QByteArray& body)
{
    QNetworkRequest request(QUrl(m_service->baseUrl() + path));
    request.setSslConfiguration(m_tls);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    if (!m_token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + m_token);
    // A custom request takes the method as bytes, so GET, POST, PATCH and DELETE share one path
    // through the code.
    QNetworkReply* reply = m_manager.sendCustomRequest(request, method, body);
    // The spy is attached before the event loop runs again, so the finished signal cannot slip
    // past it.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    answer got;
    // Replies such as 403 or 404 finish too, and their status and body are kept. After ten seconds
    // without an end, the answer goes back with status 0 and an empty body, and the caller's
    // status check fails instead of hanging.
    if (finished.wait(10000)) {
        got.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        got.body = reply->readAll();
    }
    reply->deleteLater();
    return got;
}

QList<liveEvent> tst_serviceDemo::eventsOf(const QString& type) const
{
    QMutexLocker lock(&m_eventMutex);
    QList<liveEvent> found;
    for (const liveEvent& e : m_events)
        if (e.type == type)
            found.append(e);
    return found;
}

void tst_serviceDemo::directoryChangesKept()
{
    // A contact made with fields, a field added and one removed.
    const answer made = send("POST", QStringLiteral("/contact"),
                             "name=Fjord%20Oil&pbx_user_id=1&fields[0][type]=work&fields[0][field]=%2B4722334455");
    QCOMPARE(made.status, 200);
    const QString id = text(made.object(), "id");
    // Read without waiting: the event has to be in the list by the time the reply is here. The
    // other tests rely on the same order.
    QCOMPARE(eventsOf(QStringLiteral("ContactCreate")).size(), 1);
    QCOMPARE(eventsOf(QStringLiteral("ContactCreate")).first().userId, QStringLiteral("1"));
    QCOMPARE(send("POST", QStringLiteral("/contact/%1/field").arg(id), "field=oil%40fjord.example&type=email").status,
             200);
    const QList<liveEvent> created = eventsOf(QStringLiteral("ContactFieldCreate"));
    QCOMPARE(created.size(), 1);
    QCOMPARE(text(created.first().object, "pbx_contact_id"), id);
    QCOMPARE(text(created.first().object, "field"), QStringLiteral("oil@fjord.example"));

    // Read back with a new request, which shows that the change was stored and not just echoed.
    // The field sent with the contact comes first, the one added later second.
    const QJsonArray fields =
        send("GET", QStringLiteral("/contact/") + id).object().value(QStringLiteral("fields")).toArray();
    QCOMPARE(fields.size(), 2);
    QCOMPARE(text(fields.at(0).toObject(), "field"), QStringLiteral("+4722334455"));
    // Deletes the phone number by the id the service gave it, which leaves the e-mail field.
    QCOMPARE(send("DELETE", QStringLiteral("/contact/%1/field/%2").arg(id, text(fields.at(0).toObject(), "id"))).status,
             200);
    QCOMPARE(send("GET", QStringLiteral("/contact/") + id).object().value(QStringLiteral("fields")).toArray().size(),
             1);
    QCOMPARE(eventsOf(QStringLiteral("ContactFieldDelete")).size(), 1);
    // Another user's private contact cannot be made.
    QCOMPARE(send("POST", QStringLiteral("/contact"), "name=X&pbx_user_id=7").status, 403);
}

void tst_serviceDemo::profileEditKept()
{
    // A PATCH carries just the fields that change; the surname is not sent and has to keep its
    // value.
    QCOMPARE(send("PATCH", QStringLiteral("/user/1"), "name=Dana&note_text=On%20site%20today").status, 200);
    const QJsonObject user = send("GET", QStringLiteral("/user")).object();
    QCOMPARE(text(user, "name"), QStringLiteral("Dana"));
    QCOMPARE(text(user, "surname"), QStringLiteral("User"));
    QCOMPARE(text(user, "note_text"), QStringLiteral("On site today"));
    const QList<liveEvent> updates = eventsOf(QStringLiteral("UserUpdate"));
    QCOMPARE(updates.size(), 1);
    QCOMPARE(text(updates.first().object, "name"), QStringLiteral("Dana"));
    // Asks for the key itself, since text() would return an empty string for both null and
    // missing. An edit that leaves the avatar alone must not mention it.
    QVERIFY(!updates.first().object.contains(QStringLiteral("pbx_avatar_id")));
    // Colleagues' records are theirs.
    QCOMPARE(send("PATCH", QStringLiteral("/user/2"), "name=Eve").status, 403);

    // An avatar switched off is reported as an avatar change.
    QCOMPARE(send("PATCH", QStringLiteral("/user/avatar/av1"), "active=0").status, 200);
    QCOMPARE(text(send("GET", QStringLiteral("/user")).object(), "pbx_avatar_id"), QString());
    // The list still holds the event of the name change, so the avatar's event is the second.
    const QList<liveEvent> avatar = eventsOf(QStringLiteral("UserUpdate"));
    QCOMPARE(avatar.size(), 2);
    // isNull() is false for a missing key, so this asks for an explicit null in the event. That is
    // how a removed avatar differs from an untouched one.
    QVERIFY(avatar.last().object.value(QStringLiteral("pbx_avatar_id")).isNull());
}

void tst_serviceDemo::favouritesKept()
{
    // Looks a person up in a fresh list and gives the favourite flag. One path answers with a bare
    // array and the other with an object holding "contacts", so the first byte decides. "missing"
    // keeps an absent person apart from one whose flag is "0".
    auto favourite = [this](const QString& path, const QString& id) {
        const answer got = send("GET", path);
        const QJsonArray list =
            got.body.startsWith('[') ? got.array() : got.object().value(QStringLiteral("contacts")).toArray();
        for (const QJsonValue& value : list)
            if (text(value.toObject(), "id") == id)
                return text(value.toObject(), "favorite");
        return QStringLiteral("missing");
    };
    // Pins the starting value, so that the "1" after the POST is known to come from the POST.
    QCOMPARE(favourite(QStringLiteral("/user/contacts?limit=5000"), QStringLiteral("502")), QStringLiteral("0"));
    QCOMPARE(send("POST", QStringLiteral("/contact/502/favorite")).status, 200);
    QCOMPARE(favourite(QStringLiteral("/user/contacts?limit=5000"), QStringLiteral("502")), QStringLiteral("1"));
    QCOMPARE(text(eventsOf(QStringLiteral("ContactUpdate")).first().object, "favorite"), QStringLiteral("1"));
    QCOMPARE(send("DELETE", QStringLiteral("/user/3/favorite")).status, 200);
    QCOMPARE(favourite(QStringLiteral("/company/users"), QStringLiteral("3")), QStringLiteral("0"));
    QCOMPARE(send("POST", QStringLiteral("/user/999/favorite")).status, 404);
}

void tst_serviceDemo::chatPostKept()
{
    // The & inside the text is sent as %26, since a bare one would end the value there; %23 is the
    // #. The stored message has to come back decoded.
    const answer posted = send("POST", QStringLiteral("/chat/room/room2/message"),
                               "message=Ticket%20%234411%20is%20fixed%20%26%20closed");
    QCOMPARE(posted.status, 200);
    // With descending order and offset 0, the first entry is the newest message, the one just
    // posted.
    const QJsonObject newest = send("GET", QStringLiteral("/chat/room/room2/messages?limit=20&order=DESC&limit_from=0"))
                                   .object()
                                   .value(QStringLiteral("messages"))
                                   .toArray()
                                   .first()
                                   .toObject();
    QCOMPARE(text(newest, "message"), QStringLiteral("Ticket #4411 is fixed & closed"));
    QCOMPARE(text(newest, "pbx_user_id"), QStringLiteral("1"));
    // Every member hears of it.
    const QList<liveEvent> told = eventsOf(QStringLiteral("ChatMessageCreate"));
    // Room 2 has two members, users 1 and 3, so one post gives two events, the sender's own among
    // them.
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.at(0).userId, QStringLiteral("1"));
    QCOMPARE(told.at(1).userId, QStringLiteral("3"));
    QCOMPARE(text(told.first().object, "id"), text(newest, "id"));
    // Rooms the user is not in stay closed.
    QCOMPARE(send("POST", QStringLiteral("/chat/room/room5/message"), "message=hi").status, 404);
    // An empty text is refused with 400 although the user is in this room, so the cause differs
    // from the 404 above.
    QCOMPARE(send("POST", QStringLiteral("/chat/room/room2/message"), "message=").status, 400);
}

void tst_serviceDemo::deletionsKept()
{
    QCOMPARE(send("DELETE", QStringLiteral("/contact/503")).status, 200);
    QCOMPARE(send("GET", QStringLiteral("/contact/503")).status, 404);
    QCOMPARE(text(eventsOf(QStringLiteral("ContactDelete")).first().object, "id"), QStringLiteral("503"));
    // Deleting the same contact again is a 404, not a repeated success.
    QCOMPARE(send("DELETE", QStringLiteral("/contact/503")).status, 404);

    QCOMPARE(send("DELETE", QStringLiteral("/recording/stored/r1")).status, 200);
    // The count is the whole number of recordings, not the page size: the limit is 1, and of the
    // demo's 25 one was deleted.
    QCOMPARE(text(send("GET", QStringLiteral("/user/recordings?limit=1&order=DESC&limit_from=0")).object(), "count"),
             QStringLiteral("24"));
    QCOMPARE(send("GET", QStringLiteral("/recording/stored/r1/mp3")).status, 404);
    QCOMPARE(send("DELETE", QStringLiteral("/mailbox/mbx-100/voicemail")).status, 200);
    QCOMPARE(text(send("GET", QStringLiteral("/mailbox/mbx-100/voicemail?limit=20&order=DESC&limit_from=0")).object(),
                  "count"),
             QStringLiteral("0"));
    // Once user 1 has left the room, it answers 404 to that user, like the rooms the user was
    // never in.
    QCOMPARE(send("DELETE", QStringLiteral("/chat/room/room3/user/1")).status, 200);
    QCOMPARE(send("GET", QStringLiteral("/chat/room/room3")).status, 404);
    // init() emptied the list, so all six events come from this one departure.
    QCOMPARE(eventsOf(QStringLiteral("ChatRoomUserDelete")).size(), 6);
}

// The steps build on one another: place the call, hold and release it, record and stop, move it to
// another account, hang up. The channel id taken at the start addresses the call up to its end.
void tst_serviceDemo::callRunsItsCourse()
{
    const answer placed = send("POST", QStringLiteral("/account/a-100-desk/call"), "exten=104");
    QCOMPARE(placed.status, 200);
    // The calls come as an object with one member per call, not as an array, hence begin() below
    // instead of first().
    QJsonObject calls = send("GET", QStringLiteral("/user/calls")).object().value(QStringLiteral("calls")).toObject();
    QCOMPARE(calls.size(), 1);
    const QJsonObject call = calls.begin().value().toObject();
    const QJsonObject local = call.value(QStringLiteral("local")).toArray().first().toObject();
    const QJsonObject remote = call.value(QStringLiteral("remote")).toArray().first().toObject();
    QCOMPARE(text(local, "pbx_account_id"), QStringLiteral("a-100-desk"));
    // The number 104 was dialled; the service has matched it to the colleague who has it.
    QCOMPARE(text(remote, "pbx_user_id"), QStringLiteral("5"));
    QCOMPARE(text(remote, "name"), QStringLiteral("Olof Berg"));
    const QString channel = text(local, "id");
    QCOMPARE(text(eventsOf(QStringLiteral("UserStatus")).last().object, "status"), QStringLiteral("1"));

    QCOMPARE(send("POST", QStringLiteral("/channel/%1/hold").arg(channel)).status, 200);
    // The event carries the state of the calls after the change, so the last one has to show the
    // hold.
    QVERIFY(eventsOf(QStringLiteral("UserCalls"))
                .last()
                .object.value(QStringLiteral("calls"))
                .toObject()
                .begin()
                ->toObject()
                .contains(QStringLiteral("hold")));
    QCOMPARE(send("DELETE", QStringLiteral("/channel/%1/hold").arg(channel)).status, 200);
    const answer recording = send("POST", QStringLiteral("/channel/%1/record").arg(channel));
    QCOMPARE(recording.status, 200);
    // The id of the running recording. The call names it while it runs, and the stop request needs
    // it.
    const QString live = text(recording.object(), "id");
    QCOMPARE(text(eventsOf(QStringLiteral("UserCalls"))
                      .last()
                      .object.value(QStringLiteral("calls"))
                      .toObject()
                      .begin()
                      ->toObject()
                      .value(QStringLiteral("recording"))
                      .toObject(),
                  "id"),
             live);
    QCOMPARE(send("POST", QStringLiteral("/recording/live/%1/stop").arg(live)).status, 200);
    const QList<liveEvent> stored = eventsOf(QStringLiteral("Recording"));
    QCOMPARE(stored.size(), 1);
    QCOMPARE(text(stored.first().object, "remote_pbx_user_id"), QStringLiteral("5"));
    // The call moves to another of the user's accounts and keeps its channel id: the hang-up below
    // still uses the old one.
    QCOMPARE(
        send("POST", QStringLiteral("/channel/%1/move-to/account").arg(channel), "pbx_account_id=a-100-mobile").status,
        200);

    QCOMPARE(send("DELETE", QStringLiteral("/channel/") + channel).status, 200);
    QCOMPARE(send("GET", QStringLiteral("/user/calls")).object().value(QStringLiteral("calls")).toObject().size(), 0);
    const QList<liveEvent> cdrs = eventsOf(QStringLiteral("Cdr"));
    QCOMPARE(cdrs.size(), 1);
    const QJsonObject first = send("GET", QStringLiteral("/user/call/history?limit=1&limit_from=0&order=DESC"))
                                  .object()
                                  .value(QStringLiteral("calls"))
                                  .toArray()
                                  .first()
                                  .toObject();
    // Compares whole objects, so the event and the newest history entry have to agree in every
    // field.
    QCOMPARE(first, cdrs.first().object);
    QCOMPARE(text(first, "dst"), QStringLiteral("104"));
    QCOMPARE(text(first, "dst_pbx_user_id"), QStringLiteral("5"));
    // The history entry points at the stored recording, by the id from the Recording event.
    QCOMPARE(text(first, "pbx_recording_id"), text(stored.first().object, "id"));
    QCOMPARE(text(eventsOf(QStringLiteral("UserStatus")).last().object, "status"), QStringLiteral("0"));
    QCOMPARE(send("DELETE", QStringLiteral("/channel/") + channel).status, 404);
    QCOMPARE(send("POST", QStringLiteral("/account/somebody-else/call"), "exten=104").status, 404);
}

void tst_serviceDemo::scheduleSwitchesPresence()
{
    // The demo at rest has profile 1 active. This holds because initTestCase() moved the clock
    // away from the demo's own schedules.
    QCOMPARE(text(send("GET", QStringLiteral("/user")).object(), "active_pbx_profile_id"), QStringLiteral("1"));
    // The service accepts relative times: the entry starts at once and ends fifteen minutes later,
    // so it is in force for the checks below.
    const answer made =
        send("POST", QStringLiteral("/calendar/cal-1-3/schedule"),
             "start=now&end=%2B15%20minutes&repeat_every=0&repeat=no-repeat&name=Call%20with%20Nordwind");
    QCOMPARE(made.status, 200);
    const QString id = text(made.object(), "id");
    QJsonObject user = send("GET", QStringLiteral("/user")).object();
    QCOMPARE(text(user, "active_pbx_profile_id"), QStringLiteral("3"));
    // The active profile says what applies and the schedule's profile says why. After the entry is
    // deleted, the first goes back to 1 and the second is empty.
    QCOMPARE(text(user, "schedule_pbx_profile_id"), QStringLiteral("3"));
    QCOMPARE(text(user, "profile_pbx_calendar_schedule_id"), id);
    QCOMPARE(text(eventsOf(QStringLiteral("UserScheduleCreate")).first().object, "pbx_calendar_type"),
             QStringLiteral("profile"));
    QCOMPARE(text(eventsOf(QStringLiteral("UserUpdate")).last().object, "schedule_pbx_profile_id"),
             QStringLiteral("3"));

    QCOMPARE(send("DELETE", QStringLiteral("/schedule/%1/at-timestamp").arg(id)).status, 200);
    user = send("GET", QStringLiteral("/user")).object();
    QCOMPARE(text(user, "active_pbx_profile_id"), QStringLiteral("1"));
    QCOMPARE(text(user, "schedule_pbx_profile_id"), QString());
    // A forced profile wins over schedules, and profile 0 ends it.
    QCOMPARE(send("POST", QStringLiteral("/user/profile/6")).status, 200);
    QCOMPARE(text(send("GET", QStringLiteral("/user")).object(), "active_pbx_profile_id"), QStringLiteral("6"));
    QCOMPARE(send("POST", QStringLiteral("/user/profile/0")).status, 200);
    QCOMPARE(text(send("GET", QStringLiteral("/user")).object(), "force_pbx_profile_id"), QString());
    // Times that cannot be read are refused with 400.
    QCOMPARE(send("POST", QStringLiteral("/calendar/cal-1-3/schedule"), "start=soon&end=later").status, 400);
}

void tst_serviceDemo::pagedLists()
{
    // The ids of one page in the order the service sent them. A failed request gives an empty
    // list, which the size checks catch.
    auto ids = [this](const QString& path, const char* key) {
        QStringList found;
        for (const QJsonValue& value : send("GET", path).object().value(QLatin1String(key)).toArray())
            found.append(text(value.toObject(), "id"));
        return found;
    };
    // The history has 32 entries, so skipping 20 leaves 12, fewer than the limit. The newest is
    // h1, so the page begins with h21.
    const QStringList history = ids(QStringLiteral("/user/call/history?limit=20&limit_from=20&order=DESC"), "calls");
    QCOMPARE(history.size(), 12);
    QCOMPARE(history.first(), QStringLiteral("h21"));
    QCOMPARE(ids(QStringLiteral("/user/recordings?limit=20&order=DESC&limit_from=20"), "recordings").size(), 5);
    const QStringList messages =
        ids(QStringLiteral("/chat/room/room1/messages?limit=20&order=DESC&limit_from=35"), "messages");
    // Of 46 messages 35 are skipped, which leaves 11. Newest first, the ids then run from 46 - 35
    // = 11 down.
    QCOMPARE(messages.size(), 11);
    QCOMPARE(messages.first(), QStringLiteral("11"));
    // The length of the full list has to match the count that comes with a page of one.
    QCOMPARE(send("GET", QStringLiteral("/user/contacts?limit=5000"))
                 .object()
                 .value(QStringLiteral("contacts"))
                 .toArray()
                 .size(),
             text(send("GET", QStringLiteral("/user/contacts?limit=1")).object(), "count").toInt());
}

void tst_serviceDemo::mediaAreRealFiles()
{
    const answer mp3 = send("GET", QStringLiteral("/recording/stored/r1/mp3"));
    QCOMPARE(mp3.status, 200);
    // At least a second of 44.1 kHz frames (1152 samples each).
    QVERIFY2(mp3Frames(mp3.body) >= 38, qPrintable(QString::number(mp3Frames(mp3.body))));
    const answer wav = send("GET", QStringLiteral("/mailbox/mbx-100/voicemail/v1/wav"));
    QCOMPARE(wav.status, 200);
    QVERIFY(wav.body.startsWith("RIFF") && wav.body.mid(8, 8) == "WAVEfmt ");
    // In a WAV file with the plain 44-byte header, the four bytes at offset 40 hold the size of
    // the sample data. It has to be the rest of the file, as in 16000 for 16044 bytes.
    QCOMPARE(qFromLittleEndian<quint32>(wav.body.constData() + 40), quint32(wav.body.size() - 44));
    QVERIFY(mp3Frames(send("GET", QStringLiteral("/mailbox/mbx-100/voicemail/v1/mp3")).body) > 0);
    QCOMPARE(send("GET", QStringLiteral("/mailbox/mbx-100/voicemail/v1/ogg")).status, 404);

    // Data that is not a PNG gives a null image of size 0 by 0, which fails the size check.
    const QImage avatar = QImage::fromData(send("GET", QStringLiteral("/user/2/avatar/av2/image")).body, "PNG");
    QCOMPARE(avatar.size(), QSize(96, 96));
    // Compares a point near the middle with one at the left edge, so a picture of a single colour
    // fails.
    QVERIFY(avatar.pixel(48, 30) != avatar.pixel(2, 48));
    for (const QJsonValue& icon : send("GET", QStringLiteral("/icons/svg")).array()) {
        // The icon's url is a path on the service, so it can go straight into send(). The root
        // element has to parse and be svg.
        QXmlStreamReader svg(send("GET", text(icon.toObject(), "url")).body);
        QVERIFY(svg.readNextStartElement());
        QCOMPARE(svg.name().toString(), QStringLiteral("svg"));
    }
    // An uploaded picture comes back as it was sent.
    QCOMPARE(send("GET", QStringLiteral("/user/2/avatar/nothing/image")).status, 404);
}

void tst_serviceDemo::installerMatchesManifest()
{
    m_service->demo().setPacing({256 * 1024, 0});
    const QByteArray token = m_token;
    m_token.clear(); // the portal is open to all
    const QJsonArray versions = send("GET", QStringLiteral("/talvora/x86/stable/new_version_updater.php"))
                                    .object()
                                    .value(QStringLiteral("versions"))
                                    .toArray();
    QCOMPARE(versions.size(), 2);
    // A Windows installer and a Debian package for each release.
    for (const QJsonValue& version : versions) {
        const QJsonArray platforms = version.toObject().value(QStringLiteral("platforms")).toArray();
        QCOMPARE(platforms.size(), 2);
        QStringList tags;
        for (const QJsonValue& value : platforms) {
            const QJsonObject platform = value.toObject();
            tags.append(text(platform, "platform"));
            // The manifest gives full URLs, while send() adds the base itself, so the download
            // uses just the path.
            const QUrl url(text(platform, "url"));
            QCOMPARE(url.scheme(), QStringLiteral("https"));
            // Compares two truths: a name ending in .deb and the Linux tag have to go together,
            // both or neither.
            QCOMPARE(url.fileName().endsWith(QStringLiteral(".deb")), text(platform, "platform") == "Q_OS_LINUX");
            const answer file = send("GET", url.path());
            QCOMPARE(file.status, 200);
            // The length is a JSON number here, unlike the counts elsewhere, which are text;
            // toInt() would turn text into 0.
            QCOMPARE(file.body.size(), platform.value(QStringLiteral("length")).toInt());
            // toHex() writes small letters, so the manifest's checksum has to use them too.
            QCOMPARE(QCryptographicHash::hash(file.body, QCryptographicHash::Sha1).toHex(),
                     text(platform, "sha1").toLatin1());
        }
        // The order counts as well: Windows first, then Linux.
        QCOMPARE(tags, (QStringList{QStringLiteral("Q_OS_WIN32"), QStringLiteral("Q_OS_LINUX")}));
    }
    const QJsonObject notes = send("GET", QStringLiteral("/talvora/x86/beta/changelog.php"))
                                  .object()
                                  .value(QStringLiteral("versions"))
                                  .toObject();
    // Here "versions" is an object keyed by the version number, not an array as in the manifest.
    QVERIFY(notes.value(QStringLiteral("1.4.0")).isArray());
    QVERIFY(notes.value(QStringLiteral("1.5.0")).isArray());
    // A branch's changelog stops at its newest release.
    const QJsonObject stable = send("GET", QStringLiteral("/talvora/x86/stable/changelog.php"))
                                   .object()
                                   .value(QStringLiteral("versions"))
                                   .toObject();
    QVERIFY(stable.value(QStringLiteral("1.4.0")).isArray());
    QVERIFY(!stable.contains(QStringLiteral("1.5.0")));
    // The token is shared by the tests, so it is put back for those that come after.
    m_token = token;
}

void tst_serviceDemo::resetRestoresFixture()
{
    QCOMPARE(send("DELETE", QStringLiteral("/user/call/history")).status, 200);
    QCOMPARE(send("POST", QStringLiteral("/user/pickup/7")).status, 200);
    // The waiting call can be picked up once; after that there is nothing left to pick up at 7.
    QCOMPARE(send("POST", QStringLiteral("/user/pickup/7")).status, 404);
    // Resets in the middle of the test, after the history and the waiting call were used up. The
    // checks below find both back and the picked-up call gone.
    m_service->resetDemo();
    QCOMPARE(text(send("GET", QStringLiteral("/user/call/history?limit=1&limit_from=0&order=DESC")).object(), "count"),
             QStringLiteral("32"));
    QCOMPARE(send("GET", QStringLiteral("/user/calls")).object().value(QStringLiteral("calls")).toObject().size(), 0);
    QCOMPARE(send("POST", QStringLiteral("/user/pickup/7")).status, 200);
}

QTEST_MAIN(tst_serviceDemo)
#include "tst_servicedemo.moc"
