/*
 * Splits a chart's mark into coloured series by a column, or undoes that, and keeps the legend,
 * axis titles and category order in step. The functions take a chart and return a changed copy,
 * leaving the input as it is. The central one finds the first bar, line or area, builds a colour
 * scale that reuses the mark's earlier colours, writes colour and series into the mark and then
 * adds the legend. Functions that change a chart clear its animation, while several return the
 * chart as it came when there is nothing to do.
 */
#include "VornTrevani/Exploration/SeriesColouring.h"

#include "VornTrevani/Exploration/ShelfLayoutEdits.h"

#include <algorithm>

namespace vorn {

using namespace chart;

namespace {

bool isSeriesMark(const ChartItem& item)
{
    return item.as<BarMark>() || item.as<LineMark>() || item.as<AreaMark>();
}

// An ordinal scale needs two colours: a theme with fewer gives its mark
// colour twice. A value the mark already coloured by the same column keeps
// its colour (one a person gave it, "Tools" in red, as much as the
// palette's), the others take the palette's in their places; without
// known values the earlier scale of the column stays as it was.
ColorScaleSpec seriesScale(const ChartTheme& theme, const std::optional<std::vector<std::string>>& values,
    const ColorBinding::Field* before)
{
    std::vector<Color> palette = theme.palette.categorical;
    if (palette.size() < 2)
        palette = {theme.palette.defaultMark, theme.palette.defaultMark};
    // With neither values nor an earlier scale, the palette goes in without a domain, so no value
    // is tied to a colour yet.
    if (!values)
        return before ? before->scale : ColorScaleSpec(ColorScaleKind::ordinal, std::move(palette));
    // Looks a value up in the earlier domain. The range may be shorter than the domain and then
    // wraps: with 3 colours, the fourth value (index 3) had colour 0. Domain entries that aren't
    // strings are skipped.
    const auto earlier = [&](const std::string& value) -> std::optional<Color> {
        if (!before || !before->scale.domain || before->scale.range.empty())
            return std::nullopt;
        const auto& domain = *before->scale.domain;
        for (size_t i = 0; i < domain.size(); ++i)
            if (const std::string* text = domain[i].stringValue(); text && *text == value)
                return before->scale.range[i % before->scale.range.size()];
        return std::nullopt;
    };
    std::vector<LiteralValue> domain;
    std::vector<Color> range;
    bool kept = false;
    for (size_t i = 0; i < values->size(); ++i) {
        domain.push_back(LiteralValue::string((*values)[i]));
        const std::optional<Color> colour = earlier((*values)[i]);
        kept = kept || colour.has_value();
        // The palette place is the value's own index, whether or not its neighbours kept theirs:
        // for A, B, C with B red before, the result is palette 0, red, palette 2.
        range.push_back(colour.value_or(palette[i % palette.size()]));
    }
    // If no colour was kept, the full palette serves as the range, even with fewer values than
    // colours. Otherwise a single kept colour is doubled to reach the two an ordinal scale needs.
    if (!kept)
        range = std::move(palette); // the palette as it cycles
    else if (range.size() < 2)
        range.push_back(range.front());
    return ColorScaleSpec(ColorScaleKind::ordinal, std::move(range), std::move(domain));
}

// The mark's colour by `column` (a bar's or an area's fill, a line's
// stroke), if it has one.
const ColorBinding::Field* seriesColour(const ChartItem& item, const std::string& column)
{
    const ColorBinding* binding = nullptr;
    if (const auto* bar = item.as<BarMark>())
        binding = &bar->fill;
    else if (const auto* line = item.as<LineMark>())
        binding = &line->stroke;
    else if (const auto* area = item.as<AreaMark>())
        binding = &area->fill;
    // The result points into the item, so it must be used before that item is changed. A constant
    // colour, another column or a scale that isn't ordinal gives null.
    const auto* field = binding ? std::get_if<ColorBinding::Field>(&binding->binding) : nullptr;
    return field && field->name == column && field->scale.kind == ColorScaleKind::ordinal ? field : nullptr;
}

// The values the chart's own rows give the column; none when it holds no
// categorical rows of it (the page then finds them in the rows it draws).
std::optional<std::vector<std::string>> seriesValues(const Chart& chart, const std::string& column)
{
    const DataColumn* data = chart.data.column(column);
    // An empty result differs from an empty list: it tells seriesScale that the values are
    // unknown, which keeps the earlier scale.
    if (!data || data->kind() != DataKind::categorical || data->count() == 0)
        return std::nullopt;
    return data->distinctStringsIncludingNull();
}

} // namespace

// Returns nothing if the mark has no series, so the caller can tell that the mark needs no change
// and a plain mark keeps its own colour.
std::optional<ChartItem> markWithoutSeries(const ChartItem& item, const ChartTheme& theme)
{
    const ColorBinding plain = ColorBinding::constant(theme.palette.defaultMark);
    if (const auto* bar = item.as<BarMark>(); bar && !bar->series.empty()) {
        BarMark out = *bar;
        out.fill = plain;
        out.series.clear();
        return ChartItem(std::move(out));
    }
    if (const auto* line = item.as<LineMark>(); line && !line->series.empty()) {
        LineMark out = *line;
        out.stroke = plain;
        out.series.clear();
        return ChartItem(std::move(out));
    }
    if (const auto* area = item.as<AreaMark>(); area && !area->series.empty()) {
        AreaMark out = *area;
        out.fill = plain;
        // An area also loses its outline, because chartApplyingSeriesColumn gives it a stroke and
        // a width together with the series.
        out.stroke.reset();
        out.strokeWidth = 0;
        out.series.clear();
        return ChartItem(std::move(out));
    }
    return std::nullopt;
}

// The fixed legend id prevents a second legend: if one is present, the chart comes back untouched,
// animation included.
Chart chartWithSeriesLegend(const std::string& markId, const Chart& chart)
{
    const bool present = std::any_of(chart.items.begin(), chart.items.end(),
        [](const ChartItem& item) { return item.id() == seriesLegendId; });
    if (present)
        return chart;
    Chart out = chart;
    LegendItem legend(std::string(seriesLegendId), LegendSource {markId, LegendChannel::color});
    legend.zIndex = 110;
    out.items.push_back(std::move(legend));
    out.animation.reset();
    return out;
}

Chart chartWithoutSeriesLegend(const Chart& chart)
{
    const bool present = std::any_of(chart.items.begin(), chart.items.end(),
        [](const ChartItem& item) { return item.id() == seriesLegendId; });
    if (!present)
        return chart;
    Chart out = chart;
    std::erase_if(out.items, [](const ChartItem& item) { return item.id() == seriesLegendId; });
    out.animation.reset();
    return out;
}

Chart chartApplyingSeriesColumn(const Chart& chart, const ExplorationAggregateState& aggregate, const ShelfLayout& layout,
    const ChartTheme& theme, const std::optional<std::vector<std::string>>& knownValues)
{
    const auto found = std::find_if(chart.items.begin(), chart.items.end(), isSeriesMark);
    // Without a bar, line or area there is nothing to split, and a leftover legend would describe
    // no series.
    if (found == chart.items.end())
        return chartWithoutSeriesLegend(chart);
    // The position is kept as an index because found points into the input chart, while the
    // changes go into a copy.
    const size_t index = static_cast<size_t>(found - chart.items.begin());

    if (!aggregate.seriesColumn || aggregate.seriesColumn->empty()) {
        const auto plain = markWithoutSeries(*found, theme);
        // Even if the mark had no series to remove, a legend may still be there and is taken out.
        if (!plain)
            return chartWithoutSeriesLegend(chart);
        Chart out = chart;
        out.items[index] = *plain;
        out.animation.reset();
        return chartWithoutSeriesLegend(out);
    }

    const std::string& column = *aggregate.seriesColumn;
    // Values handed in by the caller win over those found in the chart's own rows. If both are
    // missing, the series is set up with its values left open.
    const auto values = knownValues ? knownValues : seriesValues(chart, column);
    // The old colour is read from the input mark before the copy is recoloured; that is how values
    // keep their colours when the same column is applied again.
    const ColorBinding colour = ColorBinding::field(column, seriesScale(theme, values, seriesColour(*found, column)));
    const SeriesLayout seriesLayout = effectiveSeriesLayout(*found, layout.seriesLayout);
    const std::vector<SeriesEncoding> series {SeriesEncoding {column, seriesLayout, values, 0.1}};

    Chart out = chart;
    ChartItem& mark = out.items[index];
    if (auto* bar = mark.as<BarMark>()) {
        bar->fill = colour;
        bar->series = series;
    } else if (auto* line = mark.as<LineMark>()) {
        line->stroke = colour;
        line->series = series;
    } else if (auto* area = mark.as<AreaMark>()) {
        // An area is coloured in both fill and outline. It is also measured from zero on y, and
        // any x0 is removed so that only one baseline remains.
        area->fill = colour;
        area->stroke = colour;
        area->strokeWidth = theme.marks.lineWidth;
        area->y0 = ChannelBinding::value(0.0);
        area->x0.reset();
        area->series = series;
    }
    out.animation.reset();
    return chartWithSeriesLegend(mark.id(), out);
}

MarkAxisFields markAxisFieldKinds(const ExplorationMark& mark, const std::vector<DataColumn>& columns)
{
    // A channel with no field, or a field missing from the given columns, has no kind. If names
    // repeat, the first column counts.
    auto kindOf = [&columns](const std::optional<std::string>& field) -> std::optional<DataKind> {
        if (!field)
            return std::nullopt;
        for (const DataColumn& column : columns)
            if (column.name() == *field)
                return column.kind();
        return std::nullopt;
    };
    MarkAxisFields out;
    std::visit(
        [&](const auto& payload) {
            const ChannelBinding* x = nullptr;
            // Only a bar's x can be absent; the other marks hold it directly, so its address can
            // be taken without a check.
            if constexpr (std::is_same_v<std::decay_t<decltype(payload)>, BarMark>)
                x = payload.x ? &*payload.x : nullptr;
            else
                x = &payload.x;
            if (x && x->fieldName())
                out.xField = *x->fieldName();
            if (payload.y.fieldName())
                out.yField = *payload.y.fieldName();
        },
        mark.payload());
    out.xKind = kindOf(out.xField);
    out.yKind = kindOf(out.yField);
    return out;
}

Chart chartWithDefaultCategorySort(const Chart& chart, std::optional<DataKind> xKind, std::optional<DataKind> yKind)
{
    const bool xTemporal = xKind == DataKind::temporal;
    // Picks the axis that carries the categories. Numeric x with categorical y sorts the left
    // axis; two categorical columns, or a temporal x with whatever y, sort the bottom one. An x
    // without a kind counts as not categorical, so categorical y still goes left.
    const bool sortsLeft = !xTemporal
        && (yKind == DataKind::temporal || (yKind == DataKind::categorical && xKind != DataKind::categorical));
    const AxisEdge edge = sortsLeft ? AxisEdge::left : AxisEdge::bottom;
    Chart out = chart;
    // An axis that already has a sort keeps it, and axes at the top or right edge are not
    // considered.
    for (ChartItem& item : out.items)
        if (auto* axis = item.as<AxisItem>(); axis && axis->axisEdge == edge && !axis->sort)
            axis->sort = AxisSort::byCategory(AxisSortOrder::asc);
    out.animation.reset();
    return out;
}

Chart chartOrderedForChartType(const Chart& chart, const MarkAxisFields& fields)
{
    const auto mark = std::find_if(chart.items.begin(), chart.items.end(),
        [](const ChartItem& item) { return ExplorationMark::from(item).has_value(); });
    const bool alongCategories = mark != chart.items.end() && (mark->as<LineMark>() || mark->as<AreaMark>());
    // This repeats the test in chartWithDefaultCategorySort and has to agree with it, or the
    // ordering would follow one axis and the default sort would go to the other.
    const bool horizontal = fields.xKind != DataKind::temporal
        && (fields.yKind == DataKind::temporal
            || (fields.yKind == DataKind::categorical && fields.xKind != DataKind::categorical));
    const std::optional<std::string>& categoryField = horizontal ? fields.yField : fields.xField;
    const std::optional<DataKind> categoryKind = horizontal ? fields.yKind : fields.xKind;
    // The flag is written to the lines and areas in both states, so a mark that loses its category
    // field has an earlier ordering switched off.
    const bool ordered = alongCategories && categoryField.has_value();
    Chart out = chart;
    for (ChartItem& item : out.items) {
        if (auto* line = item.as<LineMark>())
            line->ordered = ordered;
        else if (auto* area = item.as<AreaMark>())
            area->ordered = ordered;
    }
    out.animation.reset();
    // Only categories need the default sort; with a temporal or numeric field the ordered flag is
    // enough.
    if (ordered && categoryKind == DataKind::categorical)
        return chartWithDefaultCategorySort(out, fields.xKind, fields.yKind);
    return out;
}

Chart chartApplyingAxisTitles(const std::optional<std::string>& xTitle, bool keepX,
    const std::optional<std::string>& yTitle, bool keepY, const Chart& chart)
{
    // A keep flag protects the labels of one orientation. Without it, an empty title clears the
    // label rather than leaving it, so callers must set the flag for a side they know nothing
    // about.
    if (keepX && keepY)
        return chart;
    Chart out = chart;
    for (ChartItem& item : out.items) {
        auto* axis = item.as<AxisItem>();
        if (!axis)
            continue;
        const bool horizontal = axis->axisEdge == AxisEdge::top || axis->axisEdge == AxisEdge::bottom;
        if (horizontal && !keepX)
            axis->label = xTitle;
        else if (!horizontal && !keepY)
            axis->label = yTitle;
    }
    out.animation.reset();
    return out;
}

Chart chartWithAxisTitlesOf(const Chart& stored, const Chart& shown)
{
    const AxisItem* horizontal = nullptr;
    const AxisItem* vertical = nullptr;
    for (const ChartItem& item : stored.items) {
        const auto* axis = item.as<AxisItem>();
        if (!axis)
            continue;
        // side is a reference to one of the two pointers, so the assignment below fills horizontal
        // or vertical itself. The first axis of each orientation wins.
        const AxisItem*& side = axis->axisEdge == AxisEdge::top || axis->axisEdge == AxisEdge::bottom ? horizontal : vertical;
        if (!side)
            side = axis;
    }
    // If stored has no axis of an orientation, the keep flag for it is set and shown retains its
    // own title there.
    const Chart titled = chartApplyingAxisTitles(horizontal ? horizontal->label : std::nullopt, !horizontal,
        vertical ? vertical->label : std::nullopt, !vertical, shown);
    // A chart whose titles already agree is drawn as it came, animation and all.
    return titled.items == shown.items ? shown : titled;
}

} // namespace vorn
