#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class callTab;
class callsTabView;
class QQuickWindow;

// Keeps the call tabs in step with the service's user-calls list and the
// softphone's call signals; also keeps the phone accounts and caller ids.
// The tabs belong to the call-tab model, never to this module.
class call : public QObject {
    Q_OBJECT
public:
    call(QObject* qmlRoot, QObject* parent);

private slots:
    void websocketUserCallsFinished(QJsonObject object);
    void browseUserCallsFinished(QByteArray buff);
    void sipCreateInCallTab(int internalCallId, QString callGuid, QString channelId);
    void sipCreateOutCallTab(int internalCallId);
    void sipSetCallAnswered(int internalCallId);
    void sipSetEnded(int internalCallId);
    void sipHangupCall(int internalCallId);
    void sipRestarted();
    void startRecordingFinished(QByteArray buff, QString channelId);
    void createContactFinished(QByteArray buff, QString contactName, QString callId);
    void userAccountsFinished(QByteArray buff);
    void cidListFinished(QByteArray buff);
    void websocketAccountStatusChanged(QJsonObject object);
    void sipStatusChanged(int status);

private:
    callTab* findOrCreateTab(int internalCallId, const QString& callGuid, const QString& channelId);
    QString localPjsipCallId(const QJsonObject& callObject) const;
    callTab* newTab() const;
    void applyCall(const QString& callId, const QJsonObject& callObject, QVector<QPointer<callTab>>& seen);
    void announce(callTab* tab);

    QPointer<QQuickWindow> m_qmlRoot;
    // Guarded: a tab the model deleted must never pass for a later one.
    QVector<QPointer<callTab>> m_raisedTabs;
    QVector<QPointer<callTab>> m_trayNotifiedTabs;
};
