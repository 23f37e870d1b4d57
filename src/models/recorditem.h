/*
 * Declares the row type shared by recordings, voicemails and day headers. A new row counts as a
 * recording that has been read, is not collapsed and is not playing, so code that builds a header
 * or an unread voicemail has to say so through the setters. C++ code uses the typed getters, while
 * views go through data() and the role names.
 */
#pragma once

#include "listmodel.h"

#include <QDateTime>

// One recording or voicemail, or the header row of one day.
class recordItem : public listItem {
    Q_OBJECT
public:
    enum Roles {
        // Starts at Qt::UserRole + 1, above Qt's own roles, and counts up to ExistsInContactsRole
        // at 271. The order differs from that of the fields, so go by the names and not by
        // position.
        IdentifierRole = 257,
        TimeRole,
        NameRole,
        DownloadedRole,
        ChannelIdRole,
        CdrIdRole,
        DirectionRole,
        CallerIdRole,
        IsHeaderRole,
        ReadRole,
        PositionRole,
        PlayingStateRole,
        DurationRole,
        CollapsedRole,
        ExistsInContactsRole
    };

    explicit recordItem(QObject* parent = nullptr);

    // Empty until setIdentifier() has run, for header rows too.
    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString identifier() const { return m_identifier; }
    QString name() const { return m_name; }
    QString time() const { return m_time; }
    // A text, not a flag like read() or isHeader(), so compare its content.
    QString downloaded() const { return m_downloaded; }
    QString channelId() const { return m_channelId; }
    QString cdrId() const { return m_cdrId; }
    QString direction() const { return m_direction; }
    QString callerId() const { return m_callerId; }
    QDateTime date() const { return m_date; }
    bool isHeader() const { return m_isHeader; }
    bool read() const { return m_read; }
    bool collapsed() const { return m_collapsed; }
    bool existsInContacts() const { return m_existsInContacts; }
    bool playingState() const { return m_playingState; }
    qint64 duration() const { return m_duration; }
    qint64 position() const { return m_position; }

    void setIdentifier(const QString& value);
    void setName(const QString& value);
    void setTime(const QString& value);
    void setDownloaded(const QString& value);
    void setChannelId(const QString& value);
    void setCdrId(const QString& value);
    void setDirection(const QString& value);
    void setCallerId(const QString& value);
    // No role shows the date: assigned without a signal.
    void setDate(const QDateTime& value);
    void setIsHeader(bool value);
    void setRead(bool value);
    void setCollapsed(bool value);
    void setExistsInContacts(bool value);
    void setPlayingState(bool value);
    void setDuration(qint64 value);
    void setPosition(qint64 value);

    // Search test: headers and an empty text always match; else the name or
    // the caller's number contains the text, ignoring case.
    bool matches(const QString& text) const;

private:
    QString m_identifier;
    QString m_name;
    QString m_time;
    QString m_downloaded;
    QString m_channelId;
    QString m_cdrId;
    QString m_direction;
    QString m_callerId;
    // An invalid QDateTime until setDate() has run.
    QDateTime m_date;
    bool m_isHeader = false;
    // Starts true, so a row is unread only after setRead(false).
    bool m_read = true;
    bool m_collapsed = false;
    bool m_existsInContacts = false;
    bool m_playingState = false;
    // 1, not 0, so the progress bar never divides by zero.
    qint64 m_duration = 1;
    // Has to be in the same unit as m_duration for the progress ratio to be right.
    qint64 m_position = 0;
};
