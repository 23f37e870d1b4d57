/*
 * Declares a list row whose values are read by role or getter and written by setters that notify
 * on a change.
 */
#pragma once

#include "listmodel.h"

// One outgoing caller-id choice; identifier "0" is the profile's own number.
class cidItem : public listItem {
    Q_OBJECT
public:
    // Starts at 257, just above Qt::UserRole (256), so no role collides with those Qt defines
    // itself. The others follow by one each, up to 263 for RadioCheckedRole.
    enum Roles { IdentifierRole = 257, NameRole, UserIdRole, LanguageRole, TypeRole, E164Role, RadioCheckedRole };

    explicit cidItem(QObject* parent = nullptr);

    // The row's key is the identifier, so setIdentifier() also changes what id() returns.
    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString name() const { return m_name; }
    QString userId() const { return m_userId; }
    QString language() const { return m_language; }
    QString type() const { return m_type; }
    QString e164() const { return m_e164; }
    // The caller id in force.
    bool radioChecked() const { return m_radioChecked; }

    void setIdentifier(const QString& value);
    void setName(const QString& value);
    void setUserId(const QString& value);
    void setLanguage(const QString& value);
    void setType(const QString& value);
    void setE164(const QString& value);
    void setRadioChecked(bool value);

private:
    QString m_identifier;
    QString m_name;
    QString m_userId;
    QString m_language;
    QString m_type;
    QString m_e164;
    // A new row starts unchecked until setRadioChecked(true) is called.
    bool m_radioChecked = false;
};
