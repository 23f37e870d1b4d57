// Every request kind the client sends, as the service sees it and as the
// client reports its answer: one row per builder, typed in from the endpoint
// tables, run against the local service with its demo company.
#include "restfixture.h"

#include "callstabview.h"
#include "core.h"
#include "democompany.h"
#include "listmodel.h"
#include "models/calltab.h"
#include "models/dropdownitem.h"

#include <QJsonArray>
#include <QMetaMethod>

#include <functional>

using ravuservice::DemoCall;
using ravuservice::DemoChannel;
using ravuservice::DemoState;

namespace {

// How a request is dressed.
enum class dress {
    // Also used for GET and DELETE rows with an empty body: everyEndpoint() expects the urlencoded
    // Content-Type there as well.
    form,      // the standard API request: form Content-Type, bearer, our languages
    multipart, // the avatar upload
    // The test only rules out the client's own language list here, because Qt may add an
    // Accept-Language header of its own to a request that sets none.
    bare,      // images and icons: user agent and bearer only
    // The language list is still expected here, so this is not simply a bare request without the
    // bearer.
    portal,    // the update portal: no bearer, no Content-Type
};

// Stand-ins in the expected arguments.
const QString kJson = QStringLiteral("@json");
// These markers stand where the reply's bytes would be. matches() checks the format of what
// arrived and not its exact content, so the demo data can change without an edit to the table.
const QString kMp3 = QStringLiteral("@mp3");
const QString kWav = QStringLiteral("@wav");
const QString kPng = QStringLiteral("@png");
const QString kSvg = QStringLiteral("@svg");

// The two ends use different time specs on purpose of the expected query: the UTC one is written
// with a trailing Z, the one with a 3600 second offset with +01:00, whose plus sign has to arrive
// as %2B.
const QDateTime kWeekStart(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);
const QDateTime kWeekEnd(QDate(2024, 3, 8), QTime(8, 0), Qt::OffsetFromUTC, 3600);

// One row of the table: what to send, what the service must have recorded and what the client must
// emit. Rows are filled by position, so the order of the fields matters, and setup stands last
// with a default so that rows without it can leave it out.
struct endpointCase {
    // Compared with the "requestType" property of the finished reply, which is how the test finds
    // its own reply. Rows may share a kind, as the two avatar switches with 7 do.
    int kind;
    const char* name;
    // Runs long after cases() has returned, so the lambdas capture the table's local values by
    // copy, never by reference.
    std::function<void(accessManager*)> send;
    const char* method;
    const char* target; // path and query as sent; "{file}" stands for the installer path
    // For the multipart row this is the complete body with its part headers and closing boundary;
    // everyEndpoint() cuts the part content out of it.
    QByteArray body;    // "{refresh}" stands for the refresh token
    dress headers;
    const char* signal; // the reply signal, null when the dispatch emits none
    // Expected signal arguments by position. A string that equals one of the markers or "{file}"
    // is a check for matches() to make, other values are compared for equality.
    QVariantList args;
    // Changes the demo company before the request goes out. Rows that work on the company as
    // init() leaves it keep this null.
    std::function<void(DemoState&)> setup = nullptr;
};

// The tab that the hold and unhold rows pass to the client. Its ids have to equal those that
// upCall() gives to the service, because the expected path /channel/ch-up/hold names that channel.
callTab* heldTab()
{
    // Static, so that initTestCase(), which appends the tab to the tab view, and the later rows
    // all work with the same object. The lambda runs once, on the first call.
    static callTab* tab = [] {
        auto* made = new callTab;
        made->setId(QStringLiteral("call-up"));
        made->setChannelId(QStringLiteral("ch-up"));
        return made;
    }();
    return tab;
}

// Where the installer row saves its file. Both the request and the check in matches() ask here, so
// they agree on a path that is not known before the run.
QString installerPath()
{
    // The directory has to be static: a local one would be deleted on return, and the next call
    // would make another with a different name. It is removed when the program ends.
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("Talvora-1.4.0.msi"));
}

// Empty until initTestCase() has started the service. The installer row reads it when its lambda
// runs and not when the table is built.
QString serviceBase;

// A call of the user with one channel in the given state.
void addCall(DemoState& state, const QString& id, const QString& channelId, int channelState)
{
    // Two states are passed in by the rows: 5 for a ringing call and 6 for an answered one. The
    // fields below are set to agree with each other for these two values.
    DemoCall call;
    call.id = id;
    // Thirty seconds in the past, so that an answered call, picked up five seconds later, has been
    // running for 25 seconds when the request arrives.
    call.added = QDateTime::currentDateTime().addSecs(-30);
    // A ringing call keeps the default answered time, which is what tells it from a call in
    // progress.
    if (channelState == 6)
        call.answered = call.added.addSecs(5);
    // The user's own leg of the call. Its id is what the channel rows put in their paths.
    DemoChannel channel;
    channel.id = channelId;
    channel.accountId = QStringLiteral("a-100-desk");
    channel.state = channelState;
    channel.stateText = channelState == 5 ? QStringLiteral("Ringing") : QStringLiteral("Up");
    // Set for the ringing state alone; the row that answers on a device depends on it being a
    // ringing channel.
    channel.canAnswer = channelState == 5;
    call.local.append(channel);
    call.remote.append(QJsonObject{{QStringLiteral("number"), QStringLiteral("0048601234567")},
                                   {QStringLiteral("name"), QStringLiteral("Nordwind Logistics")}});
    // Stored under the call id, which is how the setup lambdas find the call again to put a hold,
    // a recording or a transfer on it.
    state.calls.insert(id, call);
}

// The usual start for the call control rows: one answered call, with the ids that heldTab()
// carries. Its signature is that of endpointCase::setup, so rows can name it directly.
void upCall(DemoState& state)
{
    addCall(state, QStringLiteral("call-up"), QStringLiteral("ch-up"), 6);
}

