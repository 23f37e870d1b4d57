/*
 * Stores the texts of one contact field and serves them to views by role. The constructors fill
 * members directly and signal nothing, while the setters assign and then call changed() without
 * comparing. The role names live in one static table, which suits lists that hold many of these
 * rows.
 */
#include "fielditem.h"

fieldItem::fieldItem(QObject* parent) : listItem(parent) {}

// Copies the five texts but not the parent: the new row belongs to the parent passed in.
fieldItem::fieldItem(const fieldItem& other, QObject* parent)
    : listItem(parent), m_identifier(other.m_identifier), m_field(other.m_field), m_type(other.m_type),
      m_label(other.m_label), m_createId(other.m_createId)
{
}

// The create id stays empty here; a caller that has one must follow with setCreateId.
fieldItem::fieldItem(const QString& identifier, const QString& field, const QString& type, const QString& label,
                     QObject* parent)
    : listItem(parent), m_identifier(identifier), m_field(field), m_type(type), m_label(label)
{
}

QVariant fieldItem::data(int role) const
{
    switch (role) {
    // Both roles give the field text, so a delegate that expects "name" can show these rows too.
    case FieldRole:
    case NameRole: return m_field;
    case IdentifierRole: return m_identifier;
    case TypeRole: return m_type;
    case LabelRole: return m_label;
    case CreateIdRole: return m_createId;
    default: return QVariant();
    }
}

QHash<int, QByteArray> fieldItem::roleNames() const
{
    // Built once and shared by every model of these rows.
    static const QHash<int, QByteArray> names{{FieldRole, "field"}, {IdentifierRole, "identifier"}, {TypeRole, "type"},
            {NameRole, "name"},   {LabelRole, "label"},           {CreateIdRole, "createId"}};
    return names;
}

void fieldItem::setIdentifier(const QString& value)
{
    m_identifier = value;
    changed();
}

void fieldItem::setField(const QString& value)
{
    m_field = value;
    changed();
}

void fieldItem::setType(const QString& value)
{
    m_type = value;
    changed();
}

void fieldItem::setLabel(const QString& value)
{
    m_label = value;
    changed();
}

void fieldItem::setCreateId(const QString& value)
{
    m_createId = value;
    changed();
}
