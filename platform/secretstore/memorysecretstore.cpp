/*
 * Stands in for the keyring with a hash. While unavailable, every operation fails with the same
 * error text and leaves the contents alone, so earlier secrets are back once it is available
 * again.
 */
#include "memorysecretstore.h"

SecretStore::Status MemorySecretStore::readSecret(const QString& name, QByteArray* value)
{
    // Counted before the availability check, so refused reads count too.
    ++m_reads;
    if (!m_available) {
        setLastError(QStringLiteral("no keyring"));
        return Status::Unavailable;
    }
    const auto it = m_secrets.constFind(name);
    if (it == m_secrets.constEnd())
        return Status::NotFound;
    *value = it.value();
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::writeSecret(const QString& name, const QByteArray& value)
{
    if (!m_available) {
        setLastError(QStringLiteral("no keyring"));
        return Status::Unavailable;
    }
    m_secrets.insert(name, value);
    return Status::Ok;
}

SecretStore::Status MemorySecretStore::removeSecret(const QString& name)
{
    if (!m_available) {
        setLastError(QStringLiteral("no keyring"));
        return Status::Unavailable;
    }
    m_secrets.remove(name);
    return Status::Ok;
}
