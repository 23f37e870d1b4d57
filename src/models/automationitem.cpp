/*
 * Holds one user-defined automation, stores it as percent-encoded JSON and carries out its action.
 * Setters report a change through changed(), and data() with roleNames() exposes the fields to
 * views. toJson() and fromJson() are a pair and must agree on keys and on the order of the trigger
 * flags. To run, trigger() picks the action by type and fills the call's variables into a command
 * line or web address, or copies a number to the clipboard.
 */
#include "automationitem.h"

#include "callmodeitem.h"
#include "functions.h"
#include "logcategories.h"
#include "rowfield.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>
#include <limits>

namespace {
// These strings serve both as role names and as keys in the stored JSON, and they are used by
// index in roleNames(), toJson() and fromJson(). Reordering them pairs flags with the wrong names,
// and renaming one makes already stored automations load that flag as false.
const char* const triggerKeys[] = {"triggerOnIncomingCall",       "triggerOnOutgoingCall",
                                   "triggerOnIncomingCallAnswer", "triggerOnOutgoingCallAnswer",
                                   "triggerOnCallHangup",         "triggerOnOutgoingCallNoAnswer"};

int wholeNumberOr0(const QJsonValue& value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // The range has to be checked before the cast, since converting a double that does not fit
    // into an int is undefined behaviour.
    if (std::floor(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return 0;
    return int(number);
}
} // namespace

automationItem::automationItem(QObject* parent) : listItem(parent)
{
    m_selectedAccounts = new listModel(new callModeItem, this);
}

QVariant automationItem::data(int role) const
{
    switch (role) {
    case IdentifierRole: return m_identifier;
    case WebUrlRole: return m_webUrl;
    case AppUrlRole: return m_appUrl;
    case AppArgsRole: return m_appArgs;
    case NameRole: return m_name;
    case LaunchInBackgroundRole: return m_launchInBackground;
    case ViewOnCallTabRole: return m_viewOnCallTab;
    case ActionTypeRole: return m_actionType;
    // Views get a pointer to the live list, so they see its rows as a nested model and not as a
    // copy.
    case SelectedAccountsRole: return QVariant::fromValue(static_cast<QObject*>(m_selectedAccounts));
    case TriggerOnIncomingCallRole: return m_triggerOnIncomingCall;
    case TriggerOnOutgoingCallRole: return m_triggerOnOutgoingCall;
    case TriggerOnIncomingCallAnswerRole: return m_triggerOnIncomingCallAnswer;
    case TriggerOnOutgoingCallAnswerRole: return m_triggerOnOutgoingCallAnswer;
    case TriggerOnCallHangupRole: return m_triggerOnCallHangup;
    case TriggerOnOutgoingCallNoAnswerRole: return m_triggerOnOutgoingCallNoAnswer;
    default: return QVariant();
    }
}

QHash<int, QByteArray> automationItem::roleNames() const
{
    return {{IdentifierRole, "identifier"},
            {WebUrlRole, "webUrl"},
            {AppUrlRole, "appUrl"},
            {AppArgsRole, "appArgs"},
            {NameRole, "name"},
            {LaunchInBackgroundRole, "launchInBackground"},
            {ViewOnCallTabRole, "viewOnCallTab"},
            {ActionTypeRole, "actionType"},
            {SelectedAccountsRole, "selectedAccounts"},
            {TriggerOnIncomingCallRole, triggerKeys[0]},
            {TriggerOnOutgoingCallRole, triggerKeys[1]},
            {TriggerOnIncomingCallAnswerRole, triggerKeys[2]},
            {TriggerOnOutgoingCallAnswerRole, triggerKeys[3]},
            {TriggerOnCallHangupRole, triggerKeys[4]},
            {TriggerOnOutgoingCallNoAnswerRole, triggerKeys[5]}};
}

// Shared by the text setters: changed() is called only if changeField() reports a real change, so
// setting the same value again stays silent.
void automationItem::setText(QString& field, const QString& value)
{
    if (changeField(field, value))
        changed();
}

void automationItem::setFlag(bool& field, bool value)
{
    if (changeField(field, value))
        changed();
}

void automationItem::setWebUrl(const QString& value)
{
    setText(m_webUrl, value);
}

void automationItem::setAppUrl(const QString& value)
{
    setText(m_appUrl, value);
}

void automationItem::setAppArgs(const QString& value)
{
    setText(m_appArgs, value);
}

void automationItem::setName(const QString& value)
{
    setText(m_name, value);
}

void automationItem::setLaunchInBackground(bool value)
{
    setFlag(m_launchInBackground, value);
}

void automationItem::setViewOnCallTab(bool value)
{
    setFlag(m_viewOnCallTab, value);
}

void automationItem::setActionType(int value)
{
    if (changeField(m_actionType, value))
        changed();
}

void automationItem::setTriggerOnIncomingCall(bool value)
{
    setFlag(m_triggerOnIncomingCall, value);
}

void automationItem::setTriggerOnOutgoingCall(bool value)
{
    setFlag(m_triggerOnOutgoingCall, value);
}

void automationItem::setTriggerOnIncomingCallAnswer(bool value)
{
    setFlag(m_triggerOnIncomingCallAnswer, value);
}

void automationItem::setTriggerOnOutgoingCallAnswer(bool value)
{
    setFlag(m_triggerOnOutgoingCallAnswer, value);
}

void automationItem::setTriggerOnCallHangup(bool value)
{
    setFlag(m_triggerOnCallHangup, value);
}

void automationItem::setTriggerOnOutgoingCallNoAnswer(bool value)
{
    setFlag(m_triggerOnOutgoingCallNoAnswer, value);
}

// The identifier is not part of the stored text, so a round trip through fromJson() does not bring
// it back.
QByteArray automationItem::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("name"), m_name);
    object.insert(QStringLiteral("webUrl"), m_webUrl);
    object.insert(QStringLiteral("appUrl"), m_appUrl);
    object.insert(QStringLiteral("appArgs"), m_appArgs);
    object.insert(QStringLiteral("actionType"), m_actionType);
    object.insert(QStringLiteral("launchInBackground"), m_launchInBackground);
    object.insert(QStringLiteral("viewOnCallTab"), m_viewOnCallTab);
    // Same order as triggerKeys; the loop below pairs the two arrays by index, so a new trigger
    // needs an entry in both and a higher loop limit.
    const bool triggers[] = {m_triggerOnIncomingCall,       m_triggerOnOutgoingCall, m_triggerOnIncomingCallAnswer,
                             m_triggerOnOutgoingCallAnswer, m_triggerOnCallHangup,   m_triggerOnOutgoingCallNoAnswer};
    for (int i = 0; i < 6; ++i)
        object.insert(QLatin1String(triggerKeys[i]), triggers[i]);
    // Accounts are stored as id to label. Two rows with the same id collapse into the later one,
    // and QJsonObject sorts by key, so rows "b", "a" come back as "a", "b".
    QJsonObject accounts;
    for (listItem* item : m_selectedAccounts->rows())
        if (auto* account = qobject_cast<callModeItem*>(item))
            accounts.insert(account->id(), account->label());
    object.insert(QStringLiteral("selectedAccounts"), accounts);
    const QString text = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    return percentEncode(text);
}

