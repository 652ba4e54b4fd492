#pragma once
// One profiling check requested of the engine: its kind, the English texts
// and translation keys that present it, and the columns it applies to
// (none: every column the check suits; see the engine's ProfileCaseKind.h
// for the result table of each kind).
//
// A plain value: compared, hashed, used as a key and stored as JSON
// ({"type", "name", "description", "nameTranslationKey",
// "descriptionTranslationKey", "columns"}, all required when read).

#include "VornCore/Foundation/JsonFwd.h"

#include "CVornCore/Preview/CProfileCase.h"
#include "CVornCore/Analyses/ProfileCaseKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

// The engine's kinds of check, by raw value 0…24.
using ProfileCaseType = cvorn::ProfileCaseKind;

// Nothing for 25 and above.
[[nodiscard]] std::optional<ProfileCaseType> profileCaseTypeFromRawValue(uint8_t rawValue);
[[nodiscard]] constexpr uint8_t rawValue(ProfileCaseType type) noexcept { return static_cast<uint8_t>(type); }
// The case name ("missingCells").
[[nodiscard]] std::string_view caseName(ProfileCaseType type);

struct ProfileCase {
    ProfileCaseType type = ProfileCaseType::missingCells;
    std::string name;
    std::string description;
    std::string nameTranslationKey;
    std::string descriptionTranslationKey;
    std::vector<std::string> columns;

    // The case name, "-", the columns joined by "," ("numericZeros-a,b", "missingCells-").
    [[nodiscard]] std::string id() const;
    [[nodiscard]] uint64_t hash() const;
    friend bool operator==(const ProfileCase&, const ProfileCase&) = default;

    [[nodiscard]] Json toJson() const;
    // Throws DecodingError (dataCorrupted for a type without a case).
    static ProfileCase fromJson(const Json& value);

    [[nodiscard]] cvorn::CProfileCase toCProfileCase() const;

    static ProfileCase correlationAnalysis(std::vector<std::string> columns);
    static ProfileCase missingCells();
    static ProfileCase duplicateRows();
    static ProfileCase nullRows();
    static ProfileCase numericDescriptiveStats(std::vector<std::string> columns);
    static ProfileCase numericQuantiles(std::vector<std::string> columns);
    static ProfileCase numericShapeAnalysis(std::vector<std::string> columns);
    static ProfileCase numericZeros(std::vector<std::string> columns);
    static ProfileCase numericNegatives(std::vector<std::string> columns);
    static ProfileCase numericMonotonicity(std::vector<std::string> columns);
    static ProfileCase categoricalFrequency(std::vector<std::string> columns);
    static ProfileCase categoricalCardinality(std::vector<std::string> columns);
    static ProfileCase categoricalImbalance(std::vector<std::string> columns);
    static ProfileCase categoricalLength(std::vector<std::string> columns);
    static ProfileCase booleanBalance(std::vector<std::string> columns);
    static ProfileCase dateTimeRange(std::vector<std::string> columns);
    static ProfileCase dateTimeGaps(std::vector<std::string> columns);
    static ProfileCase constantDetection(std::vector<std::string> columns);
    static ProfileCase uniquenessAnalysis(std::vector<std::string> columns);
    static ProfileCase numericOutliers(std::vector<std::string> columns);
    static ProfileCase numericInfinite(std::vector<std::string> columns);
    static ProfileCase dateTimeComponents(std::vector<std::string> columns);
    static ProfileCase dateTimeDuplicates(std::vector<std::string> columns);
    static ProfileCase dateTimeRecency(std::vector<std::string> columns);
    static ProfileCase numericHistogram(std::vector<std::string> columns);

    // The case of `type` with its catalogue texts and keys.
    static ProfileCase ofType(ProfileCaseType type, std::vector<std::string> columns = {});
};

} // namespace vorn

template <>
struct std::hash<vorn::ProfileCase> {
    size_t operator()(const vorn::ProfileCase& profileCase) const noexcept
    {
        return static_cast<size_t>(profileCase.hash());
    }
};
