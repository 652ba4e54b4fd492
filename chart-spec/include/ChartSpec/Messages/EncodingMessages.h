/*
 * Carries a two-step exchange about driving a mark's channel from a data column. A capability
 * query names the mark kind, the channel and either a candidate or a column; its answer is an
 * EncodingCapability, and only the Encoding case of that answer holds an EncodingPlan. The plan
 * then goes into an EncodingBindingQuery, which is answered by a ResolvedEncodingBinding.
 * EncodingCapabilitiesQuery leaves the channel out and is answered by a map from channel to
 * capability. The types are plain values without shared state, and the codecs declared at the end
 * turn them into JSON and back.
 */
#pragma once
// What a data column can drive on a mark, and the binding that does it: the
// chart page's answers to setEncodingDropTarget, encodingCapability,
// encodingCapabilities and encodingBinding, with their requests and the
// small vocabularies they share (mark kinds, channels, grains, scales).
//
// JSON: one object per value, members in the order below, absent members
// left out; a missing or null optional reads as absent, a missing required
// member fails the read, unknown members are ignored. Tagged unions carry
// their case under "type" (ResolvedEncodingBinding under "property"); an
// unknown tag is data corrupted at that key: "<Type>: invalid type \"<tag>\""
// ("ResolvedEncodingBinding: invalid property \"<tag>\"").

#include "ChartSpec/Items/MarkStyle.h"
#include "ChartSpec/Messages/AdvisorMessages.h"
#include "ChartSpec/Values/Bindings.h"
#include "ChartSpec/Items/ResolvedEncodingBinding.h"
#include "ChartSpec/Values/SeriesEncoding.h"

#include <map>
#include <variant>

namespace vorn::chart {

// Narrower than the set of chart items: the rule mark has colour and opacity bindings of its own
// but no kind here, and neither have the rect and text items.
enum class MarkKind { bar, line, area, point, cell, functionPlot };
// The order matters: EncodingCapabilities is a std::map keyed by this enum, so it iterates as
// color, size, opacity, shape, label. Moving an enumerator changes that order.
enum class EncodingChannel { color, size, opacity, shape, label };
enum class EncodingGrain { oneValuePerMark, manyValuesPerMark, undefined };
enum class EncodingScale { sequentialColor, ordinalColor, linearNumber, shapePalette, directValue };

template <>
struct EnumText<MarkKind> {
    static constexpr std::string_view typeName = "MarkKind";
    // The array size is written by hand and must grow with the enum. Too many rows for the size do
    // not compile, but too few do: a size of 7 with these six rows would leave a seventh pair of
    // MarkKind::bar and empty text. The other tables here follow the same rule.
    static constexpr std::array<std::pair<MarkKind, std::string_view>, 6> cases {{
        {MarkKind::bar, "bar"},
        {MarkKind::line, "line"},
        {MarkKind::area, "area"},
        {MarkKind::point, "point"},
        {MarkKind::cell, "cell"},
        {MarkKind::functionPlot, "functionPlot"},
    }};
};

template <>
struct EnumText<EncodingChannel> {
    static constexpr std::string_view typeName = "EncodingChannel";
    static constexpr std::array<std::pair<EncodingChannel, std::string_view>, 5> cases {{
        {EncodingChannel::color, "color"},
        {EncodingChannel::size, "size"},
        {EncodingChannel::opacity, "opacity"},
        {EncodingChannel::shape, "shape"},
        {EncodingChannel::label, "label"},
    }};
};

template <>
struct EnumText<EncodingGrain> {
    static constexpr std::string_view typeName = "EncodingGrain";
    static constexpr std::array<std::pair<EncodingGrain, std::string_view>, 3> cases {{
        {EncodingGrain::oneValuePerMark, "oneValuePerMark"},
        {EncodingGrain::manyValuesPerMark, "manyValuesPerMark"},
        {EncodingGrain::undefined, "undefined"},
    }};
};

template <>
struct EnumText<EncodingScale> {
    static constexpr std::string_view typeName = "EncodingScale";
    static constexpr std::array<std::pair<EncodingScale, std::string_view>, 5> cases {{
        {EncodingScale::sequentialColor, "sequentialColor"},
        {EncodingScale::ordinalColor, "ordinalColor"},
        {EncodingScale::linearNumber, "linearNumber"},
        {EncodingScale::shapePalette, "shapePalette"},
        {EncodingScale::directValue, "directValue"},
    }};
};

// What one mark instance stands for: a row, the whole table, or each
// distinct combination of the key columns.
struct MarkGrain {
    // Carries no data, so two Row values are equal whenever they are compared and members() is an
    // empty tuple. As the first alternative of the variant, it is also what a default-constructed
    // MarkGrain holds.
    struct Row {
        friend bool operator==(const Row&, const Row&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(); }
    };
    struct WholeTable {
        friend bool operator==(const WholeTable&, const WholeTable&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(); }
    };
    // Compared as a vector, so order and duplicates count: keys {a, b} and {b, a} are unequal
    // although they form the same combinations. An empty list is still Keys and does not equal
    // WholeTable.
    struct Keys {
        std::vector<std::string> keys;
        friend bool operator==(const Keys&, const Keys&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(keys); }
    };
    std::variant<Row, WholeTable, Keys> grain;

