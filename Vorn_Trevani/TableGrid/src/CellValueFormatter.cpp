#include "VornTrevani/TableGrid/CellValueFormatter.h"

#include "VornSupport/Graphemes.h"

#include <QList>

#include <algorithm>

namespace vorn::CellValueFormatter {

namespace {

bool isSpaceLike(const QString& character)
{
    const QList<uint> scalars = character.toUcs4();
    return scalars.size() == 1 && (scalars[0] == 0x20 || QChar::category(char32_t(scalars[0])) == QChar::Separator_Space);
}

bool isTabOrLineBreak(const QString& character)
{
    return character == u"\t" || character == u"\n" || character == u"\r" || character == u"\r\n"
        || character == QString(QChar(0x2028)) || character == QString(QChar(0x2029));
}

// Every scalar is a control (Cc) or format (Cf) character.
bool isControlOrFormat(const QString& character)
{
    // A cluster that mixes a format character with a drawn one, such as an emoji sequence held
    // together by U+200D, fails this test and stays visible.
    const QList<uint> scalars = character.toUcs4();
    if (scalars.isEmpty())
        return false;
    for (const uint scalar : scalars) {
        const QChar::Category category = QChar::category(char32_t(scalar));
        if (category != QChar::Other_Control && category != QChar::Other_Format)
            return false;
    }
    return true;
}

bool isInvisible(const QString& character)
{
    return isTabOrLineBreak(character) || isControlOrFormat(character);
}

const QString middleDot = QString(QChar(0x00B7));

} // namespace

QString symbol(const QString& character)
{
    if (character == u"\t")
        return QString(QChar(0x21E5));
    // Line breaks are handled before the control range below, which would otherwise give "\n" and
    // "\r" control pictures. "\r\n" is one cluster and so yields one arrow.
    if (character == u"\n" || character == u"\r" || character == u"\r\n" || character == QString(QChar(0x2028))
        || character == QString(QChar(0x2029)))
        return QString(QChar(0x21B5));
    const QList<uint> scalars = character.toUcs4();
    // The control pictures block follows the order of the control codes: 0x1B becomes U+241B.
    if (scalars.size() == 1 && scalars[0] <= 0x1F)
        return QString(QChar(char16_t(0x2400 + scalars[0])));
    if (scalars.size() == 1 && scalars[0] == 0x7F)
        return QString(QChar(0x2421));
    // Other characters are spelled by code point, padded to four hex digits: a zero-width space
    // reads "U+200B".
    QString spelled;
    for (const uint scalar : scalars)
        spelled += QStringLiteral("U+%1").arg(scalar, 4, 16, QLatin1Char('0')).toUpper();
    return spelled;
}

std::vector<Token> tokens(const QString& text)
{
    const std::vector<QString> all = graphemeClusters(text);
    // Only the unbroken run of spaces at the very end gets dots. "a b  " gives the visible token
    // "a b" and two dots; in "a \t" the tab ends the run, so the space stays in the visible text.
    size_t trailingStart = all.size();
    while (trailingStart > 0 && isSpaceLike(all[trailingStart - 1]))
        --trailingStart;

    std::vector<Token> result;
    QString buffer;
    const auto flush = [&] {
        if (!buffer.isEmpty())
            result.push_back(Token::visible(buffer));
        buffer.clear();
    };
    for (size_t index = 0; index < all.size(); ++index) {
        const QString& character = all[index];
        if (index >= trailingStart) {
            flush();
            result.push_back(Token::invisible(middleDot, character));
        } else if (isInvisible(character)) {
            flush();
            result.push_back(Token::invisible(symbol(character), character));
        } else {
            buffer += character;
        }
    }
    flush();
    return result;
}

bool needsFormatting(const std::optional<QString>& value)
{
    if (!value || value->isEmpty())
        return true;
    // Printable ASCII not ending in a space needs no formatting; most cells
    // are such text, and this is asked for every cell drawn.
    const bool plainAscii = std::all_of(value->cbegin(), value->cend(),
        [](QChar unit) { return unit.unicode() >= 0x20 && unit.unicode() < 0x7F; });
    if (plainAscii)
        return value->back() == u' ';
    // Text with other characters gets the full cluster test, using the same predicates as
    // tokens().
    const std::vector<QString> all = graphemeClusters(*value);
    if (!all.empty() && isSpaceLike(all.back()))
        return true;
    for (const QString& character : all) {
        if (isInvisible(character))
            return true;
    }
    return false;
}

QString plainString(const std::optional<QString>& value)
{
    if (!value)
        return nullPlaceholder;
    if (value->isEmpty())
        return emptyPlaceholder;
    QString result;
    for (const Token& token : tokens(*value))
        result += token.text;
    return result;
}

} // namespace vorn::CellValueFormatter
