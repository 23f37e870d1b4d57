#pragma once

#include "listmodel.h"

#include <QDateTime>

// One call of the history, or the header row of one day.
class historyItem : public listItem {
    Q_OBJECT
public:
    enum Roles {
        IdentifierRole = 257,
        NameRole,
        SrcNumberRole,
        DstNumberRole,
        TimeRole,
        DurationRole,
        DirectionRole,
        DispositionRole,
        IsHeaderRole,
        CollapsedRole,
        ExistsInContactsRole
    };

    explicit historyItem(QObject* parent = nullptr);
    // A copy of another row's fields (rows of the recent-calls list).
    historyItem(const historyItem* other, QObject* parent);

    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString identifier() const { return m_identifier; }
    QString recordingId() const { return m_recordingId; }
    QString name() const { return m_name; }
    QString srcNumber() const { return m_srcNumber; }
    QString dstNumber() const { return m_dstNumber; }
    QString srcUserId() const { return m_srcUserId; }
    QString dstUserId() const { return m_dstUserId; }
    QString time() const { return m_time; }
    QString duration() const { return m_duration; }
    QString disposition() const { return m_disposition; }
    QString direction() const { return m_direction; }
    QDateTime date() const { return m_date; }
    bool isHeader() const { return m_isHeader; }
    bool collapsed() const { return m_collapsed; }
    bool existsInContacts() const { return m_existsInContacts; }

    void setIdentifier(const QString& value);
    void setRecordingId(const QString& value);
    void setName(const QString& value);
    void setSrcNumber(const QString& value);
    void setDstNumber(const QString& value);
    void setSrcUserId(const QString& value);
    void setDstUserId(const QString& value);
    void setTime(const QString& value);
    void setDuration(const QString& value);
    void setDisposition(const QString& value);
    void setDirection(const QString& value);
    // No role shows the date: assigned without a signal.
    void setDate(const QDateTime& value);
    void setIsHeader(bool value);
    void setCollapsed(bool value);
    void setExistsInContacts(bool value);

    // Search test: headers and an empty text always match; else the name or
    // one of the numbers contains the text, ignoring case.
    bool matches(const QString& text) const;

private:
    QString m_identifier;
    QString m_recordingId;
    QString m_name;
    QString m_srcNumber;
    QString m_dstNumber;
    QString m_srcUserId;
    QString m_dstUserId;
    QString m_time;
    QString m_duration;
    QString m_disposition;
    QString m_direction;
    QDateTime m_date;
    bool m_isHeader = false;
    bool m_collapsed = false;
    bool m_existsInContacts = false;
};
