/*
 * Stores a contact, or a folder header, as a list row and tests it against search words. Nested
 * lists are made late: folder ids wait as plain strings until foldersModel() is first called, and
 * made() creates a list only where none exists. matches() joins the searched texts once and keeps
 * the result, so code that changes one of these texts has to call forgetSearchText(). A counter
 * shared by all contacts goes up when a name changes or a contact row is destroyed.
 */
#include "contactitem.h"

#include "contactfolderitem.h"
#include "fielditem.h"
#include "rowfield.h"
#include "scheduleitem.h"

#include <QVarLengthArray>

namespace {
// The cast makes the variant hold a QObject*, which QML can use without knowing the list class.
QVariant modelValue(listModel* model)
{
    return QVariant::fromValue(static_cast<QObject*>(model));
}

void addOrUpdateField(listModel* model, const QString& id, const QString& field, const QString& type,
                      const QString& label, const QString& createId)
{
    // An empty id is never looked up, so each call with one appends a new row; two such calls give
    // two rows. A known id is updated in place.
    fieldItem* row = id.isEmpty() ? nullptr : static_cast<fieldItem*>(model->find(id));
    const bool isNew = !row;
    if (isNew)
        row = new fieldItem(model);
    // Every setter notifies, so an existing row is refreshed in any case.
    row->setIdentifier(id);
    row->setField(field);
    row->setType(type);
    row->setLabel(label);
    row->setCreateId(createId);
    // Appended only after its fields are set, so a view never sees a half-filled row.
    if (isNew)
        model->appendRow(row);
}

// A missing list or an unknown id is ignored: unlike addOrUpdateField(), this never creates
// anything.
void updateFieldValue(listModel* model, const QString& id, const QString& value)
{
    if (!model)
        return;
    if (auto* row = static_cast<fieldItem*>(model->find(id)))
        row->setField(value);
}

// A search word prepared once per test of a row. An ASCII word is kept case
// folded and searched for by folding the text as it is read, which gives
// what QString::contains(word, Qt::CaseInsensitive) gives (it folds both
// sides the same way; no UTF-16 unit outside ASCII folds into it, except
// those QChar::toCaseFolded maps there, which are folded here too) without
// its per-call set-up, paid for every row at every keystroke.
class searchWord {
public:
    explicit searchWord(const QString& word) : m_word(word)
    {
        for (const QChar ch : word) {
            const ushort u = ch.unicode();
            if (u >= 128) {
                // One unit outside ASCII settles it: foundIn() then uses the original word, and
                // the partly filled m_folded is not read.
                m_ascii = false;
                return;
            }
            // Upper and lower case letters lie 32 apart in ASCII: 'A' is 65 and becomes 97, 'a'.
            // Digits and signs stay as they are.
            m_folded.append(u >= 'A' && u <= 'Z' ? ushort(u + 32) : u);
        }
    }

    bool foundIn(const QString& text) const
    {
        if (!m_ascii)
            return text.contains(m_word, Qt::CaseInsensitive);
        // The word must not be empty, since w[0] is read below; matches() answers an empty word
        // before it gets here.
        const int m = m_folded.size();
        const int n = text.size();
        const QChar* t = text.constData();
        const ushort* w = m_folded.constData();
        // The bound keeps t[i + j] inside the text, and a word longer than the text skips the
        // loop. For "an" in "Jana", i = 0 fails on 'j', and at i = 1 both units agree, so j
        // reaches 2 and the word is found.
        for (int i = 0; i + m <= n; ++i) {
            if (fold(t[i]) != w[0])
                continue;
            // Starts at 1 because the first unit has just been compared.
            int j = 1;
            while (j < m && fold(t[i + j]) == w[j])
                ++j;
            if (j == m)
                return true;
        }
        return false;
    }

private:
    // ASCII is folded by arithmetic, other units by Qt. The Kelvin sign (U+212A), for example,
    // takes the last branch and becomes 'k', so it is found by a search for "k".
    static ushort fold(QChar ch)
    {
        const ushort u = ch.unicode();
        if (u < 128)
            return u >= 'A' && u <= 'Z' ? ushort(u + 32) : u;
        // A surrogate never folds into ASCII; it stays as it is.
        return ch.isSurrogate() ? u : ch.toCaseFolded().unicode();
    }

