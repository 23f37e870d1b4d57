#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>

class QThread;

// Call events that the softphone hands to the headset drivers.
struct HeadsetIncomingCall { int callId = -1; };
struct HeadsetInCallAccepted { int callId = -1; };
struct HeadsetInCallRejected { int callId = -1; };
struct HeadsetOutgoingCall { int callId = -1; };
struct HeadsetOutCallAccepted { int callId = -1; };
struct HeadsetOutCallRejected { int callId = -1; };
struct HeadsetCallEnded { int callId = -1; };
struct HeadsetMuteHeadset { int callId = -1; };
struct HeadsetUnmuteHeadset { int callId = -1; };

Q_DECLARE_METATYPE(HeadsetIncomingCall)
Q_DECLARE_METATYPE(HeadsetInCallAccepted)
Q_DECLARE_METATYPE(HeadsetInCallRejected)
Q_DECLARE_METATYPE(HeadsetOutgoingCall)
Q_DECLARE_METATYPE(HeadsetOutCallAccepted)
Q_DECLARE_METATYPE(HeadsetOutCallRejected)
Q_DECLARE_METATYPE(HeadsetCallEnded)
Q_DECLARE_METATYPE(HeadsetMuteHeadset)
Q_DECLARE_METATYPE(HeadsetUnmuteHeadset)

// A headset driver that runs on a thread of its own.
class AbstractHeadsetImplementation : public QObject {
    Q_OBJECT
public:
    explicit AbstractHeadsetImplementation(QObject* parent = nullptr);
    ~AbstractHeadsetImplementation() override;

    QThread* thread() const { return m_thread; }

private:
    QThread* m_thread;
};

// The common headset interface: holds the drivers and runs their threads.
class HeadsetApi : public QObject {
    Q_OBJECT
public:
    explicit HeadsetApi(QObject* parent = nullptr);
    ~HeadsetApi() override;

    void addImplementation(AbstractHeadsetImplementation* implementation);
    void init();
    const QList<AbstractHeadsetImplementation*>& implementations() const { return m_implementations; }

private:
    QList<AbstractHeadsetImplementation*> m_implementations;
};
