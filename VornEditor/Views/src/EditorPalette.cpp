/*
 * Turns the editor's own colour, font and style descriptions into Qt values and HTML. Text formats
 * and HTML both go through toQColor and toQFont, so a style resolves the same way on either path.
 * The palette passed in matters only for the selection background; the other system colours are
 * fixed RGB values. Nothing is cached, so each call resolves its fonts and colours afresh.
 */
#include "VornEditor/Views/EditorPalette.h"

#include <QFontDatabase>

#include <algorithm>

namespace vorn::editor {

namespace {

QColor systemColor(EditorColor::System system, const QPalette& palette)
{
    using System = EditorColor::System;
    switch (system) {
    case System::blue: return QColor(0x00, 0x7A, 0xFF);
    case System::orange: return QColor(0xFF, 0x95, 0x00);
    case System::teal: return QColor(0x30, 0xB0, 0xC7);
    case System::green: return QColor(0x34, 0xC7, 0x59);
    case System::purple: return QColor(0xAF, 0x52, 0xDE);
    case System::red: return QColor(0xFF, 0x3B, 0x30);
    case System::yellow: return QColor(0xFF, 0xCC, 0x00);
    case System::gray: return QColor(0x8E, 0x8E, 0x93);
    case System::selectedTextBackground: return palette.color(QPalette::Highlight);
    }
    // Reached only by a value outside the enumerators above; the result is an invalid colour.
    return QColor();
}

QFont::Weight qtWeight(EditorFont::Weight weight)
{
    switch (weight) {
    case EditorFont::Weight::medium: return QFont::Medium;
    case EditorFont::Weight::semibold: return QFont::DemiBold;
    case EditorFont::Weight::regular: break;
    }
    return QFont::Normal;
}

} // namespace

QColor toQColor(const EditorColor& color, const QPalette& palette)
{
    QColor result;
    if (color.system) {
        result = systemColor(*color.system, palette);
    } else {
        // Without the clamp, fromRgbF would keep out-of-range components as extended RGB; here 1.2
        // becomes 1 and -0.1 becomes 0.
        const auto unit = [](double value) { return std::clamp(value, 0.0, 1.0); };
        result = QColor::fromRgbF(float(unit(color.red)), float(unit(color.green)), float(unit(color.blue)));
    }
    // Alphas multiply, so a translucent highlight stays translucent: 0.5 on a highlight of 0.5
    // gives 0.25.
    result.setAlphaF(float(std::clamp(color.alpha, 0.0, 1.0) * result.alphaF()));
    return result;
}

QFont toQFont(const EditorFont& font)
{
    QFont result = font.design == EditorFont::Design::monospaced ? QFontDatabase::systemFont(QFontDatabase::FixedFont)
                                                                 : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    result.setPointSizeF(font.pointSize);
    result.setWeight(qtWeight(font.weight));
    return result;
}

// Sets weight and colour alone; family and size stay unset, so the text keeps its document's
// default font.
QTextCharFormat charFormat(const EntityStyle& style, const QPalette& palette)
{
    QTextCharFormat format;
    const QFont font = toQFont(style.font);
    format.setFontWeight(font.weight());
    format.setForeground(toQColor(style.color, palette));
    return format;
}

QString toHtml(const StyledText& text, const QPalette& palette)
{
    QString html;
    for (const StyledRun& run : text.runs) {
        const QFont font = toQFont(run.font);
        const QColor color = toQColor(run.color, palette);
        // The text is escaped before line breaks become tags, or the tags would be escaped too. It
        // is also the last argument, so a "%1" typed in it is not taken for a placeholder.
        html += QStringLiteral("<span style=\"font-family:'%1'; font-size:%2pt; font-weight:%3; color:rgba(%4,%5,%6,%7);\">%8</span>")
                    .arg(font.family().toHtmlEscaped())
                    .arg(font.pointSizeF())
                    .arg(int(font.weight()))
                    .arg(color.red())
                    .arg(color.green())
                    .arg(color.blue())
                    .arg(color.alphaF())
                    .arg(run.text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br/>")));
    }
    return html;
}

QFont editorFont()
{
    return toQFont(EditorFont::monospaced(12));
}

} // namespace vorn::editor
