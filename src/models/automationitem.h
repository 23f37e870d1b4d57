#pragma once

#include "listmodel.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QUrl>

// A (variable, value) pair of an automation run, such as
// ("$(REMOTE_NUMBER)", "123").
using automationVariables = QList<QPair<QString, QString>>;

// One automation: an action run on call events. The six trigger roles are
// numbered by their call-event codes (356 to 361).
class automationItem : public listItem {
    Q_OBJECT
public:
    enum Roles {
        IdentifierRole = 257,
        WebUrlRole,
        AppUrlRole,
        AppArgsRole,
        NameRole,
        LaunchInBackgroundRole,
        ViewOnCallTabRole,
        ActionTypeRole,
        SelectedAccountsRole,
        TriggerOnIncomingCallRole = 356,
        TriggerOnOutgoingCallRole,
        TriggerOnIncomingCallAnswerRole,
        TriggerOnOutgoingCallAnswerRole,
        TriggerOnCallHangupRole,
        TriggerOnOutgoingCallNoAnswerRole
    };
    enum ActionType { RunApplication = 0, OpenWebPage = 1, CopyToClipboard = 2 };

    explicit automationItem(QObject* parent = nullptr);

    // Never set: always empty.
    QString id() const override { return m_identifier; }
    QVariant data(int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString webUrl() const { return m_webUrl; }
    QString appUrl() const { return m_appUrl; }
    QString appArgs() const { return m_appArgs; }
    QString name() const { return m_name; }
    bool launchInBackground() const { return m_launchInBackground; }
    bool viewOnCallTab() const { return m_viewOnCallTab; }
    int actionType() const { return m_actionType; }
    bool triggerOnIncomingCall() const { return m_triggerOnIncomingCall; }
    bool triggerOnOutgoingCall() const { return m_triggerOnOutgoingCall; }
    bool triggerOnIncomingCallAnswer() const { return m_triggerOnIncomingCallAnswer; }
    bool triggerOnOutgoingCallAnswer() const { return m_triggerOnOutgoingCallAnswer; }
    bool triggerOnCallHangup() const { return m_triggerOnCallHangup; }
    bool triggerOnOutgoingCallNoAnswer() const { return m_triggerOnOutgoingCallNoAnswer; }
    // callModeItem rows: the phone accounts the automation applies to.
    listModel* selectedAccounts() const { return m_selectedAccounts; }

    void setWebUrl(const QString& value);
    void setAppUrl(const QString& value);
    void setAppArgs(const QString& value);
    void setName(const QString& value);
    void setLaunchInBackground(bool value);
    void setViewOnCallTab(bool value);
    void setActionType(int value);
    void setTriggerOnIncomingCall(bool value);
    void setTriggerOnOutgoingCall(bool value);
    void setTriggerOnIncomingCallAnswer(bool value);
    void setTriggerOnOutgoingCallAnswer(bool value);
    void setTriggerOnCallHangup(bool value);
    void setTriggerOnOutgoingCallNoAnswer(bool value);

    // The stored form: indented JSON, percent-encoded.
    QByteArray toJson() const;
    // Fills the row from its stored form; what does not parse gives the
    // defaults. The selected accounts are replaced.
    void fromJson(const QByteArray& stored);

    // Runs the action with these values.
    void trigger(const automationVariables& variables) const;

    // Program and arguments of the application action: appUrl and appArgs
    // split into words (blanks separate them, double quotes group, three
    // double quotes give one literal quote), then the variables replaced in
    // each word, so a value never splits a word or adds one. Empty when the
    // template has no words.
    QStringList commandLine(const automationVariables& variables) const;
    // Address of the web action: webUrl with the variables replaced by their
    // percent-encoded values.
    QUrl webAddress(const automationVariables& variables) const;
    // Replaces every variable, case-sensitively, in the order given.
    static QString replaceVariables(QString text, const automationVariables& variables, bool percentEncodeValues);

private:
    void setFlag(bool& field, bool value);
    void setText(QString& field, const QString& value);

    QString m_identifier;
    QString m_webUrl;
    QString m_appUrl;
    QString m_appArgs;
    QString m_name;
    bool m_launchInBackground = false;
    bool m_viewOnCallTab = false;
    int m_actionType = 0;
    listModel* m_selectedAccounts = nullptr;
    bool m_triggerOnIncomingCall = false;
    bool m_triggerOnOutgoingCall = false;
    bool m_triggerOnIncomingCallAnswer = false;
    bool m_triggerOnOutgoingCallAnswer = false;
    bool m_triggerOnCallHangup = false;
    bool m_triggerOnOutgoingCallNoAnswer = false;
};

// True when one of the automation's selected accounts is accountId.
bool isAccountSelected(const QString& accountId, const automationItem* automation);