// Replaces every stored field, not just those present: a missing key or a wrong type gives an
// empty text, false or 0. Input that does not parse yields an empty object and so resets all these
// fields and the account list.
void automationItem::fromJson(const QByteArray& stored)
{
    const QJsonObject object = QJsonDocument::fromJson(percentDecode(QString::fromUtf8(stored))).object();
    const auto text = [&object](const char* key) { return object.value(QLatin1String(key)).toString(); };
    const auto flag = [&object](const char* key) { return object.value(QLatin1String(key)).toBool(false); };
    // Going through the setters makes each field that differs report its own change.
    setName(text("name"));
    setWebUrl(text("webUrl"));
    setAppUrl(text("appUrl"));
    setAppArgs(text("appArgs"));
    setActionType(wholeNumberOr0(object.value(QStringLiteral("actionType"))));
    setLaunchInBackground(flag("launchInBackground"));
    setViewOnCallTab(flag("viewOnCallTab"));
    setTriggerOnIncomingCall(flag(triggerKeys[0]));
    setTriggerOnOutgoingCall(flag(triggerKeys[1]));
    setTriggerOnIncomingCallAnswer(flag(triggerKeys[2]));
    setTriggerOnOutgoingCallAnswer(flag(triggerKeys[3]));
    setTriggerOnCallHangup(flag(triggerKeys[4]));
    setTriggerOnOutgoingCallNoAnswer(flag(triggerKeys[5]));

    // Old rows are dropped first, so loading into an automation that is already filled does not
    // mix two account selections.
    m_selectedAccounts->clear(true);
    const QJsonObject accounts = object.value(QStringLiteral("selectedAccounts")).toObject();
    for (auto it = accounts.constBegin(); it != accounts.constEnd(); ++it) {
        auto* account = new callModeItem(m_selectedAccounts);
        // Label and id are set before the row is appended, so the list receives it complete.
        account->setLabel(it.value().toString());
        account->setId(it.key());
        m_selectedAccounts->appendRow(account);
    }
}