    // A reference, so the object must not outlive the string it was made from; matches() uses it
    // within a single expression.
    const QString& m_word;
    // Up to 32 units are held inside the object, so a word of usual length needs no heap
    // allocation.
    QVarLengthArray<ushort, 32> m_folded;
    bool m_ascii = true;
};

} // namespace

contactItem::contactItem(QObject* parent) : contactItem(QString(), parent) {}

// Making a contact does not raise s_nameChanges; giving it a name through the setters does.
contactItem::contactItem(const QString& identifier, QObject* parent) : listItem(parent), m_identifier(identifier) {}

contactItem::~contactItem()
{
    // Folder headers come and go with every filter run and are never sorted.
    if (!m_isGroup)
        ++s_nameChanges;
}

// Takes the pointer by reference, so the new list is stored in the caller's member and the next
// call returns that same list.
listModel* contactItem::made(listModel*& model, Nested kind) const
{
    if (model)
        return model;
    // The list needs a non-const parent although the getters are const. Making it on first read
    // adds no content to the contact.
    auto* self = const_cast<contactItem*>(this);
    // Each Nested value needs a case here; one without it would leave the pointer null and return
    // that.
    switch (kind) {
    case Folders: model = new listModel(new contactFolderItem, self); break;
    case Fields: model = new listModel(new fieldItem, self); break;
    case Events: model = new listModel(new scheduleItem, self); break;
    }
    return model;
}

// The first call turns the waiting ids into rows: "3" and "7" become two folder rows in the same
// order. From then on the list is the only store of memberships.
listModel* contactItem::foldersModel() const
{
    if (!m_folders) {
        listModel* folders = made(m_folders, Folders);
        QList<listItem*> rows;
        // qAsConst keeps the loop from detaching the shared string list, which would copy it.
        for (const QString& id : qAsConst(m_folderIds))
            rows.append(new contactFolderItem(id, folders));
        // Emptied so that no membership is held in both places.
        m_folderIds.clear();
        if (!rows.isEmpty())
            folders->appendRows(rows);
    }
    return m_folders;
}

// Returns a reference without making the list: a contact that never had events gives one shared
// empty list. The reference must not be kept beyond the contact's life.
const QList<listItem*>& contactItem::eventRows() const
{
    static const QList<listItem*> none;
    return m_events ? m_events->rows() : none;
}

void contactItem::clearEvents()
{
    if (m_events)
        m_events->clear(true);
}

// The list roles go through getters, so reading FoldersRole builds the folder list if it is not
// there yet; a view that does not ask for it saves that cost.
QVariant contactItem::data(int role) const
{
    switch (role) {
    case IdentifierRole: return m_identifier;
    case ContactIdRole: return m_contactId;
    case ContactNameRole: return m_contactName;
    case ContactSurnameRole: return m_contactSurname;
    case ContactAvatarRole: return m_contactAvatar;
    case ContactAvatarIdRole: return m_contactAvatarId;
    case UserStatusRole: return m_userStatus;
    case TextNoteRole: return m_textNote;
    case PhoneNumbersRole: return modelValue(phoneNumbersModel());
    case EmailsRole: return modelValue(emailsModel());
    case FolderNameRole: return m_folderName;
    case FolderIdRole: return m_folderId;
    case FolderExpandedRole: return m_folderExpanded;
    case GroupTypeRole: return m_groupType;
    case FavouriteLevelRole: return m_favouriteLevel;
    case IsGroupRole: return m_isGroup;
    case ExtensionNumberRole: return m_extensionNumber;
    case CustomFieldsRole: return modelValue(customFieldsModel());
    case OwnerIdRole: return m_ownerId;
    case CreatorIdRole: return m_creatorId;
    case WaitForIdleRole: return m_waitForIdle;
    case CallingEnableRole: return m_callingEnable;
    case ActiveProfileTypeRole: return m_activeProfileType;
    case ActiveProfileNameRole: return m_activeProfileName;
    case OriginRoleRole: return m_originRole;
    case FoldersRole: return modelValue(foldersModel());
    case ActiveEventIdRole: return m_activeEventId;
    case ActiveEventIconRole: return m_activeEventIcon;
    case ActiveEventColorRole: return m_activeEventColor;
    case ActiveEventNameRole: return m_activeEventName;
    case ActiveEventEndTimeRole: return m_activeEventEndTime;
    case NextEventIdRole: return m_nextEventId;
    case NextEventIconRole: return m_nextEventIcon;
    case NextEventColorRole: return m_nextEventColor;
    case NextEventNameRole: return m_nextEventName;
    case NextEventStartTimeRole: return m_nextEventStartTime;
    default: return QVariant();
    }
}

