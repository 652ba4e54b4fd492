#pragma once
// The file system's own error enumeration with its JSON form (and the name
// of the HTTP header a service would carry it in). Nothing in the file
// system raises, sends or reads one yet; it is kept for the service that
// will, so that both sides share one form. Pure; any thread.
//
// JSON: one object whose "value" names the case; itemNotFound adds
// "identifier", cannotSynchronize "errorLocalizedDescription" (a text or
// null), simulatedError "errorDomain", "errorCode" and
// "errorLocalizedDescription". httpError has no JSON form: writing it, or
// reading "httpError", fails.

#include "VornFileProvider/ErrorModel.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace vorn::fp {

class CommonError {
public:
    // In declaration order: the index is the error's code.
    enum class Case {
        itemNotFound, httpError, cannotSynchronize, simulatedError, internalError, clientCrashingError, notImplemented,
        timedOut, parameterError, domainNotFound, authRequired, accountExists, tokenExpired, insufficientQuota,
    };
    static constexpr const char* errorHeader = "X-API-Error";
    static constexpr const char* domain = "VornFileProvider.CommonError";

    class CodingError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // A case without values.
    explicit CommonError(Case value)
        : m_case(value)
    {
    }
    [[nodiscard]] static CommonError itemNotFound(std::string identifier);
    [[nodiscard]] static CommonError httpError(int status);
    [[nodiscard]] static CommonError cannotSynchronize(std::optional<std::string> description);
    [[nodiscard]] static CommonError simulatedError(std::string errorDomain, int64_t code, std::optional<std::string> description);

    [[nodiscard]] Case value() const noexcept { return m_case; }
    [[nodiscard]] int64_t code() const noexcept { return int64_t(m_case); }
    // The case name and its values: "itemNotFound(ABC)".
    [[nodiscard]] std::string errorDescription() const;
    [[nodiscard]] ProviderError toProviderError() const;

    // Throw CodingError.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    [[nodiscard]] static CommonError fromJson(const nlohmann::json& json);

    friend bool operator==(const CommonError&, const CommonError&) = default;

private:
    Case m_case;
    std::string m_identifier;
    int m_status = 0;
    std::string m_errorDomain;
    int64_t m_errorCode = 0;
    std::optional<std::string> m_description;
};

// "timedOut": the raw value of a case.
[[nodiscard]] std::string_view commonErrorValue(CommonError::Case value);

} // namespace vorn::fp
