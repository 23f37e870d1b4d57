// Request builders: call control on any of the user's phones, the current
// calls, phone accounts, caller ids and the softphone's provisioning; and the
// two choosers between the softphone and the service.
#include "accessmanager.h"

#include "callstabview.h"
#include "core.h"
#include "functions.h"
#include "logcategories.h"
#include "models/calltab.h"
#include "sip/sipproxy.h"

#include <QDebug>

namespace {

// Turns call actions into HTTP calls on the service: a method builds a path and, where needed, a
// form body, then hands both to apiGet, apiPost or apiDelete with a number of its own. Nothing is
// returned to the caller, so whatever must be known later about a request goes along in its
// property map. Where that map has a data entry, it holds the same bytes as the body, so change
// the two together. Two methods first decide whether the softphone acts itself, by comparing
// account ids or looking up the call's tab, and otherwise use the request methods here.
const QString kData = QStringLiteral("data");

// Only channelId goes through pathSegment; rest is appended as it stands. It must therefore start
// with a slash, and any id inside it must have gone through pathSegment already, as in
// mergeChannelsRequest.
QString channelPath(const QString& channelId, const QString& rest = QString())
{
    return QStringLiteral("/channel/") + pathSegment(channelId) + rest;
}

QByteArray dialBody(const QString& number)
{
    return "exten=" + cleanNumber(number, true, false);
}

QString defaultAccountId()
{
    return core::instance()->defaultAccountId();
}

// Gives null both when there is no tabs view and when the lookup finds nothing, so callers need a
// single check.
callTab* tabByChannelId(const QString& channelId)
{
    callsTabView* tabs = core::instance()->callsTabView();
    return tabs ? tabs->getTabByChannelId(channelId) : nullptr;
}

// Without a tabs view the result is an empty string, which answerWithDefaultDevice treats as
// nothing to answer.
QString defaultRingingChannelId(const QString& tabId)
{
    callsTabView* tabs = core::instance()->callsTabView();
    return tabs ? tabs->getDefaultRingingChannelId(tabId) : QString();
}

} // namespace

void accessManager::userAccountsRequest()
{
    apiGet(QStringLiteral("/user/accounts"), 25);
}

void accessManager::sipSettingsRequest()
{
    apiGet(QStringLiteral("/user/provisioning"), 34);
}

void accessManager::browseUserCallsRequest()
{
    apiGet(QStringLiteral("/user/calls"), 62);
}

void accessManager::cidListRequest()
{
    apiGet(QStringLiteral("/user/cid"), 69);
}

void accessManager::setCidRequest(const QString& cid)
{
    apiPost(QStringLiteral("/user/cid/%1/force").arg(pathSegment(cid)), QByteArray(), 70, {{kData, QByteArray()}});
}

void accessManager::callRequest(const QString& accountId, const QString& number)
{
    // Decoding comes before cleaning, so that cleanNumber sees the real characters: "%2B49"
    // reaches it as "+49", not as an escape whose digits could pass for part of the number.
    const QByteArray cleaned = cleanNumber(QString::fromUtf8(percentDecode(number)), true, false);
    const QByteArray body = "exten=" + cleaned;
    // The number property carries the cleaned number, not the text the caller passed in.
    apiPost(QStringLiteral("/account/%1/call").arg(pathSegment(accountId)), body, 61,
            {{kData, body},
             {QStringLiteral("accountId"), accountId},
             {QStringLiteral("number"), QString::fromUtf8(cleaned)}});
}

// The softphone dials only if it is registered under the default account's id. With any other
// default account, the service is asked to place the call for that account.
void accessManager::callRequest(const QString& number)
{
    sipProxy* softphone = sipProxy::instance();
    const QString defaultAccount = defaultAccountId();
    if (softphone->accountId() != defaultAccount) {
        callRequest(defaultAccount, number);
        return;
    }
    softphone->callRequest(number);
}

// Goes from the tab to its ringing channel, then to the tab that holds this channel, because only
// that tab can tell whether the softphone has the call. A tab without a pjsip call id means the
// service must answer; otherwise the softphone does.
void accessManager::answerWithDefaultDevice(const QString& callTabId)
{
    const QString channel = defaultRingingChannelId(callTabId);
    if (channel.isEmpty()) {
        qDebug() << "Could not answer call as channelId is empty.";
        return;
    }
    callTab* tab = tabByChannelId(channel);
    if (!tab || tab->pjsipCallId().isEmpty()) {
        answerCallRequest(channel);
        return;
    }
    sipProxy* softphone = sipProxy::instance();
    if (!softphone->available())
        return;
    // 200 is the SIP status OK, which accepts the call. The tab keeps the call id as text, so it
    // is converted here.
    softphone->answerCall(tab->pjsipCallId().toInt(), 200u);
}

void accessManager::answerCallRequest(const QString& channelId)
{
    apiPost(channelPath(channelId, QStringLiteral("/answer")), QByteArray(), 53, {{kData, QByteArray()}});
}