QHash<int, QByteArray> contactItem::roleNames() const
{
    // Built once; every model of these rows shares it.
    static const QHash<int, QByteArray> names{
        {IdentifierRole, "identifier"},
        {ContactIdRole, "contactId"},
        {ContactNameRole, "contactName"},
        {ContactSurnameRole, "contactSurname"},
        {ContactAvatarRole, "contactAvatar"},
        {ContactAvatarIdRole, "contactAvatarId"},
        {UserStatusRole, "userStatus"},
        {TextNoteRole, "textNote"},
        {PhoneNumbersRole, "phoneNumbers"},
        {EmailsRole, "emails"},
        {FolderNameRole, "folderName"},
        {FolderIdRole, "folderId"},
        {FolderExpandedRole, "folderExpanded"},
        {GroupTypeRole, "groupType"},
        {FavouriteLevelRole, "favouriteLevel"},
        {IsGroupRole, "isGroup"},
        {ExtensionNumberRole, "extensionNumber"},
        {CustomFieldsRole, "customFields"},
        {OwnerIdRole, "ownerId"},
        {CreatorIdRole, "creatorId"},
        {WaitForIdleRole, "waitForIdle"},
        {CallingEnableRole, "callingEnable"},
        {ActiveProfileTypeRole, "activeProfileType"},
        {ActiveProfileNameRole, "activeProfileName"},
        {OriginRoleRole, "originRole"},
        {FoldersRole, "folders"},
        {ActiveEventIdRole, "activeEventId"},
        {ActiveEventIconRole, "activeEventIcon"},
        {ActiveEventColorRole, "activeEventColor"},
        {ActiveEventNameRole, "activeEventName"},
        {ActiveEventEndTimeRole, "activeEventEndTime"},
        {NextEventIdRole, "nextEventId"},
        {NextEventIconRole, "nextEventIcon"},
        {NextEventColorRole, "nextEventColor"},
        {NextEventNameRole, "nextEventName"},
        {NextEventStartTimeRole, "nextEventStartTime"},
    };
    // Returned by value, but the copy shares the static table's data, so no entry is copied.
    return names;
}

// The overloads for text, number, flag and time follow the same rule: changed() runs only if the
// value differs, so writing server data again unchanged does not disturb the views.
void contactItem::setField(QString& field, const QString& value)
{
    if (changeField(field, value))
        changed();
}

// A text the search reads: the joined search text is made again.
bool contactItem::setSearchedField(QString& field, const QString& value)
{
    if (!changeField(field, value))
        return false;
    // Dropped before changed(), so a listener that calls matches() right away gets the new text
    // and not the old one.
    forgetSearchText();
    changed();
    // The result tells the name setters whether to raise the counter.
    return true;
}

void contactItem::setField(int& field, int value)
{
    if (changeField(field, value))
        changed();
}

void contactItem::setField(bool& field, bool value)
{
    if (changeField(field, value))
        changed();
}

void contactItem::setField(QDateTime& field, const QDateTime& value)
{
    if (changeField(field, value))
        changed();
}

// Stores without changed(), as setGroupType() does too: a view that already shows the row is not
// told by this call.
void contactItem::setContactId(const QString& value)
{
    m_contactId = value;
}

void contactItem::setGroupType(int value)
{
    m_groupType = value;
}

void contactItem::setOwnerId(const QString& value)
{
    setField(m_ownerId, value);
}

void contactItem::setCreatorId(const QString& value)
{
    setField(m_creatorId, value);
}

// The methods here only count it up, so a remembered value that still equals it means that no name
// changed and no contact row was destroyed since.
quint64 contactItem::s_nameChanges = 0;

void contactItem::setContactName(const QString& value)
{
    if (setSearchedField(m_contactName, value))
        ++s_nameChanges;
}

void contactItem::setContactSurname(const QString& value)
{
    if (setSearchedField(m_contactSurname, value))
        ++s_nameChanges;
}

// The note is searched but is no part of the name, so it leaves s_nameChanges alone, as the
// extension number does.
void contactItem::setTextNote(const QString& value)
{
    setSearchedField(m_textNote, value);
}

void contactItem::setExtensionNumber(const QString& value)
{
    setSearchedField(m_extensionNumber, value);
}

void contactItem::setContactAvatar(const QString& value)
{
    setField(m_contactAvatar, value);
}

