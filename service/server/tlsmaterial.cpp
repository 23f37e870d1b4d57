/*
 * Makes, stores and reloads the keys and certificates for TLS on localhost, using OpenSSL.
 * prepare() reads the CA and server pairs from the folder and keeps them if stillGood() agrees;
 * otherwise it makes both anew and writes them. It then makes a self-signed pair that stays in
 * memory. KeyPair owns its two OpenSSL pointers, so a pair that is dropped or only half made frees
 * itself. The accessors have useful values only after prepare() has returned true.
 */
#include "tlsmaterial.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <ctime>

namespace ravuservice {

// The source is left null, so each object is freed by one owner only.
KeyPair::KeyPair(KeyPair&& other) noexcept : key(other.key), cert(other.cert)
{
    other.key = nullptr;
    other.cert = nullptr;
}

KeyPair& KeyPair::operator=(KeyPair&& other) noexcept
{
    // Without this test, assigning a pair to itself would free the key and certificate it is about
    // to keep.
    if (this != &other) {
        EVP_PKEY_free(key);
        X509_free(cert);
        key = other.key;
        cert = other.cert;
        other.key = nullptr;
        other.cert = nullptr;
    }
    return *this;
}

KeyPair::~KeyPair()
{
    // Both functions accept null, so an empty or half-filled pair needs no test.
    EVP_PKEY_free(key);
    X509_free(cert);
}

namespace {

constexpr long kDay = 24 * 60 * 60;

EVP_PKEY* newKey()
{
    return EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
}

// The "hash" value is computed from the certificate's public key, and "keyid:always" copies the
// issuer's key identifier. So the public key must be set first, and the issuer must have its own
// identifier already. X509_add_ext stores a copy, hence the free.
bool addExtension(X509* cert, X509* issuer, int nid, const char* value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

bool setSerial(X509* cert)
{
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1)
        return false;
    // A set top bit would need an extra zero byte in the encoded integer; 0xff becomes 0x7f, and
    // the serial fits in 16 bytes.
    bytes[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(bytes, sizeof bytes, nullptr);
    if (!bn)
        return false;
    const bool ok = BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert)) != nullptr;
    BN_free(bn);
    return ok;
}

// Makes a certificate for key, signed by issuer (itself when issuer is null).
X509* makeCertificate(EVP_PKEY* key, const char* commonName, bool isCa, const KeyPair* issuer, long days)
{
    X509* cert = X509_new();
    if (!cert)
        return nullptr;
    // The value 2 stands for X.509 version 3, which extensions require. From here on ok carries
    // the first failure through, so later steps are skipped and one exit frees the certificate.
    bool ok = X509_set_version(cert, 2) == 1 && setSerial(cert);
    // Starts a day back, so a clock that is somewhat slow still accepts it. The end counts from
    // now: 825 days are 71,280,000 seconds.
    ok = ok && X509_gmtime_adj(X509_getm_notBefore(cert), -kDay) != nullptr;
    ok = ok && X509_gmtime_adj(X509_getm_notAfter(cert), days * kDay) != nullptr;
    ok = ok && X509_set_pubkey(cert, key) == 1;
    X509_NAME* name = X509_get_subject_name(cert);
    ok = ok &&
         X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                    reinterpret_cast<const unsigned char*>("Talvora local service"), -1, -1, 0) == 1;
    ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                                          -1, -1, 0) == 1;
    X509* issuerCert = issuer ? issuer->cert : cert;
    EVP_PKEY* issuerKey = issuer ? issuer->key : key;
    // Needs the finished subject name, because a self-signed certificate copies its issuer name
    // from itself.
    ok = ok && X509_set_issuer_name(cert, X509_get_subject_name(issuerCert)) == 1;
    ok = ok && addExtension(cert, issuerCert, NID_subject_key_identifier, "hash");
    if (issuer)
        ok = ok && addExtension(cert, issuerCert, NID_authority_key_identifier, "keyid:always");
    if (isCa) {
        ok = ok && addExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
        ok = ok && addExtension(cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && addExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:FALSE");
        ok = ok && addExtension(cert, issuerCert, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        ok = ok && addExtension(cert, issuerCert, NID_ext_key_usage, "serverAuth");
        ok = ok && addExtension(cert, issuerCert, NID_subject_alt_name, "DNS:localhost,DNS:127.0.0.1,IP:127.0.0.1");
    }
    // Signing comes last because the signature covers all the fields above. X509_sign returns the
    // signature's length, so success is any value above zero.
    ok = ok && X509_sign(cert, issuerKey, EVP_sha256()) > 0;
    if (!ok) {
        X509_free(cert);
        return nullptr;
    }
    return cert;
}

// On failure one or both members stay null, and callers find out through isNull().
KeyPair makePair(const char* commonName, bool isCa, const KeyPair* issuer, long days)
{
    KeyPair pair;
    pair.key = newKey();
    if (pair.key)
        pair.cert = makeCertificate(pair.key, commonName, isCa, issuer, days);
    return pair;
}

QByteArray pemOf(X509* cert)
{
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    // The data belongs to the BIO, so it is copied before the BIO is freed.
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(size));
    BIO_free(bio);
    return out;
}

