/*
 * Declares the row type behind a contact's small field lists, holding five texts that are read
 * through getters or by role. The identifier doubles as the row's id, and the setters notify even
 * when the text is the same.
 */
#pragma once

#include "listmodel.h"

// One phone number, e-mail address, tag, social handle or custom field.
class fieldItem : public listItem {
    Q_OBJECT
public:
    // Numbering starts at 257, just above Qt::UserRole (256), so no role here collides with Qt's
    // built-in ones; CreateIdRole ends up as 262.
    enum Roles { FieldRole = 257, IdentifierRole, TypeRole, NameRole, LabelRole, CreateIdRole };

    explicit fieldItem(QObject* parent = nullptr);
    // The parent has no default, so this is not a C++ copy constructor, which QObject types do not
    // have.
    fieldItem(const fieldItem& other, QObject* parent);
    fieldItem(const QString& identifier, const QString& field, const QString& type, const QString& label,
              QObject* parent = nullptr);

    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QString& field() const { return m_field; }
    QString type() const { return m_type; }
    QString label() const { return m_label; }
    QString createId() const { return m_createId; }

    // These always notify, so re-applying a field refreshes its row.
    void setIdentifier(const QString& value);
    void setField(const QString& value);
    void setType(const QString& value);
    void setLabel(const QString& value);
    void setCreateId(const QString& value);

private:
    QString m_identifier;
    QString m_field;
    QString m_type;
    QString m_label;
    QString m_createId;
};
