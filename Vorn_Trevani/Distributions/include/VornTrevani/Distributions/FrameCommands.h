#pragma once
// The document's commands on whole frames that menus and sheets share
// (duplicating and deleting are the document's own): replacing two frames by their union or their join,
// inserting one frame's columns into another by a join, and a new frame made
// of some columns of a frame. Each works through the document's items manager
// and the frame's step list, so that one Undo of the document reverses it
// (union and join: the new frame goes, both frames come back; insert: the
// receiving frame gets its old content back).
//
// Frames are looked up by id among the document's items when the command
// runs; a missing frame, or an item of another kind, ends the command without
// effect (delete skips it).
//
// Main thread only.

#include <VornCore/Sources/FrameJoinComparison.h>
#include <VornCore/Sources/FrameJoinType.h>
#include <VornCore/Sources/UnionColumnMatchSuggestion.h>

#include <QPointF>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorn {

class DataFrame;
class Document;
struct Schema;

// Told the frame a command made, once it is an item of the document.
using MadeFrame = std::function<void(const std::shared_ptr<DataFrame>& frame)>;

// On the next turn of the main queue: a new frame named "Union of <frame 1>
// and <frame 2>" (made unique) whose source is the union of the two frames,
// one column per suggestion that names both columns
// (named after the first frame's column, in the first frame's schema order;
// names it lacks come last), added while both frames are removed, as one undo
// group. Suggestions that pair nothing make no frame (the engine refuses a
// union without pairs).
// `made`, when given, is told the new frame once it is in the document.
void createUnionFrame(Document& document, const Uuid& frame1, const Uuid& frame2,
    std::vector<UnionColumnMatchSuggestion> suggestions, MadeFrame made = {});

// At once: a new frame named "Join of <frame 1> and <frame 2>" (made unique)
// over the join of the two frames (frame 1 on the left), added while both
// frames are removed, as one undo group.
void createJoinFrame(Document& document, const Uuid& frame1, const Uuid& frame2,
    std::vector<FrameJoinComparison> comparisons, FrameJoinType joinType, MadeFrame made = {});

// The receiving frame becomes the join of the supplying frame (left) and
// itself (right), keeping its own columns under their own names with the
// given columns of the supplying frame inserted before its column
// `position` (clamped to its columns; `atEnd`: after the last). A supplying
// column whose name a receiving column has (letter case aside, as the engine
// compares) is renamed with the next free "_n". The receiving frame keeps its
// id, name, canvas place and tab; one undo group. Both frames need a schema.
void insertColumns(Document& document, const Uuid& from, const Uuid& into, long long position, bool atEnd,
    std::vector<FrameJoinComparison> comparisons, FrameJoinType joinType, const std::vector<std::string>& columns);

// A new frame copied from `source` named "Columns from <name>" (made unique),
// keeping only `columns` (a step of the copy, not an undoable edit), at
// `point` when given; added with one undo step. `source` may belong to
// another document (a pasted frame record). Answers the new frame.
std::shared_ptr<DataFrame> createFrameFromColumns(Document& document, const DataFrame& source, const std::vector<std::string>& columns,
    std::optional<QPointF> point);

// The column names of the join of two frames with these columns, as the
// engine names them: the first frame's unchanged, each of the second's made
// unique against those before it with "_1", "_2", … (letter case ignored).
[[nodiscard]] std::vector<std::string> joinOutputColumnNames(
    const std::vector<std::string>& first, const std::vector<std::string>& second);

// The columns of a schema in order.
[[nodiscard]] std::vector<std::string> schemaColumnNames(const Schema& schema);

} // namespace vorn
