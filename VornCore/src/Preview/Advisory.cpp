/*
 * Builds advisories about a data frame and turns each into an id, a localized title, a description
 * and, for some, a suggested action. The constructors fix the category for errors, optimizations
 * and unread lines, while fromCAdvisory converts a cvorn record after checking its enum numbers.
 * The text methods switch on m_type first; the three error types leave the switch and are worded
 * from the stored VornError instead. Each localization key used here also has to appear in
 * translationKeys.
 */
#include "VornCore/Preview/Advisory.h"

#include "VornCore/Errors/LocalizedString.h"
#include "Values/CAnyDBValueConversion.h"

#include "Support/Utf8.h"

#include <array>
#include <filesystem>
#include <numeric>
#include <utility>

namespace vorn {

namespace {

// Titles and actions of error advisories, by the prefix of the error's code,
// tested in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> errorTitles = {{
    {"error.file", "advisory.error.file.title"},
    {"error.credentials", "advisory.error.credentials.title"},
    {"error.connection", "advisory.error.connection.title"},
    {"error.query", "advisory.error.query.title"},
    {"error.export", "advisory.error.export.title"},
    {"error.schema", "advisory.error.schema.title"},
}};
// Stands in for both title and description when an error advisory holds no error, and for the
// title when the error's code matches no prefix in the table.
constexpr std::string_view unknownError = "advisory.error.unknown";

// Each file's name and its first unread lines ("sales.csv 501, 1501, …"),
// files joined by "; ": numbers and names only, the same in every language.
std::string unreadLinesList(const std::vector<UnreadLines>& files)
{
    std::string list;
    for (const UnreadLines& file : files) {
        // Only the last path component is shown, so files of the same name in different folders
        // look alike in the list.
        list += (list.empty() ? "" : "; ") + detail::validUtf8(std::filesystem::path(file.path).filename().string());
        for (size_t i = 0; i < file.firstLines.size(); ++i)
            list += (i ? ", " : " ") + std::to_string(file.firstLines[i]);
        if (file.count > int64_t(file.firstLines.size()))
            list += ", \xE2\x80\xA6"; // …
    }
    return list;
}

} // namespace

// These names become part of Advisory::id(), so changing one changes the ids of the advisories in
// that category.
std::string_view caseName(AdvisoryCategory category)
{
    switch (category) {
    case AdvisoryCategory::suggestion: return "suggestion";
    case AdvisoryCategory::warning: return "warning";
    case AdvisoryCategory::error: return "error";
    case AdvisoryCategory::optimization: return "optimization";
    }
    return "error";
}

std::string_view caseName(AdvisoryType type)
{
    switch (type) {
    case AdvisoryType::warningTrailingCharacters: return "warningTrailingCharacters";
    case AdvisoryType::warningPotentialNulls: return "warningPotentialNulls";
    case AdvisoryType::suggestionFloatToIntCastPotential: return "suggestionFloatToIntCastPotential";
    case AdvisoryType::suggestionPotentialNumber: return "suggestionPotentialNumber";
    case AdvisoryType::errorCompute: return "errorCompute";
    case AdvisoryType::errorFilter: return "errorFilter";
    case AdvisoryType::errorCustomColumn: return "errorCustomColumn";
    case AdvisoryType::optimizationMissingDescriptions: return "optimizationMissingDescriptions";
    case AdvisoryType::warningUnreadLines: return "warningUnreadLines";
    }
    return "errorCompute";
}

// The type is stored as passed and the category is error whatever it is. Without an error the
// advisory is still valid and takes the unknown-error texts. No column name is set, so the id
// tells such advisories apart only by frame and type.
Advisory::Advisory(const Uuid& dataframeId, std::string dataframeName, FlowSourceType dataframeType,
    AdvisoryType errorType, std::optional<VornError> error)
    : m_frameId(dataframeId)
    , m_frameName(std::move(dataframeName))
    , m_frameType(dataframeType)
    , m_category(AdvisoryCategory::error)
    , m_type(errorType)
    , m_error(std::move(error))
{
}

// Four arguments select this overload and with it the optimization category. An error advisory
// without a VornError must therefore pass an explicit nullopt as its fifth argument.
Advisory::Advisory(const Uuid& dataframeId, std::string dataframeName, FlowSourceType dataframeType,
    AdvisoryType optimizationType)
    : m_frameId(dataframeId)
    , m_frameName(std::move(dataframeName))
    , m_frameType(dataframeType)
    , m_category(AdvisoryCategory::optimization)
    , m_type(optimizationType)
{
}

