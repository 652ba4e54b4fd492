/*
 * Gives the completion panel its look and geometry: colours, marked title parts, table height and
 * top edge. Title marks come from the first way that fits: a caseless prefix, a caseless
 * substring, then the parts found by a fuzzy search. Those parts count characters, so they are
 * turned into UTF-16 ranges first.
 */
#include "VornEditor/Completion/AutocompletePanelVocabulary.h"

#include <algorithm>

namespace vorn::editor {

namespace {

EditorColor grey(double white, double alpha = 1)
{
    return EditorColor::rgb(white, white, white, alpha);
}

} // namespace

AutocompletePanelPalette AutocompletePanelPalette::of(AutocompletePanelTheme theme)
{
    if (theme == AutocompletePanelTheme::dark) {
        // The values fill the palette by position, so their order must follow its field
        // declarations, as in the light set below.
        return {EditorColor::rgb255(30, 32, 40), grey(1.0 / 3), true, grey(2.0 / 3), EditorColor::white(),
            EditorColor::rgb(1, 1, 1, 0.8), EditorColor::rgb255(58, 60, 68), EditorColor::black(0.3)};
    }
    return {EditorColor::rgb255(235, 235, 235), grey(2.0 / 3, 0.5), false, grey(0.5), EditorColor::black(),
        EditorColor::black(0.8), EditorColor::white(), grey(0.5, 0.3)};
}

std::vector<RowTitleMark> rowTitleMarks(const QString& title, const QString& query,
    const std::vector<TextRange>& matchedParts)
{
    std::vector<RowTitleMark> marks;
    if (query.isEmpty() || title.isEmpty())
        return marks;
    const QString lowerTitle = title.toLower();
    const QString lowerQuery = query.toLower();
    const auto clamp = [&](qsizetype location, qsizetype length) {
        const qsizetype start = std::clamp<qsizetype>(location, 0, title.size());
        return TextRange{start, std::clamp<qsizetype>(length, 0, title.size() - start)};
    };
    // Lower-casing keeps the length of almost every text; where it does not,
    // the ranges are clamped rather than trusted.
    if (lowerTitle.startsWith(lowerQuery)) {
        marks.push_back({clamp(0, query.size()), RowTitleMark::Kind::matchedPrefix});
        return marks;
    }
    if (const qsizetype offset = lowerTitle.indexOf(lowerQuery); offset >= 0) {
        marks.push_back({clamp(offset, query.size()), RowTitleMark::Kind::matched});
        return marks;
    }
    const std::vector<TextRange> characters = fuzzyCharacterRanges(title);
    for (const TextRange& part : matchedParts) {
        // This test keeps both lookups below inside the list; an empty part has no last character
        // to look up.
        if (part.length <= 0 || part.location < 0 || part.end() > qsizetype(characters.size()))
            continue;
        // For «order__date» the part {5, 2} covers the separator run {5, 2} and «d» at {7, 1},
        // which gives the range {5, 3}.
        const qsizetype start = characters[size_t(part.location)].location;
        const qsizetype end = characters[size_t(part.end() - 1)].end();
        const TextRange range = clamp(start, end - start);
        if (range.length > 0)
            marks.push_back({range, RowTitleMark::Kind::fuzzy});
    }
    return marks;
}

double AutocompletePanelMetrics::tableHeight(qsizetype rows)
{
    return std::min(rowHeight * double(rows) + tableInsets, maximumTableHeight);
}

bool AutocompletePanelMetrics::showsScroller(qsizetype rows)
{
    // Strict, to agree with tableHeight: rows that fill the maximum exactly still fit without a
    // scroller.
    return rowHeight * double(rows) + tableInsets > maximumTableHeight;
}

double panelTop(double anchorY, double panelHeight, DetailPosition position)
{
    // Above the anchor, the panel's bottom edge meets it: anchor 300 and height 200 give a top of
    // 100.
    return position == DetailPosition::top ? anchorY - panelHeight : anchorY + AutocompletePanelMetrics::belowOffset;
}

} // namespace vorn::editor
