/*
 * Holds the editable state behind a tick format and the texts that describe it.
 * FormatEditState::apply takes a format apart into a kind, its settings and the affixes around it;
 * the choose methods change that state, and built puts a format together again. A format the
 * fields cannot express is held whole as custom, so it survives edits to the prefix or suffix. The
 * list from availableKinds decides which kinds fit a sample, both for offering them and for
 * apply's choice to hold a format.
 */
#include "VornTrevani/ChartPanels/FormatEditing.h"

#include <QCoreApplication>
#include <QLocale>

#include <array>
#include <cmath>
#include <utility>

namespace vorn::panels {

using namespace chart;

namespace {

QString translated(const char* text)
{
    // The context must equal the one in the QT_TRANSLATE_NOOP marks around the texts, or the
    // lookup finds no translation and returns the source text.
    return QCoreApplication::translate("FormatSectionView", text);
}

// The inner format of a template and its affixes; a template of a template
// is held whole by the caller.
const TickFormat& unwrapped(const TickFormat& format, std::string& prefix, std::string& suffix)
{
    // Takes off one layer only. The result refers into format, which must outlive it, and the
    // affixes are left as they were when there is no template, so the caller clears them first.
    if (const auto* wrap = format.templateFormat()) {
        prefix = wrap->prefix;
        suffix = wrap->suffix;
        return *wrap->inner;
    }
    return format;
}

} // namespace

QString formatKindTitle(FormatKind kind)
{
    switch (kind) {
    case FormatKind::automatic:
        return translated(QT_TRANSLATE_NOOP("FormatSectionView", "Automatic"));
    case FormatKind::number:
        return translated(QT_TRANSLATE_NOOP("FormatSectionView", "Number"));
    case FormatKind::currency:
        return translated(QT_TRANSLATE_NOOP("FormatSectionView", "Currency"));
    case FormatKind::percent:
        return translated(QT_TRANSLATE_NOOP("FormatSectionView", "Percent"));
    case FormatKind::unit:
        return translated(QT_TRANSLATE_NOOP("FormatSectionView", "Unit"));
    case FormatKind::date:
        return translated(QT_TRANSLATE_NOOP("FormatSectionView", "Date"));
    case FormatKind::custom:
        return translated(QT_TRANSLATE_NOOP("FormatSectionView", "Custom"));
    }
    return {};
}

FormatPreviewSample formatSample(FormatPreviewSample::Case sample, std::optional<double> maximum)
{
    // An infinite or NaN maximum is treated as absent, so the default sample is used.
    if (maximum && !std::isfinite(*maximum))
        maximum.reset();
    switch (sample) {
    case FormatPreviewSample::Case::text:
        // This text belongs to the ChartPanels context, so translated, which looks in another one,
        // does not fit here.
        return {QCoreApplication::translate("ChartPanels", "Text").toStdString()};
    case FormatPreviewSample::Case::date:
        // The maximum of a time axis is in milliseconds and Date takes seconds: 1767225600000
        // becomes 1767225600.
        return {Date::fromSecondsSince1970(maximum.value_or(1767225600000.0) / 1000)};
    case FormatPreviewSample::Case::number:
        break;
    }
    return {maximum.value_or(1234.5)};
}

// Custom is in none of these lists: it is a state apply arrives at, not a kind to pick.
std::vector<FormatKind> availableKinds(FormatPreviewSample::Case sample)
{
    switch (sample) {
    case FormatPreviewSample::Case::number:
        return {FormatKind::automatic, FormatKind::number, FormatKind::currency, FormatKind::percent, FormatKind::unit};
    case FormatPreviewSample::Case::date:
        return {FormatKind::automatic, FormatKind::date};
    case FormatPreviewSample::Case::text:
        break;
    }
    return {FormatKind::automatic};
}

QString unitName(std::string_view id)
{
    // The size must match the entries. A larger one would compile and leave entries with an empty
    // id and a null name.
    static constexpr std::array<std::pair<std::string_view, const char*>, 16> names {{
        {"mg", QT_TRANSLATE_NOOP("FormatSectionView", "Milligrams")},
        {"g", QT_TRANSLATE_NOOP("FormatSectionView", "Grams")},
        {"kg", QT_TRANSLATE_NOOP("FormatSectionView", "Kilograms")},
        {"mm", QT_TRANSLATE_NOOP("FormatSectionView", "Millimeters")},
        {"cm", QT_TRANSLATE_NOOP("FormatSectionView", "Centimeters")},
        {"m", QT_TRANSLATE_NOOP("FormatSectionView", "Meters")},
        {"km", QT_TRANSLATE_NOOP("FormatSectionView", "Kilometers")},
        {"ms", QT_TRANSLATE_NOOP("FormatSectionView", "Milliseconds")},
        {"s", QT_TRANSLATE_NOOP("FormatSectionView", "Seconds")},
        {"min", QT_TRANSLATE_NOOP("FormatSectionView", "Minutes")},
        {"hr", QT_TRANSLATE_NOOP("FormatSectionView", "Hours")},
        {"B", QT_TRANSLATE_NOOP("FormatSectionView", "Bytes")},
        {"KB", QT_TRANSLATE_NOOP("FormatSectionView", "Kilobytes")},
        {"MB", QT_TRANSLATE_NOOP("FormatSectionView", "Megabytes")},
        {"GB", QT_TRANSLATE_NOOP("FormatSectionView", "Gigabytes")},
        {"TB", QT_TRANSLATE_NOOP("FormatSectionView", "Terabytes")},
    }};
    // The match is exact and respects case, so MB is found and mb is not.
    for (const auto& [unit, name] : names)
        if (unit == id)
            return translated(name);
    // An unknown unit is shown by its id. The length is passed because a string_view need not end
    // in a null.
    return QString::fromUtf8(id.data(), qsizetype(id.size()));
}

QString unitTitle(std::string_view id)
{
    const QString bare = QString::fromUtf8(id.data(), qsizetype(id.size()));
    const QString name = unitName(id);
    // Gives "Kilograms (kg)" for kg, but the bare id alone when there is no separate name, which
    // avoids "oz (oz)". Both texts go into one arg call, so a percent sign in the name is not
    // taken for a placeholder.
    return name == bare ? bare : QStringLiteral("%1 (%2)").arg(name, bare);
}

QString dimensionTitle(UnitDimension dimension)
{
    switch (dimension) {
    case UnitDimension::mass:
        return translated(QT_TRANSLATE_NOOP("FormatSectionView", "Mass"));
    case UnitDimension::length:
        return translated(QT_TRANSLATE_NOOP("FormatSectionView", "Length"));
    case UnitDimension::duration:
        return translated(QT_TRANSLATE_NOOP("FormatSectionView", "Duration"));
    case UnitDimension::dataSize:
        return translated(QT_TRANSLATE_NOOP("FormatSectionView", "Data Size"));
    }
    return {};
}

// The base is the unit others are scaled against, the one with factor 1. Without one the first
// listed unit serves, and an empty list gives an empty id.
std::string baseUnit(UnitDimension dimension)
{
    const auto& list = units(dimension);
    for (const auto& unit : list)
        if (unit.factor == 1)
            return std::string(unit.id);
    return list.empty() ? std::string() : std::string(list.front().id);
}

// The reverse of apply: builds the format from the fields of the current kind and ignores those of
// the others.
TickFormat FormatEditState::built() const
{
    TickFormat inner = TickFormat::automatic();
    switch (kind) {
    case FormatKind::automatic:
        break;
    case FormatKind::number:
        // Compact notation takes no decimals, so that field has no effect while compact is on.
        inner = compact ? TickFormat::siCompact(compactUppercase) : TickFormat::number(decimals);
        break;
    case FormatKind::currency:
        inner = TickFormat::currency(currencySymbol, decimals);
        break;
    case FormatKind::percent:
        inner = TickFormat::percent(decimals);
        break;
    case FormatKind::unit:
        inner = TickFormat::measurement(dimension, storedUnit, displayUnit, unitDecimals);
        break;
    case FormatKind::date:
        inner = TickFormat::dateStyle(dateStyle);
        break;
    case FormatKind::custom:
        // apply sets held together with custom; the fallback covers a state set to custom by other
        // means.
        inner = held.value_or(TickFormat::automatic());
        break;
    }
    // Without affixes the plain format is returned, so clearing both does not leave an empty
    // template that would compare as a different format.
    if (prefix.empty() && suffix.empty())
        return inner;
    return TickFormat::wrapped(prefix, suffix, std::move(inner));
}

// Only the fields the format carries are overwritten; settings of other kinds keep their earlier
// values. Decimals are shared by number, currency and percent, so choosing currency after reading
// a percent with 2 decimals keeps the 2.
void FormatEditState::apply(const TickFormat& format, FormatPreviewSample::Case sample)
{
    prefix.clear();
    suffix.clear();
    // Cleared before format is read, so format must not be a reference to this state's own held
    // value.
    held.reset();
    const TickFormat& inner = unwrapped(format, prefix, suffix);
    // Keeps the format without its affixes, which stay in prefix and suffix and can still be
    // edited; built wraps them round it again.
    const auto hold = [this](const TickFormat& kept) {
        kind = FormatKind::custom;
        held = kept;
    };
    std::visit(
        [&](const auto& value) {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, TickFormat::Automatic>) {
                kind = FormatKind::automatic;
            } else if constexpr (std::is_same_v<Case, TickFormat::Number>) {
                kind = FormatKind::number;
                decimals = value.decimals;
                compact = false;
            } else if constexpr (std::is_same_v<Case, TickFormat::SICompact>) {
                kind = FormatKind::number;
                compact = true;
                compactUppercase = value.uppercase;
            } else if constexpr (std::is_same_v<Case, TickFormat::Currency>) {
                kind = FormatKind::currency;
                currencySymbol = value.prefix;
                decimals = value.decimals;
            } else if constexpr (std::is_same_v<Case, TickFormat::Percent>) {
                kind = FormatKind::percent;
                decimals = value.decimals;
            } else if constexpr (std::is_same_v<Case, TickFormat::DateStyle>) {
                kind = FormatKind::date;
                dateStyle = value.style;
            } else if constexpr (std::is_same_v<Case, TickFormat::DateAuto>) {
                kind = FormatKind::date;
                // The state has no automatic date style, so such a format is read as medium, and
                // built then answers with the medium style.
                dateStyle = DatePresetStyle::medium;
            } else if constexpr (std::is_same_v<Case, TickFormat::Measurement>) {
                kind = FormatKind::unit;
                dimension = value.dimension;
                storedUnit = value.storedUnit;
                displayUnit = value.displayUnit;
                unitDecimals = value.decimals;
            } else {
                // none, a custom or fixed date pattern, a nested template
                hold(inner);
            }
        },
        inner.value);
    // Each branch above sets kind, so this speaks of the format just read, not of an earlier one.
    if (kind == FormatKind::custom)
        return;
    // A kind the sample does not offer (a date format previewed on a number)
    // is held too: editing the prefix must not replace the user's format.
    const auto offered = availableKinds(sample);
    if (std::find(offered.begin(), offered.end(), kind) == offered.end())
        hold(inner);
}

