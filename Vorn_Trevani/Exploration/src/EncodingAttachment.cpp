/*
 * Works out how a data column can drive a visual channel of a chart mark, and puts such encodings
 * on a chart or takes them off. encodingCapabilityQuery gathers the column's kind, its grain
 * against the mark and its category count into a question; encodingPlan and encodingOptions read
 * the capabilities that answer it. A resolved binding can then be given a category domain and
 * theme colours before chartApplyingEncoding writes it to the mark. The functions share no state:
 * charts and bindings come in, changed copies go out, and column types and distinct counts are
 * asked through callbacks that may be empty.
 */
#include "VornTrevani/Exploration/EncodingAttachment.h"

#include <QCoreApplication>

#include <algorithm>
#include <type_traits>

namespace vorn {

using namespace chart;

namespace {

template <class Mark, class Kind>
constexpr bool is = std::is_same_v<std::decay_t<Mark>, Kind>;

// A binding without a field name adds nothing, so the list may stay empty; encodingGrain decides
// by its length.
void addField(std::vector<std::string>& fields, const ChannelBinding& binding)
{
    if (const std::string* name = binding.fieldName())
        fields.push_back(*name);
}

// Works on a copy and has no early exit: if two items carried the id, both would be changed. An
// item with the id that is no exploration mark stays as it is.
template <class Change>
Chart chartChangingMark(const Chart& chart, const std::string& markId, Change change)
{
    Chart out = chart;
    // The animation goes before the search, so the result lacks it even when no item matches
    // markId.
    out.animation.reset();
    for (ChartItem& item : out.items) {
        if (item.id() != markId)
            continue;
        if (const auto mark = ExplorationMark::from(item))
            item = change(*mark);
    }
    return out;
}

// A colour scale keeps its kind and domain and takes the theme's colours of
// that kind (a palette of fewer than two colours leaves it as it is).
void themeScale(ColorBinding& binding, const ThemePalette& palette)
{
    // A colour that doesn't come from a field has no scale to recolour.
    auto* field = std::get_if<ColorBinding::Field>(&binding.binding);
    if (!field)
        return;
    const std::vector<Color>& colours = field->scale.kind == ColorScaleKind::ordinal ? palette.categorical
        : field->scale.kind == ColorScaleKind::sequential                            ? palette.sequential
                                                                                     : palette.diverging;
    if (colours.size() >= 2)
        field->scale.range = colours;
}

} // namespace

// Dates are tested first, so a type that counted as both date and number would be temporal.
// Whatever is neither ends up categorical.
DataKind dataKindOfColumnType(const CastableType& type)
{
    if (type.isDate())
        return DataKind::temporal;
    if (type.isNumeric())
        return DataKind::numeric;
    return DataKind::categorical;
}

// The last branch takes whatever payload is left over, so a new mark type would be reported as a
// cell without a compile error until it gets its own branch.
MarkKind markKindOf(const ExplorationMark& mark)
{
    return std::visit(
        [](const auto& payload) {
            using Mark = std::decay_t<decltype(payload)>;
            if constexpr (is<Mark, BarMark>)
                return MarkKind::bar;
            else if constexpr (is<Mark, LineMark>)
                return MarkKind::line;
            else if constexpr (is<Mark, AreaMark>)
                return MarkKind::area;
            else if constexpr (is<Mark, PointMark>)
                return MarkKind::point;
            else
                return MarkKind::cell;
        },
        mark.payload());
}

// Item order decides when a chart holds several marks; nullopt means it holds none.
std::optional<EncodingDropTarget> firstEncodableMark(const Chart& chart)
{
    for (const ChartItem& item : chart.items)
        if (const auto mark = ExplorationMark::from(item))
            return EncodingDropTarget {mark->id(), markKindOf(*mark)};
    return std::nullopt;
}

// Tells what separates one drawn mark from the next: a bar its x field, a cell its x and y fields,
// a line or area the whole series. A point leaves the result at its defaults, which encodingGrain
// reads as one row per mark.
MarkPartition markPartitionFields(const ExplorationMark& mark)
{
    MarkPartition out;
    std::visit(
        [&](const auto& payload) {
            using Mark = std::decay_t<decltype(payload)>;
            if constexpr (is<Mark, BarMark>) {
                if (payload.x)
                    addField(out.fields, *payload.x);
            } else if constexpr (is<Mark, LineMark> || is<Mark, AreaMark>) {
                out.wholeSeries = true;
            } else if constexpr (is<Mark, CellMark>) {
                addField(out.fields, payload.x);
                addField(out.fields, payload.y);
            }
        },
        mark.payload());
    return out;
}

// Judges by distinct counts alone. With 5 x values and 12 column values some bar must hold
// several, which gives manyValuesPerMark; with 12 x values and 5 column values the answer is
// oneValuePerMark. A count that isn't known also gives oneValuePerMark.
EncodingGrain encodingGrain(const MarkPartition& partition, const std::string& column,
    const DistinctCountOf& distinctCountOf)
{
    const auto count = [&](const std::string& name) { return distinctCountOf ? distinctCountOf(name) : std::nullopt; };
    if (partition.wholeSeries) {
        // One line or area covers all its rows, so two distinct values are already too many for a
        // single mark.
        const auto own = count(column);
        return own && *own > 1 ? EncodingGrain::manyValuesPerMark : EncodingGrain::oneValuePerMark;
    }
    if (partition.fields.size() != 1)
        return EncodingGrain::oneValuePerMark; // a row per mark, or a cell of two keys
    const auto field = count(partition.fields.front());
    const auto own = count(column);
    return field && own && *field < *own ? EncodingGrain::manyValuesPerMark : EncodingGrain::oneValuePerMark;
}

// Gives nullopt when the column's type is unknown or when markId doesn't lead to an exploration
// mark. The question holds the candidate beside the query because colourSplitsIntoSeries needs
// both.
std::optional<EncodingQuestion> encodingCapabilityQuery(const Chart& chart, const std::string& markId,
    const std::string& column, const ColumnTypeOf& typeOf, const DistinctCountOf& distinctCountOf, bool aggregatedRows)
{
    const auto type = typeOf ? typeOf(column) : std::nullopt;
    if (!type)
        return std::nullopt;
    std::optional<ExplorationMark> mark;
    for (const ChartItem& item : chart.items) {
        // The search ends at the first item with this id, even if that item turns out not to be a
        // mark.
        if (item.id() == markId) {
            mark = ExplorationMark::from(item);
            break;
        }
    }
    if (!mark)
        return std::nullopt;
    EncodingCandidate candidate;
    candidate.columnName = column;
    candidate.kind = dataKindOfColumnType(*type);
    const MarkPartition partition = markPartitionFields(*mark);
    // With aggregated rows, bars, cells and points are taken to have one value each and no counts
    // are compared. A line or area still spans many rows, so its grain is worked out as usual.
    candidate.grain = aggregatedRows && !partition.wholeSeries ? EncodingGrain::oneValuePerMark
                                                               : encodingGrain(partition, column, distinctCountOf);
    // Numeric and temporal columns skip this count, since it may cost a lookup and describes
    // categories.
    if (candidate.kind == DataKind::categorical && distinctCountOf)
        candidate.categoryCount = distinctCountOf(column);
    return EncodingQuestion {EncodingCapabilitiesQuery::ofCandidate(markKindOf(*mark), candidate), candidate};
}

// Fixes the order of an ordinal colour scale to the given categories: "b", "a" becomes the domain
// b, a. An empty list changes nothing, so the scale never gets an empty domain here.
ResolvedEncodingBinding bindingWithCategoryDomain(ResolvedEncodingBinding binding, const std::vector<std::string>& categories)
{
    if (categories.empty())
        return binding;
    auto pin = [&categories](ColorBinding& colour) {
        auto* field = std::get_if<ColorBinding::Field>(&colour.binding);
        // A domain that is already set wins, and sequential or diverging scales take no list of
        // categories.
        if (!field || field->scale.kind != ColorScaleKind::ordinal || field->scale.domain)
            return;
        std::vector<LiteralValue> domain;
        for (const std::string& category : categories)
            domain.push_back(LiteralValue::string(category));
        field->scale.domain = std::move(domain);
    };
    // Fill and stroke are the channels with a colour binding; the others are returned untouched.
    if (auto* fill = std::get_if<ResolvedEncodingBinding::Fill>(&binding.channel))
        pin(fill->binding);
    else if (auto* stroke = std::get_if<ResolvedEncodingBinding::Stroke>(&binding.channel))
        pin(stroke->binding);
    return binding;
}

// True when a categorical column would cut bars, lines or areas into several series. Under an
// active aggregate the grouping decides: with rows grouped by region, dropping product splits
// them, while dropping region doesn't, as each group has one region already. Without an aggregate
// the candidate's grain decides.
bool colourSplitsIntoSeries(const EncodingQuestion& question, const ExplorationAggregateState& aggregate)
{
    const MarkKind kind = question.query.markKind;
    if (question.candidate.kind != DataKind::categorical
        || (kind != MarkKind::bar && kind != MarkKind::line && kind != MarkKind::area))
        return false;
    if (aggregate.isActive()) {
        const auto grouped = aggregate.effectiveGroupingColumns();
        return std::find(grouped.begin(), grouped.end(), question.candidate.columnName) == grouped.end();
    }
    return question.candidate.grain == EncodingGrain::manyValuesPerMark;
}

// Gives nullopt both for a channel that isn't listed and for one whose capability is something
// other than an encoding.
std::optional<EncodingPlan> encodingPlan(const EncodingCapabilities& capabilities, EncodingChannel channel)
{
    const auto found = capabilities.find(channel);
    if (found == capabilities.end())
        return std::nullopt;
    if (const auto* encoding = std::get_if<EncodingCapability::Encoding>(&found->second.capability))
        return encoding->plan;
    return std::nullopt;
}

// The order follows encodingOfferOrder, not the container of capabilities, and channels without a
// plan are left out.
std::vector<EncodingChannelOption> encodingOptions(const EncodingCapabilities& capabilities)
{
    std::vector<EncodingChannelOption> out;
    for (const EncodingChannel channel : encodingOfferOrder)
        if (const auto plan = encodingPlan(capabilities, channel))
            out.push_back({channel, plan, std::nullopt});
    return out;
}

QString displayName(EncodingChannel channel)
{
    // No default case, so compilers that check switches can point out a new channel; the empty
    // string below covers values outside the enum.
    switch (channel) {
    case EncodingChannel::color: return QCoreApplication::translate("vorn::EncodingChannel", "Color");
    case EncodingChannel::size: return QCoreApplication::translate("vorn::EncodingChannel", "Size");
    case EncodingChannel::opacity: return QCoreApplication::translate("vorn::EncodingChannel", "Opacity");
    case EncodingChannel::shape: return QCoreApplication::translate("vorn::EncodingChannel", "Shape");
    case EncodingChannel::label: return QCoreApplication::translate("vorn::EncodingChannel", "Label");
    }
    return {};
}

// Takes the theme's colours for fill and stroke and its shapes for shape; bindings of other
// channels pass through unchanged.
ResolvedEncodingBinding bindingApplyingTheme(ResolvedEncodingBinding binding, const ChartTheme& theme)
{
    std::visit(
        [&](auto& resolved) {
            using Case = std::decay_t<decltype(resolved)>;
            if constexpr (std::is_same_v<Case, ResolvedEncodingBinding::Fill>
                || std::is_same_v<Case, ResolvedEncodingBinding::Stroke>) {
                themeScale(resolved.binding, theme.palette);
            } else if constexpr (std::is_same_v<Case, ResolvedEncodingBinding::Shape>) {
                auto* field = std::get_if<ShapeBinding::Field>(&resolved.binding.binding);
                // An empty shape palette must stop here, as the index below is taken modulo its
                // size.
                if (field && !theme.palette.shapes.empty()) {
                    // One shape per domain value, and at least one for an empty domain. Five
                    // values on a palette of three take shapes 0, 1, 2, 0, 1.
                    const size_t wanted = std::max<size_t>(1, field->domain.size());
                    std::vector<PointShape> shapes;
                    for (size_t i = 0; i < wanted; ++i)
                        shapes.push_back(theme.palette.shapes[i % theme.palette.shapes.size()]);
                    field->range = std::move(shapes);
                }
            }
        },
        binding.channel);
    return binding;
}

Chart chartApplyingEncoding(const Chart& chart, const std::string& markId, const ResolvedEncodingBinding& binding)
{
    return chartChangingMark(chart, markId, [&](const ExplorationMark& mark) { return mark.applyingEncoding(binding); });
}

Chart chartClearingEncoding(const Chart& chart, const std::string& markId, EncodingChannel channel,
    const ChartTheme& theme)
{
    return chartChangingMark(
        chart, markId, [&](const ExplorationMark& mark) { return mark.clearingEncoding(channel, theme); });
}

std::vector<ExplorationEncodingAttribute> encodingAttributes(const Chart& chart,
    const ExplorationAggregateState& aggregate)
{
    std::vector<ExplorationEncodingAttribute> out;
    for (const ChartItem& item : chart.items) {
        const auto mark = ExplorationMark::from(item);
        if (!mark)
            continue;
        for (ExplorationEncodingAttribute& attribute : mark->encodingBindings()) {
            // The colour that shows the aggregate's own series column is left out, while the same
            // column on another channel is still listed.
            if (attribute.channel == EncodingChannel::color && aggregate.seriesColumn
                && *aggregate.seriesColumn == attribute.columnName)
                continue;
            out.push_back(std::move(attribute));
        }
    }
    return out;
}

} // namespace vorn
