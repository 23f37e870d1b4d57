/*
 * Declares a folder row that starts out expanded and empty and is filled through setters that
 * notify on a change.
 */
#pragma once

#include "listmodel.h"

// One contact folder, also one folder membership of a directory row.
class contactFolderItem : public listItem {
    Q_OBJECT
public:
    // Begins above Qt::UserRole (256), clear of the roles Qt defines.
    enum Roles { IdRole = 257, NameRole, HighlightedRole, ExpandedRole, GroupTypeRole, EmptyRole };

    explicit contactFolderItem(QObject* parent = nullptr);
    // Explicit, so a plain QString is never turned into a row by accident.
    explicit contactFolderItem(const QString& folderId, QObject* parent = nullptr);

    QString id() const override { return m_id; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString name() const { return m_name; }
    bool expanded() const { return m_expanded; }
    bool highlighted() const { return m_highlighted; }
    bool empty() const { return m_empty; }
    int groupType() const { return m_groupType; }

    void setId(const QString& value);
    void setName(const QString& value);
    void setExpanded(bool value);
    void setHighlighted(bool value);
    void setEmpty(bool value);
    void setGroupType(int value);

private:
    QString m_id;
    QString m_name;
    bool m_expanded = true;
    bool m_highlighted = false;
    // True until setEmpty(false) is called: the row does not count its contents, so whoever fills
    // the folder has to report it.
    bool m_empty = true;
    int m_groupType = 1;
};
