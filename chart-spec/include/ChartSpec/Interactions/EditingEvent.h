/*
 * Declares fifteen plain event records and EditingEvent, which holds exactly one of them in a
 * variant. Each record pairs a constant tag, the text of the JSON "type" key, with its fields, a
 * fieldwise equality and a members() tuple that lists the fields in declaration order. A page
 * message is decoded into an EditingEvent, and a handler then asks as<Kind>() for the case it
 * wants. The records check nothing themselves: ranges, ordering and free-text values are stored as
 * given.
 */
#pragma once
// What the chart page reports while a chart is edited ("editingEvent"
// messages): selection, dragging, resizing, retyping, corner radii, axis
// ranges, plot margins, legend sizes, annotations and labels.
//
// JSON: one flat object, "type" naming the case beside the record's keys.
// Reading: keys in any order, unknown keys ignored; a required field that is
// missing, null or of the wrong type fails the whole event; a missing or
// null optional is absent (defaults only where stated: absent capabilities
// are the empty ones, absent resizeEdges all four sides when resizable, none
// otherwise). An unknown tag is data corrupted at "type":
// Unknown EditingEvent type "<tag>". Writing: required and present optional
// fields; SelectionChangedEvent always writes "capabilities" and
// SelectionCapabilities always "resizeEdges".
//
// Geometry is in chart-view points, origin top-left, y down; rotations in
// degrees; `committed` false marks a drag's preview values.

#include "ChartSpec/Items/AnnotationStyles.h"
#include "ChartSpec/Values/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn::chart {

enum class SelectionResizeEdge { left, right, top, bottom };

template <>
struct EnumText<SelectionResizeEdge> {
    static constexpr std::string_view typeName = "SelectionResizeEdge";
    // The size is written out, so a new edge needs both a new pair and a larger count. Too many
    // pairs fail to compile, but raising the count without adding the pair compiles and leaves a
    // trailing {left, ""} entry.
    static constexpr std::array<std::pair<SelectionResizeEdge, std::string_view>, 4> cases {{
        {SelectionResizeEdge::left, "left"},
        {SelectionResizeEdge::right, "right"},
        {SelectionResizeEdge::top, "top"},
        {SelectionResizeEdge::bottom, "bottom"},
    }};
};

struct ItemBounds {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    // Doubles are compared exactly, with no tolerance, so bounds that differ by a rounding error
    // are unequal and a NaN makes a value unequal to itself.
    friend bool operator==(const ItemBounds&, const ItemBounds&) = default;
    // Returns a tuple of const references into this object, not copies, so it must not outlive the
    // object. As a template, its body is instantiated only where it is used. A field added to the
    // struct has to be added here by hand, whereas the defaulted equality picks it up by itself.
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(x, y, width, height); }
};

struct SelectionCapabilities {
    bool movable = false;
    bool resizable = false;
    // Compared as a sequence: {left, right} and {right, left} are unequal, and repeats are kept.
    // Setting `resizable` in code does not fill this list; the all-four default belongs to reading
    // JSON.
    std::vector<SelectionResizeEdge> resizeEdges;
    // Three states: absent is not equal to false, so test for presence before using the value.
    std::optional<bool> rotatable;
    friend bool operator==(const SelectionCapabilities&, const SelectionCapabilities&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(movable, resizable, resizeEdges, rotatable); }
};

struct SelectionChangedEvent {
    static constexpr std::string_view tag = "selectionChanged";
    std::string itemId;
    std::string itemType;
    int64_t zIndex = 0;
    ItemBounds bounds;
    std::optional<double> rotation;
    // Not optional, so after reading, a message without capabilities looks the same as one that
    // sent the empty ones.
    SelectionCapabilities capabilities;
    // The two ends are independent optionals; nothing here guarantees that both are present or
    // that min lies below max.
    std::optional<double> domainMin;
    std::optional<double> domainMax;
    friend bool operator==(const SelectionChangedEvent&, const SelectionChangedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tie(itemId, itemType, zIndex, bounds, rotation, capabilities, domainMin, domainMax);
    }
};

