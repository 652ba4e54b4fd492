/*
 * Turns column and row edits into transform steps on a frame. Most operations first tell the
 * frame's runner which columns matter, then wrap their steps and hand them to addTransforms in one
 * call, which makes them one undo entry; several then report an event. Sorting may instead rewrite
 * the last step through replaceTransforms, and renaming passes the name checks before anything
 * changes. The operations keep no state of their own: the frame holds the steps and its document
 * supplies the services.
 */
#include "VornTrevani/ColumnOps/ColumnOperations.h"

#include "VornTrevani/ColumnOps/FrameEdits.h"
#include "VornTrevani/ColumnOps/SplitColumnExpression.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Pipeline/FrameRunner.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Transforms/CapitalizeTransform.h>
#include <VornCore/Transforms/ColumnCastTransform.h>
#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/DropDuplicatesTransform.h>
#include <VornCore/Transforms/FilterTransform.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/LowercaseTransform.h>
#include <VornCore/Transforms/NullifyTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>
#include <VornCore/Transforms/ReorderColumnsTransform.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>
#include <VornCore/Transforms/SortTransform.h>
#include <VornCore/Transforms/TrimTransform.h>
#include <VornCore/Transforms/UppercaseTransform.h>

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <string_view>

namespace vorn {

namespace {

// Gives the free functions here a tr() with the context "vorn::ColumnOperations"; it is never
// instantiated.
struct ColumnTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ColumnOperations)
};

// A frame without a document has no services to report to, so its event is dropped silently.
void track(const DataFrame& frame, const char* event, const QVariantMap& properties = {})
{
    if (const Document* document = frame.document())
        document->services().track(QString::fromUtf8(event), properties);
}

// One step per column, all in one undoable change.
template <class Step, class... Args>
void appendPerColumn(DataFrame& frame, const std::vector<std::string>& columns, UndoManager* undoManager,
    const Args&... args)
{
    // Casting three columns gives three steps but a single undo entry. With no columns the list
    // stays empty and addTransforms changes nothing.
    frameRunner(frame).prioritizeColumns(columns);
    std::vector<AnyTransform> steps;
    steps.reserve(columns.size());
    // The extra arguments are passed on as const references and never moved, because every step
    // needs the same values.
    for (const std::string& column : columns)
        steps.emplace_back(Step(column, args...));
    addTransforms(frame, std::move(steps), undoManager);
}

// Compares byte by byte and folds only A to Z, whatever the locale: "Price" equals "PRICE", but
// "É" and "é" differ. The size check must come first, since std::equal reads as many bytes from b
// as a has.
bool asciiEqualIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Only a whole name matches: "order" is reserved, "order_date" is not.
bool isReservedWord(const std::string& name)
{
    static constexpr std::array<std::string_view, 10> words
        = {"SELECT", "INSERT", "UPDATE", "DELETE", "FROM", "WHERE", "TABLE", "JOIN", "GROUP", "ORDER"};
    return std::ranges::any_of(words, [&](std::string_view word) { return asciiEqualIgnoringCase(word, name); });
}

} // namespace

void dropDuplicates(DataFrame& frame, const std::vector<std::string>& columns, DropDuplicatesKeepOption keep,
    UndoManager* undoManager)
{
    frameRunner(frame).prioritizeColumns(columns);
    addTransforms(frame, {AnyTransform(DropDuplicatesTransform(columns, keep))}, undoManager);
    // The length is passed along with the data, so the conversion does not rely on a terminating
    // zero.
    track(frame, "Drop Duplicates", {{"keep_type", QString::fromUtf8(rawValue(keep).data(), qsizetype(rawValue(keep).size()))}});
}

void deleteColumns(DataFrame& frame, const std::vector<std::string>& columns, UndoManager* undoManager)
{
    // The deleted columns are absent from the new result, so no column is put first.
    frameRunner(frame).prioritizeColumns({});
    addTransforms(frame, {AnyTransform(DeleteColumnsTransform(columns))}, undoManager);
    track(frame, "Delete Columns", {{"columns_deleted", qlonglong(columns.size())}});
}

