/*
 * Defines the profile cases: a fixed catalogue supplies each case's texts, and the factory methods
 * combine an entry with the chosen columns. The type's raw value ties everything together, as it
 * indexes the catalogue, starts the hash and is the number stored in JSON. A new case is therefore
 * built from the catalogue through ofType, while one read by fromJson keeps the texts saved with
 * it.
 */
#include "VornCore/Preview/ProfileCase.h"

#include "VornCore/Foundation/Json.h"
#include "CVornCore/Hashing/StableHash.h"

#include <array>

namespace vorn {

namespace {

// One row of the catalogue. The views point at string literals, so they stay valid for the whole
// run and can be handed out without a copy.
struct CatalogueEntry {
    // Spelled like the enumerator; ProfileCase::id starts with it.
    std::string_view caseName;
    // The middle part of the translation keys. It is stored because it cannot be derived by
    // splitting caseName at its capitals: dateTimeRange has datetime_range, not date_time_range.
    std::string_view keyStem;
    std::string_view name;
    std::string_view description;
};

// In raw-value order.
constexpr std::array<CatalogueEntry, 25> catalogue = {{
    {"correlationAnalysis", "correlation_analysis", "Correlation Analysis",
        "Computes the pairwise correlation between columns in the dataset; booleans and temporal types are coerced to "
        "numerics so they participate alongside numeric columns."},
    {"missingCells", "missing_cells", "Missing Cells", "Counts how many cells have a NULL value, broken down by column."},
    {"duplicateRows", "duplicate_rows", "Duplicate Rows", "Counts rows that are exact duplicates of other rows in the dataset."},
    {"nullRows", "null_rows", "Null Rows", "Counts rows where every column value is NULL."},
    {"numericDescriptiveStats", "numeric_descriptive_stats", "Numeric Descriptive Statistics",
        "Computes mean, median, standard deviation, variance, min, max, range, and sum for each numeric column."},
    {"numericQuantiles", "numeric_quantiles", "Numeric Quantiles",
        "Computes approximate percentiles (5th, 25th, 50th, 75th, 95th) and interquartile range for each numeric column."},
    {"numericShapeAnalysis", "numeric_shape_analysis", "Numeric Shape Analysis",
        "Computes skewness and kurtosis for each numeric column, measuring distribution asymmetry and tail heaviness."},
    {"numericZeros", "numeric_zeros", "Numeric Zeros",
        "Counts how many zero values appear in each numeric column and their percentage of total rows."},
    {"numericNegatives", "numeric_negatives", "Numeric Negatives",
        "Counts how many negative values appear in each numeric column and their percentage of total rows."},
    {"numericMonotonicity", "numeric_monotonicity", "Numeric Monotonicity",
        "Checks whether each numeric column is monotonically increasing or decreasing, useful for detecting sequence or "
        "index columns."},
    {"categoricalFrequency", "categorical_frequency", "Categorical Frequency",
        "Returns the top 10 most frequent values per string column with counts and percentages."},
    {"categoricalCardinality", "categorical_cardinality", "Categorical Cardinality",
        "Counts distinct values, computes uniqueness ratio, and flags fully unique columns for each string column."},
    {"categoricalImbalance", "categorical_imbalance", "Categorical Imbalance",
        "Identifies the most frequent value in each string column and computes an imbalance score indicating how "
        "dominant it is."},
    {"categoricalLength", "categorical_length", "Categorical Length",
        "Computes string length statistics (min, max, mean, median) and detects constant-length columns for each string "
        "column."},
    {"booleanBalance", "boolean_balance", "Boolean Balance",
        "Counts true, false, and null values for each boolean column, plus percentages and an imbalance score."},
    {"dateTimeRange", "datetime_range", "DateTime Range",
        "Reports the earliest value, latest value, and time span in days for each temporal column."},
    {"dateTimeGaps", "datetime_gaps", "DateTime Gaps",
        "Analyses the gaps between consecutive datetime values, reporting min, max, mean, and standard deviation of gap "
        "sizes in days."},
    {"constantDetection", "constant_detection", "Constant Detection",
        "Flags columns where every non-null value is identical, indicating zero information content."},
    {"uniquenessAnalysis", "uniqueness_analysis", "Uniqueness Analysis",
        "Computes distinct count, uniqueness flag, and duplicate value count for each column."},
    {"numericOutliers", "numeric_outliers", "Numeric Outliers",
        "Counts values outside the IQR fences (Q1 \u2212 1.5\u00d7IQR, Q3 + 1.5\u00d7IQR) for each numeric column."},
    {"numericInfinite", "numeric_infinite", "Numeric Infinite",
        "Counts infinite (\u00b1Inf) and NaN values for each numeric column."},
    {"dateTimeComponents", "datetime_components", "DateTime Components",
        "Analyses the distribution of temporal components (day of week, month, year, hour) for each temporal column."},
    {"dateTimeDuplicates", "datetime_duplicates", "DateTime Duplicates",
        "Counts duplicate timestamp values and their percentage for each temporal column."},
    {"dateTimeRecency", "datetime_recency", "DateTime Recency",
        "Reports how many days have elapsed since the latest and earliest values for each temporal column."},
    {"numericHistogram", "numeric_histogram", "Numeric Histogram",
        "Bins numeric column values into 30 equal-width buckets for distribution visualisation."},
}};

// Indexes without a bounds check, so the type must be a real enumerator; numbers from outside go
// through profileCaseTypeFromRawValue first. The rows must stay in step with the enum, or a type
// would get another case's texts.
const CatalogueEntry& entryOf(ProfileCaseType type) { return catalogue[rawValue(type)]; }

} // namespace

// The catalogue's size is the limit: with 25 entries, 24 is the last value accepted and 25 gives
// nullopt. An enumerator without a row is thus rejected as well.
std::optional<ProfileCaseType> profileCaseTypeFromRawValue(uint8_t raw)
{
    if (raw >= catalogue.size())
        return std::nullopt;
    return static_cast<ProfileCaseType>(raw);
}

std::string_view caseName(ProfileCaseType type) { return entryOf(type).caseName; }

// Copies the catalogue texts into the new case and derives both translation keys from one stem:
// missingCells gets "profile.case.missing_cells.name" and
// "profile.case.missing_cells.description".
ProfileCase ProfileCase::ofType(ProfileCaseType type, std::vector<std::string> columns)
{
    const CatalogueEntry& entry = entryOf(type);
    const std::string stem = "profile.case." + std::string(entry.keyStem);
    return ProfileCase{type, std::string(entry.name), std::string(entry.description), stem + ".name",
        stem + ".description", std::move(columns)};
}

// Joins the case name and the columns in their given order: numericZeros over a and b gives
// "numericZeros-a,b", and a case without columns keeps the dash, as in "nullRows-". Texts and
// translation keys play no part.
std::string ProfileCase::id() const
{
    std::string text = std::string(caseName(type)) + "-";
    for (size_t i = 0; i < columns.size(); ++i)
        text += (i ? "," : "") + columns[i];
    return text;
}

// Feeds every field into one running seed, unlike id, which leaves the texts out. The order of the
// steps is part of the result, so reordering them or the columns changes what is combined.
uint64_t ProfileCase::hash() const
{
    uint64_t seed = rawValue(type);
    for (const std::string* text : {&name, &description, &nameTranslationKey, &descriptionTranslationKey})
        cvorn::stablehash::combine(seed, cvorn::stablehash::text(*text));
    // The count goes in ahead of the names, so even an empty column list contributes a step.
    cvorn::stablehash::combine(seed, columns.size());
    for (const std::string& column : columns)
        cvorn::stablehash::combine(seed, cvorn::stablehash::text(column));
    return seed;
}

// Writes the type as its number and the texts in full. Renumbering the enum would change the
// meaning of saved cases, and these key names must match those fromJson reads.
Json ProfileCase::toJson() const
{
    Json value = Json::object();
    value["type"] = rawValue(type);
    value["name"] = name;
    value["description"] = description;
    value["nameTranslationKey"] = nameTranslationKey;
    value["descriptionTranslationKey"] = descriptionTranslationKey;
    value["columns"] = columns;
    return value;
}

// Reads back what toJson writes. The type is settled before the other fields are read, so an
// unknown number is reported ahead of any problem with the texts or columns.
ProfileCase ProfileCase::fromJson(const Json& value)
{
    json::requireObject(value, "a profile case");
    const int64_t raw = json::int64(value, "type");
    // The range is tested before the cast to uint8_t, which would wrap 256 to 0 and accept it as
    // the first case. Values from 25 to 255 pass this test and are turned down by the catalogue
    // limit instead.
    const std::optional<ProfileCaseType> type
        = raw >= 0 && raw <= 255 ? profileCaseTypeFromRawValue(uint8_t(raw)) : std::nullopt;
    if (!type)
        throw DecodingError(DecodingError::Kind::dataCorrupted,
            "Cannot initialize ProfileCaseType from invalid raw value " + std::to_string(raw));
    return ProfileCase{*type, json::string(value, "name"), json::string(value, "description"),
        json::string(value, "nameTranslationKey"), json::string(value, "descriptionTranslationKey"),
        json::stringList(value, "columns")};
}

// Filled by position, with four strings in a row, so a change of field order in CProfileCase would
// still compile and mix up the texts.
cvorn::CProfileCase ProfileCase::toCProfileCase() const
{
    return cvorn::CProfileCase{rawValue(type), name, description, nameTranslationKey, descriptionTranslationKey, columns};
}

// Defines one factory method per use. The parameter stands for both the method's name and the
// enumerator, so the two must be spelled alike; within the macro it does not mean the caseName
// function.
#define VORN_PROFILE_CASE(caseName)                                                                                    \
    ProfileCase ProfileCase::caseName(std::vector<std::string> columns)                                                \
    {                                                                                                                  \
        return ofType(ProfileCaseType::caseName, std::move(columns));                                                  \
    }
// These cases take the columns they apply to, and the list is moved through to ofType.
VORN_PROFILE_CASE(correlationAnalysis)
VORN_PROFILE_CASE(numericDescriptiveStats)
VORN_PROFILE_CASE(numericQuantiles)
VORN_PROFILE_CASE(numericShapeAnalysis)
VORN_PROFILE_CASE(numericZeros)
VORN_PROFILE_CASE(numericNegatives)
VORN_PROFILE_CASE(numericMonotonicity)
VORN_PROFILE_CASE(categoricalFrequency)
VORN_PROFILE_CASE(categoricalCardinality)
VORN_PROFILE_CASE(categoricalImbalance)
VORN_PROFILE_CASE(categoricalLength)
VORN_PROFILE_CASE(booleanBalance)
VORN_PROFILE_CASE(dateTimeRange)
VORN_PROFILE_CASE(dateTimeGaps)
VORN_PROFILE_CASE(constantDetection)
VORN_PROFILE_CASE(uniquenessAnalysis)
VORN_PROFILE_CASE(numericOutliers)
VORN_PROFILE_CASE(numericInfinite)
VORN_PROFILE_CASE(dateTimeComponents)
VORN_PROFILE_CASE(dateTimeDuplicates)
VORN_PROFILE_CASE(dateTimeRecency)
VORN_PROFILE_CASE(numericHistogram)
#undef VORN_PROFILE_CASE

ProfileCase ProfileCase::missingCells() { return ofType(ProfileCaseType::missingCells); }
// Takes no columns, as the count concerns whole rows; ofType's default argument supplies the list.
ProfileCase ProfileCase::duplicateRows() { return ofType(ProfileCaseType::duplicateRows); }
// Like duplicateRows, it looks at entire rows and so leaves the column list to the default.
ProfileCase ProfileCase::nullRows() { return ofType(ProfileCaseType::nullRows); }

} // namespace vorn
