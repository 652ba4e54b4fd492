#include "VornTrevani/Search/NGramIndex.h"

#include "VornSupport/Graphemes.h"

namespace vorn {

namespace {

// File and table names are mostly ASCII: there each code unit is a
// character (CR LF aside), and no break iterator is needed.
bool isAscii(const QString& text)
{
    for (const QChar unit : text)
        if (unit.unicode() >= 0x80 || unit == QLatin1Char('\r'))
            return false;
    return true;
}

} // namespace

std::vector<QString> ngramsOf(const QString& text, int n)
{
    std::vector<QString> grams;
    if (text.isEmpty() || n <= 0)
        return grams;
    if (isAscii(text)) {
        if (text.size() < n)
            return {text};
        grams.reserve(size_t(text.size() - n + 1));
        for (qsizetype i = 0; i + n <= text.size(); ++i)
            grams.push_back(text.mid(i, n));
        return grams;
    }
    const std::vector<QString> characters = graphemeClusters(text);
    if (characters.size() < size_t(n))
        return {text};
    grams.reserve(characters.size() - size_t(n) + 1);
    for (size_t i = 0; i + size_t(n) <= characters.size(); ++i) {
        QString gram;
        for (size_t j = i; j < i + size_t(n); ++j)
            gram += characters[j];
        grams.push_back(std::move(gram));
    }
    return grams;
}

} // namespace vorn