void reorderColumns(DataFrame& frame, const std::vector<std::string>& columns, UndoManager* undoManager)
{
    frameRunner(frame).prioritizeColumns(columns);
    addTransforms(frame, {AnyTransform(ReorderColumnsTransform(columns))}, undoManager);
}

void keepColumns(DataFrame& frame, const std::vector<std::string>& columns, UndoManager* undoManager)
{
    frameRunner(frame).prioritizeColumns(columns);
    addTransforms(frame, {AnyTransform(KeepColumnsTransform(columns))}, undoManager);
}

void nullifyValues(DataFrame& frame, const std::string& column, const std::vector<AnyDatabaseValue>& values,
    UndoManager* undoManager)
{
    frameRunner(frame).prioritizeColumns({column});
    // NullifyTransform takes optional values, in which an absent entry can stand for NULL. Every
    // entry built here holds a value. The list is moved into the step, so the event below counts
    // the original values.
    std::vector<OptionalDatabaseValue> subset(values.begin(), values.end());
    addTransforms(frame, {AnyTransform(NullifyTransform(column, std::move(subset)))}, undoManager);
    track(frame, "Nullify Column Values", {{"n_values", qlonglong(values.size())}});
}

void nullifyRange(DataFrame& frame, const std::string& column, const ValueRange& range, UndoManager* undoManager)
{
    frameRunner(frame).prioritizeColumns({column});
    addTransforms(frame, {AnyTransform(NullifyTransform(column, range))}, undoManager);
}

void applyFilterRules(DataFrame& frame, const std::vector<FilterRule>& rules, UndoManager* undoManager)
{
    // All rules go into one filter step. A column used by two rules is listed twice here.
    std::vector<std::string> columns;
    for (const FilterRule& rule : rules)
        columns.push_back(rule.column);
    frameRunner(frame).prioritizeColumns(columns);
    addTransforms(frame, {AnyTransform(FilterTransform(rules))}, undoManager);
}

void replaceValues(DataFrame& frame, const std::string& column, const std::vector<ReplaceValuesMap>& mappings,
    UndoManager* undoManager)
{
    frameRunner(frame).prioritizeColumns({column});
    addTransforms(frame, {AnyTransform(ReplaceValuesTransform(column, mappings))}, undoManager);
    track(frame, "Replace Column Values", {{"total_replacements", qlonglong(mappings.size())}});
}

void castColumns(DataFrame& frame, const std::vector<std::string>& columns, const CastableType& type,
    UndoManager* undoManager)
{
    appendPerColumn<ColumnCastTransform>(frame, columns, undoManager, type);
    track(frame, "Cast Columns", {{"to_type", QString::fromStdString(type.stringTypeRepresentation())}});
}

void trimValues(DataFrame& frame, const std::vector<std::string>& columns, const std::vector<std::string>& values,
    UndoManager* undoManager)
{
    appendPerColumn<TrimTransform>(frame, columns, undoManager, values);
    track(frame, "Trim Column Values", {{"n_values", qlonglong(values.size())}});
}

void uppercaseValues(DataFrame& frame, const std::vector<std::string>& columns, const std::vector<std::string>& values,
    UndoManager* undoManager)
{
    appendPerColumn<UppercaseTransform>(frame, columns, undoManager, values);
    track(frame, "Uppercase Column Values", {{"n_values", qlonglong(values.size())}});
}

void lowercaseValues(DataFrame& frame, const std::vector<std::string>& columns, const std::vector<std::string>& values,
    UndoManager* undoManager)
{
    appendPerColumn<LowercaseTransform>(frame, columns, undoManager, values);
    track(frame, "Lowercase Column Values", {{"n_values", qlonglong(values.size())}});
}

