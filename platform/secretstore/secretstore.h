#pragma once

#include <QByteArray>
#include <QString>

// Per-user protected storage for secrets: named secrets kept by the desktop's
// keyring, and a protected form of a byte string for values that must sit in
// a settings file. Without a working keyring nothing is stored anywhere: every
// operation reports Unavailable and the caller decides what to tell the user.
// Used from the GUI thread only.
class SecretStore {
public:
    enum class Status { Ok, NotFound, Unavailable };

    virtual ~SecretStore();

    virtual Status readSecret(const QString& name, QByteArray* value) = 0;
    virtual Status writeSecret(const QString& name, const QByteArray& value) = 0;
    // Removing a secret that does not exist is Ok.
    virtual Status removeSecret(const QString& name) = 0;

    // A protected form of plain, made with a per-user key kept in this store;
    // it reveals nothing without that key and any change to it is detected.
    // False (and nothing in *protectedForm) when the store cannot keep the key.
    bool protect(const QByteArray& plain, QByteArray* protectedForm);
    // False for a form that was not made by protect() with this user's key.
    bool unprotect(const QByteArray& protectedForm, QByteArray* plain);

    // Why the last operation failed; never contains a secret.
    QString lastError() const { return m_lastError; }

    // The store in use: the one set with setInstance(), else the desktop's
    // keyring under the application's name.
    static SecretStore* instance();
    // Tests install a store of their own; the caller keeps ownership, and
    // nullptr goes back to the keyring.
    static void setInstance(SecretStore* store);

protected:
    void setLastError(const QString& error) { m_lastError = error; }

private:
    bool protectionKey(bool create, QByteArray* key);

    QString m_lastError;
    QByteArray m_protectionKey;
};
