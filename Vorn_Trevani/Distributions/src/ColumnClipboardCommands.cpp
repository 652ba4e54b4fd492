/*
 * Turns what the clipboard holds into column renames or value replacements, and selected values
 * into text for copying. Both pastes go through one reader, which loads each entry, checks that it
 * is UTF-8, parses HTML on the pool and comes back to the main thread with the result. There the
 * paste compares the entry with the frame's schema as it then stands, and chooses between reading
 * by position and reading as pairs. Names are changed one rename at a time, while values are
 * collected first and replaced in a single step. The frame is held by a guarded pointer across the
 * thread changes, but the undo manager is a plain pointer that must stay valid until the last
 * posted task has run.
 */
#include "VornTrevani/Distributions/ColumnClipboardCommands.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Pasteboard/HtmlTableParser.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/TableGrid/TypedCellEntry.h"

#include <VornCore/Preview/Schema.h>

#include <QCoreApplication>
#include <QPointer>
#include <QStringDecoder>
#include <QThreadPool>

#include <algorithm>
#include <optional>

namespace vorn {

namespace {

// None covers both missing data and bytes that are not UTF-8, so callers need a single check. An
// empty but present array gives an empty text, not none.
std::optional<QString> utf8Text(const std::optional<QByteArray>& data)
{
    if (!data)
        return std::nullopt;
    // Stateless makes a sequence cut off at the end of the data count as an error; otherwise the
    // decoder would wait for more bytes and the broken text would pass.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The selected names the frame's schema has, in schema order.
std::vector<std::string> targetColumns(const DataFrame& frame, const std::vector<std::string>& names)
{
    std::vector<std::string> targets;
    // Walking the schema, not the names, gives the targets their order and drops repeated names:
    // with columns a, b, c, the names c, a, c give a, c. Without a schema there are no targets.
    if (const auto& schema = frame.state()->schema)
        for (const SchemaItem& column : schema->columns)
            if (std::find(names.begin(), names.end(), column.name) != names.end())
                targets.push_back(column.name);
    return targets;
}

void renameLater(QPointer<DataFrame> frame, std::string from, std::string to, UndoManager* undoManager)
{
    // The frame may be gone by the time the task runs, so the guarded pointer is tested again
    // inside it.
    postToMain(frame.data(), [frame, from = std::move(from), to = std::move(to), undoManager] {
        if (frame)
            renameColumn(*frame, from, to, undoManager);
    });
}

QStringList pastedLines(const QString& text);

void applyText(DataFrame& frame, const std::vector<std::string>& targets, const QString& text, UndoManager* undoManager)
{
    const QStringList lines = pastedLines(text);
    // One line without a tab turns pair reading off for the whole text, and the other lines then
    // keep their tabs as part of the new name. For an empty list all_of is true, which is harmless
    // here because the pair loop has nothing to visit.
    const bool pairs = std::all_of(lines.begin(), lines.end(), [](const QString& line) { return line.contains(QLatin1Char('\t')); });
    if (!pairs) {
        // The targets were collected before the first rename, so line j still belongs to the
        // column that was j-th at the start.
        for (qsizetype j = 0; j < lines.size() && size_t(j) < targets.size(); ++j)
            renameColumn(frame, targets[size_t(j)], lines[j].toStdString(), undoManager);
        return;
    }
    if (targets.empty())
        return;
    for (const QString& line : lines) {
        // "old", two tabs, "new" still makes a pair because the empty piece is dropped; "old" with
        // only a trailing tab gives one piece and is skipped.
        const QStringList pieces = line.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (pieces.size() == 2)
            renameLater(&frame, pieces[0].toStdString(), pieces[1].toStdString(), undoManager);
    }
}

// One pasted entry, read: its text, or the rows of its HTML table (parsed
// off the main thread: a page's markup may take the parser seconds).
struct PastedEntry {
    // Tells which of the other two members is filled: text when true, table when false.
    bool isText = false;
    QString text;
    HtmlTableRows table;
};

// The rows of a pasted HTML table; a table past the clipboard's bounds is
// refused with an alert and gives none.
QList<QStringList> pastedTableRows(const DataFrame& frame, HtmlTableRows read)
{
    if (read.tooLarge)
        if (const Document* document = frame.document()) {
            Alert alert;
            alert.style = Alert::Style::warning;
            alert.message = QCoreApplication::translate("vorn::ColumnClipboardCommands", "The copied table is too large to paste.");
            alert.informativeText = QCoreApplication::translate("vorn::ColumnClipboardCommands",
                "Copy fewer rows or a simpler part of the page, then paste again.");
            alert.buttons = {Alert::okTitle()};
            (void)document->services().alert(alert);
        }
    // The rows are not cleared here for a table that is too large; that nothing changes then rests
    // on the parser having left them empty.
    return std::move(read.rows);
}

void applyHtml(DataFrame& frame, const std::vector<std::string>& targets, HtmlTableRows table, UndoManager* undoManager)
{
    const QList<QStringList> rows = pastedTableRows(frame, std::move(table));
    if (rows.isEmpty())
        return;
    // The first row alone decides how the table is read; later rows with another number of cells
    // are skipped, not read by position.
    if (rows.first().size() == 2) {
        // A table of pairs, read as the text's pairs are: old name, new name.
        if (targets.empty())
            return;
        for (const QStringList& row : rows)
            if (row.size() == 2)
                renameLater(&frame, row[0].toStdString(), row[1].toStdString(), undoManager);
        return;
    }
    // An empty row still uses up its place: if row 1 is empty, target 1 keeps its name and row 2
    // goes to target 2.
    for (size_t j = 0; j < targets.size() && j < size_t(rows.size()); ++j)
        if (!rows[qsizetype(j)].isEmpty())
            renameColumn(frame, targets[j], rows[qsizetype(j)].first().toStdString(), undoManager);
}

// Dropping empty lines moves later ones up: "a", an empty line and "b" give two lines, so "b" goes
// to the second target. Lines holding only blanks are kept. A single "\r\n" anywhere makes that
// the separator for the whole text, and a lone "\n" then stays inside its line.
QStringList pastedLines(const QString& text)
{
    const QString separator = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    return text.split(separator, Qt::SkipEmptyParts);
}

// Reads each entry as text, else as HTML (parsed on a pool thread), and
// hands it to `apply` on the main thread while the frame lives; one call per
// entry.
void readPastedEntries(DataFrame& frame, std::vector<PasteItemPtr> items,
    std::function<void(DataFrame&, PastedEntry)> apply)
{
    QPointer<DataFrame> guarded(&frame);
    postToMain(&frame, [guarded, items = std::move(items), apply = std::move(apply)] {
        for (const PasteItemPtr& item : items) {
            if (!item)
                continue;
            // The choice is made from the offered types alone: an entry whose text turns out not
            // to be UTF-8 is skipped, even if it offers HTML too.
            const bool isText = item->hasType(PasteTypes::plainText());
            if (!isText && !item->hasType(PasteTypes::html()))
                continue;
            item->loadData(isText ? PasteTypes::plainText() : PasteTypes::html(),
                [guarded, isText, apply](std::optional<QByteArray> data, std::optional<PasteError>) {
                    std::optional<QString> text = utf8Text(data);
                    if (!text)
                        return;
                    // Called on the entry's or a pool thread: the frame is
                    // looked at on the main thread only.
                    const auto deliver = [guarded, apply](PastedEntry entry) {
                        // Entries are delivered as they become ready, so an HTML entry still being
                        // parsed can arrive after a text entry that followed it.
                        postToMain([guarded, apply, entry = std::move(entry)] {
                            if (guarded)
                                apply(*guarded, entry);
                        });
                    };
                    if (isText) {
                        // An entry may answer on a thread of its own.
                        deliver(PastedEntry{true, std::move(*text), {}});
                        return;
                    }
                    backgroundPool().start([deliver, html = std::move(*text)] {
                        deliver(PastedEntry{false, {}, readHTMLTableRows(html)});
                    });
                });
        }
    });
}

// The form a pair's first cell must equal exactly, letter case included, to find a selected value.
QString pastedValueText(const OptionalDatabaseValue& value)
{
    return value ? QString::fromStdString(value->toString()) : QStringLiteral("NULL");
}

OptionalDatabaseValue pastedValue(const QString& text, const CastableType& type)
{
    // Only this exact spelling means NULL, in a text column too; "null" goes on to be read by the
    // column's type.
    if (text == QLatin1String("NULL"))
        return std::nullopt;
    return cellValue(text, type);
}

} // namespace

void pasteColumnNames(DataFrame& frame, const std::vector<std::string>& names, std::vector<PasteItemPtr> items,
    UndoManager* undoManager)
{
    readPastedEntries(frame, std::move(items), [names, undoManager](DataFrame& target, PastedEntry entry) {
        // Worked out for each entry on arrival, so a selected column that has since lost its name
        // is no longer a target.
        const std::vector<std::string> targets = targetColumns(target, names);
        if (entry.isText)
            applyText(target, targets, entry.text, undoManager);
        else
            applyHtml(target, targets, std::move(entry.table), undoManager);
    });
}

std::vector<ReplaceValuesMap> distributionValuePasteMappings(const std::vector<OptionalDatabaseValue>& selected,
    const QList<QStringList>& rows, bool pairs, const CastableType& type)
{
    std::vector<ReplaceValuesMap> mappings;
    const auto add = [&](const OptionalDatabaseValue& from, const QString& text) {
        OptionalDatabaseValue to = pastedValue(text, type);
        // Compared after reading the text as a value, so a different spelling of the same value
        // also adds no mapping.
        if (to != from)
            mappings.emplace_back(from, std::move(to));
    };
    if (pairs) {
        for (const QStringList& row : rows) {
            if (row.size() != 2)
                continue;
            // The first selected value with that text wins. With "a" and NULL selected, the row
            // "NULL", "x" replaces NULL by "x", and the row "q", "z" finds nothing.
            const auto match = std::find_if(selected.begin(), selected.end(),
                [&](const OptionalDatabaseValue& value) { return pastedValueText(value) == row[0]; });
            if (match != selected.end())
                add(*match, row[1]);
        }
        return mappings;
    }
    for (size_t j = 0; j < selected.size() && j < size_t(rows.size()); ++j)
        if (!rows[qsizetype(j)].isEmpty())
            add(selected[j], rows[qsizetype(j)].first());
    return mappings;
}

void pasteDistributionValues(DataFrame& frame, const std::string& column, std::vector<OptionalDatabaseValue> selected,
    std::vector<PasteItemPtr> items, UndoManager* undoManager)
{
    readPastedEntries(frame, std::move(items),
        [column, selected = std::move(selected), undoManager](DataFrame& target, PastedEntry entry) {
            const auto& schema = target.state()->schema;
            if (!schema)
                return;
            // The column is looked up by name on arrival, since its type decides how the pasted
            // texts are read; if it is gone, the entry is dropped.
            const auto found = std::find_if(schema->columns.begin(), schema->columns.end(),
                [&](const SchemaItem& item) { return item.name == column; });
            if (found == schema->columns.end())
                return;
            QList<QStringList> rows;
            bool pairs = false;
            if (entry.isText) {
                const QStringList lines = pastedLines(entry.text);
                // The emptiness test is needed because all_of is true for no lines at all.
                pairs = !lines.isEmpty()
                    && std::all_of(lines.begin(), lines.end(), [](const QString& line) { return line.contains(QLatin1Char('\t')); });
                // Without pairs the whole line is one cell, so tabs in it stay part of the value.
                for (const QString& line : lines)
                    rows.append(pairs ? line.split(QLatin1Char('\t'), Qt::SkipEmptyParts) : QStringList {line});
            } else {
                rows = pastedTableRows(target, std::move(entry.table));
                pairs = !rows.isEmpty() && rows.first().size() == 2;
            }
            const std::vector<ReplaceValuesMap> mappings = distributionValuePasteMappings(selected, rows, pairs, found->type);
            // An empty list must not become a step, so an entry that changes nothing leaves no
            // undo entry.
            if (!mappings.empty())
                replaceValues(target, column, mappings, undoManager);
        });
}

QString distributionValuesCopyText(
    const std::vector<OptionalDatabaseValue>& values, const std::function<QString(const AnyDatabaseValue&)>& valueText)
{
    // Texts are joined without escaping, so a value that contains a line break takes up more than
    // one line.
    QStringList lines;
    for (const OptionalDatabaseValue& value : values)
        lines.append(value ? valueText(*value) : QStringLiteral("NULL"));
    return lines.join(QLatin1Char('\n'));
}

} // namespace vorn
