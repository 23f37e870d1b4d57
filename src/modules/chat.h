#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>

#include "replyfence.h"
#include "roomstabview.h"
class roomTab;
class QSoundEffect;

// The user's chat rooms: one tab per room, paged messages, live messages,
// members joining and leaving, and the alerts for new messages.
class chat : public QObject {
    Q_OBJECT
public:
    chat(QObject* qmlRoot, QObject* parent);

    void clean();
    void importRoom(const QJsonObject& room, bool show);
    roomsTabView* tabs() const { return m_tabs; }

signals:
    void blink();

private slots:
    void roomsListFinished(QByteArray buff);
    void roomReadFinished(QByteArray buff);
    void createRoomFinished(QByteArray buff);
    void roomMessagesListFinished(QByteArray buff, QString roomId);
    void websocketChatMessageFinished(QJsonObject object);
    void websocketChatMessageFinished(QJsonObject object, bool group);
    void websocketRoomUserCreateFinished(QJsonObject object);
    void websocketRoomUserDeleteFinished(QJsonObject object);
    void loadNextData(QString id);
    void moduleReady();

private:
    // Empties the tabs; clean() also drops the replies still out.
    void reset();
    bool staleReply() const;
    void addNotice(roomTab* tab, const QString& text);
    void alert(const QString& title, const QString& text);

    QObject* m_root;
    QPointer<QObject> m_page;
    QPointer<roomsTabView> m_tabs;
    QSoundEffect* m_sound = nullptr;
    // Replies to requests sent before the last clean() belong to a session that is gone.
    replyFence m_replies;
};
