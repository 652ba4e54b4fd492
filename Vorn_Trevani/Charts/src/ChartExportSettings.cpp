/*
 * Reads and writes the settings of a chart export as JSON, and offers ready-made sizes to pick
 * from. Every unit conversion goes through pointsPerUnit, with points as the common measure; the
 * chosen unit does not enter pixelSize, which works from width, height and scale alone. The raw
 * names are both what toJson writes and what fromJson looks up, so the two directions must share
 * them. Reading fails on a side or scale of the wrong type but falls back quietly on an unknown
 * unit or format.
 */
#include "VornTrevani/Charts/ChartExportSettings.h"

#include "VornCore/Foundation/Json.h"
#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// The context has to equal the one in the QT_TRANSLATE_NOOP marks below; with another one the
// lookup finds nothing and the source text comes back untranslated.
QString translated(const char* text)
{
    return QCoreApplication::translate("vorn::ChartExportSettings", text);
}

// A present member that is not a number fails; absent or null is none.
std::optional<double> optionalNumber(const Json& object, std::string_view key)
{
    const Json* member = json::optionalMember(object, key);
    if (!member)
        return std::nullopt;
    if (!member->is_number())
        throw DecodingError(DecodingError::Kind::typeMismatch, "\"" + std::string(key) + "\" is not a number");
    return member->get<double>();
}

// Looks at the stored JSON type, not the value: 2 is accepted, while 2.0 is a floating-point
// number and fails.
std::optional<long long> optionalInteger(const Json& object, std::string_view key)
{
    const Json* member = json::optionalMember(object, key);
    if (!member)
        return std::nullopt;
    if (!member->is_number_integer())
        throw DecodingError(DecodingError::Kind::typeMismatch, "\"" + std::string(key) + "\" is not an integer");
    return member->get<long long>();
}

// An absent, non-text or unlisted value gives the fallback, so one unfamiliar name does not make
// the whole settings fail. The comparison counts case: "PNG" is not "png" and falls back.
template <class Enumeration, std::size_t count>
Enumeration leniently(const Json& object, std::string_view key, const std::array<Enumeration, count>& cases,
    Enumeration fallback)
{
    const Json* member = json::optionalMember(object, key);
    if (!member || !member->is_string())
        return fallback;
    const std::string raw = member->get<std::string>();
    for (Enumeration candidate : cases)
        if (raw == rawValue(candidate))
            return candidate;
    return fallback;
}

// Limits a stored side to the allowed range; the fallback is handed back as it is.
double side(std::optional<double> stored, double fallback)
{
    return stored ? std::clamp(*stored, ChartExportSettings::smallestSide, ChartExportSettings::largestSide) : fallback;
}

} // namespace

// These names are stored in files. Renaming one makes settings saved under the old name read as
// points.
const char* rawValue(ChartExportUnit unit)
{
    switch (unit) {
    case ChartExportUnit::points: return "points";
    case ChartExportUnit::inches: return "inches";
    case ChartExportUnit::centimeters: return "centimeters";
    }
    // Reached just by a value outside the enumeration. With no default case in the switch, a
    // compiler can warn when a new unit is not handled.
    return "points";
}