    friend bool operator==(const MarkGrain&, const MarkGrain&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(grain); }
};

// The one caution: more categories than recommended.
struct EncodingCaution {
    int64_t recommendedMaximum = 0; // case highCardinality
    friend bool operator==(const EncodingCaution&, const EncodingCaution&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(recommendedMaximum); }
};

struct EncodingUnsupportedReason {
    enum class Case {
        markDoesNotBindData,
        channelUnavailable,
        kindUnsupported,
        tooManyCategories,
        undefinedAtMarkGrain,
        partitionUnsupported,
        columnNotFound
    };
    Case reason = Case::markDoesNotBindData;
    // Only for tooManyCategories: the allowed number of categories.
    int64_t maximum = 0;

    // Sets the reason and its limit together. The other cases need only the reason and leave
    // maximum at 0.
    static EncodingUnsupportedReason tooManyCategories(int64_t maximum) { return {Case::tooManyCategories, maximum}; }
    // The maximum counts only for tooManyCategories: {kindUnsupported, 5} equals {kindUnsupported,
    // 0}, while tooManyCategories(12) and tooManyCategories(20) differ. members() ties maximum for
    // each case, so comparing the tuples is stricter than this operator. A new case that uses the
    // number has to be added to this condition.
    friend bool operator==(const EncodingUnsupportedReason& a, const EncodingUnsupportedReason& b)
    {
        return a.reason == b.reason && (a.reason != Case::tooManyCategories || a.maximum == b.maximum);
    }
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(reason, maximum); }
};

struct EncodingCandidate {
    std::string columnName;
    DataKind kind = DataKind::numeric;
    EncodingGrain grain = EncodingGrain::oneValuePerMark;
    std::optional<int64_t> categoryCount;

    friend bool operator==(const EncodingCandidate&, const EncodingCandidate&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(columnName, kind, grain, categoryCount); }
};

struct EncodingPlan {
    EncodingChannel channel = EncodingChannel::color;
    EncodingScale scale = EncodingScale::ordinalColor;
    bool legendRecommended = false;
    std::optional<EncodingCaution> caution;

    friend bool operator==(const EncodingPlan&, const EncodingPlan&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(channel, scale, legendRecommended, caution); }
};

struct EncodingCapability {
    struct Encoding {
        EncodingPlan plan;
        friend bool operator==(const Encoding&, const Encoding&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(plan); }
    };
    struct RequiresSeries {
        std::vector<SeriesLayout> availableLayouts;
        friend bool operator==(const RequiresSeries&, const RequiresSeries&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(availableLayouts); }
    };
    struct RequiresAggregation {
        friend bool operator==(const RequiresAggregation&, const RequiresAggregation&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(); }
    };
    struct Unsupported {
        EncodingUnsupportedReason reason;
        friend bool operator==(const Unsupported&, const Unsupported&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(reason); }
    };
    // A default-constructed value holds the first alternative, Encoding with a default plan
    // (color, ordinalColor, no legend), and so reads as a supported encoding; set the case
    // explicitly when building an answer. Two Unsupported values compare through the reason's own
    // operator, which can ignore maximum.
    std::variant<Encoding, RequiresSeries, RequiresAggregation, Unsupported> capability;

    friend bool operator==(const EncodingCapability&, const EncodingCapability&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(capability); }
};

using EncodingCapabilities = std::map<EncodingChannel, EncodingCapability>;

struct EncodingDropTarget {
    std::string markId;
    MarkKind markKind = MarkKind::bar;

    friend bool operator==(const EncodingDropTarget&, const EncodingDropTarget&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(markId, markKind); }
};

// Built from a candidate (the other three absent), or from a column name
// with the mark's grain and the columns (the candidate absent).
struct EncodingCapabilityQuery {
    MarkKind markKind = MarkKind::bar;
    EncodingChannel channel = EncodingChannel::color;
    std::optional<EncodingCandidate> candidate;
    std::optional<std::string> columnName;
    std::optional<MarkGrain> markGrain;
    std::optional<std::vector<DataColumn>> columns;

    // The two factories keep the either-or rule; the struct itself is an open aggregate and
    // accepts a mix of both forms.
    static EncodingCapabilityQuery ofCandidate(MarkKind markKind, EncodingChannel channel, EncodingCandidate candidate);
    // Takes the column's name, not a DataColumn. The grain and the columns may each be absent as
    // well, so the column name is what marks this form. Absent columns and an empty vector are
    // different values.
    static EncodingCapabilityQuery ofColumn(MarkKind markKind, EncodingChannel channel, std::string columnName,
        std::optional<MarkGrain> markGrain, std::optional<std::vector<DataColumn>> columns);