void FormatEditState::chooseKind(FormatKind chosen)
{
    // Custom needs a held format, which only apply supplies, so picking it here changes nothing.
    // Any other kind drops the held format but leaves the prefix and suffix in place.
    if (chosen == FormatKind::custom)
        return;
    kind = chosen;
    held.reset();
}

void FormatEditState::chooseDimension(UnitDimension chosen)
{
    dimension = chosen;
    // Unit ids belong to one dimension, so both are replaced with it: a kg left over would make no
    // sense as a length. The decimals stay.
    storedUnit = baseUnit(chosen);
    displayUnit.reset();
}

QString sampleText(const FormatPreviewSample& sample, const TickFormat& format, std::string_view localeName)
{
    if (const auto* number = std::get_if<double>(&sample.value))
        return QString::fromStdString(format.format(*number, localeName));
    if (const auto* date = std::get_if<vorn::Date>(&sample.value))
        return QString::fromStdString(format.formatDate(*date, localeName));
    // Text is the last alternative tried, and std::get throws on a different one, so a new sample
    // type needs its own branch above.
    const QString text = QString::fromStdString(std::get<std::string>(sample.value));
    // Number and date formatting do not apply to text; only the outermost affixes do. With prefix
    // "<" and suffix ">", Text becomes "<Text>".
    if (const auto* wrap = format.templateFormat())
        return QString::fromStdString(wrap->prefix) + text + QString::fromStdString(wrap->suffix);
    return text;
}

std::string currentLocaleName()
{
    // A default-constructed QLocale follows QLocale::setDefault, or the system locale if none was
    // set, and names it in the form en_US, with an underscore.
    return QLocale().name().toStdString();
}

} // namespace vorn::panels
