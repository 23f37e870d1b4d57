#pragma once

#include "listmodel.h"

#include <QDateTime>
#include <QStringList>

class listModel;

// One user, one contact, or one folder header row of the contact list. A
// user's key is the service id plus "_user", a contact's the service id plus
// "_contact"; a folder header has an empty key. It keeps the meta-object of
// its base, so cast to it with static_cast or dynamic_cast.
class contactItem : public listItem {
public:
    enum Roles {
        IdentifierRole = 257,
        ContactIdRole,
        ContactNameRole,
        ContactSurnameRole,
        ContactAvatarRole,
        ContactAvatarIdRole,
        UserStatusRole,
        TextNoteRole,
        PhoneNumbersRole,
        EmailsRole,
        FolderNameRole,
        FolderIdRole,
        FolderExpandedRole,
        GroupTypeRole,
        FavouriteLevelRole,
        IsGroupRole,
        ExtensionNumberRole,
        CustomFieldsRole,
        OwnerIdRole,
        CreatorIdRole,
        WaitForIdleRole,
        CallingEnableRole,
        ActiveProfileTypeRole,
        ActiveProfileNameRole,
        OriginRoleRole,
        FoldersRole,
        ActiveEventIdRole,
        ActiveEventIconRole,
        ActiveEventColorRole,
        ActiveEventNameRole,
        ActiveEventEndTimeRole,
        NextEventIdRole,
        NextEventIconRole,
        NextEventColorRole,
        NextEventNameRole,
        NextEventStartTimeRole
    };

    explicit contactItem(QObject* parent = nullptr);
    explicit contactItem(const QString& identifier, QObject* parent = nullptr);
    ~contactItem() override;

    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString contactId() const { return m_contactId; }
    QString ownerId() const { return m_ownerId; }
    QString creatorId() const { return m_creatorId; }
    const QString& contactName() const { return m_contactName; }
    const QString& contactSurname() const { return m_contactSurname; }
    QString textNote() const { return m_textNote; }
    QString extensionNumber() const { return m_extensionNumber; }
    QString contactAvatar() const { return m_contactAvatar; }
    QString contactAvatarId() const { return m_contactAvatarId; }
    QString folderName() const { return m_folderName; }
    QString folderId() const { return m_folderId; }
    QString activeProfileName() const { return m_activeProfileName; }
    QString origin() const { return m_originRole; }
    int userStatus() const { return m_userStatus; }
    int groupType() const { return m_groupType; }
    int activeProfileType() const { return m_activeProfileType; }
    int favouriteLevel() const { return m_favouriteLevel; }
    bool isGroup() const { return m_isGroup; }
    bool waitForIdle() const { return m_waitForIdle; }
    bool callingEnable() const { return m_callingEnable; }
    bool folderExpanded() const { return m_folderExpanded; }
    QString activeEventId() const { return m_activeEventId; }
    QString activeEventIcon() const { return m_activeEventIcon; }
    QString activeEventColor() const { return m_activeEventColor; }
    QString activeEventName() const { return m_activeEventName; }
    QDateTime activeEventEndTime() const { return m_activeEventEndTime; }
    QString nextEventId() const { return m_nextEventId; }
    QString nextEventIcon() const { return m_nextEventIcon; }
    QString nextEventColor() const { return m_nextEventColor; }
    QString nextEventName() const { return m_nextEventName; }
    QDateTime nextEventStartTime() const { return m_nextEventStartTime; }

    // The nested models are made when first asked for: most rows of a large
    // directory never need most of them.
    // Made on first use from the folder ids the row holds until then.
    listModel* foldersModel() const;
    listModel* phoneNumbersModel() const { return made(m_phoneNumbers, Fields); }
    listModel* emailsModel() const { return made(m_emails, Fields); }
    listModel* tagsModel() const { return made(m_tags, Fields); }
    listModel* customFieldsModel() const { return made(m_customFields, Fields); }
    listModel* socialsModel() const { return made(m_socials, Fields); }
    // scheduleItem rows of the user.
    listModel* eventsModel() const { return made(m_events, Events); }
    // The rows of the events model, without making it.
    const QList<listItem*>& eventRows() const;
    bool hasEvents() const { return m_events && m_events->count() > 0; }
    // Empties the events model, deleting its rows, without making it.
    void clearEvents();

    // Assign without a signal: they are set once by the importer.
    void setContactId(const QString& value);
    void setGroupType(int value);

