#pragma once
// Reads the rows of an HTML table pasted from a web page or a spreadsheet.

#include "VornTrevani/Platform/CrashReporting.h"

#include <QString>
#include <QStringList>
#include <QList>

#include <cstddef>

namespace vorn {

// What the clipboard may bring, checked before anything is parsed: a web
// page's copy holds a table in a few megabytes; HTML larger than this, or
// nested deeper than a browser's parser nests it, or whose parsed tree would
// take more memory than the budget, is refused as too large to paste rather
// than left to take the machine's memory or the program's stack.
inline constexpr size_t maximumPastedHtmlBytes = size_t(8) << 20;
inline constexpr int maximumPastedHtmlDepth = 512;
inline constexpr size_t pastedHtmlMemoryBudget = size_t(256) << 20;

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
// `report`, the crash-reporting client). Safe on any input: every walk is
// linear and without recursion, and the parser's tree is dropped whole.
HtmlTableRows readHTMLTableRows(const QString& html, const ReportMessage& report = {});

// The rows alone (none for HTML too large to paste).
QList<QStringList> parseHTMLTableRows(const QString& html, const ReportMessage& report = {});

} // namespace vorn