// Shares the per-column helper with a list of one, so it yields exactly one step.
void capitalizeValues(DataFrame& frame, const std::string& column, const std::vector<std::string>& values,
    UndoManager* undoManager)
{
    appendPerColumn<CapitalizeTransform>(frame, {column}, undoManager, values);
}

void addSort(DataFrame& frame, const std::vector<FrameSortDescriptor>& descriptors, UndoManager* undoManager)
{
    // The step list lives in the flow frame; without one there is nothing to inspect or extend.
    if (!frame.flowDataFrame())
        return;
    std::vector<AnyTransform> steps = frame.flowDataFrame()->transforms();
    // Only the last step is looked at. With filter, sort the new order replaces that sort; with
    // sort, filter the earlier sort stays and a new one is appended, because the filter stands
    // between them.
    if (!steps.empty() && steps.back().as<SortTransform>()) {
        // Sorting again replaces the order rather than stacking sorts; the
        // step keeps its id so views tracking it by id stay on it.
        AnyTransform rewritten {SortTransform(descriptors)};
        // The new wrapper starts with an id of its own, so the old id must be copied before the
        // old step is overwritten.
        rewritten.setId(steps.back().id());
        steps.back() = std::move(rewritten);
        replaceTransforms(frame, std::move(steps), undoManager);
        return;
    }
    addTransforms(frame, {AnyTransform(SortTransform(descriptors))}, undoManager);
}

void splitColumn(DataFrame& frame, const std::vector<SplitColumnExpression>& items)
{
    Document* document = frame.document();
    UndoManager* undoManager = document ? &document->undoManager() : nullptr;
    std::vector<std::string> names;
    std::vector<AnyTransform> steps;
    // Steps keep the order of the items. That matters because a later part may be placed after the
    // column an earlier one creates: part 2 of "name" goes after "name_split_1", which must exist
    // by then.
    for (const SplitColumnExpression& item : items) {
        names.push_back(item.columnName);
        steps.emplace_back(CustomColumnTransform(item.expression, item.columnName, CastableType::String(),
            item.referencedColumns, item.placedAfterColumn));
    }
    // These are the names of the new columns, not of the column being split.
    frameRunner(frame).prioritizeColumns(names);
    addTransforms(frame, std::move(steps), undoManager);
}

// For "price" with "Copy of price" already taken, the first candidate fails and the loop answers
// "Copy of price (2)". The pattern is translated, so the name depends on the application's
// language.
std::string duplicateColumnName(const std::string& column, const std::vector<std::string>& taken)
{
    const QString name = QString::fromStdString(column);
    std::string candidate = QCoreApplication::translate("vorn::ColumnOperations", "Copy of %1").arg(name).toStdString();
    for (int n = 2; std::find(taken.begin(), taken.end(), candidate) != taken.end(); ++n)
        candidate = QCoreApplication::translate("vorn::ColumnOperations", "Copy of %1 (%2)").arg(name).arg(n).toStdString();
    return candidate;
}

bool duplicateColumns(DataFrame& frame, const std::vector<std::string>& names, UndoManager* undoManager)
{
    // Holding a shared pointer keeps this schema alive for the whole function, even if the frame's
    // state moves on to another one.
    const std::shared_ptr<const Schema> schema = frame.state()->schema;
    if (!schema)
        return false;
    // Starts with the schema's names and grows with each copy made below, so copies in the same
    // call cannot share a name. Asking for "price" twice gives "Copy of price" and "Copy of price
    // (2)".
    std::vector<std::string> taken;
    for (const SchemaItem& column : schema->columns)
        taken.push_back(column.name);
    std::vector<AnyTransform> steps;
    for (const std::string& name : names) {
        const auto& columns = schema->columns;
        const auto found = std::find_if(columns.begin(), columns.end(), [&](const SchemaItem& c) { return c.name == name; });
        if (found == columns.end())
            continue;
        std::string copy = duplicateColumnName(name, taken);
        // The step takes the new name before the next line moves it into the taken names; the two
        // lines must stay in this order. The column's name appears three times: quoted as the
        // expression, as the column read and as the one to be placed after.
        steps.emplace_back(CustomColumnTransform(expressionColumnReference(name), copy, found->type, {name}, name));
        taken.push_back(std::move(copy));
    }
    frameRunner(frame).prioritizeColumns(names);
    // If no name matched, the step list is empty and the frame stays as it is, yet the answer is
    // still true: false is kept for a missing schema.
    addTransforms(frame, std::move(steps), undoManager, ColumnTexts::tr("Duplicate Columns").toStdString());
    return true;
}