QByteArray pemOf(EVP_PKEY* key)
{
    BIO* bio = BIO_new(BIO_s_mem());
    // No cipher is given, so the key is written unencrypted; writeFile() limits the file to the
    // owner when secret is set.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray out(data, int(size));
    BIO_free(bio);
    return out;
}

bool writeFile(const QString& path, const QByteArray& content, bool secret)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (secret)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(content);
    return file.commit();
}

// A missing file, unreadable PEM or a key that does not belong to the certificate gives a null
// pair, which prepare() answers by making new ones.
KeyPair readPair(const QString& certPath, const QString& keyPath)
{
    KeyPair pair;
    QFile certFile(certPath);
    QFile keyFile(keyPath);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return pair;
    const QByteArray certPem = certFile.readAll();
    const QByteArray keyPem = keyFile.readAll();
    // These BIOs read from the byte arrays without copying, so the arrays must outlive them.
    BIO* certBio = BIO_new_mem_buf(certPem.constData(), certPem.size());
    BIO* keyBio = BIO_new_mem_buf(keyPem.constData(), keyPem.size());
    pair.cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    pair.key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    BIO_free(certBio);
    BIO_free(keyBio);
    if (!pair.isNull() && X509_check_private_key(pair.cert, pair.key) != 1)
        return KeyPair();
    return pair;
}

// Usable for at least another day, and issued by ca.
bool stillGood(const KeyPair& pair, const KeyPair& ca)
{
    if (pair.isNull() || ca.isNull())
        return false;
    // X509_cmp_time gives a negative value for an earlier time and zero for an error, so both are
    // refused. A certificate with 20 hours left counts as expired.
    time_t soon = std::time(nullptr) + kDay;
    if (X509_cmp_time(X509_get0_notAfter(pair.cert), &soon) <= 0)
        return false;
    if (X509_cmp_time(X509_get0_notAfter(ca.cert), &soon) <= 0)
        return false;
    // Checking the signature catches a CA and a server pair that are each in date but do not
    // belong together.
    EVP_PKEY* caPublic = X509_get0_pubkey(ca.cert);
    return caPublic && X509_verify(pair.cert, caPublic) == 1;
}

} // namespace

bool TlsMaterial::prepare(const QString& dir, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (!QDir().mkpath(dir))
        return fail(QStringLiteral("cannot create the state folder %1").arg(dir));
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString caPath = dir + QStringLiteral("/ca.pem");
    const QString caKeyPath = dir + QStringLiteral("/ca-key.pem");
    const QString serverPath = dir + QStringLiteral("/server.pem");
    const QString serverKeyPath = dir + QStringLiteral("/server-key.pem");

    m_ca = readPair(caPath, caKeyPath);
    m_server = readPair(serverPath, serverKeyPath);
    // The two are replaced together: when the server certificate runs out, the CA changes too, and
    // clients must load ca.pem again.
    if (!stillGood(m_server, m_ca)) {
        m_ca = makePair("Talvora local service CA", true, nullptr, 3650);
        if (m_ca.isNull())
            return fail(QStringLiteral("cannot make the CA certificate"));
        m_server = makePair("localhost", false, &m_ca, 825);
        if (m_server.isNull())
            return fail(QStringLiteral("cannot make the server certificate"));
        // If this stops halfway, the next start finds a key without its certificate or a server
        // certificate from the former CA. Either fails the checks above, and everything is made
        // again.
        if (!writeFile(caKeyPath, pemOf(m_ca.key), true) || !writeFile(caPath, pemOf(m_ca.cert), false) ||
            !writeFile(serverKeyPath, pemOf(m_server.key), true) || !writeFile(serverPath, pemOf(m_server.cert), false))
            return fail(QStringLiteral("cannot write the certificates to %1").arg(dir));
    }
    // Made at each call and never written. It also names localhost, so a client refuses it for its
    // missing trust and not for its name.
    m_untrusted = makePair("localhost", false, nullptr, 30);
    if (m_untrusted.isNull())
        return fail(QStringLiteral("cannot make the untrusted certificate"));
    m_caFile = caPath;
    return true;
}

} // namespace ravuservice
