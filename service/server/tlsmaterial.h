#pragma once

#include <QString>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace ravuservice {

// A key and its certificate, owned.
struct KeyPair {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;

    KeyPair() = default;
    KeyPair(const KeyPair&) = delete;
    KeyPair& operator=(const KeyPair&) = delete;
    KeyPair(KeyPair&& other) noexcept;
    KeyPair& operator=(KeyPair&& other) noexcept;
    ~KeyPair();
    bool isNull() const { return !key || !cert; }
};

// The service's TLS material: a CA of its own and a server certificate it
// signed (SAN DNS:localhost, DNS:127.0.0.1, IP:127.0.0.1), kept in the state
// folder and made again when missing or expired; plus a self-signed
// certificate no client trusts, for the "bad certificate" fault.
class TlsMaterial {
public:
    // Loads ca.pem, ca-key.pem, server.pem and server-key.pem from dir, or
    // makes and writes them. False with a message on failure.
    bool prepare(const QString& dir, QString* error);

    const KeyPair& ca() const { return m_ca; }
    const KeyPair& server() const { return m_server; }
    const KeyPair& untrusted() const { return m_untrusted; }
    QString caFile() const { return m_caFile; }

private:
    KeyPair m_ca;
    KeyPair m_server;
    KeyPair m_untrusted;
    QString m_caFile;
};

} // namespace ravuservice