void contactItem::setContactAvatarId(const QString& value)
{
    setField(m_contactAvatarId, value);
}

void contactItem::setActiveProfileName(const QString& value)
{
    setField(m_activeProfileName, value);
}

void contactItem::setOriginRole(const QString& value)
{
    setField(m_originRole, value);
}

void contactItem::setUserStatus(int value)
{
    setField(m_userStatus, value);
}

void contactItem::setActiveProfileType(int value)
{
    setField(m_activeProfileType, value);
}

// Maps "calendar" to 2 and "forced" to 1; anything else, the empty text included, gives 0. The
// comparison is case-sensitive, so "Forced" gives 0 as well.
void contactItem::setActiveProfileTypeName(const QString& typeName)
{
    int type = 0;
    if (typeName == QLatin1String("calendar"))
        type = 2;
    else if (typeName == QLatin1String("forced"))
        type = 1;
    setActiveProfileType(type);
}

void contactItem::setFavouriteLevel(int value)
{
    setField(m_favouriteLevel, value);
}

void contactItem::setWaitForIdle(bool value)
{
    setField(m_waitForIdle, value);
}

void contactItem::setCallingEnable(bool value)
{
    setField(m_callingEnable, value);
}

void contactItem::setFolderExpanded(bool value)
{
    setField(m_folderExpanded, value);
}

void contactItem::setFolderId(const QString& value)
{
    setField(m_folderId, value);
}

void contactItem::setActiveEventId(const QString& value)
{
    setField(m_activeEventId, value);
}

void contactItem::setActiveEventIcon(const QString& value)
{
    setField(m_activeEventIcon, value);
}

void contactItem::setActiveEventColor(const QString& value)
{
    setField(m_activeEventColor, value);
}

void contactItem::setActiveEventName(const QString& value)
{
    setField(m_activeEventName, value);
}

void contactItem::setActiveEventEndTime(const QDateTime& value)
{
    setField(m_activeEventEndTime, value);
}

void contactItem::setNextEventId(const QString& value)
{
    setField(m_nextEventId, value);
}

void contactItem::setNextEventIcon(const QString& value)
{
    setField(m_nextEventIcon, value);
}

void contactItem::setNextEventColor(const QString& value)
{
    setField(m_nextEventColor, value);
}

void contactItem::setNextEventName(const QString& value)
{
    setField(m_nextEventName, value);
}

void contactItem::setNextEventStartTime(const QDateTime& value)
{
    setField(m_nextEventStartTime, value);
}

// Turns the row into a folder header for good, since nothing here sets m_isGroup back. The
// destructor then leaves the counter alone for it.
void contactItem::setFolder(const QString& folderId, const QString& folderName)
{
    m_folderName = folderName;
    m_folderId = folderId;
    m_isGroup = true;
    // One notification covers all three fields and is sent even if none of them differs.
    changed();
}

// Clears both stores, so it does not matter whether the folder list has been made.
void contactItem::clearFolders()
{
    if (m_folders)
        m_folders->clear(true);
    m_folderIds.clear();
}

// While no list exists, an id is just a string, which spares a row object per membership.
// Duplicates are not filtered: adding "3" twice keeps two entries.
void contactItem::addFolder(const QString& folderId)
{
    if (!m_folders) {
        m_folderIds.append(folderId);
        return;
    }
    m_folders->appendRow(new contactFolderItem(folderId, m_folders));
}

// True if the folder was found. Among waiting ids only the first match goes, so "3", "3" still
// holds one "3" after a single call.
bool contactItem::removeFolder(const QString& folderId)
{
    if (!m_folders) {
        const int at = m_folderIds.indexOf(folderId);
        if (at < 0)
            return false;
        m_folderIds.removeAt(at);
        return true;
    }
    return m_folders->removeItem(folderId, true);
}

// Asks whichever store is in use and does not make the list for the question.
bool contactItem::hasFolder(const QString& folderId) const
{
    return m_folders ? m_folders->find(folderId) != nullptr : m_folderIds.contains(folderId);
}

void contactItem::addPhoneNumber(const QString& id, const QString& field, const QString& type, const QString& label,
                                 const QString& createId)
{
    // The numbers are part of the joined search text. Dropping it costs no more than one rebuild
    // at the next search, even if the number turns out unchanged.
    forgetSearchText();
    addOrUpdateField(phoneNumbersModel(), id, field, type, label, createId);
}

