#pragma once

#include "secretstore.h"

#include <QHash>

// A store that keeps its secrets in memory, for tests of the code that uses
// a SecretStore. When made unavailable it behaves like a desktop without a
// keyring.
class MemorySecretStore : public SecretStore {
public:
    Status readSecret(const QString& name, QByteArray* value) override;
    Status writeSecret(const QString& name, const QByteArray& value) override;
    Status removeSecret(const QString& name) override;

    void setAvailable(bool available) { m_available = available; }
    bool contains(const QString& name) const { return m_secrets.contains(name); }
    QByteArray value(const QString& name) const { return m_secrets.value(name); }
    void clear() { m_secrets.clear(); }
    // How often readSecret() was asked.
    int reads() const { return m_reads; }

private:
    QHash<QString, QByteArray> m_secrets;
    bool m_available = true;
    int m_reads = 0;
};
