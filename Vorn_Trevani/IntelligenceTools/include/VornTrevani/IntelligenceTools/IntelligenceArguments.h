#pragma once
// Reading a tool's arguments from the JSON object the model wrote. Every
// reader throws IntelligenceToolCallError::invalidArguments with a
// description of what did not fit; integers must be JSON integers (1, not
// 1.0), as the arguments are parsed keeping the two apart.
//
// Plain values; any thread.

#include "VornTrevani/IntelligenceTools/IntelligenceToolErrors.h"

#include <VornCore/Foundation/JsonFwd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class IntelligenceArguments {
public:
    // `json` must be an object (invalidArguments otherwise).
    explicit IntelligenceArguments(const Json& json);

    [[nodiscard]] std::string requiredString(const char* key) const;
    [[nodiscard]] std::optional<std::string> optionalString(const char* key) const;
    [[nodiscard]] std::optional<int64_t> optionalInteger(const char* key) const;
    [[nodiscard]] std::optional<double> optionalNumber(const char* key) const;
    [[nodiscard]] std::optional<bool> optionalBoolean(const char* key) const;
    [[nodiscard]] std::optional<std::vector<std::string>> optionalStringList(const char* key) const;
    [[nodiscard]] std::vector<std::string> requiredStringList(const char* key) const;
    // The member itself, or null when missing.
    [[nodiscard]] const Json* member(const char* key) const;

private:
    const Json& m_json;
};

} // namespace vorn