void accessManager::hangupCallRequest(const QString& channelId)
{
    // An empty id would leave a DELETE on a path that names no channel.
    if (channelId.isEmpty()) {
        qCCritical(lcNetwork) << "Hangup attempt - Missing channelId";
        return;
    }
    apiDelete(channelPath(channelId), 52);
}

// Hold and resume share one path: POST sets the hold, DELETE lifts it. The tab is taken by
// reference because it is changed here.
void accessManager::callHoldRequest(callTab& tab, bool yes)
{
    if (tab.channelId().isEmpty()) {
        qDebug() << "channel id is empty";
        return;
    }
    if (tab.id().isEmpty()) {
        qDebug() << "tab id is empty";
        return;
    }
    // Set only after both id checks, so a refused call leaves the tab as it was, and before the
    // request goes out, so the tab shows the wish and not yet the service's answer.
    tab.setForcedHold(yes);
    const QVariantMap properties{{kData, QByteArray()}, {QStringLiteral("tabId"), tab.id()}};
    if (yes)
        apiPost(channelPath(tab.channelId(), QStringLiteral("/hold")), QByteArray(), 64, properties);
    else
        apiDelete(channelPath(tab.channelId(), QStringLiteral("/hold")), 65, properties);
}

void accessManager::startRecordingRequest(const QString& channelId)
{
    if (channelId.isEmpty()) {
        qDebug() << "Missing channelId for start recording";
        return;
    }
    apiPost(channelPath(channelId, QStringLiteral("/record")), QByteArray(), 54,
            {{QStringLiteral("channelId"), channelId}, {kData, QByteArray()}});
}

// Recording is started by channel but stopped by recording id, so the caller must have learnt that
// id in between.
void accessManager::stopRecordingRequest(const QString& recordingId)
{
    if (recordingId.isEmpty()) {
        qDebug() << "Missing recordingId for stop recording";
        return;
    }
    apiPost(QStringLiteral("/recording/live/%1/stop").arg(pathSegment(recordingId)), QByteArray(), 55,
            {{kData, QByteArray()}});
}

void accessManager::blindTransferRequest(const QString& channelId, const QString& number)
{
    if (channelId.isEmpty()) {
        qDebug() << "Missing channelId for blind transfer";
        return;
    }
    if (number.isEmpty()) {
        qDebug() << "Missing number for blind transfer";
        return;
    }
    const QByteArray body = dialBody(number);
    apiPost(channelPath(channelId, QStringLiteral("/transfer")), body, 57, {{kData, body}});
}

// First step of an attended transfer. makeAtxferRequest then completes it and cancelAtxferRequest
// drops it, both with the same channelId.
void accessManager::startAtxferRequest(const QString& channelId, const QString& number)
{
    const QByteArray body = dialBody(number);
    apiPost(channelPath(channelId, QStringLiteral("/atxfer")), body, 58, {{kData, body}});
}

void accessManager::makeAtxferRequest(const QString& channelId)
{
    if (channelId.isEmpty()) {
        qDebug() << "Missing channelId for attended transfer";
        return;
    }
    apiPost(channelPath(channelId, QStringLiteral("/atxfer/transfer")), QByteArray(), 66, {{kData, QByteArray()}});
}

void accessManager::cancelAtxferRequest(const QString& channelId)
{
    apiDelete(channelPath(channelId, QStringLiteral("/atxfer")), 59);
}

void accessManager::mergeChannelsRequest(const QString& firstChannelId, const QString& secondChannelId)
{
    if (firstChannelId.isEmpty() || secondChannelId.isEmpty()) {
        qDebug() << "Missing first or second channelId for blind transfer";
        return;
    }
    // The order of the ids shows in the path: the first channel is the one addressed, the second
    // follows /merge/.
    apiPost(channelPath(firstChannelId, QStringLiteral("/merge/") + pathSegment(secondChannelId)), QByteArray(), 104);
}

void accessManager::waitOnUser(const QString& channelId, const QString& userId)
{
    if (channelId.isEmpty() || userId.isEmpty()) {
        qDebug() << "Missing channelId/userId to call waitOnUser function";
        return;
    }
    apiPost(channelPath(channelId, QStringLiteral("/waiton/") + pathSegment(userId)), QByteArray(), 105);
}

void accessManager::pickupCallRequest(const QString& userId)
{
    apiPost(QStringLiteral("/user/pickup/") + pathSegment(userId), QByteArray(), 92, {{kData, QByteArray()}});
}

void accessManager::playDtmfRequest(const QString& channelId, const QString& button)
{
    // Keys such as # have a meaning of their own in URL-style text, so the button is escaped
    // before it joins the body.
    const QByteArray body = "digit=" + percentEncode(button);
    apiPost(channelPath(channelId, QStringLiteral("/dtmf")), body, 67, {{kData, body}});
}

void accessManager::moveToAccountRequest(const QString& channelId, const QString& accountId)
{
    const QByteArray body = "pbx_account_id=" + accountId.toUtf8();
    apiPost(channelPath(channelId, QStringLiteral("/move-to/account")), body, 68,
            {{kData, body}, {QStringLiteral("channelId"), channelId}, {QStringLiteral("accountId"), accountId}});
}
