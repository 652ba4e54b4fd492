#pragma once
// Reads the rows of an HTML table pasted from a web page or a spreadsheet.

#include "VornTrevani/Platform/CrashReporting.h"

#include <QString>
#include <QStringList>
#include <QList>

namespace vorn {

// Every "tr" of the document in document order (nested tables, header and
// footer sections included); each row gives the text of its first data cell
// ("td", not "th"), or of its first two; rows without a data cell are skipped.
// A cell's text is the text of all its descendants, trimmed, with inner runs
// of white space reduced to one space. Malformed HTML is repaired as browsers
// do; the result is empty when the text cannot be parsed at all (reported to
// `report`, the crash-reporting client). Safe on any input: the tree is walked
// without recursion.
QList<QStringList> parseHTMLTableRows(const QString& html, const ReportMessage& report = {});

} // namespace vorn
