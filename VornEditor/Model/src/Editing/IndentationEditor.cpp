/*
 * Indents and outdents the lines a selection touches and moves the selection along with the text.
 * A selection is clamped to the text, widened to whole lines and split into line starts, from
 * which a list of changes is made. Positions in that list refer to the text before any change, in
 * ascending order. The results are new values; the text passed in stays as it was.
 */
#include "VornEditor/Editing/IndentationEditor.h"

#include <algorithm>

namespace vorn::editor {

TextRange IndentationEditor::clamped(const QString& text, TextRange selection)
{
    const qsizetype length = text.size();
    // The length is limited by what remains after the clamped location: in a text of 5, {3, 10}
    // becomes {3, 2}.
    const qsizetype location = std::clamp<qsizetype>(selection.location, 0, length);
    return {location, std::clamp<qsizetype>(selection.length, 0, length - location)};
}

TextRange IndentationEditor::lineRange(const QString& text, TextRange selection)
{
    const TextRange range = clamped(text, selection);
    // At 0 the search would start from -1, which Qt counts from the end of the text.
    const qsizetype start = range.location == 0 ? 0 : text.lastIndexOf(u'\n', range.location - 1) + 1;
    // A selection that ends just after a newline does not take in the next line: in "ab\ncd", {0,
    // 3} stays {0, 3}.
    const qsizetype last = range.length > 0 ? range.end() - 1 : range.location;
    if (last >= text.size())
        return {start, text.size() - start};
    const qsizetype newline = text.indexOf(u'\n', last);
    const qsizetype end = newline < 0 ? text.size() : newline + 1;
    return {start, end - start};
}

std::vector<qsizetype> IndentationEditor::lineStartOffsets(const QString& text, TextRange range)
{
    // Offset 0 is there even for an empty range, so an empty last line can be indented.
    std::vector<qsizetype> offsets{0};
    for (qsizetype i = 0; i < range.length; ++i) {
        if (text[range.location + i] == u'\n' && i + 1 < range.length)
            offsets.push_back(i + 1);
    }
    return offsets;
}

std::vector<IndentationEditor::Change> IndentationEditor::indentChanges(
    const QString& text, TextRange selection, const QString& unit)
{
    const TextRange lines = lineRange(text, selection);
    std::vector<Change> changes;
    for (const qsizetype offset : lineStartOffsets(text, lines))
        changes.push_back({lines.location + offset, unit.size()});
    return changes;
}

std::vector<IndentationEditor::Change> IndentationEditor::outdentChanges(
    const QString& text, TextRange selection, const QString& unit)
{
    const TextRange lines = lineRange(text, selection);
    std::vector<Change> changes;
    for (const qsizetype offset : lineStartOffsets(text, lines)) {
        // The offset of an empty range may point at the end of the text, where there is no
        // character to read.
        if (offset >= lines.length)
            continue;
        const qsizetype position = lines.location + offset;
        if (text[position] == u'\t') {
            changes.push_back({position, 1});
        } else if (text[position] == u' ' && !unit.isEmpty()) {
            qsizetype count = 0;
            // At most one unit's worth of spaces goes: with a unit of 4, a line starting with 2
            // spaces loses 2.
            while (count < unit.size() && position + count < lines.end() && text[position + count] == u' ')
                ++count;
            changes.push_back({position, count});
        }
    }
    return changes;
}

IndentationEditor::Result IndentationEditor::indent(const QString& text, TextRange selection, const QString& unit)
{
    const TextRange range = clamped(text, selection);
    const std::vector<Change> changes = indentChanges(text, range, unit);
    Result result{text, range};
    // Going from last to first keeps the earlier positions valid while the text grows.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        result.text.insert(it->position, unit);
    // With "ab\ncd", selection {1, 4} and a unit of 4, the insertion at 0 moves the location to 5
    // and the one at 3 stretches the length to 8.
    for (const Change& change : changes) {
        if (change.position < range.location)
            result.selection.location += unit.size();
        else if (change.position <= range.end())
            result.selection.length += unit.size();
    }
    return result;
}

IndentationEditor::Result IndentationEditor::outdent(const QString& text, TextRange selection, const QString& unit)
{
    const TextRange range = clamped(text, selection);
    const std::vector<Change> changes = outdentChanges(text, range, unit);
    Result result{text, range};
    for (auto it = changes.rbegin(); it != changes.rend(); ++it)
        result.text.remove(it->position, it->length);
    for (const Change& change : changes) {
        const qsizetype removalEnd = change.position + change.length;
        if (range.location >= removalEnd) {
            result.selection.location -= change.length;
        } else if (change.position < range.end()) {
            // A removal that straddles the selection start is split: with "    ab", selection {2,
            // 3} and 4 spaces removed, 2 come off the location and 2 off the length, leaving {0,
            // 1}.
            const qsizetype before = std::max<qsizetype>(0, range.location - change.position);
            result.selection.location -= before;
            result.selection.length -= change.length - before;
        }
    }
    result.selection.location = std::max<qsizetype>(0, result.selection.location);
    // A selection lying within the removed spaces loses more than its length, so it ends as a
    // caret.
    result.selection.length = std::max<qsizetype>(0, result.selection.length);
    return result;
}

bool IndentationEditor::spansMultipleLines(const QString& text, TextRange range)
{
    const TextRange lines = lineRange(text, range);
    const qsizetype newline = text.indexOf(u'\n', lines.location);
    // The newline that closes the last line does not count, so "ab\n" is a single line.
    return newline >= 0 && newline < lines.end() - 1;
}

} // namespace vorn::editor
