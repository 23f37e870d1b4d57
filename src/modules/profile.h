/*
 * Declares a QObject that receives server replies, live events and interface requests as slots and
 * keeps what they say about the user. Slots taking a QByteArray get the raw reply body, while the
 * websocket ones get an object that is already parsed. One reply fence separates replies of the
 * current session from those asked for before the last clean. Field changes made on the page go
 * through createField, updateField and removeField, which name the target list by its type text.
 */
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "replyfence.h"

class listModel;
class profileItem;

// The signed-in user's own record, its presence profiles and avatars, the
// icon and colour look-ups and the field lists of the profile-details page.
class profile : public QObject {
    Q_OBJECT
public:
    profile(QObject* qmlRoot, QObject* parent);

    // Uploads larger than this are refused.
    static constexpr qint64 kMaxAvatarSize = 15728640;

    void clean();
    QString currentAvatarId() const { return m_currentAvatarId; }

public slots:
    void moduleReady();
    void profileDataChanged();

    void browseIconsFinished(const QByteArray& buff);
    void browseColorsFinished(const QByteArray& buff);
    void iconDownloadFinished(const QByteArray& buff, const QString& iconId);
    void profileFinished(const QByteArray& buff);
    void browseProfilesFinished(const QByteArray& buff);
    void userProfileFinished(const QByteArray& buff, const QString& userId, const QString& profileId,
                             bool updateSchedules);

    void browseAvatarsFinished(const QByteArray& buff, const QString& userId);
    void patchAvatarFinished(const QString& avatarId, bool active);
    // The limit kMaxAvatarSize is 15 * 1024 * 1024 = 15728640 bytes, that is 15 MiB.
    void avatarUploadRequest(const QString& fileName);
    void avatarUploadFinished(const QByteArray& buff);
    void avatarDisableRequest();
    void removeAvatarFinished(const QString& userId, const QString& avatarId);

    void websocketUserUpdateFinished(const QJsonObject& object);
    void websocketContactDeleteFinished(const QJsonObject& object);
    void websocketContactFieldCreateFinished(const QJsonObject& object);
    void websocketContactFieldUpdateFinished(const QJsonObject& object);
    void websocketContactFieldDeleteFinished(const QJsonObject& object);
    void websocketUserFieldCreateFinished(const QJsonObject& object);
    void websocketUserFieldUpdateFinished(const QJsonObject& object);
    void websocketUserFieldDeleteFinished(const QJsonObject& object);

    listModel* modelFromType(const QString& type) const;
    void createField(const QString& fieldId, const QString& value, const QString& type);
    void updateField(const QString& fieldId, const QString& value, const QString& type);
    // createId may be left out, in which case it arrives as an empty string.
    void removeField(const QString& fieldId, const QString& createId = QString());

signals:
    void hideOnContact(QVariant contactId);

private:
    profileItem* newProfile(const QJsonObject& object);
    void setProfileIcon(profileItem* item, const QString& iconId);
    void applyForcedCallerId(const QString& cid);
    void fieldCreated(const QJsonObject& object);
    QString avatarPath(const QString& userId, const QString& avatarId) const;
    QObject* passwordWindow();
    bool staleReply() const;

    // Plain pointers: they do not turn null when the object behind them is destroyed, unlike the
    // two QPointers that follow.
    QObject* m_qmlRoot = nullptr;
    QObject* m_profileTab = nullptr;
    // Turns null by itself once the view is destroyed, so test it before each use.
    QPointer<QObject> m_detailsView;
    QPointer<QObject> m_passwordWindow;
    QString m_currentAvatarId;
    bool m_iconsReceived = false;
    bool m_colorsReceived = false;
    // Replies to requests sent before the last clean belong to a session that is gone.
    replyFence m_replies;
    // Profiles whose icon was still being downloaded when they arrived.
    QHash<QString, QList<QPointer<profileItem>>> m_waitingForIcon;
};
