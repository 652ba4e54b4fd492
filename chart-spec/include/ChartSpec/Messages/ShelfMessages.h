/*
 * Value types for one query and its answer: a ResolveShelvesQuery carries a list of ShelfSlot, and
 * a ResolvedLayout carries groupings, aggregates and diagnostics. EnumText specialisations give
 * the enums their texts, and the macro lines at the end name the structs that get a codec. Every
 * struct pairs a defaulted equality with a members() list that hashValue walks. A new field joins
 * equality by itself but must be added to members() by hand, or values differing only there hash
 * alike.
 */
#pragma once
// The request and answer of the chart page's shelf resolver (the chart
// view's resolveShelves query): the columns on a chart's shelves in, the
// groupings and aggregates of the layout out. JSON rules as in
// AdvisorMessages.h; a ResolvedAggregate writes its function last, under
// "func". An absent explicitGroupColumns and an empty one differ.

#include "ChartSpec/Messages/AdvisorMessages.h"

namespace vorn::chart {

enum class ShelfKey { bottom, top, left, right, horizontalCenter, verticalCenter };
enum class ItemOrigin { user, system };
enum class ShelfDiagnostic { aggregateWithoutGrouping, groupingWithoutAggregate, groupKeyAlsoMeasure };

template <>
struct EnumText<ShelfKey> {
    static constexpr std::string_view typeName = "ShelfKey";
    // The count is written by hand: a seventh pair without raising 6 does not compile, while
    // raising it without a pair leaves a value-initialised entry, `bottom` with an empty text.
    static constexpr std::array<std::pair<ShelfKey, std::string_view>, 6> cases {{
        {ShelfKey::bottom, "bottom"},
        {ShelfKey::top, "top"},
        {ShelfKey::left, "left"},
        {ShelfKey::right, "right"},
        {ShelfKey::horizontalCenter, "horizontalCenter"},
        {ShelfKey::verticalCenter, "verticalCenter"},
    }};
};

template <>
struct EnumText<ItemOrigin> {
    static constexpr std::string_view typeName = "ItemOrigin";
    static constexpr std::array<std::pair<ItemOrigin, std::string_view>, 2> cases {{
        {ItemOrigin::user, "user"},
        {ItemOrigin::system, "system"},
    }};
};

template <>
struct EnumText<ShelfDiagnostic> {
    static constexpr std::string_view typeName = "ShelfDiagnostic";
    static constexpr std::array<std::pair<ShelfDiagnostic, std::string_view>, 3> cases {{
        {ShelfDiagnostic::aggregateWithoutGrouping, "aggregateWithoutGrouping"},
        {ShelfDiagnostic::groupingWithoutAggregate, "groupingWithoutAggregate"},
        {ShelfDiagnostic::groupKeyAlsoMeasure, "groupKeyAlsoMeasure"},
    }};
};

struct ShelfSlot {
    // A slot whose shelf was not set cannot be told from one on the bottom shelf.
    ShelfKey shelf = ShelfKey::bottom;
    std::string column;
    ItemOrigin origin = ItemOrigin::user;
    std::optional<AdvisorAggregateFunction> userAggregate;
    DataKind kind = DataKind::numeric;
    std::optional<int64_t> distinctCount;
    // Three states: `if (isInteger)` is also true for a held false, so test the held value.
    std::optional<bool> isInteger;

    friend bool operator==(const ShelfSlot&, const ShelfSlot&) = default;
    // The tuple holds references to this object's fields and must not outlive it.
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(shelf, column, origin, userAggregate, kind, distinctCount, isInteger); }
};

struct ResolvedGrouping {
    std::string column;
    ItemOrigin origin = ItemOrigin::user;

    friend bool operator==(const ResolvedGrouping&, const ResolvedGrouping&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(column, origin); }
};

// JSON {"shelf"?, "column", "origin", "synthesized", "func"}.
struct ResolvedAggregate {
    // Unlike a slot's shelf, this can be absent, which is not equal to `bottom`.
    std::optional<ShelfKey> shelf;
    std::string column;
    AdvisorAggregateFunction function = AdvisorAggregateFunction::sum;
    ItemOrigin origin = ItemOrigin::user;
    bool synthesized = false;

    friend bool operator==(const ResolvedAggregate&, const ResolvedAggregate&) = default;
    // The function stands third here although JSON writes it last, so this is not the key order.
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(shelf, column, function, origin, synthesized); }
};

struct ResolvedLayout {
    std::vector<ResolvedGrouping> grouping;
    std::vector<ResolvedAggregate> aggregates;
    bool shouldAggregate = false;
    // Order and repeats count in equality and in the hash.
    std::vector<ShelfDiagnostic> diagnostics;
    std::string reason;

    friend bool operator==(const ResolvedLayout&, const ResolvedLayout&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(grouping, aggregates, shouldAggregate, diagnostics, reason); }
};

struct ResolveShelvesQuery {
    // The spec's `slots` (JSON "slots"); named so Qt code, where `slots` is a
    // keyword, can include this header.
    std::vector<ShelfSlot> shelfSlots;
    // Check has_value() before size(). An absent list hashes as 0 alone, an empty one as 1 and
    // then length 0.
    std::optional<std::vector<std::string>> explicitGroupColumns;
    std::optional<int64_t> rowCount;
    bool biMode = false;

    friend bool operator==(const ResolveShelvesQuery&, const ResolveShelvesQuery&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(shelfSlots, explicitGroupColumns, rowCount, biMode); }
};

// Element types come before the messages that hold them.
VORN_CHART_MESSAGE_CODEC(ShelfSlot);
VORN_CHART_MESSAGE_CODEC(ResolvedGrouping);
VORN_CHART_MESSAGE_CODEC(ResolvedAggregate);
VORN_CHART_MESSAGE_CODEC(ResolvedLayout);
VORN_CHART_MESSAGE_CODEC(ResolveShelvesQuery);

} // namespace vorn::chart
