#pragma once
// One notice about a frame for the advisory centre and the assistant: a
// finding about a column (from the engine), a failure while computing the
// frame, or an optimisation hint, with the values and counts behind it and
// its localised texts.
//
// Made on any thread; afterwards only frameName changes, by its owner. Texts
// are looked up in the translations table on every read (LocalizedString.h).

#include "VornCore/Preview/UnreadLines.h"
#include "VornCore/Errors/VornError.h"
#include "VornCore/Foundation/Uuid.h"
#include "VornCore/Sources/FlowSource.h"
#include "VornCore/Types/CastableType.h"
#include "VornCore/Values/AnyDatabaseValue.h"

#include "CVornCore/Preview/CAdvisory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class AdvisoryCategory { suggestion, warning, error, optimization };

enum class AdvisoryType {
    warningTrailingCharacters,
    warningPotentialNulls,
    suggestionFloatToIntCastPotential,
    suggestionPotentialNumber,
    errorCompute,
    errorFilter,
    errorCustomColumn,
    optimizationMissingDescriptions,
    // Lines of a CSV file the frame leaves out (UnreadLines); made by the
    // application with its own initialiser, never by the engine's findings.
    warningUnreadLines,
};

[[nodiscard]] std::string_view caseName(AdvisoryCategory category);
[[nodiscard]] std::string_view caseName(AdvisoryType type);

class Advisory {
public:
    // An error advisory: no column, the String type, no values.
    Advisory(const Uuid& dataframeId, std::string dataframeName, FlowSourceType dataframeType, AdvisoryType errorType,
        std::optional<VornError> error);
    // An optimisation advisory.
    Advisory(const Uuid& dataframeId, std::string dataframeName, FlowSourceType dataframeType,
        AdvisoryType optimizationType);
    // The lines the frame leaves out of the CSV files it reads (not empty):
    // a warning about no column, the line numbers listed as BigInt values
    // (file by file), the count of each file's lines as the counts.
    Advisory(const Uuid& dataframeId, std::string dataframeName, FlowSourceType dataframeType,
        std::vector<UnreadLines> unreadLines);
    // A column finding of the engine; nothing for a category above 2 or a
    // kind above 3.
    static std::optional<Advisory> fromCAdvisory(const Uuid& dataframeId, std::string dataframeName,
        FlowSourceType dataframeType, const cvorn::CAdvisory& cAdvisory);

    [[nodiscard]] const Uuid& frameId() const noexcept { return m_frameId; }
    [[nodiscard]] const std::string& frameName() const noexcept { return m_frameName; }
    void setFrameName(std::string name) { m_frameName = std::move(name); }
    [[nodiscard]] FlowSourceType frameType() const noexcept { return m_frameType; }
    [[nodiscard]] const std::string& columnName() const noexcept { return m_columnName; }
    [[nodiscard]] AdvisoryCategory category() const noexcept { return m_category; }
    [[nodiscard]] AdvisoryType type() const noexcept { return m_type; }
    [[nodiscard]] const CastableType& valuesType() const noexcept { return m_valuesType; }
    [[nodiscard]] const std::vector<OptionalDatabaseValue>& values() const noexcept { return m_values; }
    [[nodiscard]] const std::vector<int64_t>& counts() const noexcept { return m_counts; }
    [[nodiscard]] const std::optional<VornError>& error() const noexcept { return m_error; }
    // The files and lines of an unread-lines warning; empty for every other.
    [[nodiscard]] const std::vector<UnreadLines>& unreadLines() const noexcept { return m_unreadLines; }

    // frameId, "-", columnName, "-", the category's and the type's case names.
    [[nodiscard]] std::string id() const;
    [[nodiscard]] bool isSuggestion() const noexcept { return m_category == AdvisoryCategory::suggestion; }
    [[nodiscard]] bool isWarning() const noexcept { return m_category == AdvisoryCategory::warning; }
    [[nodiscard]] bool isError() const noexcept { return m_category == AdvisoryCategory::error; }
    [[nodiscard]] bool isOptimization() const noexcept { return m_category == AdvisoryCategory::optimization; }

    [[nodiscard]] std::string title() const;
    [[nodiscard]] std::string description() const;
    // The suggested action, when there is one.
    [[nodiscard]] std::optional<std::string> solution() const;

    // Every key the texts are looked up by (their English texts ship with
    // the core's texts, resources/ErrorTexts.json).
    [[nodiscard]] static std::vector<std::string> translationKeys();

private:
    Advisory() = default;

    Uuid m_frameId;
    std::string m_frameName;
    FlowSourceType m_frameType = FlowSourceType::local;
    std::string m_columnName;
    AdvisoryCategory m_category = AdvisoryCategory::error;
    AdvisoryType m_type = AdvisoryType::errorCompute;
    CastableType m_valuesType = CastableType::String();
    std::vector<OptionalDatabaseValue> m_values;
    std::vector<int64_t> m_counts;
    std::optional<VornError> m_error;
    std::vector<UnreadLines> m_unreadLines;
};

} // namespace vorn