// Builds the whole table anew on each call. everyEndpoint_data() hands out positions and
// everyEndpoint() looks them up in a second copy, so the content and order must not depend on
// anything that changes between calls.
QList<endpointCase> cases()
{
    // The expected body has name and note_text but no surname: an empty value is left out and not
    // sent as "surname=". The ampersand in the note must become %26, or it would start a new form
    // field.
    const QVariantMap noteData{{QStringLiteral("name"), QStringLiteral("Dana")},
                               {QStringLiteral("surname"), QString()},
                               {QStringLiteral("note_text"), QStringLiteral("Back at 3 & later")}};
    // Position in the array becomes the index in the body: the phone number goes out as
    // fields[0][type] and fields[0][field], the address as fields[1]. The brackets of the keys
    // stay as they are, while the values are percent-encoded.
    const QJsonArray contactFields{QJsonObject{{QStringLiteral("type"), QStringLiteral("work")},
                                               {QStringLiteral("field"), QStringLiteral("+47 22 33 44 55")}},
                                   QJsonObject{{QStringLiteral("type"), QStringLiteral("email")},
                                               {QStringLiteral("field"), QStringLiteral("ola@fjord.example")}}};
    // Not sent with the calendar. The expected body is only name=Busy, and this map has to come
    // back unchanged as the second argument of the signal.
    const QVariantMap calendarData{{QStringLiteral("profileId"), QStringLiteral("2")},
                                   {QStringLiteral("start"), QStringLiteral("now")}};
    // The name is limited to 30 bytes of UTF-8, not 30 characters. "Spotkanie zespołu — przegl" is
    // 26 characters but 29 bytes, as ł takes two and the dash three. The next letter, ą, needs two
    // bytes and would end at 31, so the cut falls before it and no half character is sent. The
    // empty repeatEnd means that repeat_every_end is missing from the body.
    const QVariantMap sprint{{QStringLiteral("start"), QStringLiteral("2024-05-02T10:00:00+02:00")},
                             {QStringLiteral("end"), QStringLiteral("2024-05-02T11:00:00+02:00")},
                             {QStringLiteral("repeatEvery"), QStringLiteral("1")},
                             {QStringLiteral("repeatType"), QStringLiteral("weekly")},
                             {QStringLiteral("description"), QStringLiteral("Spotkanie zespołu — przegląd sprintu")},
                             {QStringLiteral("repeatEnd"), QString()}};
    // The plain ASCII counterpart: one byte per character, so the name is cut at exactly 30, after
    // "Quarterly planning with the wh". This one has a repeatEnd, which is expected as
    // repeat_every_end at the end of the body.
    const QVariantMap planning{
        {QStringLiteral("start"), QStringLiteral("2024-05-03T09:00:00Z")},
        {QStringLiteral("end"), QStringLiteral("2024-05-03T10:30:00Z")},
        {QStringLiteral("repeatEvery"), QStringLiteral("2")},
        {QStringLiteral("repeatType"), QStringLiteral("monthly")},
        {QStringLiteral("description"), QStringLiteral("Quarterly planning with the whole sales team")},
        {QStringLiteral("repeatEnd"), QStringLiteral("2024-12-31T23:59:00+01:00")}};
    // Bytes that are not valid UTF-8, line breaks and a line that looks like the boundary but
    // lacks its last two underscores. A client that treats the image as text, or a reader that
    // matches only the start of the boundary, would change or shorten the content.
    const QByteArray avatar = "\xFF\xD8\xFF\xE0 not really a JPEG\r\n--__ravu__boundary__string\r\n";
    // Holds the characters that have a meaning of their own in a form body. They must arrive as
    // %26, %3D, %2B and %25, or the service would read a different password or an additional
    // field.
    const QString password = QStringLiteral("Sommar&2024=+%");

    // init() resets the demo company before each row, so a row that removes an entry does not take
    // it away from the rows after it. Bodies are compared as text: the order of the fields is part
    // of the expectation, not only their values.
    return {
        // Grants, own user, profile, fields and avatars.
        {0,
         "password grant",
         [](accessManager* n) {
             // The expected body encodes the at sign of the user name as %40 and the special
             // characters of the password as well. The client id and the grant type are added by
             // the client, as they are not passed in here.
             n->authorisationRequest(QStringLiteral("demo@talvora.local"), QStringLiteral("demo-pass&=+%"));
         },
         "POST",
         "/oauth2/user-credentials",
         "password=demo-pass%26%3D%2B%25&username=demo%40talvora.local&client_id=ravu.desktop&grant_type=password",
         dress::form,
         "authorisationFinished(QByteArray)",
         {kJson}},
        {2,
         "refresh grant at sign-in",
         [](accessManager* n) { n->refreshTokenLoginRequest(); },
         "POST",
         "/oauth2/refresh-token",
         "client_id=ravu.desktop&grant_type=refresh_token&refresh_token={refresh}",
         dress::form,
         "refreshTokenLoginFinished(QByteArray)",
         {kJson}},
        {82,
         "token renewal",
         [](accessManager* n) { n->refreshTokenRenewRequest(true); },
         "POST",
         "/oauth2/refresh-token",
         "client_id=ravu.desktop&grant_type=refresh_token&refresh_token={refresh}",
         dress::form,
         "refreshTokenRenewFinished(QByteArray,bool)",
         {kJson, true}},
        {5,
         "own user",
         [](accessManager* n) { n->profileRequest(); },
         "GET",
         "/user",
         "",
         dress::form,
         "profileFinished(QByteArray)",
         {kJson}},
        {60,
         "one user",
         [](accessManager* n) { n->userRequest(QStringLiteral("5")); },
         "GET",
         "/user/5",
         "",
         dress::form,
         "userFinished(QByteArray)",
         {kJson}},
        {80,
         "a user's profile",
         [](accessManager* n) { n->userProfileRequest(QStringLiteral("5"), QStringLiteral("3"), true); },
         "GET",
         "/profile/3",
         "",
         dress::form,
         "userProfileFinished(QByteArray,QString,QString,bool)",
         {kJson, QStringLiteral("5"), QStringLiteral("3"), true}},
        {8,
         "profile patch, empty surname",
         [noteData](accessManager* n) { n->patchProfileRequest(QStringLiteral("1"), noteData); },
         "PATCH",
         "/user/1",
         "name=Dana&note_text=Back%20at%203%20%26%20later",
         dress::form,
         nullptr,
         {}},
        {6,
         "avatar upload",
         [avatar](accessManager* n) { n->uploadAvatarRequest(avatar, "my photo.jpg"); },
         "POST",
         "/user/avatar",
         "--__ravu__boundary__string__\r\n"
         "Content-Disposition: form-data; name=\"avatar\"; filename=\"my%20photo.jpg\"\r\n"
         "Content-Type: image/png\r\n\r\n" +
             avatar + "\r\n--__ravu__boundary__string__--\r\n",
         dress::multipart,
         "avatarUploadFinished(QByteArray)",
         {kJson}},
        {7,
         "avatar off",
         [](accessManager* n) { n->patchAvatarRequest(QStringLiteral("av100"), false); },
         "PATCH",
         "/user/avatar/av100",
         "active=0",
         dress::form,
         "patchAvatarFinished(QString,bool)",
         {QStringLiteral("av100"), false}},
        {7,
         "avatar on",
         [](accessManager* n) { n->patchAvatarRequest(QStringLiteral("av101"), true); },
         "PATCH",
         "/user/avatar/av101",
         "active=1",
         dress::form,
         "patchAvatarFinished(QString,bool)",
         {QStringLiteral("av101"), true}},
        {9,
         "avatar image",
         [](accessManager* n) { n->avatarDownloadRequest(QStringLiteral("2"), QStringLiteral("av2")); },
         "GET",
         "/user/2/avatar/av2/image",
         "",
         dress::bare,
         "avatarDownloadFinished(QByteArray,QString,QString)",
         {kPng, QStringLiteral("2"), QStringLiteral("av2")}},
        {100,
         "avatar list",
         [](accessManager* n) { n->browseAvatarsRequest(QStringLiteral("1")); },
         "GET",
         "/user/1/avatar",
         "",
         dress::bare,
         "browseAvatarsFinished(QByteArray,QString)",
         {kJson, QStringLiteral("1")}},
        {101,
         "avatar removal",
         [](accessManager* n) { n->removeAvatarRequest(QStringLiteral("1"), QStringLiteral("av101")); },
         "DELETE",
         "/user/1/avatar/av101",
         "",
         dress::form,
         "removeAvatarFinished(QString,QString)",
         {QStringLiteral("1"), QStringLiteral("av101")}},
        {74,
         "user field",
         [](accessManager* n) {
             // The arguments come as type and then value, while the body has field before type.
             // The plus sign must be sent as %2B, since a bare plus in a form body reads as a
             // space.
             n->createUserField(QStringLiteral("1"), QStringLiteral("mobile"), QStringLiteral("+48 600 700 800"));
         },
         "POST",
         "/user/1/field",
         "field=%2B48%20600%20700%20800&type=mobile",
         dress::form,
         nullptr,
         {}},
        {75,
         "contact field",
         [](accessManager* n) {
             // Same body as for a user field, but under /contact and with the contact's id. The at
             // sign becomes %40, the dot is left alone.
             n->createContactField(QStringLiteral("501"), QStringLiteral("email"),
                                   QStringLiteral("jan@nordwind.example"));
         },
         "POST",
         "/contact/501/field",
         "field=jan%40nordwind.example&type=email",
         dress::form,
         nullptr,
         {}},
        {78,
         "user field removal",
         [](accessManager* n) {
             // The third argument, the field type, is not part of the request: the path has only
             // the user and the field id.
             n->deleteUserField(QStringLiteral("1"), QStringLiteral("f2"), QStringLiteral("mobile"));
         },
         "DELETE",
         "/user/1/field/f2",
         "",
         dress::form,
         nullptr,
         {}},
        {79,
         "contact field removal",
         [](accessManager* n) {
             // As with the user field, the type is passed to the client but does not show up in
             // the path or body.
             n->deleteContactField(QStringLiteral("501"), QStringLiteral("f93"), QStringLiteral("work"));
         },
         "DELETE",
         "/contact/501/field/f93",
         "",
         dress::form,
         nullptr,
         {}},

        // Directory, favourites, presence profiles, schedules, colours and icons.
        {3,
         "contacts",
         [](accessManager* n) { n->browseContactsRequest(); },
         "GET",
         "/user/contacts?limit=5000",
         "",
         dress::form,
         "browseContactsFinished(QByteArray)",
         {kJson}},
        {4,
         "company users",
         [](accessManager* n) { n->browseUsersRequest(); },
         "GET",
         "/company/users",
         "",
         dress::form,
         "browseUsersFinished(QByteArray)",
         {kJson}},
        {56,
         "one contact",
         [](accessManager* n) { n->contactRequest(QStringLiteral("502")); },
         "GET",
         "/contact/502",
         "",
         dress::form,
         "contactFinished(QByteArray)",
         {kJson}},
        {20,
         "contact creation",
         [contactFields](accessManager* n) {
             // The owner becomes pbx_user_id. The call id is not sent at all; it comes back with
             // the name in the signal, so that a receiver can tell which call the new contact
             // belongs to.
             n->createContactRequest(QStringLiteral("Ola Nordmann"), QStringLiteral("1"), contactFields,
                                     QStringLiteral("call-7"));
         },
         "POST",
         "/contact",
         "name=Ola%20Nordmann&pbx_user_id=1&fields[0][type]=work&fields[0][field]=%2B47%2022%2033%2044%2055"
         "&fields[1][type]=email&fields[1][field]=ola%40fjord.example",
         dress::form,
         "createContactFinished(QByteArray,QString,QString)",
         {kJson, QStringLiteral("Ola Nordmann"), QStringLiteral("call-7")}},
        {20,
         "shared contact without fields",
         [](accessManager* n) {
             // Without an owner pbx_user_id is left out, and an empty array adds no fields, so the
             // name is the whole body. The empty call id is still reported as the third argument.
             n->createContactRequest(QStringLiteral("Fjord Oil"), QString(), QJsonArray(), QString());
         },
         "POST",
         "/contact",
         "name=Fjord%20Oil",
         dress::form,
         "createContactFinished(QByteArray,QString,QString)",
         {kJson, QStringLiteral("Fjord Oil"), QString()}},
        {73,
         "contact rename",
         [](accessManager* n) {
             // The parentheses have to be encoded too, as %28 and %29; only letters, digits and a
             // few marks pass unchanged.
             n->patchContactRequest(QStringLiteral("502"),
                                    {{QStringLiteral("name"), QStringLiteral("Eva Strand (Baltic Freight AB)")}});
         },
         "PATCH",
         "/contact/502",
         "name=Eva%20Strand%20%28Baltic%20Freight%20AB%29",
         dress::form,
         nullptr,
         {}},
        {24,
         "contact removal",
         [](accessManager* n) { n->removeContactRequest(QStringLiteral("503")); },
         "DELETE",
         "/contact/503",
         "",
         dress::form,
         nullptr,
         {}},
        {94,
         "user to favourites",
         [](accessManager* n) { n->addUserToFavouritesRequest(QStringLiteral("6")); },
         "POST",
         "/user/6/favorite",
         "",
         dress::form,
         "addUserToFavouritesFinished(QString)",
         {QStringLiteral("6")}},
        {93,
         "contact to favourites",
         [](accessManager* n) { n->addContactToFavouritesRequest(QStringLiteral("502")); },
         "POST",
         "/contact/502/favorite",
         "",
         dress::form,
         "addContactToFavouritesFinished(QString)",
         {QStringLiteral("502")}},
        {95,
         "user out of favourites",
         [](accessManager* n) { n->removeUserFromFavouritesRequest(QStringLiteral("3")); },
         "DELETE",
         "/user/3/favorite",
         "",
         dress::form,
         "removeUserFromFavouritesFinished(QString)",
         {QStringLiteral("3")}},
        {96,
         "contact out of favourites",
         [](accessManager* n) { n->removeContactFromFavouritesRequest(QStringLiteral("501")); },
         "DELETE",
         "/contact/501/favorite",
         "",
         dress::form,
         "removeContactFromFavouritesFinished(QString)",
         {QStringLiteral("501")}},
        {38,
         "presence profiles",
         [](accessManager* n) { n->browseProfilesRequest(); },
         "GET",
         "/user/profiles",
         "",
         dress::form,
         "browseProfilesFinished(QByteArray)",
         {kJson}},
        {1,
         "profile activation",
         [](accessManager* n) { n->activateProfileRequest(QStringLiteral("2")); },
         "POST",
         "/user/profile/2",
         "",
         dress::form,
         nullptr,
         {}},
        {1,
         "forced profile ended",
         [](accessManager* n) { n->activateProfileRequest(QStringLiteral("0")); },
         "POST",
         "/user/profile/0",
         "",
         dress::form,
         nullptr,
         {}},
        {39,
         "schedules of a week",
         [](accessManager* n) { n->browseSchedulesRequest(QStringLiteral("1"), kWeekStart, kWeekEnd); },
         "GET",
         "/user/1/profile/schedule?start=2024-03-01T08%3A00%3A00Z&end=2024-03-08T08%3A00%3A00%2B01%3A00",
         "",
         dress::form,
         "browseSchedulesFinished(QByteArray,QString,QDateTime,QDateTime)",
         {kJson, QStringLiteral("1"), kWeekStart, kWeekEnd}},
        {71,
         "calendar creation",
         [calendarData](accessManager* n) {
             // The profile id goes into the path and the name into the body. The data only travels
             // through the client, from this call to the signal.
             n->createCalendarRequest(QStringLiteral("2"), QStringLiteral("Busy"), calendarData);
         },
         "POST",
         "/profile/2/calendar",
         "name=Busy",
         dress::form,
         "createCalendarFinished(QByteArray,QVariant)",
         {kJson, QVariant(calendarData)}},
        {42,
         "schedule creation, name cut before a split character",
         [sprint](accessManager* n) { n->addScheduleRequest(QStringLiteral("cal-1-3"), QStringLiteral("3"), sprint); },
         "POST",
         "/calendar/cal-1-3/schedule",
         "start=2024-05-02T10%3A00%3A00%2B02%3A00&end=2024-05-02T11%3A00%3A00%2B02%3A00&repeat_every=1&repeat=weekly"
         "&name=Spotkanie%20zespo%C5%82u%20%E2%80%94%20przegl",
         dress::form,
         nullptr,
         {}},
        {72,
         "schedule edit into another calendar",
         [planning](accessManager* n) {
             // The old calendar is in the path and the new one in the body as pbx_calendar_id. The
             // signal then reports the old calendar id and the third argument, "8", so the new
             // calendar id itself is not reported.
             n->patchScheduleRequest(QStringLiteral("cal-1-3"), QStringLiteral("cal-1-8"), QStringLiteral("8"),
                                     QStringLiteral("s2"), planning);
         },
         "PATCH",
         "/calendar/cal-1-3/schedule/s2",
         "start=2024-05-03T09%3A00%3A00Z&end=2024-05-03T10%3A30%3A00Z&repeat_every=2&repeat=monthly"
         "&name=Quarterly%20planning%20with%20the%20wh&pbx_calendar_id=cal-1-8&repeat_every_end=2024-12-31T23%3A59%"
         "3A00%2B01%3A00",
         dress::form,
         "editScheduleFinished(QString,QString)",
         {QStringLiteral("cal-1-3"), QStringLiteral("8")}},
        {40,
         "schedule removal",
         [](accessManager* n) { n->removeScheduleRequest(QStringLiteral("cal-1-4"), QStringLiteral("s1")); },
         "DELETE",
         "/calendar/cal-1-4/schedule/s1",
         "",
         dress::form,
         nullptr,
         {}},
        {107,
         "schedule ended now",
         [](accessManager* n) { n->deleteScheduleAt(QStringLiteral("s4")); },
         "DELETE",
         "/schedule/s4/at-timestamp",
         "",
         dress::form,
         nullptr,
         {}},
        {97,
         "colours",
         [](accessManager* n) { n->browseColorsRequest(); },
         "GET",
         "/color",
         "",
         dress::form,
         "browseColorsFinished(QByteArray)",
         {kJson}},
        {98,
         "icons",
         [](accessManager* n) { n->browseIconsRequest(); },
         "GET",
         "/icons/svg",
         "",
         dress::form,
         "browseIconsFinished(QByteArray)",
         {kJson}},
        {99,
         "icon image",
         [](accessManager* n) { n->iconDownloadRequest(QStringLiteral("/icons/svg/i3"), QStringLiteral("i3")); },
         "GET",
         "/icons/svg/i3",
         "",
         dress::bare,
         "iconDownloadFinished(QByteArray,QString)",
         {kSvg, QStringLiteral("i3")}},
        {44,
         "profile icon",
         [](accessManager* n) { n->profileUserIconRequest(QStringLiteral("3")); },
         "GET",
         "/user/profile/3/icon?iconType=svg",
         "",
         dress::form,
         "profileUserIconFinished(QByteArray,QString)",
         {kJson, QStringLiteral("3")}},

        // History, recordings, voicemail, chat and queues.
        {10,
         "chat rooms",
         [](accessManager* n) { n->roomsListRequest(); },
         "GET",
         "/user/chat/rooms",
         "",
         dress::form,
         "roomsListFinished(QByteArray)",
         {kJson}},
        {15,
         "one room",
         [](accessManager* n) { n->roomReadRequest(QStringLiteral("room2")); },
         "GET",
         "/chat/room/room2",
         "",
         dress::form,
         "roomReadFinished(QByteArray)",
         {kJson}},
        {11,
         "messages from an offset",
         [](accessManager* n) { n->roomLatestMessagesRequest(QStringLiteral("room1"), 35); },
         "GET",
         "/chat/room/room1/messages?limit=20&order=DESC&limit_from=35",
         "",
         dress::form,
         "roomMessagesListFinished(QByteArray,QString)",
         {kJson, QStringLiteral("room1")}},
        {13,
         "chat post",
         [](accessManager* n) {
             // A text with a percent sign, an ampersand and angle brackets. The percent sign must
             // itself be encoded, as %25, or "% o" would be read as a broken escape.
             n->roomMessageRequest(QStringLiteral("room1"), QStringLiteral("Price list: 5% off & free <shipping>"));
         },
         "POST",
         "/chat/room/room1/message",
         "message=Price%20list%3A%205%25%20off%20%26%20free%20%3Cshipping%3E",
         dress::form,
         "roomMessageFinished(QByteArray,QString)",
         {kJson, QStringLiteral("room1")}},
        {14,
         "room with a colleague",
         [](accessManager* n) { n->chatRequest(QStringLiteral("7")); },
         "GET",
         "/user/chat/room/with/7",
         "",
         dress::form,
         "createRoomFinished(QByteArray)",
         {kJson}},
        {88,
         "chat invitation",
         [](accessManager* n) { n->inviteToChatRoom(QStringLiteral("room3"), QStringLiteral("7")); },
         "POST",
         "/chat/room/room3/user/7",
         "",
         dress::form,
         nullptr,
         {}},
        {87,
         "leaving a room",
         [](accessManager* n) { n->leaveRoomRequest(QStringLiteral("room3"), QStringLiteral("1")); },
         "DELETE",
         "/chat/room/room3/user/1",
         "",
         dress::form,
         "roomLeaveFinished(QString,QString)",
         {QStringLiteral("room3"), QStringLiteral("1")}},
        {28,
         "second history page",
         [](accessManager* n) { n->browseHistoryRequest(20, 20); },
         "GET",
         "/user/call/history?limit=20&limit_from=20&order=DESC",
         "",
         dress::form,
         "browseHistoryFinished(QByteArray)",
         {kJson}},
        {31,
         "history entry removal",
         [](accessManager* n) { n->removeHistoryEntryRequest(QStringLiteral("h3")); },
         "DELETE",
         "/call/history/h3",
         "",
         dress::form,
         "removeHistoryEntryFinished(QString)",
         {QStringLiteral("h3")}},
        {84,
         "history cleared",
         [](accessManager* n) { n->clearHistoryRequest(); },
         "DELETE",
         "/user/call/history",
         "",
         dress::form,
         "clearHistoryFinished()",
         {}},
        {29,
         "second recordings page",
         [](accessManager* n) { n->browseRecordingsRequest(1); },
         "GET",
         "/user/recordings?limit=20&order=DESC&limit_from=20",
         "",
         dress::form,
         "browseRecordingsFinished(QByteArray)",
         {kJson}},
        {30,
         "one recording",
         [](accessManager* n) { n->recordingRequest(QStringLiteral("r2")); },
         "GET",
         "/recording/r2",
         "",
         dress::form,
         "recordingFinished(QByteArray)",
         {kJson}},
        {35,
         "recording as MP3",
         [](accessManager* n) {
             // With both flags true the path ends in /mp3 and the signal reports true. The local
             // file name is not sent; it comes back in the signal after the recording id, although
             // it is the first argument here.
             n->downloadRecordingRequest(QStringLiteral("/tmp/r2.mp3"), QStringLiteral("r2"), true, true);
         },
         "GET",
         "/recording/stored/r2/mp3",
         "",
         dress::form,
         "downloadRecordingFinished(QByteArray,QString,QString,bool)",
         {kMp3, QStringLiteral("r2"), QStringLiteral("/tmp/r2.mp3"), true}},
        {35,
         "recording as stored",
         [](accessManager* n) {
             // With both flags false the path has no format at the end, and the stored file is
             // expected to be a WAV.
             n->downloadRecordingRequest(QStringLiteral("/tmp/r2.wav"), QStringLiteral("r2"), false, false);
         },
         "GET",
         "/recording/stored/r2",
         "",
         dress::form,
         "downloadRecordingFinished(QByteArray,QString,QString,bool)",
         {kWav, QStringLiteral("r2"), QStringLiteral("/tmp/r2.wav"), false}},
        {32,
         "recording removal",
         [](accessManager* n) { n->removeRecordingRequest(QStringLiteral("r3")); },
         "DELETE",
         "/recording/stored/r3",
         "",
         dress::form,
         "removeRecordingFinished(QString)",
         {QStringLiteral("r3")}},
        {86,
         "recordings cleared",
         [](accessManager* n) { n->clearRecordingsRequest(); },
         "DELETE",
         "/user/recordings",
         "",
         dress::form,
         "clearRecordingsFinished()",
         {}},
        {26,
         "mailbox",
         [](accessManager* n) { n->browseMailboxRequest(); },
         "GET",
         "/user/mailbox",
         "",
         dress::form,
         "browseMailboxFinished(QByteArray)",
         {kJson}},
        {27,
         "first voicemail page",
         [](accessManager* n) { n->browseVoicemailsRequest(QStringLiteral("mbx-100"), 0); },
         "GET",
         "/mailbox/mbx-100/voicemail?limit=20&order=DESC&limit_from=0",
         "",
         dress::form,
         "browseVoicemailsFinished(QByteArray)",
         {kJson}},
        {36,
         "voicemail as WAV",
         [](accessManager* n) {
             // Unlike a recording, a voicemail names its format in both cases: /wav here, where
             // the recording path simply stops after the id.
             n->downloadVoicemailRequest(QStringLiteral("mbx-100"), QStringLiteral("/tmp/v1.wav"), QStringLiteral("v1"),
                                         false, false);
         },
         "GET",
         "/mailbox/mbx-100/voicemail/v1/wav",
         "",
         dress::form,
         "downloadVoicemailFinished(QByteArray,QString,QString,bool)",
         {kWav, QStringLiteral("v1"), QStringLiteral("/tmp/v1.wav"), false}},
        {36,
         "voicemail as MP3",
         [](accessManager* n) {
             // The mailbox id is needed for the path but is not among the signal's arguments,
             // which are the bytes, the voicemail id, the file name and the flag.
             n->downloadVoicemailRequest(QStringLiteral("mbx-100"), QStringLiteral("/tmp/v1.mp3"), QStringLiteral("v1"),
                                         true, true);
         },
         "GET",
         "/mailbox/mbx-100/voicemail/v1/mp3",
         "",
         dress::form,
         "downloadVoicemailFinished(QByteArray,QString,QString,bool)",
         {kMp3, QStringLiteral("v1"), QStringLiteral("/tmp/v1.mp3"), true}},
        {33,
         "voicemail removal",
         [](accessManager* n) { n->removeVoicemailRequest(QStringLiteral("mbx-100"), QStringLiteral("v2")); },
         "DELETE",
         "/mailbox/mbx-100/voicemail/v2",
         "",
         dress::form,
         "removeVoicemailFinished(QString,QString)",
         {QStringLiteral("mbx-100"), QStringLiteral("v2")}},
        {85,
         "voicemails cleared",
         [](accessManager* n) { n->clearVoicemailsRequest(QStringLiteral("mbx-100")); },
         "DELETE",
         "/mailbox/mbx-100/voicemail",
         "",
         dress::form,
         "clearVoicemailsFinished(QString)",
         {QStringLiteral("mbx-100")}},
        {45,
         "queues",
         [](accessManager* n) { n->browseQueuesRequest(); },
         "GET",
         "/company/queues",
         "",
         dress::form,
         "browseQueuesFinished(QByteArray)",
         {kJson}},
        {46,
         "waiting callers",
         [](accessManager* n) { n->browseCallersRequest(QStringLiteral("q1")); },
         "GET",
         "/queue/q1/caller",
         "",
         dress::form,
         "browseCallersFinished(QString,QByteArray)",
         {QStringLiteral("q1"), kJson}},
        {47,
         "queue members",
         [](accessManager* n) { n->browseMembersRequest(QStringLiteral("q2")); },
         "GET",
         "/queue/q2/member",
         "",
         dress::form,
         "browseMembersFinished(QString,QByteArray)",
         {QStringLiteral("q2"), kJson}},
        {50,
         "queue member by row key",
         [](accessManager* n) { n->addQueueMemberRequest(QStringLiteral("q3"), QStringLiteral("5_user")); },
         "POST",
         "/queue/q3/member",
         "pbx_user_id=5",
         dress::form,
         nullptr,
         {}},
        {48,
         "queue member removal",
         [](accessManager* n) { n->removeQueueMemberRequest(QStringLiteral("q1"), QStringLiteral("m3")); },
         "DELETE",
         "/queue/q1/member/m3",
         "",
         dress::form,
         nullptr,
         {}},
        {49,
         "queue member back from pause",
         [](accessManager* n) { n->pauseQueueMemberRequest(QStringLiteral("q2"), QStringLiteral("m5"), false); },
         "PATCH",
         "/queue/q2/member/m5",
         "paused=0",
         dress::form,
         nullptr,
         {}},
        {51,
         "waiting caller taken",
         [](accessManager* n) { n->answerCallerRequest(QStringLiteral("q1"), QStringLiteral("qc2")); },
         "POST",
         "/queue/q1/caller/qc2/pickup",
         "",
         dress::form,
         nullptr,
         {}},

        // Update portal and password.
        {89,
         "version check",
         [](accessManager* n) { n->updatesCheckRequest(QStringLiteral("stable"), true); },
         "GET",
         "/talvora/x86/stable/new_version_updater.php",
         "",
         dress::portal,
         "updatesCheckingFinished(QByteArray,QString,bool)",
         {kJson, QStringLiteral("stable"), true}},
        {90,
         "release notes",
         [](accessManager* n) { n->releaseNotesRequest(QStringLiteral("beta")); },
         "GET",
         "/talvora/x86/beta/changelog.php",
         "",
         dress::portal,
         "releaseNotesFinished(QByteArray,QString,bool)",
         {kJson, QStringLiteral("beta"), true}},
        {91,
         "installer download",
         [](accessManager* n) {
             // This request takes a complete address, so it is put together from the service's
             // base when the row runs. The signal gives the channel before the version, the other
             // way round from this call, and a path in place of the bytes.
             n->downloadUpdateRequest(QStringLiteral("1.4.0"), QStringLiteral("stable"),
                                      serviceBase + QStringLiteral("/talvora/x86/stable/Talvora-1.4.0.msi"),
                                      installerPath());
         },
         "GET",
         "/talvora/x86/stable/Talvora-1.4.0.msi",
         "",
         dress::portal,
         "updateDownloadFinished(QString,QString,QString)",
         {QStringLiteral("stable"), QStringLiteral("1.4.0"), QStringLiteral("{file}")}},
        {102,
         "password test",
         [password](accessManager* n) { n->testPassword(password); },
         "POST",
         "/user/testpassword",
         "password=Sommar%262024%3D%2B%25",
         dress::form,
         "testPasswordFinished(QByteArray)",
         {kJson}},
        {103,
         "password change",
         [password](accessManager* n) { n->changePasswordRequest(password); },
         "PATCH",
         "/user/1",
         "password=Sommar%262024%3D%2B%25",
         dress::form,
         "changePasswordFinished()",
         {}},

        // Call control, accounts and provisioning.
        {25,
         "phone accounts",
         [](accessManager* n) { n->userAccountsRequest(); },
         "GET",
         "/user/accounts",
         "",
         dress::form,
         "userAccountsFinished(QByteArray)",
         {kJson}},
        {34,
         "softphone provisioning",
         [](accessManager* n) { n->sipSettingsRequest(); },
         "GET",
         "/user/provisioning",
         "",
         dress::form,
         "sipSettingsFinished(QByteArray)",
         {kJson}},
        {62,
         "current calls",
         [](accessManager* n) { n->browseUserCallsRequest(); },
         "GET",
         "/user/calls",
         "",
         dress::form,
         "browseUserCallsFinished(QByteArray)",
         {kJson}},
        {69,
         "caller ids",
         [](accessManager* n) { n->cidListRequest(); },
         "GET",
         "/user/cid",
         "",
         dress::form,
         "cidListFinished(QByteArray)",
         {kJson}},
        {70,
         "caller id forced",
         [](accessManager* n) { n->setCidRequest(QStringLiteral("d3")); },
         "POST",
         "/user/cid/d3/force",
         "",
         dress::form,
         nullptr,
         {}},
        {61,
         "call on an account",
         [](accessManager* n) {
             // The number is cleaned before it is sent: the scheme, spaces, parentheses, dashes
             // and the hash are dropped and the plus becomes 00, which gives 0048221234567. The
             // signal carries this cleaned form, not the text passed in.
             n->callRequest(QStringLiteral("a-100-desk"), QStringLiteral("tel:+48 (22) 123-45-67#"));
         },
         "POST",
         "/account/a-100-desk/call",
         "exten=0048221234567",
         dress::form,
         "callFinished(QString)",
         {QStringLiteral("0048221234567")}},
        {61,
         "call with an encoded plus",
         [](accessManager* n) { n->callRequest(QStringLiteral("a-100-soft"), QStringLiteral("%2B46812345678")); },
         "POST",
         "/account/a-100-soft/call",
         "exten=0046812345678",
         dress::form,
         "callFinished(QString)",
         {QStringLiteral("0046812345678")}},
        {53,
         "answer on a device",
         [](accessManager* n) { n->answerCallRequest(QStringLiteral("ch-ring")); },
         "POST",
         "/channel/ch-ring/answer",
         "",
         dress::form,
         nullptr,
         {},
         [](DemoState& s) { addCall(s, QStringLiteral("call-ring"), QStringLiteral("ch-ring"), 5); }},
        {52,
         "hang-up",
         [](accessManager* n) { n->hangupCallRequest(QStringLiteral("ch-up")); },
         "DELETE",
         "/channel/ch-up",
         "",
         dress::form,
         nullptr,
         {},
         upCall},
        {64,
         "hold",
         [](accessManager* n) { n->callHoldRequest(*heldTab(), true); },
         "POST",
         "/channel/ch-up/hold",
         "",
         dress::form,
         nullptr,
         {},
         upCall},
        {65,
         "unhold",
         [](accessManager* n) { n->callHoldRequest(*heldTab(), false); },
         "DELETE",
         "/channel/ch-up/hold",
         "",
         dress::form,
         nullptr,
         {},
         [](DemoState& s) {
             // Has to come first: it inserts the call that the next line changes.
             upCall(s);
             // Puts the call on hold already, so that the request to end the hold has something to
             // end.
             s.calls[QStringLiteral("call-up")].holdSince = QDateTime::currentDateTime();
         }},
        {54,
         "recording started",
         [](accessManager* n) { n->startRecordingRequest(QStringLiteral("ch-up")); },
         "POST",
         "/channel/ch-up/record",
         "",
         dress::form,
         "startRecordingFinished(QByteArray,QString)",
         {kJson, QStringLiteral("ch-up")},
         upCall},
        {55,
         "recording stopped",
         [](accessManager* n) { n->stopRecordingRequest(QStringLiteral("lr-up")); },
         "POST",
         "/recording/live/lr-up/stop",
         "",
         dress::form,
         nullptr,
         {},
         [](DemoState& s) {
             // The call must exist before the recording can be attached to it below.
             upCall(s);
             // The stop request names the recording and not the channel, so this id has to be the
             // one in the path.
             s.calls[QStringLiteral("call-up")].recordingId = QStringLiteral("lr-up");
             // Four seconds ago lies inside the 25 seconds since upCall() had the call answered,
             // so the times stay in a possible order.
             s.calls[QStringLiteral("call-up")].recordingSince = QDateTime::currentDateTime().addSecs(-4);
         }},
        {57,
         "blind transfer",
         [](accessManager* n) { n->blindTransferRequest(QStringLiteral("ch-up"), QStringLiteral("+46 8 123 456 78")); },
         "POST",
         "/channel/ch-up/transfer",
         "exten=0046812345678",
         dress::form,
         nullptr,
         {},
         upCall},
        {58,
         "attended transfer started",
         [](accessManager* n) { n->startAtxferRequest(QStringLiteral("ch-up"), QStringLiteral("104#")); },
         "POST",
         "/channel/ch-up/atxfer",
         "exten=104",
         dress::form,
         nullptr,
         {},
         upCall},
        {66,
         "attended transfer completed",
         [](accessManager* n) { n->makeAtxferRequest(QStringLiteral("ch-atx")); },
         "POST",
         "/channel/ch-atx/atxfer/transfer",
         "",
         dress::form,
         nullptr,
         {},
         [](DemoState& s) {
             // The first call is the one being transferred; the transfer is then recorded on it.
             upCall(s);
             // The path names this transfer channel and not "ch-up", so the service can only find
             // the call through this id.
             s.calls[QStringLiteral("call-up")].atxferId = QStringLiteral("ch-atx");
         }},
        {59,
         "attended transfer cancelled",
         [](accessManager* n) { n->cancelAtxferRequest(QStringLiteral("ch-atx")); },
         "DELETE",
         "/channel/ch-atx/atxfer",
         "",
         dress::form,
         nullptr,
         {},
         [](DemoState& s) {
             // Same start as for completing a transfer; the two rows differ in method and path
             // only.
             upCall(s);
             // Marks the transfer as under way, as there would be nothing to cancel otherwise.
             s.calls[QStringLiteral("call-up")].atxferId = QStringLiteral("ch-atx");
         }},
        {104,
         "calls merged",
         [](accessManager* n) { n->mergeChannelsRequest(QStringLiteral("ch-up"), QStringLiteral("ch-second")); },
         "POST",
         "/channel/ch-up/merge/ch-second",
         "",
         dress::form,
         nullptr,
         {},
         [](DemoState& s) {
             // The first of the two calls, whose channel comes first in the merge path.
             upCall(s);
             // A second answered call with ids of its own; reusing "call-up" as the key would
             // address the first call instead of adding one.
             addCall(s, QStringLiteral("call-second"), QStringLiteral("ch-second"), 6);
         }},
        {105,
         "wait on a colleague",
         [](accessManager* n) { n->waitOnUser(QStringLiteral("ch-up"), QStringLiteral("12")); },
         "POST",
         "/channel/ch-up/waiton/12",
         "",
         dress::form,
         nullptr,
         {},
         upCall},
        {92,
         "colleague's call picked up",
         [](accessManager* n) { n->pickupCallRequest(QStringLiteral("7")); },
         "POST",
         "/user/pickup/7",
         "",
         dress::form,
         nullptr,
         {}},
        {67,
         "DTMF hash",
         [](accessManager* n) { n->playDtmfRequest(QStringLiteral("ch-up"), QStringLiteral("#")); },
         "POST",
         "/channel/ch-up/dtmf",
         "digit=%23",
         dress::form,
         nullptr,
         {},
         upCall},
        {68,
         "move to another phone",
         [](accessManager* n) { n->moveToAccountRequest(QStringLiteral("ch-up"), QStringLiteral("a-100-mobile")); },
         "POST",
         "/channel/ch-up/move-to/account",
         "pbx_account_id=a-100-mobile",
         dress::form,
         nullptr,
         {},
         upCall},
    };
}

