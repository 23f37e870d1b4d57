#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <functional>

// Sign-in and sign-out: the OAuth 2 grants, the token replies, the saved
// refresh token, and the restart after sign-out.
class authorisation : public QObject {
    Q_OBJECT
public:
    authorisation(QObject* qmlRoot, QObject* parent);

    // 0 for a usable token reply (the tokens are taken), 1 otherwise.
    int parseResponse(const QByteArray& body);

    const QTimer& tokenTimer() const { return m_tokenTimer; }
    bool loggedInOnce() const { return m_loggedInOnce; }


    // How the refresh token is kept in settings.ini.
    static const char* const kRefreshTokenKey;

signals:
    void authorisationFinished();
    void refreshTokenRenewFinished(bool success);

public slots:
    void loginClicked();
    void logoutClicked();
    void restartRequest();
    void authorisationFinished(const QByteArray& buff);
    void refreshTokenLoginFinished(const QByteArray& buff);
    void refreshTokenRenewFinished(const QByteArray& buff, bool reconnect);
    void timerTimeout();
    void authorisationError();

private slots:
    void authorisationWindowChanged();

private:
    void restoreSession();
    void storeRefreshToken(const QByteArray& token);
    void setWindowProperty(const char* name, const QVariant& value);

    QPointer<QObject> m_authorisationWindow;
    // Set while no sign-in window was known yet.
    QVariantMap m_pendingWindowProperties;
    QObject* m_root = nullptr;
    QTimer m_tokenTimer;
    bool m_loggedInOnce = false;
    // The password grant in flight got no answer at all.
    bool m_grantUnanswered = false;
};
