/*
 * Computes new sets of selections for editing at several places at once. Each operation takes the
 * current ranges and returns a changed copy, or no value when there is nothing to change.
 * Operations that add a range pass the result through sorted, which orders it by location.
 * Selecting the next occurrence builds on identifierRange: a lone caret first becomes the word
 * around it, and a further call searches for that word.
 */
#include "VornEditor/Editing/MultipleSelections.h"

#include <algorithm>

namespace vorn::editor {

namespace {

// ASCII only: an accented letter ends an identifier.
bool isIdentifierCharacter(QChar character)
{
    const char16_t unit = character.unicode();
    return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')
        || unit == u'_';
}

} // namespace

SelectedRanges MultipleSelections::sorted(SelectedRanges ranges)
{
    // Stability keeps ranges with the same location in the order they were given.
    std::stable_sort(ranges.begin(), ranges.end(),
        [](const TextRange& a, const TextRange& b) { return a.location < b.location; });
    return ranges;
}

std::optional<TextRange> MultipleSelections::identifierRange(qsizetype position, const QString& text)
{
    const qsizetype length = text.size();
    if (length == 0)
        return std::nullopt;
    const qsizetype at = std::clamp<qsizetype>(position, 0, length);
    // The character at the position wins over the one before it. In "ab cd", position 2 is a
    // blank, so the word to its left is taken: {0, 2}.
    qsizetype index = -1;
    if (at < length && isIdentifierCharacter(text[at]))
        index = at;
    else if (at >= 1 && isIdentifierCharacter(text[at - 1]))
        index = at - 1;
    if (index < 0)
        return std::nullopt;
    qsizetype start = index;
    while (start > 0 && isIdentifierCharacter(text[start - 1]))
        --start;
    qsizetype end = index + 1;
    while (end < length && isIdentifierCharacter(text[end]))
        ++end;
    return TextRange{start, end - start};
}

std::optional<SelectedRanges> MultipleSelections::selectingNextOccurrence(
    const SelectedRanges& ranges, const QString& text)
{
    if (ranges.empty())
        return std::nullopt;
    if (ranges.size() == 1 && ranges.front().length == 0) {
        const std::optional<TextRange> identifier = identifierRange(ranges.front().location, text);
        if (!identifier)
            return std::nullopt;
        return SelectedRanges{*identifier};
    }
    // The search goes on from the range furthest into the text, whatever its place in the list.
    TextRange last = ranges.front();
    for (const TextRange& range : ranges) {
        if (range.location > last.location)
            last = range;
    }
    if (last.length == 0 || last.end() > text.size() || last.location < 0)
        return std::nullopt;
    const QString needle = text.mid(last.location, last.length);
    const qsizetype from = std::clamp<qsizetype>(last.end(), 0, text.size());
    qsizetype found = text.indexOf(needle, from, Qt::CaseSensitive);
    if (found < 0) {
        if (from == 0)
            return std::nullopt;
        // The wrapped search allows matches that start before from: with from at 10 and a needle
        // of 3, the first 12 characters are searched, so the last possible start is 9.
        const qsizetype bound = std::min(text.size(), from + needle.size() - 1);
        found = QStringView(text).left(bound).indexOf(needle, 0, Qt::CaseSensitive);
        if (found < 0)
            return std::nullopt;
    }
    const TextRange match{found, needle.size()};
    // A text with a single occurrence wraps round to the selected range itself and ends here.
    if (std::find(ranges.begin(), ranges.end(), match) != ranges.end())
        return std::nullopt;
    SelectedRanges result = ranges;
    result.push_back(match);
    return sorted(std::move(result));
}

std::optional<SelectedRanges> MultipleSelections::addingInsertionPoint(const SelectedRanges& ranges, qsizetype position)
{
    const TextRange caret{position, 0};
    // Only an identical caret counts as a duplicate; one inside a longer range is still added.
    if (std::find(ranges.begin(), ranges.end(), caret) != ranges.end())
        return std::nullopt;
    SelectedRanges result = ranges;
    result.push_back(caret);
    return sorted(std::move(result));
}

std::optional<SelectedRanges> MultipleSelections::collapsing(const SelectedRanges& ranges, bool toStart)
{
    if (ranges.size() < 2)
        return std::nullopt;
    // When each range is already a caret, collapsing would change nothing.
    if (std::all_of(ranges.begin(), ranges.end(), [](const TextRange& range) { return range.length == 0; }))
        return std::nullopt;
    SelectedRanges result;
    result.reserve(ranges.size());
    for (const TextRange& range : ranges)
        result.push_back({toStart ? range.location : range.end(), 0});
    return result;
}

} // namespace vorn::editor
