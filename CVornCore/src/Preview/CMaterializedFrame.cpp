/*
 * Gives access to the rows of a finished result held through a shared pointer: single cells as C
 * strings, a text table for people, and an Arrow stream. Cell texts for the first two come from
 * the same call on the rows, where a missing text means NULL. The table is built in three passes:
 * choose the rows and columns to show, collect the clipped texts, then measure and print them.
 * Strings handed out by the cell getter go back through ReleaseString.
 */
#include "CVornCore/Preview/CMaterializedFrame.h"

#include "ChunkStream.h"
#include "EngineErrors.h"
#include "ResultChunks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace cvorn {

CMaterializedFrame::CMaterializedFrame(std::shared_ptr<const ResultChunks> rows)
    : m_rows(std::move(rows))
{
}

const std::vector<std::string>& CMaterializedFrame::columnNames() const noexcept { return m_rows->names(); }

const std::vector<CCastableType>& CMaterializedFrame::columnTypes() const noexcept { return m_rows->castableTypes(); }

int64_t CMaterializedFrame::rowCount() const noexcept { return static_cast<int64_t>(m_rows->rowCount()); }

bool CMaterializedFrame::GetStringValueAt(int64_t column, int64_t row, char** out) const
{
    size_t length = 0;
    return GetStringValueAt(column, row, out, &length);
}

// False means the position is out of range or memory ran out, and then *out is not set. True with
// a null *out means the cell is NULL; an empty text still gets a buffer of its own, so the two
// stay distinct.
bool CMaterializedFrame::GetStringValueAt(int64_t column, int64_t row, char** out, size_t* length) const
{
    if (column < 0 || row < 0 || uint64_t(column) >= m_rows->columnCount() || uint64_t(row) >= m_rows->rowCount())
        return false;
    const std::optional<std::string> text = m_rows->text(uint64_t(column), uint64_t(row));
    *length = text ? text->size() : 0;
    if (!text) {
        *out = nullptr;
        return true;
    }
    // The extra byte holds the terminating zero. A text may contain zero bytes itself, so *length
    // is the reliable size.
    auto* copy = static_cast<char*>(std::malloc(text->size() + 1));
    if (!copy)
        return false;
    std::memcpy(copy, text->data(), text->size());
    copy[text->size()] = '\0';
    *out = copy;
    return true;
}

// Pairs with the malloc in GetStringValueAt; delete would not match it. Null is accepted, so the
// result for a NULL cell can be passed too.
void CMaterializedFrame::ReleaseString(char* text) noexcept { std::free(text); }

