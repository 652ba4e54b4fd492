#include "VornSupport/Graphemes.h"

#include <QTextBoundaryFinder>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace vorn {

namespace {

// Below U+0300 no character extends or joins another (the first combining
// mark, spacing mark, prepended mark, joiner and regional indicator all lie
// above), so each is a character of its own, but for CR LF: the common text
// of a table's cells needs no break iterator.
bool splitsByUnit(const QString& text)
{
    for (const QChar unit : text) {
        if (unit.unicode() >= 0x0300)
            return false;
    }
    return true;
}

// ICU's iterator of character boundaries, one per thread (an iterator is
// not safe to share); null when ICU cannot make one.
icu::BreakIterator* characterBoundaries()
{
    thread_local const std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return iterator.get();
}

} // namespace

std::vector<QString> graphemeClusters(const QString& text)
{
    std::vector<QString> result;
    if (splitsByUnit(text)) {
        result.reserve(size_t(text.size()));
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? 2 : 1;
            result.push_back(text.mid(i, length));
            i += length - 1;
        }
        return result;
    }
    icu::BreakIterator* boundaries = characterBoundaries();
    if (!boundaries) {
        // No iterator: each code point stands alone rather than nothing.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            result.push_back(text.mid(i, length));
            i += length - 1;
        }
        return result;
    }
    // A read-only alias of the text's UTF-16 units: nothing is copied.
    const icu::UnicodeString units(false, reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
    boundaries->setText(units);
    int32_t start = boundaries->first();
    for (int32_t end = boundaries->next(); end != icu::BreakIterator::DONE; start = end, end = boundaries->next())
        result.push_back(text.mid(start, end - start));
    return result;
}

std::string leadingCharacters(const std::string& text, int count, bool* cut)
{
    if (cut)
        *cut = false;
    // Fewer bytes than the limit cannot hold more characters than it.
    if (text.size() <= static_cast<size_t>(count))
        return text;
    const QString string = QString::fromStdString(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, string);
    int characters = 0;
    qsizetype position = 0;
    while (characters < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            return text;
        position = next;
        ++characters;
    }
    if (position >= string.size())
        return text;
    if (cut)
        *cut = true;
    return string.left(position).toStdString();
}

} // namespace vorn
