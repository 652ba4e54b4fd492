#pragma once
// An RSA private key read from PEM text (PKCS#8 or PKCS#1), for signing the
// tokens with which Google service accounts and Snowflake key pairs sign in
// (private to the connectors).
//
// The key is a secret: it lives in OpenSSL's memory only, and no error text
// quotes it. Move-only; one thread at a time.

#include <memory>
#include <string>
#include <string_view>

typedef struct evp_pkey_st EVP_PKEY;

namespace cvorn::crypto {

class RsaPrivateKey {
public:
    // Throws std::invalid_argument when the text holds no unencrypted RSA
    // private key (an encrypted key cannot be read: no passphrase is asked).
    static RsaPrivateKey fromPem(std::string_view pem);

    // The RSASSA-PKCS1-v1_5 signature of SHA-256(data) (JWT's "RS256").
    [[nodiscard]] std::string signSha256(std::string_view data) const;
    // The DER bytes of the public key (SubjectPublicKeyInfo).
    [[nodiscard]] std::string publicKeyDer() const;

private:
    struct Free {
        void operator()(EVP_PKEY* key) const noexcept;
    };
    explicit RsaPrivateKey(EVP_PKEY* key)
        : m_key(key)
    {
    }
    std::unique_ptr<EVP_PKEY, Free> m_key;
};

} // namespace cvorn::crypto
