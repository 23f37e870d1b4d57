/*
 * Serves one caller-id row to a list view: setters store a value and announce it on a change, and
 * data() gives it back by role.
 */
#include "ciditem.h"

#include "rowfield.h"

cidItem::cidItem(QObject* parent) : listItem(parent) {}

// An unknown role gives an invalid QVariant, which a view treats as no value.
QVariant cidItem::data(int role) const
{
    switch (role) {
    case IdentifierRole: return m_identifier;
    case NameRole: return m_name;
    case UserIdRole: return m_userId;
    case LanguageRole: return m_language;
    case TypeRole: return m_type;
    case E164Role: return m_e164;
    case RadioCheckedRole: return m_radioChecked;
    default: return QVariant();
    }
}

// The keys must stay in step with the cases of data(), since QML reaches the values only by these
// names.
QHash<int, QByteArray> cidItem::roleNames() const
{
    return {{IdentifierRole, "identifier"},    {NameRole, "name"}, {UserIdRole, "userId"},
            {LanguageRole, "language"},        {TypeRole, "type"}, {E164Role, "e164"},
            {RadioCheckedRole, "radioChecked"}};
}

void cidItem::setIdentifier(const QString& value)
{
    if (changeField(m_identifier, value))
        changed();
}

void cidItem::setName(const QString& value)
{
    if (changeField(m_name, value))
        changed();
}

void cidItem::setUserId(const QString& value)
{
    if (changeField(m_userId, value))
        changed();
}

void cidItem::setLanguage(const QString& value)
{
    if (changeField(m_language, value))
        changed();
}

void cidItem::setType(const QString& value)
{
    if (changeField(m_type, value))
        changed();
}

void cidItem::setE164(const QString& value)
{
    if (changeField(m_e164, value))
        changed();
}

// Touches this row alone. Moving the mark to another caller id therefore takes two calls, one to
// clear the old row and one to set the new one.
void cidItem::setRadioChecked(bool value)
{
    if (changeField(m_radioChecked, value))
        changed();
}
