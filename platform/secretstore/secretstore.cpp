/*
 * Encrypts and authenticates byte strings with a key kept in the store itself, and picks the store
 * in use. protect() and unprotect() get the 32-byte master key from protectionKey(), which caches
 * it, reads it through readSecret() or, for protect() alone, generates and saves one. Two subkeys
 * are derived from it, one for the key stream and one for the tag. A protected form is the prefix
 * followed by the Base64 of nonce, ciphertext and tag.
 */
#include "secretstore.h"

#include "keychainsecretstore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QtEndian>
#include <memory>

namespace {

const char kProtectionKeyName[] = "protection-key";
const QByteArray kFormPrefix = QByteArrayLiteral("v1:");
constexpr int kKeySize = 32;
constexpr int kNonceSize = 16;
constexpr int kTagSize = 32;

SecretStore* installedStore = nullptr;

QByteArray hmac(const QByteArray& key, const QByteArray& message)
{
    return QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256);
}

QByteArray randomBytes(int size)
{
    QByteArray bytes;
    bytes.reserve(size);
    // Each draw gives 4 bytes and qMin trims the last one: size 6 would take 4, then 2.
    while (bytes.size() < size) {
        const quint32 value = QRandomGenerator::system()->generate();
        bytes.append(reinterpret_cast<const char*>(&value), qMin(4, size - bytes.size()));
    }
    return bytes;
}

// HMAC-SHA256 in counter mode as the key stream: encrypting and decrypting
// are the same operation.
QByteArray applyKeyStream(const QByteArray& key, const QByteArray& nonce, const QByteArray& data)
{
    QByteArray out(data);
    quint32 counter = 0;
    // Each 32-byte block is XORed with the HMAC of nonce and counter; 70 bytes use counters 0, 1
    // and 2, the last for 6 bytes. A nonce must not repeat under one key, or two texts would share
    // a key stream.
    for (int offset = 0; offset < out.size(); offset += 32, ++counter) {
        char counterBytes[4];
        qToBigEndian(counter, counterBytes);
        const QByteArray block = hmac(key, nonce + QByteArray(counterBytes, 4));
        const int n = qMin(32, out.size() - offset);
        for (int i = 0; i < n; ++i)
            out[offset + i] = char(out[offset + i] ^ block[i]);
    }
    return out;
}

bool equalInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differences are gathered over the full length, so the time taken does not show where the
    // first mismatch is.
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

SecretStore::~SecretStore() = default;

SecretStore* SecretStore::instance()
{
    if (installedStore)
        return installedStore;
    // The application name is read only on the first call that gets here, so it must be set
    // before.
    static std::unique_ptr<SecretStore> keyring(new KeychainSecretStore(QCoreApplication::applicationName()));
    return keyring.get();
}

void SecretStore::setInstance(SecretStore* store)
{
    installedStore = store;
}

bool SecretStore::protectionKey(bool create, QByteArray* key)
{
    // Once cached, the key is served without asking the keyring again.
    if (m_protectionKey.size() == kKeySize) {
        *key = m_protectionKey;
        return true;
    }
    QByteArray stored;
    const Status status = readSecret(QString::fromLatin1(kProtectionKeyName), &stored);
    if (status == Status::Ok && stored.size() == kKeySize) {
        m_protectionKey = stored;
    } else if (status == Status::Unavailable) {
        return false;
    } else {
        // No key yet (or a damaged one): only protect() may make a new one,
        // since forms made with the old key are lost either way.
        if (!create) {
            setLastError(QStringLiteral("no protection key"));
            return false;
        }
        const QByteArray fresh = randomBytes(kKeySize);
        // The key is cached only after it was saved; otherwise protect() could make forms that no
        // later run can open.
        if (writeSecret(QString::fromLatin1(kProtectionKeyName), fresh) != Status::Ok)
            return false;
        m_protectionKey = fresh;
    }
    *key = m_protectionKey;
    return true;
}

bool SecretStore::protect(const QByteArray& plain, QByteArray* protectedForm)
{
    QByteArray key;
    if (!protectionKey(true, &key))
        return false;
    const QByteArray nonce = randomBytes(kNonceSize);
    const QByteArray cipher = applyKeyStream(hmac(key, "encrypt"), nonce, plain);
    // The tag covers prefix, nonce and ciphertext, so unprotect() rejects a change to any of them
    // before it decrypts.
    const QByteArray tag = hmac(hmac(key, "authenticate"), kFormPrefix + nonce + cipher);
    *protectedForm = kFormPrefix + (nonce + cipher + tag).toBase64();
    return true;
}

bool SecretStore::unprotect(const QByteArray& protectedForm, QByteArray* plain)
{
    if (!protectedForm.startsWith(kFormPrefix)) {
        setLastError(QStringLiteral("not a protected form"));
        return false;
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(protectedForm.mid(kFormPrefix.size()), QByteArray::AbortOnBase64DecodingErrors);
    // Nonce and tag take 16 + 32 = 48 bytes, so exactly 48 is valid and holds an empty plain text.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize) {
        setLastError(QStringLiteral("not a protected form"));
        return false;
    }
    QByteArray key;
    if (!protectionKey(false, &key))
        return false;
    const QByteArray& bytes = decoded.decoded;
    const QByteArray nonce = bytes.left(kNonceSize);
    const QByteArray cipher = bytes.mid(kNonceSize, bytes.size() - kNonceSize - kTagSize);
    const QByteArray tag = bytes.right(kTagSize);
    if (!equalInConstantTime(tag, hmac(hmac(key, "authenticate"), kFormPrefix + nonce + cipher))) {
        setLastError(QStringLiteral("protected form does not match this user's key"));
        return false;
    }
    *plain = applyKeyStream(hmac(key, "encrypt"), nonce, cipher);
    return true;
}