// Walks from frame header to frame header by the computed frame length. The result is true only if
// there are at least ten frames and the last one ends exactly at the end of the data. Empty input,
// a leading tag, a cut-off last frame or extra bytes at the end all give false.
bool isMp3(const QByteArray& bytes)
{
    // Kilobits per second, looked up with the four-bit rate index of the header. The zeros at both
    // ends mark index 0, which names no fixed rate, and the invalid index 15.
    static const int rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    // Sample rates in hertz for the two-bit index; index 3 is reserved and therefore 0.
    static const int frequencies[] = {44100, 48000, 32000, 0};
    int pos = 0, frames = 0;
    // A header takes four bytes. If one to three bytes are left over, the loop ends with pos short
    // of the size and the final test fails.
    while (pos + 4 <= bytes.size()) {
        // Cast to unsigned because char may be signed, in which case 0xFF would be read as -1 and
        // the comparison and the shift below would go wrong.
        const auto b1 = quint8(bytes.at(pos)), b2 = quint8(bytes.at(pos + 1)), b3 = quint8(bytes.at(pos + 2));
        // The mask drops the lowest bit, which only says whether a checksum follows, so both 0xFA
        // and 0xFB pass.
        if (b1 != 0xFF || (b2 & 0xFE) != 0xFA) // MPEG-1 Layer III
            return false;
        // For example, 0x90 as the third byte gives rate index 9, which is 128, and frequency
        // index 0, which is 44100.
        const int rate = rates[b3 >> 4], frequency = frequencies[(b3 >> 2) & 3];
        // Rejects the unusable indexes and also keeps the division below from dividing by zero.
        if (!rate || !frequency)
            return false;
        // At 128 kbit/s and 44100 Hz this is 18432000 / 44100, rounded down to 417, plus one if
        // the padding bit is set. The smallest possible step is 96 bytes, so the loop always moves
        // on, and the largest product still fits in an int.
        pos += 144 * rate * 1000 / frequency + ((b3 >> 1) & 1);
        ++frames;
    }
    // If the last header promises more bytes than there are, pos has passed the size and the
    // equality fails.
    return frames >= 10 && pos == bytes.size();
}

