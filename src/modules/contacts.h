#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

#include "replyfence.h"

class contactItem;

// The company directory: one row per user and per contact in core's master
// list, the displayed contacts model built from it, and the three built-in
// folders.
class contacts : public QObject {
    Q_OBJECT
public:
    contacts(QObject* qmlRoot, QObject* parent);

    void clean();

    // Row builders for the directory replies (and the live events).
    contactItem* importContact(const QJsonObject& object);
    void importUser(const QJsonObject& object);

    // Recomputes the row's active and next schedule event from its events,
    // as they stand at now (the current local time when not given).
    void updateContactEvents(contactItem* row);
    void updateContactEvents(contactItem* row, const QDateTime& now);

    // The built-in folders, or those of json when given.
    void initFolders(QByteArray* json = nullptr);

    // Folder id and row of each grid cell, in display order.
    const QVector<QPair<QString, contactItem*>>& folderCells() const { return m_folderCells; }

    // Click-to-call requests sent to the service that wait for their reply,
    // by the number as the reply reports it.
    const QMap<QString, contactItem*>& pendingCalls() const { return m_pendingCalls; }
    // How long a row stays disabled when the service never answers its call
    // request (a failed request has no reply).
    void setPendingCallTimeout(int ms) { m_pendingCallTimeout = ms; }

public slots:
    void browseContactsFinished(const QByteArray& buff);
    void browseUsersFinished(const QByteArray& buff);
    void userFinished(const QByteArray& buff);
    void avatarDownloadFinished(const QByteArray& buff, const QString& userId, const QString& avatarId);

    // Live events.
    void websocketUserStatusFinished(const QJsonObject& object);
    void websocketUserUpdateFinished(const QJsonObject& object);
    void websocketContactCreateFinished(const QJsonObject& object);
    void websocketContactUpdateFinished(const QJsonObject& object);
    void websocketContactDeleteFinished(const QJsonObject& object);
    void websocketContactFieldCreateFinished(const QJsonObject& object);
    void websocketContactFieldUpdateFinished(const QJsonObject& object);
    void websocketContactFieldDeleteFinished(const QJsonObject& object);
    void websocketUserFieldCreateFinished(const QJsonObject& object);
    void websocketUserFieldUpdateFinished(const QJsonObject& object);
    void websocketUserFieldDeleteFinished(const QJsonObject& object);
    void websocketScheduleCreateFinished(const QJsonObject& entryObject);
    void websocketScheduleUpdateFinished(const QJsonObject& entryObject);
    void websocketScheduleRemoveFinished(const QJsonObject& entryObject);
    void userProfileFinished(const QByteArray& buff, const QString& userId, const QString& profileId,
                             bool updateSchedules);
    void profileUserIconFinished(const QByteArray& buff, const QString& profileId);

    // Schedule events of one row, for a fresh tool tip.
    void updateScheduleEvents(const QString& userId);

    // Directory actions.
    void callRequest(const QString& userId, const QString& fieldId);
    void callRequest(const QString& number);
    void callFinished(const QString& number);
    void addToFavouritesClicked(const QString& id);
    void removeFromFavouritesClicked(const QString& id);
    void addUserToFavouritesFinished(const QString& userId);
    void addContactToFavouritesFinished(const QString& contactId);
    void removeUserFromFavouritesFinished(const QString& userId);
    void removeContactFromFavouritesFinished(const QString& contactId);
    void waitForIdleClicked(const QString& id, bool toggled);
    void addToQueueRequest(const QString& id);
    void removeFromListClicked(const QString& id);
    void setProfileDetails(const QString& id);
    void requestOwnUserDetails();
    void profileDetailsReady();
    void userSchedulesReady();
    void initUserSchedules(const QString& userId);

    void filterContacts();
    void expandFolder(const QString& folderId, bool expand);
    void gridContentYChanged(int y, int cellHeight, int listHeight);
    void scrollToFolderRequest(const QString& folderId, int cellHeight);

signals:
    void filterContactsFinished();
    void scrollContactsGridToY(QVariant contentY);
    // The profile-details view's field buffer.
    void addField(QVariant id, QVariant field, QVariant type, QVariant forceAdd);
    void updateField(QVariant id, QVariant field, QVariant type);
    void removeField(QVariant id);
    void cleanFieldsBuffer();
    void updateScheduleProfile(QVariant userId, QVariant profileId, QVariant icon, QVariant background);

private:
    void joinIfComplete();
    bool staleReply() const;
    void fieldCreated(const QString& key, const QJsonObject& object, bool user);
    void fieldUpdated(const QString& key, const QJsonObject& object, bool user);
    void fieldDeleted(const QString& key, const QJsonObject& object, bool user);
    void scheduleChanged(const QJsonObject& entryObject);
    void setFavourite(const QString& key, bool favourite);
    void placeCall(contactItem* row, const QString& number);
    void forgetRow(contactItem* row);
    void rebuildFolders(contactItem* row, const QJsonObject& object, const QString& kindFolder);
    void highlightOnly(const QString& folderId);
    QString iconUrlFor(const QString& iconId) const;
    const QList<contactItem*>& sortedContacts(int mode, bool twoKeys);

    QObject* m_root = nullptr;
    QObject* m_listView = nullptr;
    QObject* m_gridView = nullptr;
    QObject* m_profileView = nullptr;
    QObject* m_userSchedulesView = nullptr;
    QObject* m_profileDetailsView = nullptr;
    QMap<QString, contactItem*> m_pendingCalls;
    // Which request an entry belongs to, so that the time-out of a replaced
    // request leaves its successor alone.
    QMap<QString, quint64> m_pendingCallSerials;
    quint64 m_nextCallSerial = 0;
    // Replies to requests sent before the last clean belong to a directory that is gone.
    replyFence m_replies;
    int m_pendingCallTimeout = 45000;
    QVector<QPair<QString, contactItem*>> m_folderCells;
    // Header rows made by the last grouped list run; only the displayed model holds them.
    QList<contactItem*> m_headers;
    // The directory in display order, kept between keystrokes (see sortedContacts()).
    struct sortedDirectory {
        int mode = -1;
        bool twoKeys = false;
        QList<contactItem*> from;
        quint64 nameChanges = 0;
        QList<contactItem*> rows;
    };
    sortedDirectory m_sorted;
    bool m_contactsLoaded = false;
    bool m_usersLoaded = false;
};
