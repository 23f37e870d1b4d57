/*
 * Specialises the shared record list for voicemails: the overrides supply the requests, the entry
 * count and the row import, and the slots take the matching replies.
 */
#pragma once

#include "recordings.h"

class voicemails : public recordsModule {
    Q_OBJECT
public:
    voicemails(QObject* qmlRoot, QObject* parent);

    QString mailboxId() const { return m_mailboxId; }

public slots:
    void removeAll() override;
    void browseMailboxFinished(const QByteArray& buff);
    void browseVoicemailsFinished(const QByteArray& buff);
    void websocketMessageWaitingFinished(const QJsonObject& reply);
    void downloadVoicemailFinished(const QByteArray& buff, const QString& id, const QString& path, bool autoplay);
    void removeVoicemailFinished(const QString& mailboxId, const QString& id);
    void clearVoicemailsFinished(const QString& mailboxId);

protected:
    /* The three request methods add the mailbox id themselves, so callers pass only the page or
       message. */
    void requestPage(int pageNo) override;
    void requestAudio(const QString& path, const QString& id, bool mp3, bool autoplay) override;
    void requestRemove(const QString& id) override;
    QString todayText() const override;
    uint entriesCount() const override;
    void setEntriesCount(uint value) override;
    void importObject(const QJsonObject& object) override;

private:
    /* Empty until browseMailboxFinished has stored the id; removeAll sends nothing while it is
       empty. */
    QString m_mailboxId;
};
