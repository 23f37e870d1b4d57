#pragma once

#include "listmodel.h"

#include <QMap>

class deviceItem;
class localChannelContainer;

// One call of the signed-in user, on whichever of the user's phones it runs.
class callTab : public listItem {
    Q_OBJECT
public:
    enum Roles {
        IdRole = 257,
        NameRole,
        CallNumberRole,
        ExistsOnListRole,
        CallDirectionRole,
        ChannelStatusRole,
        ChannelIdRole,
        RecordingIdRole,
        DidRole,
        DiversionRole,
        LocalDevicesModelRole,
        MoveDevicesModelRole,
        RingingDevicesModelRole,
        CanAnswerRole,
        CallDurationRole,
        CallTalkTimeRole,
        CallHoldDurationRole,
        RemoteCountRole,
        CallRecordingDurationRole,
        CallRecordingIdRole,
        AtxferIdRole,
        TransferBlockedRole,
        AvatarRole,
        NoteTextRole,
        AccountIdRole,
        HoldRole,
        InternalMuteRole,
        ForcedHoldRole,
        PjsipCallIdRole,
        LastCallNumberRole
    };

    explicit callTab(QObject* parent = nullptr);

    QString id() const override { return m_id; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString name() const { return m_name; }
    QString added() const { return m_added; }
    QString callNumber() const { return m_callNumber; }
    // The last non-empty value of callNumber.
    QString lastCallNumber() const { return m_lastCallNumber; }
    QString channelId() const { return m_channelId; }
    QString accountId() const { return m_accountId; }
    QString recordingId() const { return m_recordingId; }
    QString did() const { return m_did; }
    QString diversion() const { return m_diversion; }
    QString atxferId() const { return m_atxferId; }
    QString avatar() const { return m_avatar; }
    QString noteText() const { return m_noteText; }
    // A YODTypes::CallDirectionType value.
    int callDirection() const { return m_callDirection; }
    // A YODTypes::ChannelStatusType value.
    int channelStatus() const { return m_channelStatus; }
    int callDuration() const { return m_callDuration; }
    int callTalkTime() const { return m_callTalkTime; }
    // -1 when not on hold.
    int callHoldDuration() const { return m_callHoldDuration; }
    int remoteCount() const { return m_remoteCount; }
    // The internal call id in decimal; empty without a softphone call.
    QString pjsipCallId() const { return m_pjsipCallId; }
    // -1 when not recording.
    int callRecordingDuration() const { return m_callRecordingDuration; }
    QString callRecordingId() const { return m_callRecordingId; }
    bool existsOnList() const { return m_existsOnList; }
    bool hold() const { return m_hold; }
    bool internalMute() const { return m_internalMute; }
    bool forcedHold() const { return m_forcedHold; }
    bool transferBlocked() const { return m_transferBlocked; }
    localChannelContainer* localDevices() const { return m_localDevices; }
    localChannelContainer* ringingDevices() const { return m_ringingDevices; }
    localChannelContainer* moveDevices() const { return m_moveDevices; }

    void setId(const QString& value);
    void setName(const QString& value);
    void setAdded(const QString& value);
    // Also keeps a non-empty number in lastCallNumber.
    void setCallNumber(const QString& value);
    void setChannelId(const QString& value);
    void setAccountId(const QString& value);
    void setRecordingId(const QString& value);
    void setDid(const QString& value);
    void setDiversion(const QString& value);
    void setAtxferId(const QString& value);
    void setAvatar(const QString& value);
    void setNoteText(const QString& value);
    void setCallDirection(int value);
    // Also emits channelStatusChanged() on a change.
    void setChannelStatus(int value);
    void setCallDuration(int value);
    void setCallTalkTime(int value);
    void setCallHoldDuration(int value);
    void setRemoteCount(int value);
    void setPjsipCallId(const QString& value);
    void setCallRecordingDuration(int value);
    void setCallRecordingId(const QString& value);
    void setExistsOnList(bool value);
    void setHold(bool value);
    void setInternalMute(bool value);
    void setForcedHold(bool value);
    void setTransferBlocked(bool value);

    // Whether the automation trigger code has fired for this tab; writing
    // notifies nobody, since no role shows it.
    bool fired(int triggerCode) const;
    void setFired(int triggerCode, bool value);

    // Makes the model re-read the whole row.
    void refresh();
    // Some local device rings.
    bool canAnswer() const;
    // The move candidate of that account, else the first; invalid without
    // candidates.
    QVariant moveToDevice(const QString& accountId) const;

signals:
    void channelStatusChanged();

private:
    QString m_id;
    QString m_name;
    QString m_added;
    QString m_callNumber;
    QString m_lastCallNumber;
    QString m_channelId;
    QString m_accountId;
    QString m_recordingId;
    QString m_did;
    QString m_diversion;
    QString m_atxferId;
    QString m_avatar;
    QString m_noteText;
    int m_callDirection = 1;
    int m_channelStatus = 0;
    int m_callDuration = 0;
    int m_callTalkTime = 0;
    int m_callHoldDuration = -1;
    int m_remoteCount = 0;
    QString m_pjsipCallId;
    int m_callRecordingDuration = -1;
    QString m_callRecordingId;
    bool m_existsOnList = false;
    bool m_hold = false;
    bool m_internalMute = false;
    bool m_forcedHold = false;
    bool m_transferBlocked = false;
    QMap<int, bool> m_fired;
    localChannelContainer* m_moveDevices = nullptr;
    localChannelContainer* m_localDevices = nullptr;
    localChannelContainer* m_ringingDevices = nullptr;
};

// Removes, without deleting it, the first row of model whose tab has that
// pjsip call id.
void dropTabByPjsipCallId(listModel* model, const QString& pjsipCallId);
