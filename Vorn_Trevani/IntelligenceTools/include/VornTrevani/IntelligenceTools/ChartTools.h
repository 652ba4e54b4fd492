#pragma once
// The assistant's chart tools: create_chart opens a dataset's chart with
// columns on its axes; get_chart and get_chart_item read the focused chart;
// apply_chart_edits, set_chart_encoding, add_chart_item and
// remove_chart_item change it under the revision get_chart returned, each
// one undo step. Edits travel as JSON data to the chart page; nothing the
// model writes runs as code.
//
// Each tool is a value holding its target; the runs block on the run's
// worker while the target works on the main thread.

#include "VornTrevani/IntelligenceTools/IntelligenceChartTarget.h"
#include "VornTrevani/IntelligenceTools/IntelligenceToolbox.h"

#include <VornCore/Foundation/Json.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

struct GetChartTool {
    std::string name = "get_chart";
    std::string summary = "Reads the focused chart as a compact YAML outline. Always call this before editing; item IDs and "
                          "the revision are required by the other chart tools.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    std::shared_ptr<IntelligenceChartTarget> target;

    struct Arguments {
        static Arguments decode(const IntelligenceArguments&) { return {}; }
    };
    static IntelligenceToolSchema schema() { return {}; }
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

struct GetChartItemTool {
    std::string name = "get_chart_item";
    std::string summary = "Reads one item from the focused chart using an exact itemId from get_chart. Use it when the "
                          "outline does not show enough detail for a safe edit.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::readOnly;
    bool endsRun = false;
    std::shared_ptr<IntelligenceChartTarget> target;

    struct Arguments {
        std::string itemId;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json)
        {
            return {json.requiredString("itemId"), json.optionalString("reason")};
        }
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

struct ApplyChartEditsTool {
    std::string name = "apply_chart_edits";
    std::string summary
        = "Applies one or more small visual/property edits to the focused chart as one undoable transaction, including "
          "axis tick formats (currency, percent, date styles) and per-datum data labels on marks. Uses exact item IDs and "
          "the current revision from get_chart; it never rewrites the whole chart or changes axis data bindings.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceChartTarget> target;

    struct Edit {
        std::string itemId;
        std::string property;
        // As the model wrote it (1 and 1.0 stay apart); bare JSON data.
        Json value;
    };
    struct Arguments {
        int64_t expectedRevision = 0;
        std::vector<Edit> edits;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json);
    };
    static IntelligenceToolSchema schema();
    // The JSON edit list the chart page applies: one {"itemId","set"} object
    // per edit, in order, the property path nested into "set".
    [[nodiscard]] static std::string editsJSON(const std::vector<Edit>& edits);
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

struct SetChartEncodingTool {
    std::string name = "set_chart_encoding";
    std::string summary
        = "Changes one chart-intent encoding through the focused exploration's shelves, toolbar, and resolver. Use it for "
          "axis columns, visual column encodings, series, series layout, mark type, aggregation (shelf aggregate, grouping "
          "column, date granularity), or the colors of a column-driven color scale; call get_chart again before another "
          "change.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceChartTarget> target;

    struct Operation {
        std::string kind;
        std::optional<std::string> shelf, column, markId, channel, layout, chartType, aggregation, granularity, category,
            color;
        std::optional<std::vector<std::string>> colors;
        std::optional<std::string> comparison; // the JSON key "operator"
        std::optional<std::vector<std::string>> values;
        // Throws IntelligenceChartTargetError (rejected) for a missing field
        // or an unknown kind.
        [[nodiscard]] IntelligenceChartEncodingChange encodingChange() const;
    };
    struct Arguments {
        int64_t expectedRevision = 0;
        Operation operation;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json);
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

struct CreateChartTool {
    std::string name = "create_chart";
    std::string summary
        = "Opens a chart for an existing dataset and puts the given columns on its axes, reusing the dataset's chart if it "
          "already has one. Provide exact dataset and column names. The chart type is chosen automatically from the axis "
          "column types; an optional categorical series splits the mark.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceChartCreationTarget> target;

    using Arguments = CreateChartArguments;
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

struct AddChartItemTool {
    std::string name = "add_chart_item";
    std::string summary
        = "Adds one element to the focused chart: a text label, a legend, or a line / range / box annotation. Give "
          "annotations their anchors here \u2014 axis plus value (line) or start/end (range), or the four box edges \u2014 as "
          "numbers, ISO dates on a time axis, or category names on a categorical axis. Without anchors the element lands at a "
          "default spot.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceChartTarget> target;

    struct Arguments {
        int64_t expectedRevision = 0;
        std::string kind;
        std::optional<std::string> text, axis;
        std::optional<Json> value, start, end, xStart, xEnd, yStart, yEnd, position;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json);
        // The new element's initial properties as a JSON object, or none.
        [[nodiscard]] std::optional<std::string> propertiesJSON() const;
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

struct RemoveChartItemTool {
    std::string name = "remove_chart_item";
    std::string summary = "Removes one user-placed element \u2014 a text label or an annotation \u2014 from the focused chart. "
                          "Axes, marks, and legends are chart structure and cannot be removed.";
    IntelligenceToolEffects effects = IntelligenceToolEffects::editsDocument;
    bool endsRun = false;
    std::shared_ptr<IntelligenceChartTarget> target;

    struct Arguments {
        int64_t expectedRevision = 0;
        std::string itemId;
        std::optional<std::string> reason;
        static Arguments decode(const IntelligenceArguments& json);
    };
    static IntelligenceToolSchema schema();
    IntelligenceToolOutput run(const Arguments& arguments, const IntelligenceToolContext& context) const;
};

// The chart tools in toolbox order: create_chart over the creation target,
// then the six focused-chart tools sharing one target.
[[nodiscard]] std::vector<AnyIntelligenceTool> makeChartTools(std::shared_ptr<IntelligenceChartCreationTarget> creation,
    std::shared_ptr<IntelligenceChartTarget> focused);

} // namespace vorn