// Carries no item type, z-index or capabilities, so a handler that needs them must have kept them
// from elsewhere.
struct SelectionBoundsChangedEvent {
    static constexpr std::string_view tag = "selectionBoundsChanged";
    std::string itemId;
    ItemBounds bounds;
    std::optional<double> rotation;
    std::optional<bool> dragging;
    friend bool operator==(const SelectionBoundsChangedEvent&, const SelectionBoundsChangedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(itemId, bounds, rotation, dragging); }
};

struct CornerRadiusChangedEvent {
    static constexpr std::string_view tag = "cornerRadiusChanged";
    std::string itemId;
    // The corners run clockwise from the top left, so bottomRight comes before bottomLeft. In
    // positional initialization {id, 4, 4, 0, 0, true} rounds the two top corners.
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;
    bool committed = false;
    friend bool operator==(const CornerRadiusChangedEvent&, const CornerRadiusChangedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(itemId, topLeft, topRight, bottomRight, bottomLeft, committed); }
};

struct AxisDomainChangedEvent {
    static constexpr std::string_view tag = "axisDomainChanged";
    std::string itemId;
    // Not ordered by the type: min may equal or exceed max, and a default-built event has the
    // empty range 0 to 0.
    double min = 0;
    double max = 0;
    bool committed = false;
    friend bool operator==(const AxisDomainChangedEvent&, const AxisDomainChangedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(itemId, min, max, committed); }
};

struct TextEditRequestedEvent {
    static constexpr std::string_view tag = "textEditRequested";
    std::string itemId;
    std::string text;
    ItemBounds bounds;
    std::string fontFamily;
    double fontSize = 0;
    // 400 is only the starting value for events built in code. The key is required on reading, so
    // a message without it fails instead of getting 400.
    double fontWeight = 400;
    std::optional<bool> italic;
    std::optional<bool> fixedWidth;
    std::optional<double> rotation;
    // Plain text, not the Color type the annotation styles use; it has to be parsed before it can
    // serve as a colour.
    std::string color;
    std::string textAlign;
    friend bool operator==(const TextEditRequestedEvent&, const TextEditRequestedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const
    {
        return std::tie(itemId, text, bounds, fontFamily, fontSize, fontWeight, italic, fixedWidth, rotation, color, textAlign);
    }
};

struct TextEditCommittedEvent {
    static constexpr std::string_view tag = "textEditCommitted";
    std::string itemId;
    // An empty string is a valid value here, distinct from a missing key, which fails the read.
    std::string text;
    friend bool operator==(const TextEditCommittedEvent&, const TextEditCommittedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(itemId, text); }
};

struct ItemMovedEvent {
    static constexpr std::string_view tag = "itemMoved";
    std::string itemId;
    Anchor anchor = Anchor::center;
    double offsetX = 0;
    double offsetY = 0;
    bool committed = false;
    friend bool operator==(const ItemMovedEvent&, const ItemMovedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(itemId, anchor, offsetX, offsetY, committed); }
};

// Has no item id, so code that handles events generically cannot assume one.
struct PlotMarginChangedEvent {
    static constexpr std::string_view tag = "plotMarginChanged";
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;
    bool committed = false;
    friend bool operator==(const PlotMarginChangedEvent&, const PlotMarginChangedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(top, right, bottom, left, committed); }
};

struct AnnotationPlacedEvent {
    static constexpr std::string_view tag = "annotationPlaced";
    AnnotationKind kind = AnnotationKind::line;
    AnnotationAxis axis = AnnotationAxis::x;
    // The length is not tied to `kind`: a default-built event is a line with no values at all.
    // Check the size before indexing. Only numbers fit, so a category anchor cannot be expressed.
    std::vector<double> values;
    friend bool operator==(const AnnotationPlacedEvent&, const AnnotationPlacedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(kind, axis, values); }
};

struct AnnotationLabelMovedEvent {
    static constexpr std::string_view tag = "annotationLabelMoved";
    std::string labelId;
    double offsetX = 0;
    double offsetY = 0;
    bool committed = false;
    friend bool operator==(const AnnotationLabelMovedEvent&, const AnnotationLabelMovedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(labelId, offsetX, offsetY, committed); }
};

// Has the same field types as AnnotationLabelMovedEvent but stays a separate type, because the
// variant tells its cases apart by type.
struct AxisLabelMovedEvent {
    static constexpr std::string_view tag = "axisLabelMoved";
    std::string axisId;
    double offsetX = 0;
    double offsetY = 0;
    bool committed = false;
    friend bool operator==(const AxisLabelMovedEvent&, const AxisLabelMovedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(axisId, offsetX, offsetY, committed); }
};

struct AnnotationLineChangedEvent {
    static constexpr std::string_view tag = "annotationLineChanged";
    std::string annotationId;
    std::string lineKey;
    // A number only, unlike AnnotationAnchorValue, which can also hold a category.
    double value = 0;
    bool committed = false;
    friend bool operator==(const AnnotationLineChangedEvent&, const AnnotationLineChangedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(annotationId, lineKey, value, committed); }
};

struct LegendMetricChangedEvent {
    static constexpr std::string_view tag = "legendMetricChanged";
    std::string itemId;
    // Absent and 0 are different: absent means no value was given for this size, so reading it as
    // 0 would shrink the legend. All three sizes may be absent at once.
    std::optional<double> symbolSize;
    std::optional<double> gradientLength;
    std::optional<double> gradientThickness;
    bool committed = false;
    friend bool operator==(const LegendMetricChangedEvent&, const LegendMetricChangedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(itemId, symbolSize, gradientLength, gradientThickness, committed); }
};

struct MarkLabelPlacementChangedEvent {
    static constexpr std::string_view tag = "markLabelPlacementChanged";
    std::string itemId;
    Anchor anchor = Anchor::center;
    bool inside = false;
    double offsetX = 0;
    double offsetY = 0;
    bool committed = false;
    friend bool operator==(const MarkLabelPlacementChangedEvent&, const MarkLabelPlacementChangedEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(itemId, anchor, inside, offsetX, offsetY, committed); }
};

struct SelectionClearedEvent {
    static constexpr std::string_view tag = "selectionCleared";
    friend bool operator==(const SelectionClearedEvent&, const SelectionClearedEvent&) = default;
    // An empty tuple, which keeps the same interface as the other records; any two of these events
    // are equal.
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(); }
};

