#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace ravuservice {

// One connection the event channel saw.
struct ChannelRecord {
    QString path;            // the request path, token included
    QString serverId;        // its first segment
    bool refused = false;    // dropped at once by refuseNext()
    bool accepted = false;   // server id and token were good, "o" was sent
    QString userId;          // the token's user
    QByteArray authenticate; // the authenticate message as received
    bool authenticateBinary = false;
    bool authenticated = false;
};

struct EventChannelSettings {
    QString listenAddress = QStringLiteral("127.0.0.1");
    quint16 port = 0; // 0: any free port
    QString certificateFile;
    QString keyFile;
    // The user of a valid access token, empty for any other.
    std::function<QString(const QByteArray& token)> userForToken;
    int heartbeatMs = 25000; // 0: no heartbeats
};

// The service's live event channel: SockJS framing over a WebSocket with
// TLS. Its Qt event loop runs on a thread of its own, so it works beside a
// client whose main thread is busy; every method may be called from any
// thread.
class EventChannel {
public:
    explicit EventChannel(EventChannelSettings settings);
    ~EventChannel();
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    bool start(QString* error = nullptr);
    void stop();
    quint16 port() const;

    // Listening stops and starts again on the same port; open connections stay.
    void stopListening();
    bool startListening();

    // Events for one user (empty: every authenticated connection), one frame
    // per call.
    void publish(const QString& userId, const QString& type, const QJsonObject& event);
    void publishMany(const QString& userId, const QList<QPair<QString, QJsonObject>>& events);
    // Any text frame to every authenticated connection, as it stands.
    void sendFrame(const QString& frame);
    // A close frame to every connection, which then ends.
    void closeAll(int code = 3000, const QString& reason = QStringLiteral("Go away!"));
    // Every connection ends without a word.
    void dropAll();
    // The next count connections end as soon as they are made.
    void refuseNext(int count);
    void setHeartbeatInterval(int milliseconds);

    int connectionCount() const;
    int authenticatedCount() const;
    QList<ChannelRecord> records() const;
    void clearRecords();

    // An "a[...]" frame holding these events in order.
    static QString eventFrame(const QList<QPair<QString, QJsonObject>>& events);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace ravuservice
