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
//   new name, as the text's pairs are.
// Data that is missing or not UTF-8 is skipped.
//
// Main thread. The work runs later on the main thread (a paste entry may
// answer on its own thread); nothing happens once the frame is gone. The
// undo manager must outlive the frame's document (the document's does).

#include "VornTrevani/Pasteboard/PasteItem.h"

#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class UndoManager;

void pasteColumnNames(DataFrame& frame, const std::vector<std::string>& names, std::vector<PasteItemPtr> items,
    UndoManager* undoManager);

} // namespace vorn