// Compares one signal argument with its expectation. Markers test the kind of content; without a
// marker the two values must be equal.
bool matches(const QVariant& got, const QVariant& want)
{
    // Only a string can be a marker. Flags, dates and maps leave it empty and so reach the plain
    // comparison at the end.
    const QString marker = want.userType() == QMetaType::QString ? want.toString() : QString();
    const QByteArray bytes = got.toByteArray();
    // Accepts a complete document with an object or an array at the top. Empty bytes fail to parse
    // and are refused, but the fields inside are not looked at.
    if (marker == kJson) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
        return error.error == QJsonParseError::NoError && (document.isObject() || document.isArray());
    }
    if (marker == kMp3)
        return isMp3(bytes);
    // Checks the two tags around the length field and asks for more than 8044 bytes, which is a
    // plain 44 byte header and over 8000 bytes of sound. A header without sound does not pass.
    if (marker == kWav)
        return bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE" && bytes.size() > 44 + 8000;
    // The eight bytes of the PNG signature. The line ends among them would be changed by a
    // transfer that treats the image as text.
    if (marker == kPng)
        return bytes.startsWith("\x89PNG\r\n\x1a\n");
    // Searched anywhere, as an XML declaration or a comment may stand before the root element.
    if (marker == kSvg)
        return bytes.contains("<svg");
    // Filled in here because the table holds only the placeholder; the real path depends on the
    // temporary directory of this run.
    if (marker == QLatin1String("{file}"))
        return got.toString() == installerPath();
    // A date compares as a moment in time, so the same instant with another offset would also be
    // accepted here. How the offset is written is checked through the query string.
    return got == want;
}

} // namespace

