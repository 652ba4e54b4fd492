#include "VornFileProvider/CommonError.h"

#include <array>

namespace vorn::fp {

namespace {

// In the order the cases are declared.
constexpr std::array<std::string_view, 14> caseNames = {"itemNotFound", "httpError", "cannotSynchronize", "simulatedError",
    "internalError", "clientCrashingError", "notImplemented", "timedOut", "parameterError", "domainNotFound", "authRequired",
    "accountExists", "tokenExpired", "insufficientQuota"};

std::optional<CommonError::Case> caseOf(std::string_view value)
{
    for (size_t i = 0; i < caseNames.size(); ++i)
        if (caseNames[i] == value)
            return CommonError::Case(i);
    return std::nullopt;
}

template <class T>
T member(const nlohmann::json& json, const char* name)
{
    if (!json.contains(name))
        throw CommonError::CodingError(std::string("key not found: ") + name);
    try {
        return json.at(name).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw CommonError::CodingError(std::string("type mismatch: ") + name);
    }
}

std::optional<std::string> optionalText(const nlohmann::json& json, const char* name)
{
    if (!json.contains(name) || json.at(name).is_null())
        return std::nullopt;
    return member<std::string>(json, name);
}

nlohmann::json textOrNull(const std::optional<std::string>& text) { return text ? nlohmann::json(*text) : nlohmann::json(); }

} // namespace

std::string_view commonErrorValue(CommonError::Case value) { return caseNames[size_t(value)]; }

CommonError CommonError::itemNotFound(std::string identifier)
{
    CommonError error(Case::itemNotFound);
    error.m_identifier = std::move(identifier);
    return error;
}

CommonError CommonError::httpError(int status)
{
    CommonError error(Case::httpError);
    error.m_status = status;
    return error;
}

CommonError CommonError::cannotSynchronize(std::optional<std::string> description)
{
    CommonError error(Case::cannotSynchronize);
    error.m_description = std::move(description);
    return error;
}

CommonError CommonError::simulatedError(std::string errorDomain, int64_t code, std::optional<std::string> description)
{
    CommonError error(Case::simulatedError);
    error.m_errorDomain = std::move(errorDomain);
    error.m_errorCode = code;
    error.m_description = std::move(description);
    return error;
}

std::string CommonError::errorDescription() const
{
    const std::string name(commonErrorValue(m_case));
    const auto optional = [](const std::optional<std::string>& text) { return text ? *text : std::string("nil"); };
    switch (m_case) {
    case Case::itemNotFound:
        return name + "(" + m_identifier + ")";
    case Case::httpError:
        return name + "(" + std::to_string(m_status) + ")";
    case Case::cannotSynchronize:
        return name + "(" + optional(m_description) + ")";
    case Case::simulatedError:
        return name + "(" + m_errorDomain + ", " + std::to_string(m_errorCode) + ", " + optional(m_description) + ")";
    default:
        return name;
    }
}

ProviderError CommonError::toProviderError() const { return ProviderError::of(domain, code(), errorDescription()); }

nlohmann::ordered_json CommonError::toJson() const
{
    nlohmann::ordered_json json;
    switch (m_case) {
    case Case::httpError:
        throw CodingError("httpError has no JSON form");
    case Case::itemNotFound:
        json["identifier"] = m_identifier;
        break;
    case Case::cannotSynchronize:
        json["errorLocalizedDescription"] = textOrNull(m_description);
        break;
    case Case::simulatedError:
        json["errorDomain"] = m_errorDomain;
        json["errorCode"] = m_errorCode;
        json["errorLocalizedDescription"] = textOrNull(m_description);
        break;
    default:
        break;
    }
    json["value"] = commonErrorValue(m_case);
    return json;
}

CommonError CommonError::fromJson(const nlohmann::json& json)
{
    if (!json.is_object())
        throw CodingError("type mismatch: not an object");
    const std::optional<Case> value = caseOf(member<std::string>(json, "value"));
    if (!value)
        throw CodingError("data corrupted: \"value\" names no case");
    switch (*value) {
    case Case::httpError:
        throw CodingError("httpError has no JSON form");
    case Case::itemNotFound:
        return itemNotFound(member<std::string>(json, "identifier"));
    case Case::cannotSynchronize:
        return cannotSynchronize(optionalText(json, "errorLocalizedDescription"));
    case Case::simulatedError:
        return simulatedError(member<std::string>(json, "errorDomain"), member<int64_t>(json, "errorCode"),
            optionalText(json, "errorLocalizedDescription"));
    default:
        return CommonError(*value);
    }
}

} // namespace vorn::fp