// Without a schema there are no names to compare with, so the rename is refused rather than let
// through unchecked. Otherwise the schema's names go to columnNameRefusal, which decides.
std::optional<QString> renameRefusal(const DataFrame& frame, const std::string& oldName, const std::string& newName)
{
    const std::shared_ptr<const Schema>& schema = frame.state()->schema;
    if (!schema)
        return ColumnTexts::tr("Cannot rename yet... The frame is still computing.");
    std::vector<std::string> columns;
    columns.reserve(schema->columns.size());
    for (const SchemaItem& column : schema->columns)
        columns.push_back(column.name);
    return columnNameRefusal(columns, oldName, newName);
}

// With columns "id" and "Name", renaming "Name" to "name" passes because its own entry is skipped,
// while renaming "id" to "NAME" is refused as taken. The taken check runs first, so its message
// wins when a name is also a reserved word.
std::optional<QString> columnNameRefusal(const std::vector<std::string>& columns, const std::string& oldName,
    const std::string& newName)
{
    const QString shown = QString::fromStdString(newName);
    // The engine binds names without regard to ASCII case, so "B" beside "b"
    // would make the step ambiguous; the renamed column itself may change
    // the case of its own name.
    for (const std::string& column : columns)
        if (column != oldName && asciiEqualIgnoringCase(column, newName))
            return ColumnTexts::tr("The column name \u201C%1\u201D is already taken. Please choose a different name.").arg(shown);
    // A line break in a name breaks every header, list and file it is written to.
    const bool hasLineBreak = std::ranges::any_of(newName, [](char c) { return c == '\n' || c == '\r'; })
        || shown.contains(QChar(0x2028)) || shown.contains(QChar(0x2029));
    // Line feed and carriage return are single bytes and are sought in the raw name. The Unicode
    // line and paragraph separators take several bytes in UTF-8, so they are sought in the QString
    // instead.
    if (newName.empty() || hasLineBreak || isReservedWord(newName))
        return ColumnTexts::tr("\u201C%1\u201D is not a valid column name. Please choose a different name.").arg(shown);
    return std::nullopt;
}

bool renameColumn(DataFrame& frame, const std::string& oldName, const std::string& newName, UndoManager* undoManager)
{
    // Comes before the checks, so an unchanged name succeeds even while the schema is missing,
    // without a step, an event or an alert.
    if (newName == oldName)
        return true;
    if (const auto refusal = renameRefusal(frame, oldName, newName)) {
        // The alert needs the document's services. Without a document the refusal is silent, and
        // only the answer false reports it.
        if (const Document* document = frame.document()) {
            Alert alert;
            alert.style = Alert::Style::critical;
            alert.message = *refusal;
            alert.buttons = {Alert::okTitle()};
            (void)document->services().alert(alert);
        }
        return false;
    }
    track(frame, "Rename Column");
    // Once the step is in place the column is known by its new name, so that is the one put first.
    frameRunner(frame).prioritizeColumns({newName});
    addTransforms(frame, {AnyTransform(RenameColumnTransform(oldName, newName))}, undoManager);
    return true;
}

} // namespace vorn