// Runs the table against a local service. One sign-in and one set of signal spies serve the whole
// run; before each row the demo data, the service's request log and the spies are emptied. A row
// then sends one request, and the test compares first what the service recorded and then what the
// client emitted.
class tst_endpoints : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // Qt Test pairs this with everyEndpoint() by the _data ending of its name, so the two have to
    // be renamed together.
    void everyEndpoint_data();
    void everyEndpoint();

private:
    // Owns the service the test talks to; start() must have succeeded before its service member is
    // used.
    restFixture m_fixture;
    // Held by pointer because a QSignalSpy is a QObject and can be neither copied nor moved into a
    // vector.
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
    // Parallel to m_spies: the name at an index belongs to the spy at the same index, so the two
    // must be filled together.
    QStringList m_spyNames;
    // core is given the address of this object, so it has to outlive initTestCase() and cannot be
    // a local there.
    callsTabView m_tabs;
};

// The order matters: the service runs first, then the client's language, user id and tabs are set,
// then the sign-in follows. If a QVERIFY here fails, Qt Test skips the rows altogether.
void tst_endpoints::initTestCase()
{
    QVERIFY(m_fixture.start());
    serviceBase = m_fixture.service->baseUrl();
    m_fixture.service->demo().setPacing({256 * 1024, 0});
    core* c = core::instance();
    // Leaves exactly one language, chosen as row 0 below. The header value "en,en;q=0.5" in
    // everyEndpoint() belongs to this choice, so another language here means another expectation
    // there.
    c->languagesModel()->clear(true);
    c->languagesModel()->appendRow(new dropdownItem(QStringLiteral("English")));
    c->setProperty("currentLanguage", 0);
    // The password change takes no user id but is expected at /user/1, so the client has to know
    // who its own user is.
    c->setProperty("ownUserId", m_fixture.service->demo().ownUserId());
    // Makes the tab that the hold rows use a known one in the client's tab view.
    m_tabs.appendTabByApi(heldTab());
    c->setCallsTabView(&m_tabs);
    // Supplies the access and refresh tokens that everyEndpoint() reads back for its expected
    // headers and bodies.
    QVERIFY(m_fixture.signIn());

    const QMetaObject* meta = accessManager::instance()->metaObject();
    // Starting at methodOffset() leaves out inherited methods. The signals are found by their name
    // ending, so a newly added one is watched without a change here, and a row that sets it off by
    // accident fails.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal || !method.name().endsWith("Finished"))
            continue;
        // The digit is the prefix that the SIGNAL() macro would add; QSignalSpy refuses a text
        // signature without it.
        const QByteArray signature = "2" + method.methodSignature();
        m_spies.push_back(std::make_unique<QSignalSpy>(accessManager::instance(), signature.constData()));
        // This is the normalised form, without spaces, const or references. The table has to spell
        // its signals in the same way, as everyEndpoint() finds the spy by this text.
        m_spyNames.append(QString::fromLatin1(method.methodSignature()));
    }
}