    friend bool operator==(const EncodingCapabilityQuery&, const EncodingCapabilityQuery&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(markKind, channel, candidate, columnName, markGrain, columns); }
};

// The same two forms as EncodingCapabilityQuery without a channel, since the answer holds an entry
// per channel. A change to the candidate or column members of one query usually belongs in the
// other too.
struct EncodingCapabilitiesQuery {
    MarkKind markKind = MarkKind::bar;
    std::optional<EncodingCandidate> candidate;
    std::optional<std::string> columnName;
    std::optional<MarkGrain> markGrain;
    std::optional<std::vector<DataColumn>> columns;

    static EncodingCapabilitiesQuery ofCandidate(MarkKind markKind, EncodingCandidate candidate);
    static EncodingCapabilitiesQuery ofColumn(MarkKind markKind, std::string columnName, std::optional<MarkGrain> markGrain,
        std::optional<std::vector<DataColumn>> columns);

    friend bool operator==(const EncodingCapabilitiesQuery&, const EncodingCapabilitiesQuery&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(markKind, candidate, columnName, markGrain, columns); }
};

// A closed range [lower, upper], lower not above upper; JSON [lower, upper].
struct ClosedRange {
    // Equal bounds are allowed, so the default 0 to 0 is a valid range of one point. The struct
    // does not order its members: whoever fills it puts the smaller number first.
    double lower = 0;
    double upper = 0;
    friend bool operator==(const ClosedRange&, const ClosedRange&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(lower, upper); }
};

// Each option is absent or present independently of the others. An absent palette differs from an
// empty one: nullopt does not equal a vector without colours.
struct EncodingBindingOptions {
    std::optional<std::vector<Color>> categoricalPalette;
    std::optional<std::vector<Color>> sequentialRamp;
    std::optional<ClosedRange> markerSizeRange;
    std::optional<ClosedRange> opacityRange;

    friend bool operator==(const EncodingBindingOptions&, const EncodingBindingOptions&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(categoricalPalette, sequentialRamp, markerSizeRange, opacityRange); }
};

// The plan is the one an EncodingCapability::Encoding answer carries. The column comes either as a
// whole DataColumn or as a bare name, one factory for each.
struct EncodingBindingQuery {
    MarkKind markKind = MarkKind::bar;
    EncodingPlan plan;
    std::optional<DataColumn> column;
    std::optional<std::string> columnName;
    std::optional<EncodingBindingOptions> options;

    // Unlike ofColumn of the capability queries, which takes a name, this one takes the DataColumn
    // itself; ofColumnName is the counterpart for a name.
    static EncodingBindingQuery ofColumn(MarkKind markKind, EncodingPlan plan, DataColumn column,
        std::optional<EncodingBindingOptions> options);
    static EncodingBindingQuery ofColumnName(MarkKind markKind, EncodingPlan plan, std::string columnName,
        std::optional<EncodingBindingOptions> options);

    friend bool operator==(const EncodingBindingQuery&, const EncodingBindingQuery&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(markKind, plan, column, columnName, options); }
};

// The macro from AdvisorMessages.h declares a full specialisation of Codec with decode and encode,
// whose bodies are defined separately. A specialisation must be declared before the first use that
// would instantiate Codec for that type, so a new message needs its line here.
VORN_CHART_MESSAGE_CODEC(MarkGrain);
VORN_CHART_MESSAGE_CODEC(EncodingCaution);
VORN_CHART_MESSAGE_CODEC(EncodingUnsupportedReason);
VORN_CHART_MESSAGE_CODEC(EncodingCandidate);
VORN_CHART_MESSAGE_CODEC(EncodingPlan);
VORN_CHART_MESSAGE_CODEC(EncodingCapability);
// This name is an alias, so the specialisation applies to std::map<EncodingChannel,
// EncodingCapability> itself, wherever that type is used. The alias is also needed by the macro:
// written out, the comma between the map's arguments would split it into two macro arguments.
VORN_CHART_MESSAGE_CODEC(EncodingCapabilities);
VORN_CHART_MESSAGE_CODEC(EncodingDropTarget);
VORN_CHART_MESSAGE_CODEC(EncodingCapabilityQuery);
VORN_CHART_MESSAGE_CODEC(EncodingCapabilitiesQuery);
VORN_CHART_MESSAGE_CODEC(EncodingBindingOptions);
VORN_CHART_MESSAGE_CODEC(EncodingBindingQuery);
// The type lives in its own header under Items, but its codec is declared here, so code that reads
// or writes it as JSON has to include this header.
VORN_CHART_MESSAGE_CODEC(ResolvedEncodingBinding);

} // namespace vorn::chart
