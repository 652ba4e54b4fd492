/*
 * Builds new frames out of existing ones: the union or join of two, columns of one inserted into
 * another, and a frame of chosen columns. The sources are found by id, a flow is put together from
 * their flows, and the result is added to the document. Union and join remove both frames they
 * were made from, while an insert replaces the receiving one. Column names are compared without
 * ASCII case, so much of the work is keeping names unique and renaming in an order that does not
 * clash.
 */
#include "VornTrevani/Distributions/FrameCommands.h"

#include "VornTrevani/ColumnOps/FrameEdits.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Pipeline/FrameRunner.h"
#include "VornTrevani/Platform/MainThread.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cctype>

namespace vorn {

namespace {

std::shared_ptr<DataFrame> frameWithId(const Document& document, const Uuid& id)
{
    // Null covers both an unknown id and an item of another kind, so callers need a single test.
    for (const DocumentItemPtr& item : document.items())
        if (item->id() == id)
            return std::dynamic_pointer_cast<DataFrame>(item);
    return nullptr;
}

// As the engine compares column names: ASCII letters without case.
bool sameColumnName(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool isTaken(const std::vector<std::string>& taken, const std::string& name)
{
    return std::any_of(taken.begin(), taken.end(), [&](const std::string& other) { return sameColumnName(other, name); });
}

std::string freshName(const std::string& base, const std::vector<std::string>& taken)
{
    std::string candidate = base;
    // Counts up until a name is free. For id with ID and id_1 taken, id clashes through its case
    // and id_1 directly, so the result is id_2.
    for (int n = 1; isTaken(taken, candidate); ++n)
        candidate = base + "_" + std::to_string(n);
    return candidate;
}

// Adds the new frame, named after what it is made of ("Join of Orders and
// Customers", made unique: the source's own title would name every such
// frame alike), and removes the two it was made from, as one undo group:
// one Undo brings both back.
void replaceTwoFrames(Document& document, const std::shared_ptr<DataFrame>& made, const std::shared_ptr<DataFrame>& a,
    const std::shared_ptr<DataFrame>& b, const char* nameOfBoth)
{
    DocumentItemsManager& items = *document.itemsManager();
    // The name is made unique while both old frames are still in the document, so it cannot match
    // either of them.
    made->setName(items.uniqueName(
        QCoreApplication::translate("FrameCommands", nameOfBoth)
            .arg(QString::fromStdString(a->name()), QString::fromStdString(b->name()))
            .toStdString()));
    UndoManager& undo = document.undoManager();
    undo.beginUndoGrouping();
    items.addItem({made}, true);
    items.deleteItems({a, b}, false);
    undo.endUndoGrouping();
}

// Renames in an order where no step gives a column a name another column
// still bears (a blocked cycle goes through a name nothing bears).
std::vector<std::pair<std::string, std::string>> orderedRenames(
    std::vector<std::string> columns, std::vector<std::pair<std::string, std::string>> pending)
{
    std::vector<std::pair<std::string, std::string>> ordered;
    while (!pending.empty()) {
        const auto ready = std::find_if(pending.begin(), pending.end(), [&](const auto& rename) {
            return std::none_of(columns.begin(), columns.end(), [&](const std::string& column) {
                // A rename is ready when no other column bears its target. The column itself does
                // not count, so changing just the case of a name is possible.
                return column != rename.first && sameColumnName(column, rename.second);
            });
        });
        // Copied, not referenced, because the entry is changed or erased from pending before the
        // loop ends.
        auto step = *(ready == pending.end() ? pending.begin() : ready);
        if (ready == pending.end()) {
            std::vector<std::string> taken = columns;
            for (const auto& rename : pending)
                taken.push_back(rename.second);
            // The parking name must also avoid the names still to be given out, or a later rename
            // could run into it.
            const std::string parked = freshName("__vorn_renamed", taken);
            ordered.emplace_back(step.first, parked);
            std::replace(columns.begin(), columns.end(), step.first, parked);
            // The rename goes on from the parking name. Swapping a and b gives a to
            // __vorn_renamed, b to a, then __vorn_renamed to b. Each parking frees a name, which
            // lets the rename that was waiting for it go ahead.
            pending.front().first = parked;
            continue;
        }
        ordered.push_back(step);
        std::replace(columns.begin(), columns.end(), step.first, step.second);
        pending.erase(ready);
    }
    return ordered;
}

} // namespace

std::vector<std::string> schemaColumnNames(const Schema& schema)
{
    std::vector<std::string> names;
    names.reserve(schema.columns.size());
    for (const SchemaItem& item : schema.columns)
        names.push_back(item.name);
    return names;
}

std::vector<std::string> joinOutputColumnNames(const std::vector<std::string>& first, const std::vector<std::string>& second)
{
    std::vector<std::string> names = first;
    // Each name is checked against those already placed, including earlier ones of the second
    // frame. From id, name and ID, name come id, name, ID_1, name_1.
    for (const std::string& column : second)
        names.push_back(freshName(column, names));
    return names;
}

void createUnionFrame(Document& document, const Uuid& frame1, const Uuid& frame2,
    std::vector<UnionColumnMatchSuggestion> suggestions, MadeFrame told)
{
    // The work runs later on the main thread, when the document may be gone and the frames
    // deleted. Hence the guarded pointer, and the ids that are looked up again inside.
    QPointer<Document> guard(&document);
    postToMain(&document, [guard, frame1, frame2, suggestions = std::move(suggestions), told = std::move(told)] {
        if (!guard)
            return;
        const auto first = frameWithId(*guard, frame1);
        const auto second = frameWithId(*guard, frame2);
        if (!first || !second)
            return;
        std::vector<UnionColumnMatch> matches;
        // Suggestions with a column on one side only are left out of the union.
        for (const UnionColumnMatchSuggestion& suggestion : suggestions)
            if (suggestion.column1 && suggestion.column2)
                matches.emplace_back(*suggestion.column1, *suggestion.column2, *suggestion.column1);
        if (matches.empty())
            return;
        // The matched columns follow the first frame's schema order. While that schema is not
        // known, they stay in the order of the suggestions.
        if (const auto& schema = first->state()->schema) {
            const std::vector<std::string> order = schemaColumnNames(*schema);
            const auto rank = [&](const UnionColumnMatch& match) {
                // A column the schema does not have ranks past the end, and the stable sort keeps
                // such columns in their given order.
                return size_t(std::find(order.begin(), order.end(), match.column1) - order.begin());
            };
            std::stable_sort(matches.begin(), matches.end(),
                [&](const UnionColumnMatch& a, const UnionColumnMatch& b) { return rank(a) < rank(b); });
        }
        const AnyFlowSource source(UnionFlowSource(first->flowDataFrame(), second->flowDataFrame(), std::move(matches)));
        const auto made = guard->itemsManager()->createFrame(source);
        if (!made)
            return;
        replaceTwoFrames(*guard, made, first, second, QT_TRANSLATE_NOOP("FrameCommands", "Union of %1 and %2"));
        // Called last, when the frame already has its name and is in the document.
        if (told)
            told(made);
    });
}

void createJoinFrame(Document& document, const Uuid& frame1, const Uuid& frame2,
    std::vector<FrameJoinComparison> comparisons, FrameJoinType joinType, MadeFrame told)
{
    // Unlike the union, the join is made at once, in the caller's own turn.
    const auto first = frameWithId(document, frame1);
    const auto second = frameWithId(document, frame2);
    if (!first || !second)
        return;
    const AnyFlowSource source(
        JoinFlowSource(first->flowDataFrame(), second->flowDataFrame(), std::move(comparisons), joinType));
    const auto made = document.itemsManager()->createFrame(source);
    if (!made)
        return;
    replaceTwoFrames(document, made, first, second, QT_TRANSLATE_NOOP("FrameCommands", "Join of %1 and %2"));
    if (told)
        told(made);
}

// Puts columns of one frame into another by joining the two, keeping the wanted columns in their
// final order and renaming them. The receiving frame's own columns must end with the names they
// had, so a clash is settled by renaming the inserted column. Both schemas have to be known, as
// names and positions are worked out from them; otherwise nothing happens.
void insertColumns(Document& document, const Uuid& from, const Uuid& into, long long position, bool atEnd,
    std::vector<FrameJoinComparison> comparisons, FrameJoinType joinType, const std::vector<std::string>& columns)
{
    const auto source = frameWithId(document, from);
    const auto receiver = frameWithId(document, into);
    if (!source || !receiver || !source->state()->schema || !receiver->state()->schema)
        return;
    const std::vector<std::string> sourceNames = schemaColumnNames(*source->state()->schema);
    const std::vector<std::string> ownNames = schemaColumnNames(*receiver->state()->schema);
    // The join puts the supplying frame's columns first under their own
    // names; the receiving frame's follow, renamed where a name is taken.
    const std::vector<std::string> joined = joinOutputColumnNames(sourceNames, ownNames);
    // The tail of the join's names, one for each receiving column in the same order, so index i
    // here and in ownNames means the same column.
    const std::vector<std::string> receivedAs(joined.begin() + long(sourceNames.size()), joined.end());

    const long long count = static_cast<long long>(ownNames.size());
    // A position outside the frame becomes the nearest end, which keeps the insert into kept
    // within range.
    const long long at = atEnd ? count : std::clamp(position, 0LL, count);
    std::vector<std::string> kept = receivedAs;
    std::vector<std::string> inserted;
    // Unknown columns and repeats are dropped, since the keep step should name each column once.
    for (const std::string& column : columns)
        if (std::find(sourceNames.begin(), sourceNames.end(), column) != sourceNames.end()
            && std::find(inserted.begin(), inserted.end(), column) == inserted.end())
            inserted.push_back(column);
    // kept holds names as the join gives them, not the final ones. Inserting id and price at 1
    // into a frame of id and city gives id_1, id, price, city, where id_1 is the receiver's own
    // id.
    kept.insert(kept.begin() + at, inserted.begin(), inserted.end());

    // The names the kept columns end with: the receiving frame's own, and
    // the inserted ones made unique against those.
    std::vector<std::string> finalNames = ownNames;
    std::vector<std::pair<std::string, std::string>> renames; // join name → final name
    for (size_t i = 0; i < ownNames.size(); ++i)
        if (receivedAs[i] != ownNames[i])
            renames.emplace_back(receivedAs[i], ownNames[i]);
    for (const std::string& column : inserted) {
        std::vector<std::string> others = finalNames;
        // Other inserted columns that keep their names are reserved up front, so a numbered name
        // cannot take one that comes later in the list. Those that will be renamed are left out,
        // as their present names are given up.
        for (const std::string& other : inserted)
            if (other != column && !isTaken(ownNames, other))
                others.push_back(other);
        const std::string name = isTaken(ownNames, column) ? freshName(column, others) : column;
        finalNames.push_back(name);
        // In the example the inserted id becomes id_1 while the receiver's id_1 goes back to id, a
        // swap that orderedRenames solves through a parking name.
        if (name != column)
            renames.emplace_back(column, name);
    }
    std::vector<AnyTransform> steps;
    // Keeping comes before renaming, because kept uses the join's names and orderedRenames takes
    // kept as the columns present at its start.
    steps.emplace_back(KeepColumnsTransform(kept));
    for (const auto& [oldName, newName] : orderedRenames(kept, renames))
        steps.emplace_back(RenameColumnTransform(oldName, newName));

    const AnyFlowSource join(
        JoinFlowSource(source->flowDataFrame(), receiver->flowDataFrame(), std::move(comparisons), joinType));
    // The new flow takes over the receiver's id and name, so it stands for the same frame after
    // the replacement.
    auto flow = FlowDataFrame::make(receiver->id(), receiver->flowDataFrame()->name(), join, std::move(steps));
    QRectF rect = receiver->rect();
    // With a canvas, the place comes from the receiver's element there, or from the visible area
    // if it has none. Without one, the frame's stored rectangle is used.
    if (const DocumentCanvas* canvas = document.canvas())
        rect = canvas->elementRect(receiver->id()).value_or(canvas->visibleContentRect());
    auto made = DataFrame::make(&document, std::move(flow), rect);
    document.frameController(*made);
    document.itemsManager()->replaceItem(receiver, made);
}

// Works on a copy, so the source may be a live frame or one read from the clipboard, and it is
// left as it was.
std::shared_ptr<DataFrame> createFrameFromColumns(Document& document, const DataFrame& source,
    const std::vector<std::string>& columns, std::optional<QPointF> point)
{
    auto made = DataFrame::copying(source, &document);
    made->setName(document.itemsManager()->uniqueName("Columns from " + source.name()));
    frameRunner(*made).prioritizeColumns(columns);
    // The copy is not in the document yet, so its keep step is applied without an undo manager.
    addTransforms(*made, {AnyTransform(KeepColumnsTransform(columns))}, nullptr);
    if (point) {
        QRectF rect = made->rect();
        // Just the corner moves; the size stays that of the copied frame.
        rect.moveTopLeft(*point);
        made->setRect(rect);
    }
    document.frameController(*made);
    document.itemsManager()->addItem({made}, true);
    return made;
}

} // namespace vorn
