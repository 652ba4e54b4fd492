/*
 * Serializes, encodes and signs a token in one pass.
 */
#include "Jwt.h"

#include "Base64.h"

namespace cvorn::jwt {

std::string signRs256(const nlohmann::ordered_json& claims, const crypto::RsaPrivateKey& key, const std::string& keyId)
{
    nlohmann::ordered_json header = {{"alg", "RS256"}, {"typ", "JWT"}};
    if (!keyId.empty())
        header["kid"] = keyId;
    // The signature covers this encoded text, dot included, so the same string must be signed and
    // returned.
    const std::string signingInput = base64::encodeUrl(header.dump()) + "." + base64::encodeUrl(claims.dump());
    return signingInput + "." + base64::encodeUrl(key.signSha256(signingInput));
}

} // namespace cvorn::jwt
