/*
 * Keeps text in which a pill stands as one attachment character, with a side list of the pills and
 * their positions. The append overloads only add at the end, so that list stays sorted, which
 * pillAt needs for its binary search and runs for its single pass. rawText joins the runs with
 * each pill spelled out.
 */
#include "VornEditor/Pills/PillText.h"

#include <algorithm>
#include <utility>

namespace vorn::editor {

PillText::PillText(QString text)
    : m_text(std::move(text))
{
}

std::shared_ptr<Pill> PillText::pillAt(qsizetype position) const
{
    const auto it = std::lower_bound(m_pills.begin(), m_pills.end(), position,
        [](const PlacedPill& placed, qsizetype value) { return placed.position < value; });
    if (it == m_pills.end() || it->position != position)
        return nullptr;
    return it->pill;
}

std::vector<PillText::Run> PillText::runs() const
{
    std::vector<Run> result;
    qsizetype start = 0;
    for (const PlacedPill& placed : m_pills) {
        // Skips the gap between adjacent pills, so no run is empty. "ab", a pill and "c" give {0,
        // 2}, {2, 1} and {3, 1}.
        if (placed.position > start)
            result.push_back({{start, placed.position - start}, nullptr});
        result.push_back({{placed.position, 1}, placed.pill});
        start = placed.position + 1;
    }
    if (start < m_text.size())
        result.push_back({{start, m_text.size() - start}, nullptr});
    return result;
}

QString PillText::rawText() const
{
    QString raw;
    for (const Run& run : runs())
        raw += run.pill ? run.pill->textualRepresentation() : m_text.mid(run.range.location, run.range.length);
    return raw;
}

void PillText::append(const QString& text)
{
    m_text += text;
}

void PillText::append(std::shared_ptr<Pill> pill)
{
    // Every attachment character of a PillText carries a pill.
    if (!pill)
        return;
    // The size before the character is added is the pill's position, so this must come first.
    m_pills.push_back({m_text.size(), std::move(pill)});
    m_text += QChar(attachmentCharacter);
}

void PillText::append(const PillText& other)
{
    // Taken before the text grows: a pill at 1 appended to four characters lands at 5.
    const qsizetype offset = m_text.size();
    m_text += other.m_text;
    for (const PlacedPill& placed : other.m_pills)
        m_pills.push_back({offset + placed.position, placed.pill});
}

} // namespace vorn::editor
