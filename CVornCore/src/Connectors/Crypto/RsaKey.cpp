/*
 * Wraps an OpenSSL key: parsing PEM text yields an owning object, whose key then signs data or is
 * exported as its public half. OpenSSL objects are held by smart pointers, so a throw on the way
 * releases them.
 */
#include "RsaKey.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <stdexcept>

namespace cvorn::crypto {

namespace {

// Refuses to ask for a passphrase: an encrypted key fails to read.
int noPassphrase(char*, int, int, void*) { return 0; }

} // namespace

void RsaPrivateKey::Free::operator()(EVP_PKEY* key) const noexcept { EVP_PKEY_free(key); }

RsaPrivateKey RsaPrivateKey::fromPem(std::string_view pem)
{
    // The BIO reads the caller's bytes in place without copying, so `pem` must stay alive until
    // parsing ends.
    std::unique_ptr<BIO, decltype(&BIO_free)> input(BIO_new_mem_buf(pem.data(), int(pem.size())), &BIO_free);
    if (!input)
        throw std::invalid_argument("the key could not be read");
    // Without a callback of its own, OpenSSL would prompt for a passphrase on the terminal.
    EVP_PKEY* key = PEM_read_bio_PrivateKey(input.get(), nullptr, &noPassphrase, nullptr);
    if (!key)
        throw std::invalid_argument(pem.find("ENCRYPTED") != std::string_view::npos
                ? "the private key is encrypted with a passphrase, which cannot be given here"
                : "the text is not a PEM private key");
    // Ownership is taken before the type check, so a key of another kind is freed when that check
    // throws.
    RsaPrivateKey owned(key);
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA)
        throw std::invalid_argument("the private key is not an RSA key");
    return owned;
}

std::string RsaPrivateKey::signSha256(std::string_view data) const
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The first signing call has no output buffer and only reports the largest possible size; the
    // second writes the signature and sets the real length, to which the string is then cut.
    size_t length = 0;
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, m_key.get()) != 1
        || EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        throw std::runtime_error("the token could not be signed");
    std::string signature(length, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
            reinterpret_cast<const unsigned char*>(data.data()), data.size())
        != 1)
        throw std::runtime_error("the token could not be signed");
    signature.resize(length);
    return signature;
}

std::string RsaPrivateKey::publicKeyDer() const
{
    // Starting from null makes OpenSSL allocate the buffer, which must go back through
    // OPENSSL_free once copied.
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(m_key.get(), &der);
    if (length <= 0)
        throw std::runtime_error("the public key could not be written");
    std::string bytes(reinterpret_cast<const char*>(der), size_t(length));
    OPENSSL_free(der);
    return bytes;
}

} // namespace cvorn::crypto
