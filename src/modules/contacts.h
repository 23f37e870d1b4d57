#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>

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

    // Recomputes the row's active and next schedule event from its events.
    void updateContactEvents(contactItem* row);

    // The built-in folders, or those of json when given.
    void initFolders(QByteArray* json = nullptr);

    // Folder id and row of each grid cell, in display order.
    const QVector<QPair<QString, contactItem*>>& folderCells() const { return m_folderCells; }

public slots:
    void browseContactsFinished(const QByteArray& buff);
    void browseUsersFinished(const QByteArray& buff);
    void userFinished(const QByteArray& buff);
    void avatarDownloadFinished(const QByteArray& buff, const QString& userId, const QString& avatarId);

    void filterContacts();
    void expandFolder(const QString& folderId, bool expand);
    void gridContentYChanged(int y, int cellHeight, int listHeight);
    void scrollToFolderRequest(const QString& folderId, int cellHeight);

signals:
    void filterContactsFinished();
    void scrollContactsGridToY(QVariant contentY);

private:
    void joinIfComplete();
    void rebuildFolders(contactItem* row, const QJsonObject& object, const QString& kindFolder);
    void highlightOnly(const QString& folderId);
    QString iconUrlFor(const QString& iconId) const;

    QObject* m_root = nullptr;
    QObject* m_listView = nullptr;
    QObject* m_gridView = nullptr;
    QObject* m_profileView = nullptr;
    QVector<QPair<QString, contactItem*>> m_folderCells;
    // Header rows made by the last grouped list run; only the displayed model holds them.
    QList<contactItem*> m_headers;
    bool m_contactsLoaded = false;
    bool m_usersLoaded = false;
};
