#pragma once
// Pasting column names onto selected columns (the column list of the frame
// inspector, later the column headers): the pasted text or HTML table renames
// those columns through the frame's rename operation, which checks each name,
// records undo and shows its own alert for a name it refuses.
//
// Each pasted entry is read as text ("public.utf8-plain-text") when it offers
// it, else as HTML ("public.html"); entries with neither are skipped.
// - Text, one name per line ("\r\n" or "\n"; empty lines dropped): the
//   target columns (the selected names the schema has, in schema order) take
//   the lines in order; lines past the last target are ignored.
// - Text whose every line holds a tab: each line of exactly two tab-separated
//   pieces (empty pieces dropped) renames the column named by the first piece
//   to the second, whichever columns are selected (at least one must exist).
// - An HTML table: row j's first cell names target column j; when the first
//   row has exactly two cells, each row of two cells is read as old name →
//   new name, as the text's pairs are. The HTML is parsed on a pool thread
//   (a page's markup may take the parser seconds; the window stays live).
//   HTML past the clipboard's bounds (HtmlTableParser.h: its size, the
//   parser's memory and time, the depth of its tree) changes nothing and
//   shows "The copied table is too large to paste." through the document's
//   alert.
// Data that is missing or not UTF-8 is skipped.
//
// Main thread. The work runs later on the main thread (a paste entry may
// answer on its own thread); nothing happens once the frame is gone. The
// undo manager must outlive the frame's document (the document's does).

#include "VornTrevani/Pasteboard/PasteItem.h"

#include <VornCore/Transforms/ReplaceValuesMap.h>
#include <VornCore/Types/CastableType.h>
#include <VornCore/Values/AnyDatabaseValue.h>

#include <QList>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class UndoManager;

void pasteColumnNames(DataFrame& frame, const std::vector<std::string>& names, std::vector<PasteItemPtr> items,
    UndoManager* undoManager);

// Pasting onto selected rows of a column's value table: each pasted entry
// (read as the column-name paste reads it) becomes one replace-values step
// of `column`, its values read as the column's type shows them ("NULL" is
// NULL). `selected` are the selected values in row order. Entries that map
// nothing add no step. Runs later on the main thread, as above.
void pasteDistributionValues(DataFrame& frame, const std::string& column, std::vector<OptionalDatabaseValue> selected,
    std::vector<PasteItemPtr> items, UndoManager* undoManager);

// The replacements one pasted entry makes, from its rows of cells (a text's
// lines, split at tabs when `pairs`; an HTML table's rows):
// - `pairs`: each row of exactly two cells replaces the selected value shown
//   as the first cell by the second; a first cell no selected value shows
//   replaces nothing;
// - otherwise row j's first cell replaces the j-th selected value; rows past
//   the selection and empty rows replace nothing.
// A replacement by the value itself is left out.
[[nodiscard]] std::vector<ReplaceValuesMap> distributionValuePasteMappings(
    const std::vector<OptionalDatabaseValue>& selected, const QList<QStringList>& rows, bool pairs,
    const CastableType& type);

// The copied values' text: one line per value, "NULL" for NULL, joined by
// "\n" without a trailing one. `valueText` writes a present value.
[[nodiscard]] QString distributionValuesCopyText(
    const std::vector<OptionalDatabaseValue>& values, const std::function<QString(const AnyDatabaseValue&)>& valueText);

} // namespace vorn
