/*
 * Filters and ranks completion items against a typed query, either fuzzily or by prefix and
 * substring. The fuzzy way normalises the query, cuts each search text into characters, scores the
 * runs they share, and then reorders the matches by where the query occurs. The prefix way sorts
 * items into three groups and returns them in group order up to a limit. Matched positions count
 * characters, not UTF-16 units; fuzzyCharacterRanges holds the way back for fuzzy parts.
 */
#include "VornEditor/Completion/FuzzySearch.h"

#include "Support/Graphemes.h"
#include "Support/StableMergeSort.h"

#include "VornSupport/FuzzyRuns.h"

#include <QStringList>


namespace vorn::editor {

namespace {

// Other white space, such as a tab, counts as an ordinary character.
bool isSeparator(const QString& character)
{
    return character == u" " || character == u"_" || character == u"-";
}

// ASCII without a carriage return (which joins a following line feed into
// one character).
bool isSimpleText(const QString& text)
{
    for (const QChar unit : text) {
        if (unit.unicode() >= 0x80 || unit == u'\r')
            return false;
    }
    return true;
}

// Lower case, separators split off, empty pieces dropped, joined by single
// spaces: «Order__ date» → «order date».
QString normalizedQuery(const QString& query)
{
    QStringList pieces;
    QString piece;
    for (const QString& character : graphemes(query.toLower())) {
        if (isSeparator(character)) {
            // The second separator of a run finds the piece empty, which is how runs and leading
            // separators leave no empty pieces.
            if (!piece.isEmpty())
                pieces.append(piece);
            piece.clear();
        } else {
            piece += character;
        }
    }
    // The last piece has no separator after it to store it. A query of separators alone gives an
    // empty string.
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces.join(u' ');
}

} // namespace

FuzzySearchString FuzzySearchString::tokenizing(const QString& text)
{
    // Lower-casing may change a character's length (full case mapping), so
    // the written and the lower-cased text are walked side by side and the
    // walk stops when either ends.
    const Graphemes written = writtenGraphemes(text);
    const Graphemes lowered = writtenGraphemes(text.toLower());
    FuzzySearchString result;
    result.characters.reserve(written.size());
    bool previousWasSeparator = false;
    for (size_t i = 0; i < written.size() && i < lowered.size(); ++i) {
        if (isSeparator(lowered[i])) {
            // A separator run becomes one character that keeps its first written form and is
            // normalised to a space: «a__b» gives «a», «_», «b».
            if (!previousWasSeparator)
                result.characters.push_back({written[i], QStringLiteral(" ")});
            previousWasSeparator = true;
        } else {
            result.characters.push_back({written[i], lowered[i]});
            previousWasSeparator = false;
        }
    }
    // A trailing separator is dropped; a leading one stays. One removal is enough because runs are
    // already merged.
    if (!result.characters.empty() && result.characters.back().normalizedContent == u" ")
        result.characters.pop_back();
    return result;
}

// Entry i must describe character i of tokenizing's result, so a change to the merging or trimming
// in one has to be made in the other. «a__b» gives {0, 1}, {1, 2}, {3, 1}.
std::vector<TextRange> fuzzyCharacterRanges(const QString& text)
{
    // The same walk as tokenizing, keeping each character's place.
    const Graphemes written = writtenGraphemes(text);
    const Graphemes lowered = writtenGraphemes(text.toLower());
    std::vector<TextRange> ranges;
    ranges.reserve(written.size());
    bool previousWasSeparator = false;
    qsizetype offset = 0;
    for (size_t i = 0; i < written.size() && i < lowered.size(); ++i) {
        const TextRange here{offset, written[i].size()};
        // Advances by the written size, because the ranges refer to the text as written and
        // lower-casing may change lengths.
        offset += written[i].size();
        if (isSeparator(lowered[i])) {
            // A preceding separator has already pushed an entry, so back() exists; it is stretched
            // to the end of this one.
            if (previousWasSeparator)
                ranges.back().length = here.end() - ranges.back().location;
            else
                ranges.push_back(here);
            previousWasSeparator = true;
        } else {
            ranges.push_back(here);
            previousWasSeparator = false;
        }
    }
    if (previousWasSeparator && !ranges.empty())
        ranges.pop_back();
    return ranges;
}

FuzzySearchMatchResult FuzzySearchString::fuzzyMatch(const QString& query) const
{
    // Lower-cases the query but does not merge its separators; fuzzyFilter does that beforehand.
    const Graphemes q = graphemes(query.toLower());
    // The character as written first, then its normalised form; each is one
    // character, compared in its composed form.
    const FuzzyRunScore score = scoreFuzzyRuns(characters.size(), [&](size_t k, size_t consumed) -> size_t {
        // The query may be used up while characters remain, so this must precede the access to
        // q[consumed].
        if (consumed >= q.size())
            return 0;
        // The normalised form lets «o» match a written «O»; the written form lets a literal «_» in
        // the query match too.
        for (const QString* form : {&characters[k].content, &characters[k].normalizedContent})
            if (q[consumed] == form->normalized(QString::NormalizationForm_C))
                return 1;
        return 0;
    });
    // The whole query has to be consumed; a partial match gives the default result, without parts.
    if (score.consumed != q.size())
        return {};
    std::vector<TextRange> parts;
    parts.reserve(score.runs.size());
    for (const FuzzyRun& run : score.runs)
        parts.push_back({qsizetype(run.location), qsizetype(run.length)});
    return {score.weight, std::move(parts)};
}

std::vector<ScoredCompletion> fuzzyFilter(const std::vector<CompletionItem>& items, const QString& query)
{
    // Gives the query the same single spaces as the tokenized texts, so «order_date» and «order
    // date» search alike.
    const QString normalized = normalizedQuery(query);
    std::vector<ScoredCompletion> matches;
    for (const CompletionItem& item : items) {
        FuzzySearchMatchResult result = FuzzySearchString::tokenizing(item.searchText()).fuzzyMatch(normalized);
        if (result.weight > 0)
            matches.push_back({std::move(result), item});
    }
    // Heaviest first; being stable, the sort leaves equal weights in the order of the input.
    stableMergeSort(matches,
        [](const ScoredCompletion& a, const ScoredCompletion& b) { return a.result.weight > b.result.weight; });
    return matches;
}

// True when the first goes before the second. The tests run from strongest to weakest: prefix,
// substring, earlier substring, earlier first part, weight, text. The query is lower-cased but its
// separators stay, so «order date» is no prefix of «order_date» here, although fuzzyFilter matches
// the two.
bool compareFuzzyResults(const ScoredCompletion& first, const ScoredCompletion& second, const QString& query)
{
    const Graphemes a = graphemes(first.item.searchText().toLower());
    const Graphemes b = graphemes(second.item.searchText().toLower());
    const Graphemes q = graphemes(query.toLower());

    const bool aPrefix = startsWith(a, q);
    const bool bPrefix = startsWith(b, q);
    if (aPrefix != bPrefix)
        return aPrefix;

    const qsizetype aOffset = indexOf(a, q);
    const qsizetype bOffset = indexOf(b, q);
    if ((aOffset >= 0) != (bOffset >= 0))
        return aOffset >= 0;
    // With the query «id», «grid» (offset 2) goes before «user_id» (offset 5).
    if (aOffset >= 0 && aOffset != bOffset)
        return aOffset < bOffset;

    const auto& aParts = first.result.matchedParts;
    const auto& bParts = second.result.matchedParts;
    if (!aParts.empty() && !bParts.empty() && aParts.front().location != bParts.front().location)
        return aParts.front().location < bParts.front().location;

    // The last tie-break compares the texts as written, not lower-cased.
    if (first.result.weight == second.result.weight)
        return scalarLess(first.item.searchText(), second.item.searchText());
    return first.result.weight > second.result.weight;
}

std::vector<ScoredCompletion> fuzzyRanked(const std::vector<CompletionItem>& items, const QString& query)
{
    std::vector<ScoredCompletion> ranked = fuzzyFilter(items, query);
    // Entries that compare equal keep the weight order of fuzzyFilter. Each comparison lower-cases
    // and splits three strings, so the cost grows quickly with the number of matches.
    stableMergeSort(ranked,
        [&](const ScoredCompletion& a, const ScoredCompletion& b) { return compareFuzzyResults(a, b, query); });
    return ranked;
}

std::vector<ScoredCompletion> prefixFilter(
    const std::vector<CompletionItem>& items, const QString& query, qsizetype limit)
{
    std::vector<ScoredCompletion> result;
    // Also keeps a negative limit from turning into a huge size_t in «enough» below.
    if (limit <= 0)
        return result;
    // Nothing typed: the first items in input order, with weight 1 and no matched parts.
    if (query.isEmpty()) {
        for (const CompletionItem& item : items) {
            if (qsizetype(result.size()) >= limit)
                break;
            result.push_back({{1, {}}, item});
        }
        return result;
    }

    const Graphemes typed = graphemes(query);
    const Graphemes lowered = graphemes(query.toLower());
    const qsizetype queryLength = qsizetype(typed.size());
    const bool simpleQuery = isSimpleText(query);
    const QString lowerQuery = query.toLower();
    std::vector<ScoredCompletion> exact;
    std::vector<ScoredCompletion> caseless;
    std::vector<ScoredCompletion> containing;
    // The scan stops once the groups together hold three times the limit, so input order decides
    // which items are considered. With a limit of 10, nothing after the 30th match is looked at,
    // not even an exact prefix.
    const size_t enough = size_t(3 * limit);
    for (const CompletionItem& item : items) {
        const QString text = item.searchText();
        if (simpleQuery && isSimpleText(text)) {
            // Plain ASCII (no carriage return): every unit is one character,
            // composed and lower-cased in place, so QString's own tests agree
            // with the character-wise ones below, at a fraction of the cost.
            if (text.startsWith(query, Qt::CaseSensitive)) {
                // The weights 1000, 500 and 100 tell callers the group; the order of the result
                // comes from the groups themselves.
                exact.push_back({{1000, {{0, queryLength}}}, item});
            } else if (text.startsWith(lowerQuery, Qt::CaseInsensitive)) {
                caseless.push_back({{500, {{0, queryLength}}}, item});
            } else if (const qsizetype offset = text.indexOf(lowerQuery, 0, Qt::CaseInsensitive); offset >= 0) {
                // The unit offset can serve as a character position because both texts are simple:
                // «id» in «user_id» gives {5, 2}.
                containing.push_back({{100, {{offset, queryLength}}}, item});
            }
        } else {
            const Graphemes lowerText = graphemes(text.toLower());
            if (startsWith(graphemes(text), typed)) {
                exact.push_back({{1000, {{0, queryLength}}}, item});
            } else if (startsWith(lowerText, lowered)) {
                caseless.push_back({{500, {{0, queryLength}}}, item});
            } else if (const qsizetype offset = indexOf(lowerText, lowered); offset >= 0) {
                // Here the offset counts characters of the lower-cased text, since both sides were
                // split before the search.
                containing.push_back({{100, {{offset, queryLength}}}, item});
            }
        }
        if (exact.size() + caseless.size() + containing.size() >= enough)
            break;
    }

    stableMergeSort(exact, [](const ScoredCompletion& a, const ScoredCompletion& b) {
        return scalarLess(a.item.searchText(), b.item.searchText());
    });
    // Ignores case in these two groups, whose matches may differ from the query in case; the
    // stable sort keeps texts that differ only in case in input order.
    const auto byLowerCasedText = [](const ScoredCompletion& a, const ScoredCompletion& b) {
        return scalarLess(a.item.searchText().toLower(), b.item.searchText().toLower());
    };
    stableMergeSort(caseless, byLowerCasedText);
    stableMergeSort(containing, byLowerCasedText);

    // For «or» this gives «order», then «ORDER_ID», then «color». The limit is tested before each
    // move, so it cuts across the groups and a later group fills what the earlier ones leave.
    for (auto* group : {&exact, &caseless, &containing}) {
        for (ScoredCompletion& scored : *group) {
            if (qsizetype(result.size()) >= limit)
                return result;
            result.push_back(std::move(scored));
        }
    }
    return result;
}

} // namespace vorn::editor