QString title(ChartExportUnit unit)
{
    switch (unit) {
    case ChartExportUnit::points: return translated(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Points"));
    case ChartExportUnit::inches: return translated(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Inches"));
    case ChartExportUnit::centimeters: return translated(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Centimeters"));
    }
    return {};
}

QString suffix(ChartExportUnit unit)
{
    switch (unit) {
    case ChartExportUnit::points: return QStringLiteral("pt");
    case ChartExportUnit::inches: return QStringLiteral("in");
    case ChartExportUnit::centimeters: return QStringLiteral("cm");
    }
    return {};
}

// An inch is 72 points and 2.54 centimeters, so a centimeter is 72 / 2.54, about 28.35 points.
double pointsPerUnit(ChartExportUnit unit)
{
    switch (unit) {
    case ChartExportUnit::points: return 1;
    case ChartExportUnit::inches: return 72;
    case ChartExportUnit::centimeters: return 72 / 2.54;
    }
    return 1;
}

// 144 points are 144 / 72 = 2 inches; unitToPoints is the inverse and turns the 2 back into 144.
double pointsToUnit(double points, ChartExportUnit unit)
{
    return points / pointsPerUnit(unit);
}

double unitToPoints(double value, ChartExportUnit unit)
{
    return value * pointsPerUnit(unit);
}

const char* rawValue(ChartExportFormat format)
{
    switch (format) {
    case ChartExportFormat::png: return "png";
    case ChartExportFormat::jpeg: return "jpeg";
    case ChartExportFormat::tiff: return "tiff";
    }
    return "png";
}

QString displayName(ChartExportFormat format)
{
    return QString::fromLatin1(rawValue(format)).toUpper();
}

// The raw name doubles as extension and, through mimeType, as media subtype: jpeg gives "jpeg" and
// "image/jpeg". A change to a raw name therefore changes the stored settings, the extension and
// the media type together.
QString fileExtension(ChartExportFormat format)
{
    return QString::fromLatin1(rawValue(format));
}

QString mimeType(ChartExportFormat format)
{
    return QStringLiteral("image/") + fileExtension(format);
}

QSize ChartExportSettings::pixelSize() const
{
    // Rounds after scaling, so the fraction of a side still counts: 595.5 at scale 3 is 1786.5 and
    // gives 1787, where rounding first would give 1788.
    return QSize(int(std::round(width * scale)), int(std::round(height * scale)));
}

Json ChartExportSettings::toJson() const
{
    Json out = Json::object();
    out["width"] = width;
    out["height"] = height;
    out["unit"] = rawValue(unit);
    out["format"] = rawValue(format);
    out["scale"] = scale;
    out["isTransparent"] = isTransparent;
    return out;
}

ChartExportSettings ChartExportSettings::fromJson(const Json& value)
{
    json::requireObject(value, "chart export settings");
    // Starts from the member defaults, which then serve as the fallbacks for width, height and
    // scale.
    ChartExportSettings settings;
    settings.width = side(optionalNumber(value, "width"), settings.width);
    settings.height = side(optionalNumber(value, "height"), settings.height);
    settings.unit = leniently(value, "unit", allChartExportUnits, ChartExportUnit::points);
    settings.format = leniently(value, "format", allChartExportFormats, ChartExportFormat::png);
    // Clamped while still a long long and narrowed afterwards: 5000000000 becomes 3 instead of
    // being cut down to an int first.
    if (const auto scale = optionalInteger(value, "scale"))
        settings.scale = int(std::clamp(*scale, 1LL, 3LL));
    settings.isTransparent = json::optionalBoolean(value, "isTransparent").value_or(false);
    return settings;
}

QString ChartExportPreset::title(Category category)
{
    switch (category) {
    case Category::presentation: return translated(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Presentation"));
    case Category::social: return translated(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Social"));
    case Category::paper: return translated(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Paper"));
    }
    return {};
}

// The names are translated when the list is first built and then kept, so a language installed
// later does not change them.
const std::vector<ChartExportPreset>& ChartExportPreset::builtIn()
{
    // A function-local static: made once, safely on first use.
    static const std::vector<ChartExportPreset> presets = [] {
        using C = Category;
        // Each name is marked with QT_TRANSLATE_NOOP at the call, because the extraction tool
        // needs a literal there and would not see one through this parameter.
        const auto preset = [](const char* name, C category, double width, double height) {
            return ChartExportPreset{translated(name), category, QSizeF(width, height)};
        };
        return std::vector<ChartExportPreset>{
            preset(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "PowerPoint"), C::presentation, 1280, 720),
            preset(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Widescreen (16:9)"), C::presentation, 1920, 1080),
            preset(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Presentation (4:3)"), C::presentation, 1024, 768),
            preset(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Square"), C::social, 1080, 1080),
            preset(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Vertical (9:16)"), C::social, 1080, 1920),
            preset(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Social Post"), C::social, 1200, 630),
            preset(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "A4 Landscape"), C::paper, 842, 595),
            preset(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "A4 Portrait"), C::paper, 595, 842),
            preset(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Letter Landscape"), C::paper, 792, 612),
            preset(QT_TRANSLATE_NOOP("vorn::ChartExportSettings", "Letter Portrait"), C::paper, 612, 792),
        };
    }();
    return presets;
}

std::vector<ChartExportPreset> ChartExportPreset::presets(Category category)
{
    std::vector<ChartExportPreset> found;
    for (const ChartExportPreset& preset : builtIn())
        if (preset.category == category)
            found.push_back(preset);
    return found;
}

// Both sides are compared rounded to whole numbers: 841.6 by 595.4 matches the 842 by 595 preset,
// and swapped sides match the portrait one. The first preset in list order wins, so one added with
// a size already listed would not be found here.
std::optional<ChartExportPreset> ChartExportPreset::matching(double width, double height)
{
    const double w = std::round(width), h = std::round(height);
    for (const ChartExportPreset& preset : builtIn())
        if (std::round(preset.size.width()) == w && std::round(preset.size.height()) == h)
            return preset;
    return std::nullopt;
}

} // namespace vorn