    void setOwnerId(const QString& value);
    void setCreatorId(const QString& value);
    void setContactName(const QString& value);
    void setContactSurname(const QString& value);
    void setTextNote(const QString& value);
    void setExtensionNumber(const QString& value);
    void setContactAvatar(const QString& value);
    void setContactAvatarId(const QString& value);
    void setActiveProfileName(const QString& value);
    void setOriginRole(const QString& value);
    void setUserStatus(int value);
    void setActiveProfileType(int value);
    // "calendar" gives 2, "forced" 1, anything else 0 (case-sensitive).
    void setActiveProfileTypeName(const QString& typeName);
    void setFavouriteLevel(int value);
    void setWaitForIdle(bool value);
    void setCallingEnable(bool value);
    void setFolderExpanded(bool value);
    void setFolderId(const QString& value);
    void setActiveEventId(const QString& value);
    void setActiveEventIcon(const QString& value);
    void setActiveEventColor(const QString& value);
    void setActiveEventName(const QString& value);
    void setActiveEventEndTime(const QDateTime& value);
    void setNextEventId(const QString& value);
    void setNextEventIcon(const QString& value);
    void setNextEventColor(const QString& value);
    void setNextEventName(const QString& value);
    void setNextEventStartTime(const QDateTime& value);

    // Turns the row into a folder header; always notifies.
    void setFolder(const QString& folderId, const QString& folderName);

    void clearFolders();
    void addFolder(const QString& folderId);
    bool removeFolder(const QString& folderId);
    bool hasFolder(const QString& folderId) const;

    // Add a field row, or update the row that has the id already (an empty
    // id always adds).
    void addPhoneNumber(const QString& id, const QString& field, const QString& type, const QString& label,
                        const QString& createId = QString());
    void addEmail(const QString& id, const QString& field, const QString& type, const QString& label,
                  const QString& createId = QString());
    void addTag(const QString& id, const QString& field, const QString& type, const QString& label,
                const QString& createId = QString());
    void addCustomField(const QString& id, const QString& field, const QString& type, const QString& label,
                        const QString& createId = QString());
    void addSocial(const QString& id, const QString& field, const QString& type, const QString& label,
                   const QString& createId = QString());

    void updatePhoneNumber(const QString& id, const QString& value);
    void updateEmail(const QString& id, const QString& value);
    void updateTag(const QString& id, const QString& value);
    void updateCustomField(const QString& id, const QString& value);
    void updateSocial(const QString& id, const QString& value);

    bool removePhoneNumber(const QString& id);
    bool removeEmail(const QString& id);
    bool removeTag(const QString& id);
    bool removeCustomField(const QString& id);
    bool removeSocial(const QString& id);

    // Empties the five field lists, deleting their rows.
    void clearFields();

    // Counts every change of any row's first name or surname and every row
    // that goes (another may be made at its address): a sorted directory is
    // still in order while this has not moved.
    static quint64 nameChanges() { return s_nameChanges; }

    // Search filter of the contact list.
    bool matches(const QString& word) const;
    // To be called after a change to the searched texts that does not go
    // through this row's own setters (its nested models changed directly).
    void forgetSearchText() const;

private:
    static quint64 s_nameChanges;
    enum Nested { Folders, Fields, Events };
    listModel* made(listModel*& model, Nested kind) const;

    void setField(QString& field, const QString& value);
    bool setSearchedField(QString& field, const QString& value);
    void setField(int& field, int value);
    void setField(bool& field, bool value);
    void setField(QDateTime& field, const QDateTime& value);

    QString m_identifier;
    QString m_contactId;
    QString m_ownerId;
    QString m_creatorId;
    // The searched texts in one string, made at the first search after a
    // change: a keystroke over a company's directory then reads one string
    // per row instead of a dozen scattered ones.
    mutable QString m_searchText;
    mutable bool m_searchTextMade = false;
    QString m_contactName;
    QString m_contactSurname;
    QString m_textNote;
    QString m_extensionNumber;
    QString m_contactAvatar;
    QString m_contactAvatarId;
    QString m_folderName;
    QString m_folderId;
    QString m_activeProfileName;
    QString m_originRole;
    mutable listModel* m_folders = nullptr;
    mutable QStringList m_folderIds; // the folders while there is no model
    int m_userStatus = 0;
    int m_groupType = 0;
    int m_activeProfileType = 0;
    int m_favouriteLevel = 0;
    bool m_isGroup = false;
    bool m_waitForIdle = false;
    bool m_callingEnable = true;
    bool m_folderExpanded = true;
    mutable listModel* m_phoneNumbers = nullptr;
    mutable listModel* m_emails = nullptr;
    mutable listModel* m_tags = nullptr;
    mutable listModel* m_customFields = nullptr;
    mutable listModel* m_socials = nullptr;
    mutable listModel* m_events = nullptr;
    QString m_activeEventId;
    QString m_activeEventIcon;
    QString m_activeEventColor = QStringLiteral("transparent");
    QString m_activeEventName;
    QDateTime m_activeEventEndTime;
    QString m_nextEventId;
    QString m_nextEventIcon;
    QString m_nextEventColor;
    QString m_nextEventName;
    QDateTime m_nextEventStartTime;
};
