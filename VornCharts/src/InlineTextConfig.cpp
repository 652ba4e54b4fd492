/*
 * Converts a chart's request to edit some text into the settings of an inline text editor, and
 * interprets the CSS-like strings such settings hold. inlineTextConfig copies the event and
 * resolves its colour through parseChartColor, but keeps the font family list and the numeric
 * weight as they came. The weight and family functions turn those into values Qt understands. No
 * call depends on an earlier one; the sole static data is a constant list of generic family names.
 */
#include "VornCharts/InlineTextConfig.h"

#include <QFont>

#include <algorithm>
#include <cctype>

namespace vorn::charts {

namespace {

// Newlines and other white space stay, unlike with QString::trimmed(). Blank text gives an empty
// string: start reaches end, so the second loop never runs.
QString trimmedOfSpacesAndTabs(const QString& text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t')))
        ++start;
    while (end > start && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QLatin1Char('\t')))
        --end;
    return text.mid(start, end - start);
}

} // namespace

InlineTextEditorConfig inlineTextConfig(const chart::TextEditRequestedEvent& event, const QColor& labelColor)
{
    InlineTextEditorConfig config;
    config.text = QString::fromStdString(event.text);
    config.fontFamily = QString::fromStdString(event.fontFamily);
    config.fontSize = event.fontSize;
    // The flag is coarser than the weight stored below: 500 leaves it false, 600 sets it.
    // effectiveFontWeight reads it only when no numeric weight is set.
    config.bold = event.fontWeight >= 600;
    config.italic = event.italic.value_or(false);
    config.fontWeight = event.fontWeight;
    config.textColor = parseChartColor(QString::fromStdString(event.color), labelColor);
    // Any value but "center" and "right", an empty one included, aligns left.
    config.horizontalAlignment = event.textAlign == "center" ? Qt::AlignHCenter
        : event.textAlign == "right"                         ? Qt::AlignRight
                                                             : Qt::AlignLeft;
    config.frame = QRectF(event.bounds.x, event.bounds.y, event.bounds.width, event.bounds.height);
    // An absent fixedWidth counts as false, so the width fits the text unless the event asks
    // otherwise; the height fits in both cases.
    config.widthSizing = event.fixedWidth.value_or(false) ? InlineTextSizing::fixed : InlineTextSizing::fit;
    config.heightSizing = InlineTextSizing::fit;
    config.rotation = event.rotation.value_or(0);
    return config;
}

// Accepts #rgb, #rrggbb and the rgb()/rgba() forms. Other input, such as a colour name, yields the
// fallback.
QColor parseChartColor(const QString& input, const QColor& fallback)
{
    const QString text = trimmedOfSpacesAndTabs(input);
    if (text.startsWith(QLatin1Char('#'))) {
        QString hex = text.mid(1);
        // Short form: each digit is doubled, so "f80" becomes "ff8800".
        if (hex.size() == 3)
            hex = QString(hex[0]) + hex[0] + hex[1] + hex[1] + hex[2] + hex[2];
        // Six hexadecimal digits and nothing else: the number reader would
        // also take a sign, a "0x" or a space.
        const auto isHexDigit = [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()); };
        const bool digits = hex.size() == 6 && std::all_of(hex.begin(), hex.end(), isHexDigit);
        bool ok = false;
        const uint value = digits ? hex.toUInt(&ok, 16) : 0;
        // For "ff8800" the shifts give 255, 136 and 0, which scale to 1.0, about 0.533 and 0. Hex
        // colours are opaque.
        if (ok)
            return QColor::fromRgbF(float(((value >> 16) & 0xff) / 255.0), float(((value >> 8) & 0xff) / 255.0),
                float((value & 0xff) / 255.0), 1.0f);
        return fallback;
    }
    // Testing the prefix alone lets "rgba" in as well, in any letter case.
    if (text.toLower().startsWith(QLatin1String("rgb"))) {
        const qsizetype open = text.indexOf(QLatin1Char('('));
        QString inner;
        if (open >= 0) {
            const qsizetype close = text.indexOf(QLatin1Char(')'), open + 1);
            // Without a closing parenthesis, the length -1 makes mid() take the rest of the text.
            inner = text.mid(open + 1, close < 0 ? -1 : close - open - 1);
        }
        QList<double> numbers;
        for (const QString& piece : inner.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const double number = trimmedOfSpacesAndTabs(piece).toDouble(&ok);
            if (ok)
                numbers.append(number);
        }
        // Pieces that don't parse were not appended, so fewer than three readable numbers end at
        // the fallback.
        if (numbers.size() >= 3) {
            QColor color;
            // Colour channels run from 0 to 255 but alpha is already a fraction: "rgba(255, 0, 0,
            // 0.5)" gives 1, 0, 0 and 0.5.
            color.setRgbF(float(numbers[0] / 255), float(numbers[1] / 255), float(numbers[2] / 255),
                float(numbers.size() > 3 ? numbers[3] : 1.0));
            return color;
        }
    }
    return fallback;
}

double effectiveFontWeight(const InlineTextEditorConfig& config)
{
    return config.fontWeight.value_or(config.bold ? 700 : 400);
}

// Each limit belongs to the heavier bucket: 549 is Medium, 550 is DemiBold.
int qtFontWeight(double css)
{
    // The buckets of the CSS weight table: below 150 ultra light … 850 heavy, else black.
    if (css < 150) return QFont::Thin;
    if (css < 250) return QFont::ExtraLight;
    if (css < 350) return QFont::Light;
    if (css < 450) return QFont::Normal;
    if (css < 550) return QFont::Medium;
    if (css < 650) return QFont::DemiBold;
    if (css < 750) return QFont::Bold;
    if (css < 850) return QFont::ExtraBold;
    return QFont::Black;
}

// Tries the names in list order and returns the first installed one, without its quotes. An empty
// result means that a generic name came first or that nothing matched.
std::optional<QString> resolvedFontFamily(const QString& list, const std::function<bool(const QString&)>& isInstalled)
{
    static const QStringList generic {QStringLiteral("-apple-system"), QStringLiteral("blinkmacsystemfont"),
        QStringLiteral("system-ui"), QStringLiteral("ui-sans-serif"), QStringLiteral("sans-serif")};
    for (const QString& piece : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString name = trimmedOfSpacesAndTabs(piece);
        while (!name.isEmpty() && (name.front() == QLatin1Char('"') || name.front() == QLatin1Char('\'')))
            name.remove(0, 1);
        while (!name.isEmpty() && (name.back() == QLatin1Char('"') || name.back() == QLatin1Char('\'')))
            name.chop(1);
        if (name.isEmpty())
            continue;
        // A generic name ends the search, so names after it are not tried.
        if (generic.contains(name.toLower()))
            return std::nullopt;
        if (isInstalled(name))
            return name;
    }
    return std::nullopt;
}

} // namespace vorn::charts
