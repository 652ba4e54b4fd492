/*
 * Holds the fixed catalogue of profile cases with their categories, scopes, costs and texts, and
 * the list of cases that run by default. Constant tables carry the raw names and English texts;
 * buildCatalogue turns the case table into translated descriptors once, and lookups read from that
 * result. The default list is separate from the catalogue: it decides what runs and in which
 * order, while the catalogue decides what is described and offered. Categories and scopes are
 * found by using the enum value as an index into their tables.
 */
#include "VornTrevani/Profile/ProfileCaseCatalogue.h"

#include "VornTrevani/Profile/ProfileText.h"

#include <algorithm>
#include <array>

namespace vorn {

namespace {

using Type = ProfileCaseType;
using Category = ProfileCaseCategory;
using Scope = ProfileCaseDataScope;
using Intensity = ProfileCaseIntensity;

// The raw name serves both as the stored form of a category and as the end of its translation key,
// so it must stay stable even if the English text changes.
struct CategoryInfo {
    Category category;
    const char* raw;
    const char* english;
    const char* color;
};

// The rows must stand in the order of the enum's values, because rawValue, title and colorName
// index this table by the cast enum. A row out of place would give a category the name and colour
// of another.
constexpr std::array<CategoryInfo, 7> categories{{
    {Category::general, "general", "General", "#8E8E93"},
    {Category::correlation, "correlation", "Correlation", "#AF52DE"},
    {Category::categorical, "categorical", "Categorical", "#007AFF"},
    {Category::numeric, "numeric", "Numeric", "#5856D6"},
    {Category::boolean, "boolean", "Boolean", "#FF9500"},
    {Category::dateTime, "dateTime", "Date & Time", "#30B0C7"},
    {Category::detection, "detection", "Detection", "#FF2D55"},
}};

struct ScopeInfo {
    Scope scope;
    const char* raw;
    const char* english;
};

// Indexed by the cast enum like the categories, so the order of the rows must follow the enum here
// too.
constexpr std::array<ScopeInfo, 5> scopes{{
    {Scope::allColumns, "allColumns", "All Columns"},
    {Scope::string, "string", "Text"},
    {Scope::numeric, "numeric", "Numeric"},
    {Scope::boolean, "boolean", "Boolean"},
    {Scope::dateTime, "dateTime", "Date & Time"},
}};

// One line of the case table, in plain C strings so that translation can wait until the catalogue
// is built.
struct Row {
    Type type;
    Category category;
    Scope scope;
    Intensity intensity;
    const char* english;
    const char* summary;
    // The translation key and English text of why the case is not offered.
    const char* exclusionKey;
    const char* exclusion;
};

constexpr const char* numericNotAvailable = "Not available for numeric profiling yet.";
constexpr const char* detectionNotAvailable = "Not available for detection yet.";

// The order of the rows is the order of the catalogue. The array size has to be changed along with
// the rows: too many do not compile, while too few leave an empty row at the end whose texts are
// null.
const std::array<Row, 20> rowsTable{{
    {Type::missingCells, Category::general, Scope::allColumns, Intensity::moderate, "Missing Cells",
        "Counts how many cells have a NULL value, broken down by column.", nullptr, nullptr},
    {Type::duplicateRows, Category::general, Scope::allColumns, Intensity::heavy, "Duplicate Rows",
        "Counts rows that are exact duplicates of other rows in the dataset.", nullptr, nullptr},
    {Type::nullRows, Category::general, Scope::allColumns, Intensity::moderate, "Null Rows",
        "Counts rows where every column value is NULL.", nullptr, nullptr},
    {Type::correlationAnalysis, Category::correlation, Scope::numeric, Intensity::intensive, "Correlation Analysis",
        "Computes the pairwise correlation between columns.", nullptr, nullptr},
    {Type::categoricalCardinality, Category::categorical, Scope::string, Intensity::moderate, "Categorical Cardinality",
        "Counts distinct values and flags fully unique text columns.", nullptr, nullptr},
    {Type::categoricalFrequency, Category::categorical, Scope::string, Intensity::heavy, "Categorical Frequency",
        "Lists the ten most frequent values of each text column.", nullptr, nullptr},
    {Type::categoricalImbalance, Category::categorical, Scope::string, Intensity::moderate, "Categorical Imbalance",
        "Finds how dominant the most frequent value of each text column is.", nullptr, nullptr},
    {Type::categoricalLength, Category::categorical, Scope::string, Intensity::moderate, "Categorical Length",
        "Measures the shortest, longest, mean and median text length.", nullptr, nullptr},
    {Type::numericDescriptiveStats, Category::numeric, Scope::numeric, Intensity::moderate,
        "Numeric Descriptive Statistics", "Computes mean, median, standard deviation, minimum and maximum.", nullptr,
        nullptr},
    {Type::numericQuantiles, Category::numeric, Scope::numeric, Intensity::heavy, "Numeric Quantiles",
        "Computes the 5th, 25th, 50th, 75th and 95th percentiles.", "profile.exclusion.numericNotAvailable",
        numericNotAvailable},
    {Type::numericShapeAnalysis, Category::numeric, Scope::numeric, Intensity::heavy, "Numeric Shape Analysis",
        "Computes skewness and kurtosis.", "profile.exclusion.numericNotAvailable", numericNotAvailable},
    {Type::numericZeros, Category::numeric, Scope::numeric, Intensity::light, "Numeric Zeros",
        "Counts zero values in each numeric column.", nullptr, nullptr},
    {Type::numericNegatives, Category::numeric, Scope::numeric, Intensity::light, "Numeric Negatives",
        "Counts negative values in each numeric column.", nullptr, nullptr},
    {Type::numericMonotonicity, Category::numeric, Scope::numeric, Intensity::heavy, "Numeric Monotonicity",
        "Checks whether each numeric column only rises or only falls.", nullptr, nullptr},
    {Type::numericHistogram, Category::numeric, Scope::numeric, Intensity::heavy, "Numeric Histogram",
        "Counts the values of each numeric column in thirty equal bins.", nullptr, nullptr},
    {Type::booleanBalance, Category::boolean, Scope::boolean, Intensity::light, "Boolean Balance",
        "Counts true, false and null values of each boolean column.", nullptr, nullptr},
    {Type::dateTimeRange, Category::dateTime, Scope::dateTime, Intensity::light, "DateTime Range",
        "Reports the earliest and latest value and the span in days.", nullptr, nullptr},
    {Type::dateTimeGaps, Category::dateTime, Scope::dateTime, Intensity::heavy, "DateTime Gaps",
        "Measures the gaps between consecutive date and time values.", nullptr, nullptr},
    {Type::constantDetection, Category::detection, Scope::allColumns, Intensity::light, "Constant Detection",
        "Finds columns that hold a single value.", "profile.exclusion.detectionNotAvailable", detectionNotAvailable},
    {Type::uniquenessAnalysis, Category::detection, Scope::allColumns, Intensity::heavy, "Uniqueness Analysis",
        "Counts distinct values and flags columns whose values are all different.", nullptr, nullptr},
}};

// Sixteen of the twenty catalogue cases, in the order in which they run. The three excluded cases
// are left out, and so is numericHistogram, which the catalogue includes but a default run does
// not contain.
constexpr std::array<Type, 16> defaultTypes{Type::missingCells, Type::duplicateRows, Type::nullRows,
    Type::correlationAnalysis, Type::categoricalCardinality, Type::categoricalFrequency, Type::categoricalImbalance,
    Type::categoricalLength, Type::numericDescriptiveStats, Type::numericZeros, Type::numericNegatives,
    Type::numericMonotonicity, Type::booleanBalance, Type::dateTimeRange, Type::dateTimeGaps,
    Type::uniquenessAnalysis};

// Looks up the translations while building, so the texts are those of the language in force at
// that moment.
std::vector<ProfileCaseDescriptor> buildCatalogue()
{
    std::vector<ProfileCaseDescriptor> rows;
    rows.reserve(rowsTable.size());
    for (const Row& row : rowsTable) {
        // Name and description share this key: missingCells is looked up as
        // profile.case.missingCells, and its description under the same key with .description
        // added.
        const QString key = QStringLiteral("profile.case.") + QString::fromUtf8(caseName(row.type));
        ProfileCaseDescriptor descriptor;
        descriptor.caseType = row.type;
        descriptor.name = profileText(key, QString::fromUtf8(row.english));
        descriptor.category = row.category;
        descriptor.dataScope = row.scope;
        descriptor.summary = profileText(key + QStringLiteral(".description"), QString::fromUtf8(row.summary));
        descriptor.intensity = row.intensity;
        // Inclusion follows from the missing exclusion key, so excluding a case takes no separate
        // flag in the table.
        descriptor.isIncluded = row.exclusionKey == nullptr;
        if (row.exclusionKey)
            descriptor.exclusionReason = profileText(row.exclusionKey, row.exclusion);
        rows.push_back(std::move(descriptor));
    }
    return rows;
}

} // namespace

// The index is not checked, so the category must be one of the enum's named values. The view
// points at a string literal and stays valid.
std::string_view rawValue(ProfileCaseCategory category)
{
    return categories[static_cast<size_t>(category)].raw;
}

// The match is exact, including upper and lower case; an unknown name gives an empty answer rather
// than a default category. The category comes from the matching row, not from its position.
std::optional<ProfileCaseCategory> profileCaseCategoryFromRawValue(std::string_view raw)
{
    for (const CategoryInfo& info : categories)
        if (raw == info.raw)
            return info.category;
    return std::nullopt;
}

QString title(ProfileCaseCategory category)
{
    const CategoryInfo& info = categories[static_cast<size_t>(category)];
    return profileText(QStringLiteral("profile.category.") + QString::fromUtf8(info.raw), QString::fromUtf8(info.english));
}

QString colorName(ProfileCaseCategory category)
{
    return QString::fromUtf8(categories[static_cast<size_t>(category)].color);
}

// The range test comes before the cast, so a number read from elsewhere cannot become an intensity
// outside 1 to 4.
std::optional<ProfileCaseIntensity> profileCaseIntensityFromRawValue(int raw)
{
    if (raw < 1 || raw > 4)
        return std::nullopt;
    return static_cast<ProfileCaseIntensity>(raw);
}

QString title(ProfileCaseIntensity intensity)
{
    switch (intensity) {
    case Intensity::light: return profileText("profile.intensity.light", "Light");
    case Intensity::moderate: return profileText("profile.intensity.moderate", "Moderate");
    case Intensity::heavy: return profileText("profile.intensity.heavy", "Heavy");
    // Leaves the switch for the return below, which also serves any value without a case of its
    // own.
    case Intensity::intensive: break;
    }
    return profileText("profile.intensity.intensive", "Intensive");
}

std::string_view rawValue(ProfileCaseDataScope scope)
{
    return scopes[static_cast<size_t>(scope)].raw;
}

// The counterpart of rawValue for scopes, with the same exact comparison and empty answer as for
// categories.
std::optional<ProfileCaseDataScope> profileCaseDataScopeFromRawValue(std::string_view raw)
{
    for (const ScopeInfo& info : scopes)
        if (raw == info.raw)
            return info.scope;
    return std::nullopt;
}

QString title(ProfileCaseDataScope scope)
{
    const ScopeInfo& info = scopes[static_cast<size_t>(scope)];
    return profileText(QStringLiteral("profile.scope.") + QString::fromUtf8(info.raw), QString::fromUtf8(info.english));
}

const std::vector<ProfileCaseDescriptor>& ProfileCaseDescriptor::catalogue()
{
    // Built on the first call and then kept, so the reference stays valid for callers. A
    // translation has to be installed before that first call; one that comes later does not change
    // these texts.
    static const std::vector<ProfileCaseDescriptor> rows = buildCatalogue();
    return rows;
}

// Answers in the order of the request, not of the catalogue. A type asked for twice appears twice,
// and one without a catalogue row is left out silently.
std::vector<ProfileCaseDescriptor> ProfileCaseDescriptor::rows(const std::vector<ProfileCaseType>& types)
{
    std::vector<ProfileCaseDescriptor> found;
    for (const ProfileCaseType type : types) {
        const auto& all = catalogue();
        const auto row = std::find_if(all.begin(), all.end(), [&](const auto& r) { return r.caseType == type; });
        if (row != all.end())
            found.push_back(*row);
    }
    return found;
}

// Makes new cases on each call, so the caller owns them and may move them away.
std::vector<ProfileCase> defaultProfileCases()
{
    std::vector<ProfileCase> cases;
    cases.reserve(defaultTypes.size());
    for (const Type type : defaultTypes)
        cases.push_back(ProfileCase::ofType(type));
    return cases;
}

// Filters the default list instead of walking the request, which fixes the order and removes
// duplicates. A request for uniquenessAnalysis, missingCells and numericHistogram yields
// missingCells and then uniquenessAnalysis; the histogram is dropped because it is not a default
// case.
std::vector<ProfileCase> defaultProfileCases(const std::vector<ProfileCaseType>& types)
{
    std::vector<ProfileCase> cases;
    // The loop keeps the temporary list alive until it ends, and nobody else holds it, so moving
    // cases out of it is allowed.
    for (ProfileCase& profileCase : defaultProfileCases())
        if (std::find(types.begin(), types.end(), profileCase.type) != types.end())
            cases.push_back(std::move(profileCase));
    return cases;
}

} // namespace vorn
