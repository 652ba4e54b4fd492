/*
 * Feeds bytes piece by piece into one OpenSSL digest context, which the constructor starts, add
 * extends, and finishHex closes into hex text and starts again.
 */
#include "CVornCore/Connectors/Sha256.h"

#include "Connectors/Crypto/Digest.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace cvorn {

struct Sha256::Context {
    EVP_MD_CTX* digest = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(digest); }
    void start()
    {
        // EVP_MD_CTX_new reports failure as null, which is caught here before the first use.
        if (!digest || EVP_DigestInit_ex(digest, EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("SHA-256 cannot start");
    }
};

Sha256::Sha256()
    : m_context(std::make_unique<Context>())
{
    m_context->start();
}

Sha256::~Sha256() = default;

void Sha256::add(std::string_view bytes)
{
    if (!bytes.empty() && EVP_DigestUpdate(m_context->digest, bytes.data(), bytes.size()) != 1)
        throw std::runtime_error("SHA-256 failed");
}

std::string Sha256::finishHex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(m_context->digest, digest, &length) != 1)
        throw std::runtime_error("SHA-256 failed");
    // A finalised context takes no updates until it is initialised again; restarting here lets the
    // same object hash another message.
    m_context->start();
    return crypto::hex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

} // namespace cvorn