struct EditingEvent {
    // A default-built EditingEvent holds the first alternative, a SelectionChangedEvent with empty
    // ids, not a "no event" state. Events holding different alternatives are never equal.
    std::variant<SelectionChangedEvent, SelectionBoundsChangedEvent, CornerRadiusChangedEvent, AxisDomainChangedEvent,
        TextEditRequestedEvent, TextEditCommittedEvent, ItemMovedEvent, PlotMarginChangedEvent, AnnotationPlacedEvent,
        AnnotationLabelMovedEvent, AxisLabelMovedEvent, AnnotationLineChangedEvent, LegendMetricChangedEvent,
        MarkLabelPlacementChangedEvent, SelectionClearedEvent>
        event;

    // Gives a pointer into this event, or null when another case is held; it is valid only until
    // the event is reassigned or destroyed. A Kind outside the variant's list does not compile.
    template <class Kind>
    [[nodiscard]] const Kind* as() const
    {
        return std::get_if<Kind>(&event);
    }
    friend bool operator==(const EditingEvent&, const EditingEvent&) = default;
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(event); }
};

template <>
struct Codec<ItemBounds> {
    static ItemBounds decode(const Json& value, std::string_view what);
    static Json encode(const ItemBounds& bounds);
};
template <>
struct Codec<SelectionCapabilities> {
    static SelectionCapabilities decode(const Json& value, std::string_view what);
    static Json encode(const SelectionCapabilities& capabilities);
};
// One codec covers all the cases: {"type": "axisDomainChanged", "itemId": "a", "min": 0, "max":
// 10, "committed": true} becomes an AxisDomainChangedEvent from 0 to 10.
template <>
struct Codec<EditingEvent> {
    static EditingEvent decode(const Json& value, std::string_view what);
    static Json encode(const EditingEvent& event);
};

} // namespace vorn::chart