// Qt Test calls this before each row, not once for the whole function, so no row sees the
// requests, signals or data changes of another.
void tst_endpoints::init()
{
    m_fixture.service->resetDemo();
    // everyEndpoint() expects exactly one recorded request, so those of the sign-in and of earlier
    // rows have to be gone.
    m_fixture.service->clearRequests();
    for (auto& spy : m_spies)
        spy->clear();
}

// Passes only the position in the table. The row itself holds functions and is not a type that a
// test column can carry without being registered.
void tst_endpoints::everyEndpoint_data()
{
    QTest::addColumn<int>("row");
    const QList<endpointCase> all = cases();
    // The tag is the kind and the name, such as "0 password grant", and can be given on the
    // command line to run one row. Rows of the same kind therefore need different names.
    for (int i = 0; i < all.size(); ++i)
        QTest::addRow("%d %s", all.at(i).kind, all.at(i).name) << i;
}

// Sends one request and checks it in three steps: the reply's status, the request as recorded by
// the service, and the signals of the client with their arguments.
void tst_endpoints::everyEndpoint()
{
    QFETCH(int, row);
    // Taken as a copy, because the list from cases() is a temporary and a reference into it would
    // be dangling after this line.
    const endpointCase test = cases().at(row);
    accessManager* network = accessManager::instance();
    // Comes after the reset in init(), which would wipe it, and before the request, which needs
    // the call to be there.
    if (test.setup)
        m_fixture.service->demo().locked([&](DemoState& state) { test.setup(state); });

    // The reply of this kind, as the manager finished it.
    int status = 0;
    bool finished = false;
    QByteArray failure;
    // Connected before the request is sent, so the reply cannot finish unnoticed.
    const QMetaObject::Connection watch =
        connect(network, &QNetworkAccessManager::finished, this, [&](QNetworkReply* reply) {
            // The client may finish other requests in the meantime; these are passed over by their
            // kind.
            if (reply->property("requestType").toInt() != test.kind)
                return;
            finished = true;
            // Without an HTTP answer, as when the connection fails, the attribute is invalid and
            // turns into 0, which counts as a failure below.
            status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // The error text is read with peek, which leaves the bytes in the reply for other
            // slots on the same signal. At most 4096 bytes are kept for the message.
            if (status < 200 || status > 299)
                failure = reply->peek(4096);
        });
    // Both tokens are read before sending, because the grant rows may replace them when the answer
    // arrives, while the request was still made with the old ones.
    const QByteArray bearer = "Bearer " + network->accessToken();
    const QByteArray refresh = network->refreshToken();
    test.send(network);
    // Keeps the event loop running while it waits, which the network needs, and gives up after ten
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(finished, 10000);
    disconnect(watch);
    QVERIFY2(status >= 200 && status <= 299,
             qPrintable(QStringLiteral("status %1: %2").arg(status).arg(QString::fromUtf8(failure))));

    // What the service saw.
    const QList<ravuservice::RecordedRequest> seen = m_fixture.service->requests();
    // One and no more: a builder that sends a second request along with the first fails here, even
    // if the answer was right.
    QCOMPARE(seen.size(), 1);
    const ravuservice::RecordedRequest& request = seen.first();
    QCOMPARE(request.method, QString::fromLatin1(test.method));
    // Put together from the parts as they were sent, still encoded, so the comparison covers the
    // percent-encoding too. The question mark is added only when there is a query.
    const QString target =
        request.query.isEmpty() ? request.rawPath : request.rawPath + QLatin1Char('?') + request.query;
    QCOMPARE(target, QString::fromLatin1(test.target));
    // A copy, as the row is const and its placeholder has to be replaced. Rows without "{refresh}"
    // pass through unchanged.
    QByteArray body = test.body;
    body.replace("{refresh}", refresh);
    if (test.headers == dress::multipart) {
        // The service reads a multipart body into its parts: the part as
        // sent, and a length that leaves no room for other bytes.
        QCOMPARE(request.parts.size(), 1);
        QCOMPARE(request.parts.first().name, QStringLiteral("avatar"));
        // The space stays encoded as %20 in the recorded name, while the row passes the file name
        // with a plain space.
        QCOMPARE(request.parts.first().fileName, QStringLiteral("my%20photo.jpg"));
        QCOMPARE(request.parts.first().contentType, QStringLiteral("image/png"));
        // The line break in front belongs to the boundary and not to the image, so it is cut off
        // with it.
        const QByteArray trailer = "\r\n--__ravu__boundary__string__--\r\n";
        // Finds the first empty line, where the part's headers end; the 4 skips the two line
        // breaks themselves. The image comes later, so its own line breaks cannot be found first.
        const int head = body.indexOf("\r\n\r\n") + 4;
        // What is left between the headers and the trailer is exactly the 52 bytes of the avatar,
        // including its lookalike boundary line.
        QCOMPARE(request.parts.first().content, body.mid(head, body.size() - head - trailer.size()));
    } else {
        QCOMPARE(request.body, body);
    }
    // For the multipart row the length covers headers and boundaries too, which the parts alone do
    // not show. With an empty body the header is not checked, whether it is missing or 0.
    if (!body.isEmpty())
        QCOMPARE(request.header("Content-Length"), QByteArray::number(body.size()));
    QCOMPARE(request.header("User-Agent"), network->userAgent());
    switch (test.headers) {
    case dress::form:
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.header("Authorization"), bearer);
        QCOMPARE(request.header("Accept-Language"), QByteArray("en,en;q=0.5"));
        break;
    case dress::multipart:
        QCOMPARE(request.header("Content-Type"),
                 QByteArray("multipart/form-data; boundary=__ravu__boundary__string__"));
        QCOMPARE(request.header("Authorization"), bearer);
        QCOMPARE(request.header("Accept-Language"), QByteArray("en,en;q=0.5"));
        break;
    case dress::bare:
        QVERIFY(!request.hasHeader("Content-Type"));
        QCOMPARE(request.header("Authorization"), bearer);
        // Only the client's own list has this weight, so a default header from Qt does not make
        // the check fail.
        QVERIFY(!request.header("Accept-Language").contains(";q=0.5"));
        break;
    case dress::portal:
        QVERIFY(!request.hasHeader("Content-Type"));
        // The access token is meant for the API and must not be sent along to the portal.
        QVERIFY(!request.hasHeader("Authorization"));
        QCOMPARE(request.header("Accept-Language"), QByteArray("en,en;q=0.5"));
        break;
    }

    // What the client reported.
    if (test.signal)
        QTRY_VERIFY_WITH_TIMEOUT(m_spies[size_t(m_spyNames.indexOf(QString::fromLatin1(test.signal)))]->count() > 0,
                                 5000);
    else
        QTest::qWait(20);
    // Collects one name per emission from all the spies, so a signal sent twice or an additional
    // one shows up in the comparison. Rows without a signal have waited 20 ms before this, to give
    // a stray one time to arrive.
    QStringList emitted;
    for (size_t i = 0; i < m_spies.size(); ++i)
        for (int n = 0; n < m_spies[i]->count(); ++n)
            emitted.append(m_spyNames.at(int(i)));
    QCOMPARE(emitted, test.signal ? QStringList{QString::fromLatin1(test.signal)} : QStringList());
    if (!test.signal)
        return;
    // The comparison above has shown that there is exactly one emission, so the first is the one
    // to check.
    const QList<QVariant> got = m_spies[size_t(m_spyNames.indexOf(QString::fromLatin1(test.signal)))]->first();
    // Checked before the loop, which uses the same index for both lists.
    QCOMPARE(got.size(), test.args.size());
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(matches(got.at(i), test.args.at(i)),
                 qPrintable(QStringLiteral("argument %1: %2").arg(i).arg(got.at(i).toString().left(200))));
}

// Supplies main() with an application object and its event loop. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_endpoints)
#include "tst_endpoints.moc"