// Flattens the files into the general sample fields. Files with first lines {501, 1501} and {7}
// and counts 5 and 1 give m_values 501, 1501, 7 and m_counts 5, 1, so the two lists do not run in
// parallel.
Advisory::Advisory(const Uuid& dataframeId, std::string dataframeName, FlowSourceType dataframeType,
    std::vector<UnreadLines> unreadLines)
    : m_frameId(dataframeId)
    , m_frameName(std::move(dataframeName))
    , m_frameType(dataframeType)
    , m_category(AdvisoryCategory::warning)
    , m_type(AdvisoryType::warningUnreadLines)
    , m_valuesType(CastableType::BigInt())
    , m_unreadLines(std::move(unreadLines))
{
    // Reads the member, because the parameter of nearly the same name has already been moved from.
    for (const UnreadLines& file : m_unreadLines) {
        for (const int64_t line : file.firstLines)
            m_values.emplace_back(AnyDatabaseValue(line));
        m_counts.push_back(file.count);
    }
}

std::optional<Advisory> Advisory::fromCAdvisory(const Uuid& dataframeId, std::string dataframeName,
    FlowSourceType dataframeType, const cvorn::CAdvisory& cAdvisory)
{
    // Checks the numbers before the casts below. The conversion to uint32_t turns a negative value
    // into a huge one (-1 becomes 4294967295), so a single comparison rejects both ends. The casts
    // keep the number, so the categories 0 to 2 and the types 0 to 3 must mean the same in both
    // enums.
    if (uint32_t(cAdvisory.category) > 2 || uint32_t(cAdvisory.type) > 3)
        return std::nullopt;
    Advisory advisory;
    advisory.m_frameId = dataframeId;
    advisory.m_frameName = std::move(dataframeName);
    advisory.m_frameType = dataframeType;
    advisory.m_columnName = detail::validUtf8(cAdvisory.column_name);
    advisory.m_category = static_cast<AdvisoryCategory>(cAdvisory.category);
    advisory.m_type = static_cast<AdvisoryType>(cAdvisory.type);
    advisory.m_valuesType = CastableType(cAdvisory.values_type);
    for (const cvorn::CAnyDBValue& value : cAdvisory.values)
        advisory.m_values.push_back(fromCAnyDBValue(value));
    // Kept as delivered. The titles of these advisories count m_values, not these numbers.
    advisory.m_counts = cAdvisory.counts;
    return advisory;
}

// Built from frame, column, category and type only. The frame's name, the error and the sample
// values are left out, so two advisories that differ only in those share an id.
std::string Advisory::id() const
{
    return m_frameId.toString() + "-" + m_columnName + "-" + std::string(caseName(m_category)) + "-"
        + std::string(caseName(m_type));
}

std::string Advisory::title() const
{
    // The number of sample values held, made signed 64-bit for the %lld placeholders. Zero takes
    // the plural text, since only exactly 1 counts as singular.
    const auto sampleCount = static_cast<int64_t>(m_values.size());
    switch (m_type) {
    case AdvisoryType::warningTrailingCharacters:
        return sampleCount == 1 ? localizedString("advisory.warning.trailing_characters.singular")
                                : localizedString("advisory.warning.trailing_characters.plural.%lld", {sampleCount});
    case AdvisoryType::warningPotentialNulls:
        return sampleCount == 1
            ? localizedString("advisory.warning.potential_nulls.singular.%@", {m_columnName})
            : localizedString("advisory.warning.potential_nulls.plural.%@.%lld", {m_columnName, sampleCount});
    case AdvisoryType::suggestionFloatToIntCastPotential: return localizedString("advisory.suggestion.cast_to_integer");
    case AdvisoryType::suggestionPotentialNumber: return localizedString("advisory.suggestion.cast_to_number");
    case AdvisoryType::optimizationMissingDescriptions:
        return localizedString("advisory.optimization.missing_descriptions.title");
    case AdvisoryType::warningUnreadLines: {
        // Sums the totals of all files, not the line numbers listed: counts 5 and 1 give 6. The
        // int64_t start value makes the sum run in 64 bits; a plain 0 would make it an int.
        const int64_t lines = std::accumulate(m_counts.begin(), m_counts.end(), int64_t(0));
        return lines == 1 ? localizedString("advisory.warning.unread_lines.singular")
                          : localizedString("advisory.warning.unread_lines.plural.%lld", {lines});
    }
    // Listed without a default label, so a compiler that warns about unhandled enum values can
    // point out a new type. The error handling below serves all three.
    case AdvisoryType::errorCompute:
    case AdvisoryType::errorFilter:
    case AdvisoryType::errorCustomColumn: break;
    }
    if (m_error) {
        // The first matching prefix wins, so a longer, more specific prefix would have to stand
        // before a shorter one that it begins with.
        for (const auto& [prefix, key] : errorTitles) {
            if (m_error->hasCodePrefix(prefix))
                return localizedString(key);
        }
    }
    return localizedString(unknownError);
}

