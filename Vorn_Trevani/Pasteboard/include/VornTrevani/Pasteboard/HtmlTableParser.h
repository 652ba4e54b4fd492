#pragma once
// Reads the rows of an HTML table pasted from a web page or a spreadsheet.

#include "VornTrevani/Platform/CrashReporting.h"

#include <QString>
#include <QStringList>
#include <QList>

#include <chrono>
#include <cstddef>

namespace vorn {

// What the clipboard may bring: a web page's copy holds a table in a few
// megabytes. HTML larger than `maximumPastedHtmlBytes` is refused before it
// is parsed; the parser's own work is bounded as it parses (its memory, in
// an arena of `pastedHtmlMemoryBudget`, and the CPU time it spends,
// pastedHtmlParseTime), and the tree it built may nest at most as deep as
// a browser's parser nests one. Past any bound the paste is refused as too
// large to paste rather than left to take the machine's memory, the
// program's stack or minutes of its time. Markup is never judged by a
// reading of its own beside the parser's: only the parser knows what its
// tags open and close.
inline constexpr size_t maximumPastedHtmlBytes = size_t(8) << 20;
inline constexpr int maximumPastedHtmlDepth = 512;
inline constexpr size_t pastedHtmlMemoryBudget = size_t(256) << 20;

// The CPU time the parse of `bytes` of HTML may take: a second, and a
// second per megabyte (a page's table parses at ten megabytes a second;
// markup that makes the parser walk its stack of open elements at every tag
// takes minutes).
[[nodiscard]] std::chrono::nanoseconds pastedHtmlParseTime(size_t bytes);

struct HtmlTableRows {
    QList<QStringList> rows;
    // The HTML was past one of the bounds above: nothing was read.
    bool tooLarge = false;
};

// Every "tr" of the document in document order (nested tables, header and
// footer sections included; not those of a template's inert content); each
// row gives the text of its first data cell ("td", not "th"), or of its
// first two (a nested table's cells count as the row's descendants); rows
// without a data cell are skipped. A cell's text is the text of its own
// descendants (the text of tables nested in it is theirs, never the cell's;
// the code of "script" and "style" is no text), trimmed, with inner runs of
// white space reduced to one space. Malformed HTML is repaired as browsers
// do; the result is empty when the text cannot be parsed at all (reported to
// `report`, the crash-reporting client). Safe on any input: the parse is
// bounded as above, the rows are read in one walk without recursion, and
// the parser's tree is dropped whole. Any thread; it takes up to
// pastedHtmlParseTime of it, so the application parses a paste off the
// main thread.
HtmlTableRows readHTMLTableRows(const QString& html, const ReportMessage& report = {});

// The rows alone (none for HTML too large to paste).
QList<QStringList> parseHTMLTableRows(const QString& html, const ReportMessage& report = {});

} // namespace vorn
