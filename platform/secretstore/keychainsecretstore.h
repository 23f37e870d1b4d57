#pragma once

#include "secretstore.h"

// Secrets in the desktop's keyring (Secret Service or KWallet) through
// QtKeychain, under one service name. The keyring answers asynchronously, so
// the jobs run on a thread of their own while the caller waits a bounded
// time. A keyring that does not answer in time counts as absent for the rest
// of the run, so that no later call waits again.
class KeychainSecretStore : public SecretStore {
public:
    explicit KeychainSecretStore(const QString& service, int timeoutMs = 3000);

    Status readSecret(const QString& name, QByteArray* value) override;
    Status writeSecret(const QString& name, const QByteArray& value) override;
    Status removeSecret(const QString& name) override;

private:
    enum class Operation { Read, Write, Remove };
    Status run(Operation operation, const QString& name, const QByteArray& input, QByteArray* output);

    QString m_service;
    int m_timeoutMs;
};
