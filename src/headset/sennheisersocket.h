#pragma once

#include "sennheisermessages.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class QTcpSocket;
class QXmlStreamReader;
class QXmlStreamWriter;

namespace sennheiser {
class RecordHandler;
}

// The connection to the SDK service on this machine, and the parser that
// cuts what arrives on it into messages, one signal per kind of message.
// Lives on the Sennheiser driver's thread.
class SennheiserSocket : public QObject {
    Q_OBJECT
public:
    SennheiserSocket();
    ~SennheiserSocket() override;

    // The service listens on loopback only; nothing else is ever contacted.
    static QString sdkHost() { return QStringLiteral("127.0.0.1"); }
    static quint16 sdkPort();
    // Test seam: the port of a stand-in service.
    static void setSdkPortForTesting(quint16 port);
    // An unfinished message is dropped beyond this size.
    static constexpr int kMaxBuffer = 1 << 20;

    void connectToSdk();
    void setWriterDevice(QXmlStreamWriter& writer);
    bool isConnected() const;
    void close();
    void write(const QByteArray& data);

    sennheiser::RecordHandler* handlerFor(const QString& root) const;
    QString pendingRoot() const { return m_pendingRoot; }
    int bufferSize() const { return m_buffer.size(); }

public slots:
    void readyRead();
    // Parses bytes as if they had arrived on the connection.
    void parse(const QByteArray& data);

signals:
    // The connection is up, or it went down (also when an attempt failed).
    void linkUp();
    void linkDown();

    void evtSocketConnected(EvtSocketConnected response);
    void evtListenerClosed(EvtListenerClosed response);
    void evtInCallAccepted(EvtInCallAccepted response);
    void evtCallEnded(EvtCallEnded response);
    void evtInCallRejected(EvtInCallRejected response);
    void evtCallOnHold(EvtCallOnHold response);
    void evtHeldCallResumed(EvtHeldCallResumed response);
    void evtRedailLastUser(EvtRedailLastUser response);
    void evtOffHook(EvtOffHook response);
    void evtOnHook(EvtOnHook response);
    void evtMuteSoftphone(EvtMuteSoftphone response);
    void evtUnmuteSoftphone(EvtUnmuteSoftphone response);
    void evtGetSfMuteStatus(EvtGetSfMuteStatus response);
    void evtInCallAcceptedOnOffhook(EvtInCallAcceptedOnOffhook response);
    void evtHeadsetConnected(EvtHeadsetConnected response);
    void evtHeadsetDisconnected(EvtHeadsetDisconnected response);
    void ackEstablishConnection(AckEstablishConnection response);
    void ackTerminateConnection(AckTerminateConnection response);
    void ackSfLoggedIn(AckSfLoggedIn response);
    void ackSfLoggedOut(AckSfLoggedOut response);
    void ackIncomingCall(AckIncomingCall response);
    void ackInCallAccepted(AckInCallAccepted response);
    void ackCallEnded(AckCallEnded response);
    void ackInCallRejected(AckInCallRejected response);
    void ackCallHeld(AckCallHeld response);
    void ackHeldCallResumed(AckHeldCallResumed response);
    void ackOutgoingCall(AckOutgoingCall response);
    void ackOutCallAccepted(AckOutCallAccepted response);
    void ackOutCallRejected(AckOutCallRejected response);
    void ackStartConfCall(AckStartConfCall response);
    void ackEndConfCall(AckEndConfCall response);
    void ackConfCallOnHold(AckConfCallOnHold response);
    void ackHeldConfCallResumed(AckHeldConfCallResumed response);
    void ackEnableLogging(AckEnableLogging response);
    void ackDisableLogging(AckDisableLogging response);
    void ackMuteHeadset(AckMuteHeadset response);
    void ackUnmuteHeadset(AckUnmuteHeadset response);
    void ackActiveDeviceChanged(AckActiveDeviceChanged response);

private slots:
    void connected();
    void disconnected();
    void stateChanged(QAbstractSocket::SocketState state);
    void error(QAbstractSocket::SocketError error);
    void bytesWritten(qint64 bytes);

private:
    enum class Markup { None, Open, Pi, Bang, Comment, CData, Declaration, StartTag, EndTag };

    void finishRead(int consumed);
    void resetParser();
    void abandonDocument();
    void completeDocument(int end);
    void parseDocument(const QByteArray& document);

    QTcpSocket* m_socket;
    // Received bytes from the first one not yet done with.
    QByteArray m_buffer;
    int m_scan = 0;     // next byte the scan looks at
    int m_docStart = -1; // first byte of the unfinished document, -1 between documents
    int m_tagStart = -1; // '<' of the markup being read
    int m_depth = 0;    // open elements of the unfinished document
    Markup m_markup = Markup::None;
    char m_quote = 0;   // inside an attribute value of this quote
    QString m_pendingRoot;
    std::unique_ptr<QXmlStreamReader> m_reader;
    QHash<QString, std::shared_ptr<sennheiser::RecordHandler>> m_handlers;
    QAbstractSocket::SocketState m_lastState = QAbstractSocket::UnconnectedState;
};
