// The encoding channels and the label of a data mark. Which field serves a
// channel is decided in one place (the accessors below) for all four
// operations, so applying, clearing, listing and replacing cannot disagree.

#include "VornTrevani/Exploration/ExplorationMark.h"

#include <type_traits>

namespace vorn {

using namespace chart;

namespace {

// Strips const and references first, so the test also holds when a helper is handed a const mark.
template <class Mark, class Kind>
constexpr bool is = std::is_same_v<std::decay_t<Mark>, Kind>;

// The colour channel's field: a line's stroke, every other kind's fill.
template <class Mark>
ColorBinding& colorField(Mark& mark)
{
    if constexpr (is<Mark, LineMark>)
        return mark.stroke;
    else
        return mark.fill;
}

// The size and shape channels exist on points only.
template <class Mark>
NumberBinding* sizeField(Mark& mark)
{
    // Null tells callers to skip the channel, so they need no mark type test of their own.
    if constexpr (is<Mark, PointMark>)
        return &mark.markerSize;
    else
        return nullptr;
}

// Same contract as sizeField: null for every mark but a point.
template <class Mark>
ShapeBinding* shapeField(Mark& mark)
{
    if constexpr (is<Mark, PointMark>)
        return &mark.shape;
    else
        return nullptr;
}

// The optional stroke of bars, areas, points and cells (a line's stroke is
// its colour channel).
template <class Mark>
std::optional<ColorBinding>* optionalStroke(Mark& mark)
{
    // Null stands for a line, whose stroke colorField already covers. A non-null pointer may still
    // lead to an empty optional, so callers must test both.
    if constexpr (is<Mark, LineMark>)
        return nullptr;
    else
        return &mark.stroke;
}

template <class Binding>
void renameField(Binding& binding, const std::string& oldName, const std::string& newName)
{
    // Only a binding that currently holds a field of exactly this name changes; constants and
    // other fields pass through untouched.
    if (auto* field = std::get_if<typename Binding::Field>(&binding.binding); field && field->name == oldName)
        field->name = newName;
}

// Runs change on a copy of the held mark and wraps that copy as an item, so the payload is never
// touched. The visit instantiates change for every mark type, so its body must compile for all of
// them.
template <class Change>
ChartItem changed(const ExplorationMark::Payload& payload, Change change)
{
    return std::visit(
        [&](auto mark) {
            change(mark);
            return ChartItem(std::move(mark));
        },
        payload);
}

} // namespace

MarkLabel markLabelWithText(const std::optional<MarkLabel>& current, TextBinding text)
{
    // An existing label keeps its placement and other settings and gets new text; without one, a
    // label with an empty constant text is the starting point.
    MarkLabel label = current.value_or(MarkLabel {TextBinding::constant({})});
    label.text = std::move(text);
    return label;
}

ChartItem ExplorationMark::applyingEncoding(const ResolvedEncodingBinding& binding) const
{
    // The outer visit picks the mark type, the inner one the channel case. A pair that does not
    // fit assigns nothing, so the mark comes back as an unchanged copy.
    return changed(m_payload, [&](auto& mark) {
        using Mark = std::decay_t<decltype(mark)>;
        std::visit(
            [&](const auto& resolved) {
                using Case = std::decay_t<decltype(resolved)>;
                if constexpr (std::is_same_v<Case, ResolvedEncodingBinding::Fill>) {
                    // A line has its colour in its stroke, so a Fill binding does nothing to it.
                    if constexpr (!is<Mark, LineMark>)
                        mark.fill = resolved.binding;
                } else if constexpr (std::is_same_v<Case, ResolvedEncodingBinding::Stroke>) {
                    // Stroke reaches lines and areas; bars, points and cells ignore it.
                    if constexpr (is<Mark, LineMark> || is<Mark, AreaMark>)
                        mark.stroke = resolved.binding;
                } else if constexpr (std::is_same_v<Case, ResolvedEncodingBinding::Opacity>) {
                    mark.opacity = resolved.binding;
                } else if constexpr (std::is_same_v<Case, ResolvedEncodingBinding::MarkerSize>) {
                    if (NumberBinding* size = sizeField(mark))
                        *size = resolved.binding;
                } else if constexpr (std::is_same_v<Case, ResolvedEncodingBinding::Shape>) {
                    if (ShapeBinding* shape = shapeField(mark))
                        *shape = resolved.binding;
                } else {
                    // The remaining case is label text, which creates a label if the mark has
                    // none.
                    mark.label = markLabelWithText(mark.label, resolved.binding);
                }
            },
            binding.channel);
    });
}

ChartItem ExplorationMark::clearingEncoding(EncodingChannel channel, const ChartTheme& theme) const
{
    return changed(m_payload, [&](auto& mark) {
        using Mark = std::decay_t<decltype(mark)>;
        // Clearing sets a channel back to a constant, from the theme where it has one; only the
        // label is removed outright. A channel the mark lacks leaves it as it was.
        switch (channel) {
        case EncodingChannel::color:
            colorField(mark) = ColorBinding::constant(theme.palette.defaultMark);
            break;
        case EncodingChannel::size:
            if (NumberBinding* size = sizeField(mark))
                *size = NumberBinding::constant(theme.marks.pointSize);
            break;
        case EncodingChannel::opacity: {
            double opacity = 1.0; // lines and cells have no themed opacity
            if constexpr (is<Mark, BarMark>)
                opacity = theme.marks.barOpacity;
            else if constexpr (is<Mark, AreaMark>)
                opacity = theme.marks.areaOpacity;
            else if constexpr (is<Mark, PointMark>)
                opacity = theme.marks.pointOpacity;
            mark.opacity = NumberBinding::constant(opacity);
            break;
        }
        case EncodingChannel::shape:
            if (ShapeBinding* shape = shapeField(mark))
                *shape = ShapeBinding::constant(theme.marks.pointShape);
            break;
        case EncodingChannel::label:
            // Placement goes together with the text, so a label applied later starts from scratch.
            mark.label.reset();
            break;
        }
    });
}

std::vector<ExplorationEncodingAttribute> ExplorationMark::encodingBindings() const
{
    std::vector<ExplorationEncodingAttribute> out;
    // Visits a copy because colorField hands out a non-const reference, which the const payload
    // could not supply.
    std::visit(
        [&](auto mark) {
            // A null name means the channel is not bound to a column and is skipped. A bar with
            // its fill on region, constant opacity and no label gives one entry: color with
            // region. The name is copied, so it outlives the visited mark.
            const auto add = [&](EncodingChannel channel, const std::string* column) {
                if (column)
                    out.push_back({mark.id(), channel, *column});
            };
            add(EncodingChannel::color, colorField(mark).fieldName());
            if (const NumberBinding* size = sizeField(mark))
                add(EncodingChannel::size, size->fieldName());
            add(EncodingChannel::opacity, mark.opacity.fieldName());
            if (const ShapeBinding* shape = shapeField(mark))
                add(EncodingChannel::shape, shape->fieldName());
            if (mark.label)
                add(EncodingChannel::label, mark.label->text.fieldName());
        },
        m_payload);
    return out;
}

ChartItem ExplorationMark::replacingColumn(const std::string& oldName, const std::string& newName) const
{
    // Covers the channels that encodingBindings lists, plus the optional stroke. The position
    // bindings x and y are not renamed here, so a caller has to treat them separately.
    return changed(m_payload, [&](auto& mark) {
        renameField(colorField(mark), oldName, newName);
        if (NumberBinding* size = sizeField(mark))
            renameField(*size, oldName, newName);
        renameField(mark.opacity, oldName, newName);
        if (ShapeBinding* shape = shapeField(mark))
            renameField(*shape, oldName, newName);
        if (mark.label)
            renameField(mark.label->text, oldName, newName);
        // A stroke bound to the column is repaired too: left on the old
        // name, the replaced column would still break the chart.
        if (auto* stroke = optionalStroke(mark); stroke && *stroke)
            renameField(**stroke, oldName, newName);
    });
}

ChartItem ExplorationMark::withLabel(const std::optional<MarkLabel>& label) const
{
    // An empty value removes the label; otherwise the label is replaced whole, placement included.
    return changed(m_payload, [&](auto& mark) { mark.label = label; });
}

std::optional<ChartItem> ExplorationMark::withLabelPlacement(const LabelPlacement& placement) const
{
    // Tested first because the change below dereferences the label. An empty result tells the
    // caller there was no label to move, as opposed to an item that merely looks the same.
    const bool labelled = std::visit([](const auto& mark) { return mark.label.has_value(); }, m_payload);
    if (!labelled)
        return std::nullopt;
    return changed(m_payload, [&](auto& mark) { mark.label->placement = placement; });
}

} // namespace vorn
