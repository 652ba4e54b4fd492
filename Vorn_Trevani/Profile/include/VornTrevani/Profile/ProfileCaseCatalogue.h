#pragma once
// The profile cases a user can see and choose: one descriptor per case with
// its texts, category, the kind of column it looks at and how costly it is,
// in a fixed order of twenty rows; and the sixteen cases a profile runs by
// default. The catalogue describes cases; ProfileController runs them.
//
// Values; the catalogue is built once (texts in the locale of that moment)
// and may be read from any thread.

#include <VornCore/Preview/ProfileCase.h>

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace vorn {

enum class ProfileCaseCategory { general, correlation, categorical, numeric, boolean, dateTime, detection };
enum class ProfileCaseIntensity { light = 1, moderate = 2, heavy = 3, intensive = 4 };
enum class ProfileCaseDataScope { allColumns, string, numeric, boolean, dateTime };

inline constexpr ProfileCaseCategory allProfileCaseCategories[] = {ProfileCaseCategory::general,
    ProfileCaseCategory::correlation, ProfileCaseCategory::categorical, ProfileCaseCategory::numeric,
    ProfileCaseCategory::boolean, ProfileCaseCategory::dateTime, ProfileCaseCategory::detection};

// "general" … "detection"; nothing for any other text (case-sensitive).
[[nodiscard]] std::string_view rawValue(ProfileCaseCategory category);
[[nodiscard]] std::optional<ProfileCaseCategory> profileCaseCategoryFromRawValue(std::string_view raw);
[[nodiscard]] QString title(ProfileCaseCategory category);
// The category's colour as "#RRGGBB" (grey, purple, blue, indigo, orange,
// teal, pink), for the pill labels of the case sheets.
[[nodiscard]] QString colorName(ProfileCaseCategory category);

// Nothing for integers other than 1…4.
[[nodiscard]] std::optional<ProfileCaseIntensity> profileCaseIntensityFromRawValue(int raw);
[[nodiscard]] QString title(ProfileCaseIntensity intensity);

[[nodiscard]] std::string_view rawValue(ProfileCaseDataScope scope);
[[nodiscard]] std::optional<ProfileCaseDataScope> profileCaseDataScopeFromRawValue(std::string_view raw);
[[nodiscard]] QString title(ProfileCaseDataScope scope);

struct ProfileCaseDescriptor {
    ProfileCaseType caseType = ProfileCaseType::missingCells;
    QString name;
    ProfileCaseCategory category = ProfileCaseCategory::general;
    ProfileCaseDataScope dataScope = ProfileCaseDataScope::allColumns;
    QString summary;
    ProfileCaseIntensity intensity = ProfileCaseIntensity::light;
    // False for the cases the application does not offer (then a reason).
    bool isIncluded = true;
    std::optional<QString> exclusionReason;

    // The twenty rows, in their fixed order.
    [[nodiscard]] static const std::vector<ProfileCaseDescriptor>& catalogue();
    // For each type in the given order, its row; types without a row are skipped.
    [[nodiscard]] static std::vector<ProfileCaseDescriptor> rows(const std::vector<ProfileCaseType>& types);
};

// The sixteen cases a profile runs unless the user chooses, in their order,
// each over every column it suits.
[[nodiscard]] std::vector<ProfileCase> defaultProfileCases();
// The default cases whose type is in `types`, in the default order.
[[nodiscard]] std::vector<ProfileCase> defaultProfileCases(const std::vector<ProfileCaseType>& types);

} // namespace vorn
