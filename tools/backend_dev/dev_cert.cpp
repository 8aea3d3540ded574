/*
 * Builds an EC key and an X.509 certificate with OpenSSL, signs the certificate with that same key
 * and writes both as PEM files. The order matters: the public key and names go in first, then the
 * extensions, some of them computed from the key, then the signature over the whole. Smart
 * pointers free the key and the certificate on every return.
 */
#include "dev_cert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <fcntl.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;

bool AddExtension(X509* cert, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate stands as both issuer and subject, since it signs itself; the key
    // identifiers are worked out from this context.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not it was added.
    X509_EXTENSION_free(ext);
    return ok;
}

// The key is readable by its owner only.
bool WritePem(const std::filesystem::path& file, int mode, const std::function<int(FILE*)>& write) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    FILE* f = ::fdopen(fd, "wb");
    if (!f) return false;
    const bool ok = write(f) == 1;
    // fclose stands first so that it runs even after a failed write, and its result catches an
    // error in the final flush.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool MakeDevCertificate(const std::vector<std::string>& hostNames,
                        const std::filesystem::path& certFile,
                        const std::filesystem::path& keyFile, std::string* error) {
    auto fail = [error](const char* why) {
        if (error) *error = why;
        return false;
    };
    Key key(EVP_EC_gen("P-256"));
    if (!key) return fail("cannot make a key");
    Cert cert(X509_new());
    if (!cert) return fail("cannot make a certificate");
    // The field counts from zero: 2 means version 3, which extensions need.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    std::FILE* random = std::fopen("/dev/urandom", "rb");
    const bool gotSerial = random && std::fread(serial, 1, sizeof serial, random) == sizeof serial;
    if (random) std::fclose(random);
    if (!gotSerial) return fail("cannot read random bytes");
    // Clearing the top bit keeps the number positive within its 16 bytes: a first byte of ff
    // becomes 7f.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Valid from an hour ago, so a client whose clock runs a little behind accepts it, until 30
    // days from now.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 30L * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    const std::string common = hostNames.empty() ? "127.0.0.1" : hostNames.front();
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Development backend"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common.c_str()), -1, -1, 0);
    // The issuer is copied from the subject, so both name entries must be in place by now.
    X509_set_issuer_name(cert.get(), name);
    std::string names = "IP:127.0.0.1";
    for (const std::string& host : hostNames) names += ",DNS:" + host;
    // The subject key identifier goes in before the authority one, which is taken from it in this
    // same certificate.
    if (!AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") ||
        !AddExtension(cert.get(), NID_ext_key_usage, "serverAuth") ||
        !AddExtension(cert.get(), NID_subject_key_identifier, "hash") ||
        !AddExtension(cert.get(), NID_authority_key_identifier, "keyid:always") ||
        !AddExtension(cert.get(), NID_subject_alt_name, names))
        return fail("cannot name the hosts in the certificate");
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) return fail("cannot sign the certificate");
    if (!WritePem(keyFile, 0600, [&](FILE* f) {
            return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        }))
        return fail("cannot write the key file");
    if (!WritePem(certFile, 0644, [&](FILE* f) { return PEM_write_X509(f, cert.get()); }))
        return fail("cannot write the certificate file");
    return true;
}
