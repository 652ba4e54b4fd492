#include "VornTrevani/Search/FuzzySearch.h"

#include "VornTrevani/Platform/SearchWords.h"

#include "VornSupport/FuzzyRuns.h"
#include "VornSupport/Graphemes.h"

#include <algorithm>

namespace vorn {

namespace {

// Text below U+0300 has no combining marks and needs no composition.
bool isPlain(const QString& text)
{
    for (const QChar unit : text)
        if (unit.unicode() >= 0x0300)
            return false;
    return true;
}

// The query in its characters, with the UTF-16 offset where each begins:
// matching compares code units and then checks that a match ends on a
// character boundary (so "e" never takes the "e" of "é" written as "e" and
// an accent).
struct QueryCharacters {
    QString text;
    std::vector<qsizetype> starts; // one per character, plus the end

    explicit QueryCharacters(const QString& query)
        : text(query)
    {
        qsizetype at = 0;
        if (isPlain(text)) {
            starts.reserve(size_t(text.size()) + 1);
            for (qsizetype i = 0; i < text.size(); ++i) {
                starts.push_back(i);
                if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                    ++i;
            }
            starts.push_back(text.size());
            return;
        }
        for (const QString& character : graphemeClusters(text)) {
            starts.push_back(at);
            at += character.size();
        }
        starts.push_back(at);
    }

    [[nodiscard]] size_t count() const { return starts.size() - 1; }

    // How many characters `part` covers when it begins character `index`
    // exactly; 0 when it does not.
    [[nodiscard]] size_t matchAt(size_t index, const QString& part) const
    {
        if (part.isEmpty() || index >= count())
            return 0;
        const qsizetype from = starts[index];
        if (!QStringView(text).sliced(from).startsWith(part))
            return 0;
        const qsizetype end = from + part.size();
        for (size_t next = index + 1; next < starts.size(); ++next) {
            if (starts[next] == end)
                return next - index;
            if (starts[next] > end)
                return 0;
        }
        return 0;
    }
};

} // namespace

QString normalizedQuery(const QString& query)
{
    const QString lowered = query.toLower();
    return isPlain(lowered) ? lowered : lowered.normalized(QString::NormalizationForm_C);
}

qsizetype characterCount(const QString& text)
{
    if (isPlain(text)) {
        qsizetype count = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            ++count;
            if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        }
        return count;
    }
    return qsizetype(graphemeClusters(text).size());
}

FuzzySearchString FuzzySearchString::of(const QString& name)
{
    const QString composed = isPlain(name) ? name : name.normalized(QString::NormalizationForm_C);
    std::vector<FuzzySearchCharacter> characters;
    for (SearchCharacter& character : searchWords(composed))
        characters.push_back({std::move(character.written), std::move(character.normalised)});
    return FuzzySearchString(std::move(characters));
}

std::vector<SearchMatchRange> writtenRanges(const QString& name, const std::vector<FuzzyMatchedRange>& parts)
{
    // Where each token of searchWords begins and ends in the composed name:
    // the same walk, the separators after the first of a run added to the
    // token they were folded into.
    const QString composed = isPlain(name) ? name : name.normalized(QString::NormalizationForm_C);
    const std::vector<SearchCharacter> tokens = searchWords(composed);
    std::vector<qsizetype> starts;
    std::vector<qsizetype> ends;
    qsizetype at = 0;
    // Within a run of separators that became a token of its own.
    bool inSeparatorToken = false;
    for (const QString& character : graphemeClusters(composed)) {
        const bool separator = character == u" " || character == u"_" || character == u"-";
        if (separator && inSeparatorToken) {
            ends.back() = at + character.size();
        } else if (starts.size() < tokens.size()) {
            starts.push_back(at);
            ends.push_back(at + character.size());
            inSeparatorToken = separator;
        } else {
            inSeparatorToken = false;
        }
        if (!separator)
            inSeparatorToken = false;
        at += character.size();
    }
    std::vector<SearchMatchRange> ranges;
    for (const FuzzyMatchedRange& part : parts) {
        const int64_t first = std::max<int64_t>(0, part.location);
        const int64_t last = std::min<int64_t>(int64_t(starts.size()), part.location + part.length) - 1;
        if (first > last)
            continue;
        ranges.push_back({starts[size_t(first)], ends[size_t(last)] - starts[size_t(first)]});
    }
    return ranges;
}

FuzzySearchMatchResult FuzzySearchString::fuzzyMatch(const QString& query) const
{
    const QueryCharacters q(normalizedQuery(query));
    const FuzzyRunScore score = scoreFuzzyRuns(m_characters.size(), [&](size_t position, size_t consumed) {
        const FuzzySearchCharacter& character = m_characters[position];
        const size_t matched = q.matchAt(consumed, character.content);
        return matched > 0 ? matched : q.matchAt(consumed, character.normalizedContent);
    });
    // Every character of the query was taken (a run counts one position per
    // character of the name, and each took at least one of the query's).
    if (q.count() == 0 || score.consumed != q.count())
        return {};
    std::vector<FuzzyMatchedRange> ranges;
    ranges.reserve(score.runs.size());
    for (const FuzzyRun& run : score.runs)
        ranges.push_back({run.location, run.length});
    return {score.weight, std::move(ranges)};
}

} // namespace vorn
