// Request builders: the OAuth 2 grants, the own user and other users, the
// profile patch, avatars and the extra fields of users and contacts.
#include "accessmanager.h"

#include "deployment.h"
#include "functions.h"

#include <QDebug>

namespace {

// The key under which a builder puts its body into the map passed along with the request, beside
// the body argument itself.
const QString kData = QStringLiteral("data");

// A token "a+b/c=" goes out as "a%2Bb%2Fc%3D".
QByteArray refreshGrantBody(const QByteArray& refreshToken)
{
    // Tokens may hold "+", "/" or "=": sent as they are they would not read
    // back as the same token.
    return "client_id=ravu.desktop&grant_type=refresh_token&refresh_token=" + refreshToken.toPercentEncoding();
}

// Both arguments are strings, so swapping them still compiles: type comes first here, while the
// body starts with field.
QByteArray fieldBody(const QString& type, const QString& field)
{
    return "field=" + percentEncode(field) + "&type=" + percentEncode(type);
}

} // namespace

void accessManager::authorisationRequest(const QString& login, const QString& password)
{
    // Login and password are encoded before they are joined, so that an "&" or "=" typed by the
    // user cannot start another form field.
    const QByteArray body = "password=" + percentEncode(password) + "&username=" + percentEncode(login) +
                            "&client_id=ravu.desktop&grant_type=password";
    sendRequest(PostOperation, createApiRequest(QStringLiteral("/oauth2/user-credentials")), body, 0, {{kData, body}});
}

void accessManager::refreshTokenLoginRequest()
{
    const QByteArray body = refreshGrantBody(m_refreshToken);
    sendRequest(PostOperation, createApiRequest(QStringLiteral("/oauth2/refresh-token")), body, 2, {{kData, body}});
}

// Posts the same body to the same path as refreshTokenLoginRequest(); the number, 82 against 2,
// and the "reconnect" entry are what differ. Neither flag is reset here, so until that happens
// further calls only record their wish and return.
void accessManager::refreshTokenRenewRequest(bool reconnect)
{
    // One renewal at a time; a reconnect asked meanwhile rides on it.
    if (m_renewalOutstanding) {
        qDebug() << "REFRESH ALREADY ISSUED";
        // Joined with "or", so a later false never withdraws an earlier true. After a call with
        // false and then one with true, the request under way still carries false in its map, and
        // only this member says true.
        m_renewalReconnect = m_renewalReconnect || reconnect;
        return;
    }
    // Set before sending, so that a call made while sendRequest() runs already finds the renewal
    // outstanding.
    m_renewalOutstanding = true;
    m_refreshInFlight = true;
    // Assigned, not joined: a wish left from an earlier renewal must not carry over into this one.
    m_renewalReconnect = reconnect;
    const QByteArray body = refreshGrantBody(m_refreshToken);
    sendRequest(PostOperation, createApiRequest(QStringLiteral("/oauth2/refresh-token")), body, 82,
                {{kData, body}, {QStringLiteral("reconnect"), reconnect}});
}

void accessManager::profileRequest()
{
    apiGet(QStringLiteral("/user"), 5);
}

void accessManager::userRequest(const QString& userId)
{
    apiGet(QStringLiteral("/user/") + pathSegment(userId), 60);
}

// Only profileId becomes part of the path. userId and updateSchedules are not sent in the URL and
// travel in the map alone.
void accessManager::userProfileRequest(const QString& userId, const QString& profileId, bool updateSchedules)
{
    apiGet(QStringLiteral("/profile/") + pathSegment(profileId), 80,
           {{QStringLiteral("profileId"), profileId},
            {QStringLiteral("userId"), userId},
            {QStringLiteral("updateSchedules"), updateSchedules}});
}

// A key missing from data reads as an empty string. Empty names are left out, so this request
// cannot clear them, while the note is sent even when empty: a map holding just the name "Ann"
// gives "name=Ann&note_text=".
void accessManager::patchProfileRequest(const QString& id, const QVariantMap& data)
{
    const QString name = data.value(QStringLiteral("name")).toString();
    const QString surname = data.value(QStringLiteral("surname")).toString();
    const QString note = data.value(QStringLiteral("note_text")).toString();
    QByteArray body;
    if (!name.isEmpty())
        body += "name=" + percentEncode(name) + '&';
    if (!surname.isEmpty())
        body += "surname=" + percentEncode(surname) + '&';
    // Comes last and without a condition, so the "&" after a name or surname is always followed by
    // another pair.
    body += "note_text=" + percentEncode(note);
    apiPatch(QStringLiteral("/user/") + pathSegment(id), body, 8, {{kData, body}});
}

