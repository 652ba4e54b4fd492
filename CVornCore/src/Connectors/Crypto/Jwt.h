#pragma once
// A JSON Web Token signed with RS256: how a Google service account asks for
// an access token and how a Snowflake key pair signs its requests (private
// to the connectors). Pure; any thread.

#include "RsaKey.h"

#include <nlohmann/json.hpp>

#include <string>

namespace cvorn::jwt {

// header.claims.signature, each Base64url without padding; the header is
// {"alg":"RS256","typ":"JWT"} (with "kid" when `keyId` is not empty).
[[nodiscard]] std::string signRs256(const nlohmann::ordered_json& claims, const crypto::RsaPrivateKey& key,
    const std::string& keyId = {});

} // namespace cvorn::jwt
