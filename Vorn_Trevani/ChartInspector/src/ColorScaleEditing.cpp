/*
 * Computes edits to colour scales and range bounds without touching the originals: each function
 * returns a new scale, item or patch, or nothing when the edit does not apply. Category functions
 * all start from the cycled palette, which gives each category of an ordinal domain its own slot,
 * so an index means the same category in titles, order and colours. Ramp functions convert between
 * plain colour lists and positioned stops.
 */
#include "VornTrevani/ChartInspector/ColorScaleEditing.h"

#include "VornTrevani/Controls/SystemColors.h"

#include <QCollator>
#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vorn::InspectorSectionBuilder {
namespace {

// Sizes from 2 to 200 count as one slot per category. Outside that range the palette is used as it
// is and categoryTitle falls back to numbered titles.
bool isCycledDomain(chart::ColorScaleKind kind, const Domain& domain)
{
    return kind == chart::ColorScaleKind::ordinal && domain && domain->size() >= 2 && domain->size() <= 200;
}

// The shortest text that reads back as the number, without a fraction for
// whole numbers: categories 1000001 and 1000002 keep distinct titles.
QString numberTitle(double number)
{
    // Spelled out here so that a value that is not a number reads the same whatever its sign bit.
    if (!std::isfinite(number))
        return std::isnan(number) ? QStringLiteral("nan") : (number > 0 ? QStringLiteral("inf") : QStringLiteral("-inf"));
    char buffer[64];
    // The shortest form of a double fits easily in 64 characters. The result is not terminated, so
    // the length comes from the returned pointer.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

chart::ColorScaleSpec scaleOfAtLeastTwo(chart::ColorScaleKind kind, std::vector<chart::Color> colors, const Domain& domain)
{
    // No colours become two grays and a single colour is doubled, so the scale is always built
    // from two or more.
    if (colors.empty())
        colors = {systemColors::gray, systemColors::gray};
    else if (colors.size() == 1)
        colors.push_back(colors.front());
    return chart::ColorScaleSpec(kind, std::move(colors), domain);
}

} // namespace

std::vector<chart::Color> cycledPalette(chart::ColorScaleKind kind, const std::vector<chart::Color>& palette, const Domain& domain)
{
    // The result has the length of the domain: 3 colours over 5 categories give 1, 2, 3, 1, 2, and
    // 5 colours over 2 categories are cut to the first 2. The empty test also guards the remainder
    // below.
    if (!isCycledDomain(kind, domain) || palette.empty())
        return palette;
    std::vector<chart::Color> cycled;
    for (size_t i = 0; i < domain->size(); ++i)
        cycled.push_back(palette[i % palette.size()]);
    return cycled;
}

QString categoryTitle(chart::ColorScaleKind kind, const Domain& domain, int index)
{
    if (isCycledDomain(kind, domain) && index >= 0 && size_t(index) < domain->size()) {
        const chart::LiteralValue& entry = (*domain)[size_t(index)];
        if (const std::string* text = entry.stringValue())
            return QString::fromStdString(*text);
        // An entry without text is taken to be a number and dereferenced, so a further kind of
        // literal would need a branch before this.
        return numberTitle(*entry.numberValue());
    }
    // Numbered from 1: index 0 reads "Color 1".
    return QCoreApplication::translate("InspectorSectionBuilder", "Color %1").arg(index + 1);
}

std::vector<int> categoryOrder(chart::ColorScaleKind kind, const std::vector<chart::Color>& palette, const Domain& domain)
{
    const size_t count = cycledPalette(kind, palette, domain).size();
    std::vector<QString> titles;
    std::vector<int> order;
    for (size_t i = 0; i < count; ++i) {
        titles.push_back(categoryTitle(kind, domain, int(i)));
        order.push_back(int(i));
    }
    // The order people sort names in; the C locale has none, so English's.
    QCollator collator(QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale());
    // Runs of digits compare as numbers, so "Item 2" comes before "Item 10".
    collator.setNumericMode(true);
    // Sorts indices and leaves the titles in place, since the comparison looks titles up by index.
    // Being stable, it keeps equal titles in palette order.
    std::stable_sort(order.begin(), order.end(),
        [&](int a, int b) { return collator.compare(titles[size_t(a)], titles[size_t(b)]) < 0; });
    return order;
}

chart::ColorScaleSpec scaleSettingCategoryColor(const chart::ColorScaleSpec& scale, int index, const chart::Color& color)
{
    // Starting from the cycled palette separates categories that share a colour: with 2 colours
    // over 4 categories, changing index 2 leaves index 0 alone.
    std::vector<chart::Color> palette = cycledPalette(scale.kind, scale.range, scale.domain);
    if (index < 0 || size_t(index) >= palette.size())
        return scale;
    palette[size_t(index)] = color;
    return chart::ColorScaleSpec::unchecked(scale.kind, std::move(palette), scale.domain);
}

chart::ColorScaleSpec scaleApplyingColorsInOrder(const chart::ColorScaleSpec& scale, const std::vector<chart::Color>& colors,
    const std::vector<int>& order)
{
    std::vector<chart::Color> palette = cycledPalette(scale.kind, scale.range, scale.domain);
    // Colours arrive in displayed order and order[i] is the slot for row i: order 1, 0 with red,
    // blue stores blue, red. Surplus colours are ignored, and slots without a new colour keep
    // theirs.
    for (size_t i = 0; i < order.size() && i < colors.size(); ++i) {
        const int k = order[i];
        if (k >= 0 && size_t(k) < palette.size())
            palette[size_t(k)] = colors[i];
    }
    return scaleOfAtLeastTwo(scale.kind, std::move(palette), scale.domain);
}

chart::ColorScaleSpec scaleSettingPalette(chart::ColorScaleKind kind, const Domain& domain, const std::vector<chart::Color>& colors)
{
    return scaleOfAtLeastTwo(kind, colors, domain);
}

inspector::ColorStops paletteStops(const std::vector<chart::Color>& palette)
{
    if (palette.empty())
        return {{0, systemColors::gray}, {1, systemColors::gray}};
    // One colour needs its own case, since the spacing below divides by the size less one. Three
    // colours land at 0, 0.5 and 1.
    if (palette.size() == 1)
        return {{0, palette.front()}, {1, palette.front()}};
    inspector::ColorStops stops;
    for (size_t i = 0; i < palette.size(); ++i)
        stops.push_back({double(i) / double(palette.size() - 1), palette[i]});
    return stops;
}

std::vector<chart::Color> paletteColors(const inspector::ColorStops& stops)
{
    std::vector<chart::Color> colors;
    // Positions are dropped and only their order survives, so a middle stop of three at 0.2 comes
    // back from paletteStops at 0.5.
    for (const inspector::ColorScaleStop& stop : inspector::orderedStops(stops))
        colors.push_back(stop.color);
    return colors;
}

// Takes the first and last entries as they stand, not the smallest and largest, so a descending
// domain gives a descending pair. Entries in between are not examined.
std::optional<std::pair<double, double>> numericDomainExtent(const Domain& domain)
{
    if (!domain || domain->size() < 2)
        return std::nullopt;
    const double* first = domain->front().numberValue();
    const double* last = domain->back().numberValue();
    if (!first || !last)
        return std::nullopt;
    return std::make_pair(*first, *last);
}

namespace {

// The field-bound colour of a binding transformed; none when not bound to a column.
std::optional<chart::ColorBinding> transformedBinding(const chart::ColorBinding& binding, const ScaleTransform& transform)
{
    const auto* field = std::get_if<chart::ColorBinding::Field>(&binding.binding);
    if (!field)
        return std::nullopt;
    return chart::ColorBinding::field(field->name, transform(field->scale));
}

} // namespace

std::optional<ItemEdit> colorScaleEdit(const chart::ChartItem& item, ColorTarget target, const ScaleTransform& transform)
{
    // The slot points into this copy, so writing through it changes the returned item and not the
    // argument. An area can be edited through either target; a mark without the requested channel
    // leaves the slot null and gives no edit.
    chart::ChartItem changed = item;
    chart::ColorBinding* slot = nullptr;
    if (target == ColorTarget::fill) {
        if (auto* bar = changed.as<chart::BarMark>())
            slot = &bar->fill;
        else if (auto* area = changed.as<chart::AreaMark>())
            slot = &area->fill;
        else if (auto* cell = changed.as<chart::CellMark>())
            slot = &cell->fill;
        else if (auto* point = changed.as<chart::PointMark>())
            slot = &point->fill;
    } else {
        if (auto* line = changed.as<chart::LineMark>())
            slot = &line->stroke;
        else if (auto* area = changed.as<chart::AreaMark>(); area && area->stroke)
            slot = &*area->stroke;
    }
    if (!slot)
        return std::nullopt;
    std::optional<chart::ColorBinding> binding = transformedBinding(*slot, transform);
    if (!binding)
        return std::nullopt;
    *slot = *binding;
    // The patch carries the same binding as the changed item, so the two must be built from one
    // value to stay in agreement.
    chart::PropertyPatch patch = target == ColorTarget::stroke ? chart::PropertyPatch::stroke(item.id(), *binding)
                                                               : chart::PropertyPatch::fill(item.id(), *binding);
    return ItemEdit {std::move(changed), std::move(patch)};
}

std::optional<chart::ChartItem> rangeBoundEdit(const chart::ChartItem& item, RangeChannel channel, DataRangeBound bound, double value)
{
    // Comparisons with such a value are false, so the limits below would let it through into the
    // range.
    if (std::isnan(value))
        return std::nullopt;
    chart::ChartItem changed = item;
    chart::NumberBinding* slot = nullptr;
    if (channel == RangeChannel::opacity) {
        if (auto* area = changed.as<chart::AreaMark>())
            slot = &area->opacity;
        else if (auto* cell = changed.as<chart::CellMark>())
            slot = &cell->opacity;
        else if (auto* line = changed.as<chart::LineMark>())
            slot = &line->opacity;
        else if (auto* point = changed.as<chart::PointMark>())
            slot = &point->opacity;
    } else if (auto* point = changed.as<chart::PointMark>()) {
        slot = &point->markerSize;
    }
    if (!slot)
        return std::nullopt;
    auto* field = std::get_if<chart::NumberBinding::Field>(&slot->binding);
    if (!field)
        return std::nullopt;
    double lower = field->minimum;
    double upper = field->maximum;
    // The moved bound stops at the other one: in a range of 2 to 10, a minimum of 12 becomes 10
    // and a maximum of 1 becomes 2.
    if (bound == DataRangeBound::minimum)
        lower = value > upper ? upper : value;
    else
        upper = value <= lower ? lower : value;
    *slot = chart::NumberBinding {chart::NumberBinding::Field {field->name, lower, upper}};
    return changed;
}

} // namespace vorn::InspectorSectionBuilder
