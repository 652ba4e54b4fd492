#pragma once
// What an open exploration offers the assistant's chart tools: read the
// chart's outline and one item, apply property edits, carry out one
// encoding change, add or remove a placed element — each guarded by the
// chart's revision, each committed like the user's own edit (one undo
// step). The assistant's side adapts this interface; the exploration knows
// nothing of the assistant.
//
// Every operation answers once through its completion, on the main thread,
// with a value or a refusal (never an exception). Main thread only.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <VornCore/Filters/FilterRule.h>
#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include <QObject>
#include <QString>

#include <map>

namespace vorn {

// Why an operation did not happen, in the words the assistant reads.
struct AssistantChartRefusal {
    enum class Kind { stale, itemUnavailable, rejected, unavailable, notReady };
    Kind kind = Kind::rejected;
    // stale: the revision read and the revision now.
    int64_t expected = 0;
    int64_t current = 0;
    // itemUnavailable: the item id; rejected: the refusal text.
    std::string text;

    static AssistantChartRefusal stale(int64_t expected, int64_t current) { return {Kind::stale, expected, current, {}}; }
    static AssistantChartRefusal itemUnavailable(std::string id) { return {Kind::itemUnavailable, 0, 0, std::move(id)}; }
    static AssistantChartRefusal rejected(std::string text) { return {Kind::rejected, 0, 0, std::move(text)}; }
    static AssistantChartRefusal unavailable() { return {Kind::unavailable, 0, 0, {}}; }
    static AssistantChartRefusal notReady() { return {Kind::notReady, 0, 0, {}}; }
    friend bool operator==(const AssistantChartRefusal&, const AssistantChartRefusal&) = default;
};

struct IntelligenceChartSnapshot {
    std::string chartId;
    int64_t revision = 0;
    std::string outline;
    friend bool operator==(const IntelligenceChartSnapshot&, const IntelligenceChartSnapshot&) = default;
};

struct IntelligenceChartWarning {
    std::string code;
    std::optional<std::string> itemId;
    std::string message;
    friend bool operator==(const IntelligenceChartWarning&, const IntelligenceChartWarning&) = default;
};

struct IntelligenceChartMutationBody {
    enum class Kind { outline, changes };
    Kind kind = Kind::changes;
    std::string text;
    friend bool operator==(const IntelligenceChartMutationBody&, const IntelligenceChartMutationBody&) = default;
};

struct IntelligenceChartMutation {
    std::string chartId;
    int64_t revision = 0;
    IntelligenceChartMutationBody body;
    std::vector<IntelligenceChartWarning> warnings;
    friend bool operator==(const IntelligenceChartMutation&, const IntelligenceChartMutation&) = default;
};

// One intent-level change of what the chart shows. Texts are kept as the
// model wrote them; the exploration reads them against its tables when it
// carries the change out.
struct IntelligenceChartEncodingChange {
    enum class Kind {
        bindAxis,
        clearAxis,
        bindVisual,
        clearVisual,
        setSeries,
        setSeriesLayout,
        setChartType,
        setAggregate,
        setGrouping,
        setGranularity,
        setColorPalette,
        setCategoryColor,
        setFilter,
        clearFilter,
        clearSeries
    };
    Kind kind = Kind::clearSeries;
    std::string shelf;
    // Optional for setGrouping and clearFilter (none: clear all).
    std::optional<std::string> column;
    std::string markId;
    std::string channel;
    // The layout name, the chart type name.
    std::string name;
    // setAggregate: none clears the pin.
    std::optional<std::string> aggregation;
    std::string granularity;
    std::vector<std::string> colors;
    std::string category;
    std::string color;
    std::string comparison;
    std::vector<std::string> values;
    friend bool operator==(const IntelligenceChartEncodingChange&, const IntelligenceChartEncodingChange&) = default;
};

template <class Value>
using AssistantChartOutcome = std::variant<Value, AssistantChartRefusal>;

class AssistantChartOperations {
public:
    template <class Value>
    using Done = std::function<void(AssistantChartOutcome<Value>)>;
    // A setFilter's rule, made by the caller from the change against the
    // dataset frame's schema. None: the caller refused the request and keeps
    // its own reason (the operation then answers an empty rejection).
    using FilterRuleMaker
        = std::function<std::optional<FilterRule>(const IntelligenceChartEncodingChange&, const Schema&)>;

    virtual ~AssistantChartOperations() = default;

    virtual void intelligenceChartOutline(Done<IntelligenceChartSnapshot> done) = 0;
    virtual void intelligenceChartDetail(const std::string& itemId, Done<std::string> done) = 0;
    virtual void applyIntelligenceChartEdits(const std::string& editsJSON, int64_t expectedRevision,
        const std::string& actionName, Done<IntelligenceChartMutation> done)
        = 0;
    virtual void applyIntelligenceChartEncodingChange(const IntelligenceChartEncodingChange& change,
        int64_t expectedRevision, const std::string& actionName, const FilterRuleMaker& filterRule,
        Done<IntelligenceChartMutation> done)
        = 0;
    virtual void addIntelligenceChartItem(const std::string& kind, const std::optional<std::string>& text,
        const std::optional<std::string>& propertiesJSON, int64_t expectedRevision, const std::string& actionName,
        Done<IntelligenceChartMutation> done)
        = 0;
    virtual void removeIntelligenceChartItem(const std::string& itemId, int64_t expectedRevision,
        Done<IntelligenceChartMutation> done)
        = 0;
    // A new chart's axes (bottom, left) and series, each binding skipped when
    // it is in place already and otherwise its own undo step; answers the
    // first refusal. No revision is checked.
    virtual void bindIntelligenceChartAxes(const std::string& horizontalAxis, const std::string& verticalAxis,
        const std::optional<std::string>& series, const std::string& actionName, Done<bool> done)
        = 0;
};

class Document;

// The assistant operations of the explorations a document's window has
// loaded, by chart item id: the assistant finds the chart of the selected
// tab here. Owned by the document (a child object); entries are added and
// removed by the operations' owners as their tabs load and go.
class AssistantChartRegistry final : public QObject {
    Q_OBJECT

public:
    // The document's registry, made on first use.
    static AssistantChartRegistry& of(Document& document);

    void add(const Uuid& chartId, AssistantChartOperations* operations);
    // Only when `operations` is still the entry (a reloaded tab replaced it).
    void remove(const Uuid& chartId, const AssistantChartOperations* operations);
    [[nodiscard]] AssistantChartOperations* find(const Uuid& chartId) const;

signals:
    // The chart's operations are there (its tab loaded its content).
    void added(const QString& chartId);

private:
    using QObject::QObject;
    std::map<Uuid, AssistantChartOperations*> m_entries;
};

} // namespace vorn
