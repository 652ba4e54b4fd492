/*
 * Converts offsets between two views of one text: storage, where a pill takes a single character,
 * and raw, where it is spelled out in full. The constructor works out where each pill starts in
 * the raw text; both directions then find the nearest preceding pill by binary search and count on
 * from it. Those searches need the pills in ascending storage order.
 */
#include "VornEditor/Pills/PillPositions.h"

#include <algorithm>
#include <utility>

namespace vorn::editor {

PillPositionMap::PillPositionMap(std::vector<Entry> pills, qsizetype storageLength)
    : m_pills(std::move(pills))
    , m_storageLength(storageLength)
{
    m_rawStarts.reserve(m_pills.size());
    // The surplus characters of the pills so far. Pills at storage 2 and 5 with raw lengths 4 and
    // 3 get raw starts 2 and 5 + 3 = 8.
    qsizetype extra = 0;
    for (const Entry& pill : m_pills) {
        m_rawStarts.push_back(pill.storagePosition + extra);
        extra += pill.rawLength - 1;
    }
}

PillPositionMap PillPositionMap::of(const PillText& text)
{
    std::vector<Entry> entries;
    entries.reserve(text.pills().size());
    for (const PillText::PlacedPill& placed : text.pills())
        entries.push_back({placed.position, placed.pill->textualRepresentation().size()});
    return PillPositionMap(std::move(entries), text.length());
}

qsizetype PillPositionMap::rawPosition(qsizetype storagePosition) const
{
    const qsizetype position = std::clamp<qsizetype>(storagePosition, 0, m_storageLength);
    // Pills strictly before the position.
    const auto end = std::lower_bound(m_pills.begin(), m_pills.end(), position,
        [](const Entry& pill, qsizetype value) { return pill.storagePosition < value; });
    const auto count = size_t(end - m_pills.begin());
    if (count == 0)
        return position;
    // With those two pills, storage position 7 gives 8 + 3 + (7 - 5 - 1) = 12; the 1 is the pill's
    // own storage character.
    const size_t last = count - 1;
    // The raw end of the last pill before it, then the plain text between.
    return m_rawStarts[last] + m_pills[last].rawLength + (position - m_pills[last].storagePosition - 1);
}

qsizetype PillPositionMap::rawLength() const
{
    return rawPosition(m_storageLength);
}

qsizetype PillPositionMap::storagePosition(qsizetype raw, bool isEnd) const
{
    // The last pill starting at or before the raw position.
    const auto after = std::upper_bound(m_rawStarts.begin(), m_rawStarts.end(), raw);
    if (after == m_rawStarts.begin())
        return raw; // before every pill, both systems agree
    const auto index = size_t(after - m_rawStarts.begin()) - 1;
    const qsizetype rawStart = m_rawStarts[index];
    const Entry& pill = m_pills[index];
    const qsizetype rawEnd = rawStart + pill.rawLength;
    if (raw < rawEnd) {
        // Inside the pill's textual form (or at its start).
        if (raw == rawStart || !isEnd)
            return pill.storagePosition;
        // A range end inside a pill moves past it, so a partly covered pill is taken whole.
        return pill.storagePosition + 1;
    }
    return pill.storagePosition + 1 + (raw - rawEnd);
}

TextRange PillPositionMap::storageRange(TextRange rawRange) const
{
    const qsizetype start = storagePosition(rawRange.location, false);
    // An empty range reuses the start, since the end rule would widen a caret inside a pill to the
    // whole pill.
    const qsizetype end = rawRange.length > 0 ? storagePosition(rawRange.end(), true) : start;
    return {start, std::max<qsizetype>(0, end - start)};
}

} // namespace vorn::editor