namespace {

// Code points of a UTF-8 text: what the box counts as its width.
size_t displayWidth(std::string_view text)
{
    // Bytes of the form 10xxxxxx continue a code point and are skipped, so "é", two bytes long,
    // counts as one.
    return size_t(std::count_if(text.begin(), text.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

// `text` cut to at most `width` code points, the last one "…" when cut.
std::string clip(std::string_view text, size_t width)
{
    if (displayWidth(text) <= width)
        return std::string(text);
    std::string out;
    size_t points = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Stops at the first byte of code point number `width`, which leaves room for the "…" and
        // never splits a character: with a width of 24, 23 code points are kept.
        if ((uint8_t(text[i]) & 0xC0) != 0x80 && ++points == width)
            break;
        out += text[i];
    }
    return out + "…";
}

// Indices to show out of `count` when at most `limit` fit: the first half
// and the last half, with nothing (npos) standing for the gap.
std::vector<size_t> shownIndices(size_t count, size_t limit)
{
    std::vector<size_t> shown;
    if (count <= limit) {
        for (size_t i = 0; i < count; ++i)
            shown.push_back(i);
        return shown;
    }
    // An odd limit gives the extra place to the head. Ten items with a limit of 5 give 0, 1, 2,
    // the gap, 8, 9, so the list is one longer than the limit. A limit of 0 leaves only the gap.
    const size_t head = (limit + 1) / 2;
    const size_t tail = limit - head;
    for (size_t i = 0; i < head; ++i)
        shown.push_back(i);
    shown.push_back(std::string::npos);
    for (size_t i = count - tail; i < count; ++i)
        shown.push_back(i);
    return shown;
}

} // namespace

void CMaterializedFrame::ToBox(int64_t maxRows, int64_t maxColumns) const { ToBox(std::cout, maxRows, maxColumns); }

void CMaterializedFrame::ToBox(std::ostream& out, int64_t maxRows, int64_t maxColumns) const
{
    constexpr size_t maximumCellWidth = 24;
    // At least one column is requested, so the list is empty only when the result has no columns.
    // A negative row limit counts as 0.
    const std::vector<size_t> columns = shownIndices(m_rows->columnCount(), size_t(std::max<int64_t>(maxColumns, 1)));
    const std::vector<size_t> rows = shownIndices(m_rows->rowCount(), size_t(std::max<int64_t>(maxRows, 0)));

    // Header, type and body texts, column by column.
    std::vector<std::vector<std::string>> cells(columns.size());
    for (size_t c = 0; c < columns.size(); ++c) {
        const size_t column = columns[c];
        if (column == std::string::npos) {
            // The two extra entries stand for name and type: each column needs rows.size() + 2
            // texts, because line() reads the same index from all of them.
            cells[c].assign(rows.size() + 2, "…");
            continue;
        }
        cells[c].push_back(clip(m_rows->names()[column], maximumCellWidth));
        cells[c].push_back(clip(m_rows->castableTypes()[column].ToString(), maximumCellWidth));
        for (size_t row : rows) {
            if (row == std::string::npos) {
                cells[c].push_back("…");
                continue;
            }
            const std::optional<std::string> text = m_rows->text(column, row);
            cells[c].push_back(text ? clip(*text, maximumCellWidth) : "NULL");
        }
    }
    std::vector<size_t> widths;
    for (const auto& column : cells) {
        size_t width = 1;
        for (const std::string& text : column)
            width = std::max(width, displayWidth(text));
        widths.push_back(width);
    }
    auto rule = [&](const char* left, const char* middle, const char* right) {
        out << left;
        for (size_t c = 0; c < widths.size(); ++c) {
            for (size_t i = 0; i < widths[c] + 2; ++i)
                out << "─";
            out << (c + 1 < widths.size() ? middle : right);
        }
        out << '\n';
    };
    auto line = [&](size_t index) {
        out << "│";
        for (size_t c = 0; c < widths.size(); ++c) {
            const std::string& text = cells[c][index];
            // Padding is worked out from code points; a stream width would count bytes and shift
            // the border after non-ASCII text.
            out << ' ' << text << std::string(widths[c] - displayWidth(text), ' ') << " │";
        }
        out << '\n';
    };
    // Without columns, the frame would be nothing but left edges, so a short note replaces it.
    if (widths.empty()) {
        out << "(no columns, " << m_rows->rowCount() << " rows)\n";
        return;
    }
    rule("┌", "┬", "┐");
    line(0);
    line(1);
    rule("├", "┼", "┤");
    for (size_t r = 0; r < rows.size(); ++r)
        line(r + 2);
    rule("└", "┴", "┘");
    out << m_rows->rowCount() << " rows, " << m_rows->columnCount() << " columns\n";
}

COutcome<CArrowStreamResultHandle> CMaterializedFrame::ToArrowStream(const CCancellationToken& cancellation) const
{
    // The token may be null, meaning no cancellation. It is read once, before the stream is made.
    if (cancellation && cancellation->load())
        return COutcome<CArrowStreamResultHandle>::failure(previewerror::cancelled().error());
    return COutcome<CArrowStreamResultHandle>::success(makeStreamResult(m_rows));
}

} // namespace cvorn
