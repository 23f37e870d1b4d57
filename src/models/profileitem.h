#pragma once

#include "listmodel.h"

// One presence profile with its calendars. The same row may stand in the
// all-profiles list and in the user's own profiles at once.
class profileItem : public listItem {
    Q_OBJECT
public:
    enum Roles {
        ProfileIdRole = 257,
        ProfileNameRole,
        ProfilePriorityRole,
        ProfileIconRole,
        ProfileColorRole,
        ProfileIsForcedRole,
        ProfileIsDNDRole,
        ProfileTypeRole,
        ProfileFirstApiCalendarIdRole
    };

    explicit profileItem(QObject* parent = nullptr);

    QString id() const override { return m_profileId; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString profileId() const { return m_profileId; }
    QString name() const { return m_profileName; }
    QString profileName() const { return m_profileName; }
    QString profileIcon() const { return m_profileIcon; }
    QString profilePriority() const { return m_profilePriority; }
    QString profileColor() const { return m_profileColor; }
    QString profileType() const { return m_profileType; }
    bool profileIsForced() const { return m_profileIsForced; }
    bool profileIsDND() const { return m_profileIsDND; }
    // calendarItem rows.
    listModel* calendars() const { return m_calendars; }

    // Set once at creation; no notification.
    void setProfileId(const QString& value);
    void setProfileName(const QString& value);
    void setProfileIcon(const QString& value);
    void setProfilePriority(const QString& value);
    void setProfileColor(const QString& value);
    void setProfileType(const QString& value);
    void setProfileIsForced(bool value);
    void setProfileIsDND(bool value);

    void addCalendar(const QString& identifier, const QString& origin);
    // The first calendar whose origin is exactly "api", else empty.
    QString firstApiCalendarId() const;

private:
    QString m_profileId;
    QString m_profileName;
    QString m_profileIcon;
    QString m_profilePriority;
    listModel* m_calendars = nullptr;
    QString m_profileColor;
    QString m_profileType;
    bool m_profileIsForced = false;
    bool m_profileIsDND = false;
};