void accessManager::uploadAvatarRequest(const QByteArray& content, const QByteArray& fileName)
{
    // The same string must stand in the Content-Type header, after "--" in the opening line, and
    // between two "--" in the closing line. It must not occur in the image content.
    static const QByteArray boundary = "__ravu__boundary__string__";
    QByteArray body;
    body += "--" + boundary + "\r\n";
    body += "Content-Disposition: form-data; name=\"avatar\"; filename=\"" +
            percentEncode(QString::fromUtf8(fileName)) + "\"\r\n";
    body += "Content-Type: image/png\r\n\r\n";
    // Appended raw: QByteArray carries its length, so zero bytes in the image do not cut the body
    // short.
    body += content;
    body += "\r\n--" + boundary + "--\r\n";

    QNetworkRequest request(
        QUrl(deployment::instance().apiBaseUrl().toString() + QStringLiteral("/user/avatar"), QUrl::TolerantMode));
    authorize(request);
    request.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    // Counts the whole body with its closing boundary, so it has to stay after the last append.
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    request.setRawHeader("User-Agent", m_userAgent);
    setAcceptLanguage(request);
    sendRequest(PostOperation, request, body, 6, {{kData, body}});
}

void accessManager::patchAvatarRequest(const QString& id, bool activate)
{
    const QByteArray body = activate ? QByteArrayLiteral("active=1") : QByteArrayLiteral("active=0");
    apiPatch(QStringLiteral("/user/avatar/") + pathSegment(id), body, 7,
             {{QStringLiteral("active"), activate}, {QStringLiteral("avatarId"), id}, {kData, body}});
}

void accessManager::avatarDownloadRequest(const QString& userId, const QString& avatarId)
{
    // Both segments go into one arg() call on purpose. With chained calls, an encoded "%2F" in the
    // user id would be read as the place marker %2 and be replaced by the avatar id.
    imageGet(QStringLiteral("/user/%1/avatar/%2/image").arg(pathSegment(userId), pathSegment(avatarId)), 9,
             {{QStringLiteral("avatarId"), avatarId}, {QStringLiteral("userId"), userId}});
}

void accessManager::browseAvatarsRequest(const QString& userId)
{
    imageGet(QStringLiteral("/user/%1/avatar").arg(pathSegment(userId)), 100, {{QStringLiteral("userId"), userId}});
}

void accessManager::removeAvatarRequest(const QString& userId, const QString& avatarId)
{
    apiDelete(QStringLiteral("/user/%1/avatar/%2").arg(pathSegment(userId), pathSegment(avatarId)), 101,
              {{QStringLiteral("userId"), userId}, {QStringLiteral("avatarId"), avatarId}});
}

void accessManager::createUserField(const QString& userId, const QString& type, const QString& field)
{
    const QByteArray body = fieldBody(type, field);
    apiPost(QStringLiteral("/user/%1/field").arg(pathSegment(userId)), body, 74, {{kData, body}});
}

void accessManager::createContactField(const QString& contactId, const QString& type, const QString& field)
{
    const QByteArray body = fieldBody(type, field);
    apiPost(QStringLiteral("/contact/%1/field").arg(pathSegment(contactId)), body, 75, {{kData, body}});
}

void accessManager::deleteUserField(const QString& userId, const QString& fieldId, const QString& type)
{
    Q_UNUSED(type) // the service knows the field's type
    apiDelete(QStringLiteral("/user/%1/field/%2").arg(pathSegment(userId), pathSegment(fieldId)), 78);
}

// No map goes along, unlike in removeAvatarRequest(), so the two ids are found in the path alone.
void accessManager::deleteContactField(const QString& contactId, const QString& fieldId, const QString& type)
{
    Q_UNUSED(type)
    apiDelete(QStringLiteral("/contact/%1/field/%2").arg(pathSegment(contactId), pathSegment(fieldId)), 79);
}
