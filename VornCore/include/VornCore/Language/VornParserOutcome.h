#pragma once
// What the engine's parser said of a column expression: valid, or the error
// and where it is. Apart from the expression's API so that a value holding
// an outcome does not bring the schema in.

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

struct VornParserOutcome {
    bool isValid = false;
    // Both present exactly when the engine reported an error.
    std::optional<std::string> errorMessage;
    std::optional<int64_t> errorLocation;

    friend bool operator==(const VornParserOutcome&, const VornParserOutcome&) = default;
};

} // namespace vorn