// Replaces every occurrence of each name, in the order of the list. With $(CALLERNUMBER) set to
// 123, "call/$(CALLERNUMBER)" becomes "call/123"; matching is case-sensitive, so "$(callernumber)"
// stays as it is.
QString automationItem::replaceVariables(QString text, const automationVariables& variables, bool percentEncodeValues)
{
    for (const auto& variable : variables) {
        const QString value =
            percentEncodeValues ? QString::fromLatin1(percentEncode(variable.second)) : variable.second;
        text.replace(variable.first, value, Qt::CaseSensitive);
    }
    return text;
}

QStringList automationItem::commandLine(const automationVariables& variables) const
{
    // Splitting comes before replacing, so a value with spaces stays one argument: "-n
    // $(CALLERNUMBER)" with the value "12 34" gives "-n" and "12 34". The application path is
    // split too, so a path with spaces needs double quotes.
    QStringList words = QProcess::splitCommand(m_appUrl + QLatin1Char(' ') + m_appArgs);
    for (QString& word : words)
        word = replaceVariables(word, variables, false);
    return words;
}

QUrl automationItem::webAddress(const automationVariables& variables) const
{
    // The inserted values are percent-encoded, but the text of the address around them is taken as
    // typed, and TolerantMode lets QUrl correct small mistakes in it.
    return QUrl(replaceVariables(m_webUrl, variables, true), QUrl::TolerantMode);
}

// Runs the action unconditionally: neither the trigger flags nor the selected accounts are looked
// at here, so the caller has to decide beforehand whether this automation applies.
void automationItem::trigger(const automationVariables& variables) const
{
    switch (m_actionType) {
    case RunApplication: {
        // The first word is the program and the rest are its arguments. If both fields are blank
        // the list is empty and nothing is started.
        const QStringList words = commandLine(variables);
        // Started directly, never through a command interpreter.
        if (!words.isEmpty())
            QProcess::startDetached(words.first(), words.mid(1));
        return;
    }
    case OpenWebPage: QDesktopServices::openUrl(webAddress(variables)); return;
    case CopyToClipboard:
        // The first of the two number variables in list order wins and its value is copied
        // unencoded. With neither present the clipboard keeps its content.
        for (const auto& variable : variables) {
            if (variable.first == QLatin1String("$(REMOTE_NUMBER)") ||
                variable.first == QLatin1String("$(CALLERNUMBER)")) {
                // The clipboard needs a running QGuiApplication; without one the action does
                // nothing.
                if (qGuiApp)
                    QGuiApplication::clipboard()->setText(variable.second, QClipboard::Clipboard);
                return;
            }
        }
        return;
    // Reached for a number that matches no action, which stored data can contain because
    // fromJson() accepts any whole number that fits an int.
    default:
        qCCritical(lcCore).noquote()
            << QStringLiteral("Missing handler for %1 in automationItem::trigger").arg(m_actionType);
    }
}

// A null automation counts as not selected, and an empty account list matches no account, so it
// does not mean "all accounts".
bool isAccountSelected(const QString& accountId, const automationItem* automation)
{
    return automation && automation->selectedAccounts()->find(accountId) != nullptr;
}