void contactItem::addEmail(const QString& id, const QString& field, const QString& type, const QString& label,
                           const QString& createId)
{
    forgetSearchText();
    addOrUpdateField(emailsModel(), id, field, type, label, createId);
}

void contactItem::addTag(const QString& id, const QString& field, const QString& type, const QString& label,
                         const QString& createId)
{
    forgetSearchText();
    addOrUpdateField(tagsModel(), id, field, type, label, createId);
}

void contactItem::addCustomField(const QString& id, const QString& field, const QString& type, const QString& label,
                                 const QString& createId)
{
    forgetSearchText();
    addOrUpdateField(customFieldsModel(), id, field, type, label, createId);
}

void contactItem::addSocial(const QString& id, const QString& field, const QString& type, const QString& label,
                            const QString& createId)
{
    // The search text is kept, because matches() does not read the social fields; the same holds
    // for updating and removing them.
    addOrUpdateField(socialsModel(), id, field, type, label, createId);
}

void contactItem::updatePhoneNumber(const QString& id, const QString& value)
{
    forgetSearchText();
    // Passes the member itself, which may be null, so updating a contact without numbers does not
    // make an empty list.
    updateFieldValue(m_phoneNumbers, id, value);
}

void contactItem::updateEmail(const QString& id, const QString& value)
{
    forgetSearchText();
    updateFieldValue(m_emails, id, value);
}

void contactItem::updateTag(const QString& id, const QString& value)
{
    forgetSearchText();
    updateFieldValue(m_tags, id, value);
}

void contactItem::updateCustomField(const QString& id, const QString& value)
{
    forgetSearchText();
    updateFieldValue(m_customFields, id, value);
}

void contactItem::updateSocial(const QString& id, const QString& value)
{
    updateFieldValue(m_socials, id, value);
}

bool contactItem::removePhoneNumber(const QString& id)
{
    forgetSearchText();
    // False if the list was never made as well as for an unknown id; the && keeps the null pointer
    // from being used.
    return m_phoneNumbers && m_phoneNumbers->removeItem(id, true);
}

bool contactItem::removeEmail(const QString& id)
{
    forgetSearchText();
    return m_emails && m_emails->removeItem(id, true);
}

bool contactItem::removeTag(const QString& id)
{
    forgetSearchText();
    return m_tags && m_tags->removeItem(id, true);
}

bool contactItem::removeCustomField(const QString& id)
{
    forgetSearchText();
    return m_customFields && m_customFields->removeItem(id, true);
}

bool contactItem::removeSocial(const QString& id)
{
    return m_socials && m_socials->removeItem(id, true);
}

void contactItem::clearFields()
{
    forgetSearchText();
    // Only the rows go. The list objects stay, so a pointer a view got from data() remains valid.
    // Folders and events are not touched.
    for (listModel* model : {m_phoneNumbers, m_emails, m_tags, m_socials, m_customFields})
        if (model)
            model->clear(true);
}

void contactItem::forgetSearchText() const
{
    // The flag decides whether matches() builds the text again; clearing the string only gives up
    // the old content.
    m_searchTextMade = false;
    m_searchText.clear();
}

// An empty word matches every row. With the name "Ada", surname "Bell", extension "21" and no
// note, the joined text is "Ada Bell 21" and two blanks, in which "bell" is found.
bool contactItem::matches(const QString& word) const
{
    if (word.isEmpty())
        return true;
    if (!m_searchTextMade) {
        // Joined by blanks: a search word holds none (the filter text is
        // split at them), so no match can reach across two texts.
        m_searchText.clear();
        for (const QString* value : {&m_contactName, &m_contactSurname, &m_extensionNumber, &m_textNote})
            m_searchText.append(*value).append(QLatin1Char(' '));
        // Reads the members and not the getters: a search over the whole directory would otherwise
        // create empty lists for each contact it visits.
        for (const listModel* model : {m_tags, m_phoneNumbers, m_emails, m_customFields})
            if (model)
                for (listItem* item : model->rows())
                    if (item)
                        m_searchText.append(static_cast<fieldItem*>(item)->field()).append(QLatin1Char(' '));
        // The text is kept with the contact until a searched value changes, so the spare room left
        // by appending is given back.
        m_searchText.squeeze();
        m_searchTextMade = true;
    }
    // The word is prepared anew at each call, while the joined text is reused from one word to the
    // next.
    return searchWord(word).foundIn(m_searchText);
}