// For errors the text comes from the VornError itself. Unlike in title(), the code's prefix plays
// no part, so an error with an unlisted code still gets its own description under the
// unknown-error title.
std::string Advisory::description() const
{
    switch (m_type) {
    case AdvisoryType::warningTrailingCharacters:
        return localizedString("advisory.warning.trailing_characters.description");
    case AdvisoryType::warningPotentialNulls: return localizedString("advisory.warning.potential_nulls.description");
    case AdvisoryType::suggestionFloatToIntCastPotential:
        // The placeholder receives the name of the type the sample values have.
        return localizedString(
            "advisory.suggestion.cast_to_integer.description.%@", {m_valuesType.stringTypeRepresentation()});
    case AdvisoryType::suggestionPotentialNumber:
        return localizedString("advisory.suggestion.cast_to_number.description");
    case AdvisoryType::optimizationMissingDescriptions:
        return localizedString("advisory.optimization.missing_descriptions.description");
    case AdvisoryType::warningUnreadLines:
        return localizedString("advisory.warning.unread_lines.description.%@", {unreadLinesList(m_unreadLines)});
    case AdvisoryType::errorCompute:
    case AdvisoryType::errorFilter:
    case AdvisoryType::errorCustomColumn: break;
    }
    return m_error ? m_error->errorDescription() : localizedString(unknownError);
}

// The label of the action that would resolve the advisory, or nullopt when there is none to offer.
std::optional<std::string> Advisory::solution() const
{
    switch (m_type) {
    case AdvisoryType::warningTrailingCharacters: return localizedString("advisory.action.trim");
    case AdvisoryType::warningPotentialNulls: return localizedString("advisory.action.convert");
    case AdvisoryType::suggestionPotentialNumber: return localizedString("advisory.action.cast_column");
    case AdvisoryType::suggestionFloatToIntCastPotential:
    case AdvisoryType::optimizationMissingDescriptions:
    case AdvisoryType::warningUnreadLines: return std::nullopt;
    case AdvisoryType::errorCompute:
    case AdvisoryType::errorFilter:
    case AdvisoryType::errorCustomColumn: break;
    }
    // Among errors only these two groups have an action. Other codes, and an error advisory
    // without an error, end at the nullopt below.
    if (m_error && m_error->hasCodePrefix("error.file"))
        return localizedString("advisory.action.browse");
    if (m_error && m_error->hasCodePrefix("error.credentials"))
        return localizedString("advisory.action.reconnect");
    return std::nullopt;
}

// Lists the keys this code can ask for. The literals are kept by hand and must match those in
// title(), description() and solution() exactly, placeholders included.
std::vector<std::string> Advisory::translationKeys()
{
    std::vector<std::string> keys = {"advisory.warning.trailing_characters.singular",
        "advisory.warning.trailing_characters.plural.%lld", "advisory.warning.potential_nulls.singular.%@",
        "advisory.warning.potential_nulls.plural.%@.%lld", "advisory.suggestion.cast_to_integer",
        "advisory.suggestion.cast_to_number", "advisory.optimization.missing_descriptions.title",
        "advisory.warning.trailing_characters.description", "advisory.warning.potential_nulls.description",
        "advisory.suggestion.cast_to_integer.description.%@", "advisory.suggestion.cast_to_number.description",
        "advisory.optimization.missing_descriptions.description", "advisory.action.trim", "advisory.action.convert",
        "advisory.action.cast_column", "advisory.action.browse", "advisory.action.reconnect",
        "advisory.warning.unread_lines.singular", "advisory.warning.unread_lines.plural.%lld",
        "advisory.warning.unread_lines.description.%@", std::string(unknownError)};
    // Taken from the table, so a new row there is listed without a change here. Only the title
    // keys are added; the prefixes are not translated.
    for (const auto& [prefix, key] : errorTitles)
        keys.emplace_back(key);
    return keys;
}

} // namespace vorn
