/*
 * Carries the edit of a new column through its life by changing the customColumn fields of
 * FrameState. Whether an edit is open is told by customColumnIndex: opening sets it, cancelling
 * and committing reset it. Opening writes its fresh fields first, then sets the empty expression
 * and announces at the end, while the later changes go through one helper that updates and
 * announces together. Committing checks the page, the schema and the position, adds the transform,
 * and then closes the edit and selects the column. The last two functions only read the state.
 */
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"

#include "VornTrevani/ColumnOps/FrameEdits.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Pipeline/FrameRunner.h"

#include <VornCore/Language/VornColumnExpression.h>
#include <VornCore/Preview/MaterializedFrame.h>
#include <VornCore/Transforms/CustomColumnTransform.h>

#include <VornSupport/Graphemes.h>

#include <QCoreApplication>

namespace vorn {

namespace {

// Gives the free functions here a tr() with its own translation context, as they belong to no
// QObject class.
struct CustomColumnTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::CustomColumnEdit)
};

void track(const Document& document, const char* event)
{
    document.services().track(QString::fromUtf8(event), {});
}

// The edit is part of the frame's state: its controller stores it and tells
// the editor, its footer and the frame's table; without one there is nobody
// to show it to.
template <class Edit>
void editCustomColumn(DataFrame& frame, Edit&& edit)
{
    // Without a controller the functor is not run at all, so the state stays as it was.
    if (FrameController* controller = frame.controller())
        controller->update(FrameChange::customColumn, std::forward<Edit>(edit));
}

// Observers of the selection refresh (the column editor's menus follow it).
void republishSelection(Document& document)
{
    // The callback changes nothing; the call itself is what makes the observers run.
    document.updateSelectionManager([](DocumentSelectionManager&) {});
}

// Hands the text it has shown back to the caller, so a failed check can end in one return
// statement. It leaves the customColumn fields alone, which is why the edit survives a refusal.
std::optional<QString> refuse(Document& document, const QString& text)
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = CustomColumnTexts::tr("Can't add the column yet");
    alert.informativeText = text;
    // With a single button the answer carries no choice, so it is dropped below.
    alert.buttons = {Alert::okTitle()};
    (void)document.services().alert(alert);
    republishSelection(document);
    return text;
}

} // namespace

void beginCustomColumn(DataFrame& frame, int64_t position)
{
    Document* document = frame.document();
    if (!document || position < 0)
        return;
    const Uuid id = frame.id();
    document->updateSelectionManager([id](DocumentSelectionManager& manager) { manager.select({id}); });
    FrameController* controller = frame.controller();
    // This write names no FrameChange. The function's own announcement waits until the expression
    // has been set as well.
    if (controller)
        controller->store([position, name = CustomColumnTexts::tr("New Column").toStdString()](FrameState& state) {
            state.customColumnIndex = position;
            state.customColumnHasAggregates = false;
            state.customColumnName = name;
            state.customColumnOutcome.reset();
            state.customColumnError.reset();
        });
    // Last: the setter drops the old pages and asks the controller for the
    // first page of the (empty) expression, which must see the new position.
    frame.setCustomColumnExpression({});
    frame.showFilters = false;
    track(*document, "Start Adding Custom Column");
    if (controller)
        controller->announce(FrameChange::customColumn);
}

void renameCustomColumn(DataFrame& frame, std::string name)
{
    // An equal name ends here without an announcement, so a follower that writes back the name it
    // was just shown starts no new round.
    if (name == frame.state()->customColumnName)
        return;
    // The functor borrows `name` and moves out of it, so it has to run before this function
    // returns.
    editCustomColumn(frame, [&name](FrameState& state) { state.customColumnName = std::move(name); });
}

void endCustomColumn(DataFrame& frame)
{
    // The name, expression and pages are not cleared here; the next beginCustomColumn replaces
    // them.
    editCustomColumn(frame, [](FrameState& state) { state.customColumnIndex.reset(); });
    // Comes after the reset, so observers that refresh now already find the edit closed.
    if (Document* document = frame.document())
        republishSelection(*document);
}

std::optional<QString> finishCustomColumn(DataFrame& frame)
{
    Document* document = frame.document();
    // An empty result means only that nothing was refused: without a document no step is added and
    // no alert appears either.
    if (!document)
        return std::nullopt;
    const FrameStatePtr edit = frame.state();
    // The first held page will do, whatever its number, because it is needed only for the type of
    // its values. An entry can be null, hence the second test.
    if (edit->customColumnResults.empty() || !edit->customColumnResults.begin()->second) {
        // A preview error is the more exact reason and goes first. With no error, or one whose
        // description is blank, the user is asked to wait.
        const QString error = edit->customColumnError ? QString::fromStdString(edit->customColumnError->errorDescription())
                                                      : QString();
        return refuse(*document, !error.isEmpty()
                ? error
                : CustomColumnTexts::tr("The column preview hasn't finished yet. Wait a moment and try again."));
    }
    // The column gets the type the preview produced: a BIGINT page makes a BIGINT column.
    const CastableType outputType = edit->customColumnResults.begin()->second->castableType();
    if (!edit->schema)
        return refuse(*document, CustomColumnTexts::tr("The dataset's schema isn't loaded yet."));
    const auto& columns = edit->schema->columns;
    // A position past the schema means columns went away while the editor
    // was open: the step would name a column after which nothing stands.
    if (!edit->customColumnIndex || *edit->customColumnIndex < 0 || *edit->customColumnIndex > int64_t(columns.size()))
        return refuse(*document, CustomColumnTexts::tr("The column editor lost its position. Close it and try again."));

    const int64_t position = *edit->customColumnIndex;
    const std::string expression = edit->customColumnExpression;
    const std::vector<std::string> referenced = VornColumnExpression::referencedColumnsInColumnExpression(expression);
    // With columns a, b, c, d, position 3 gives "c" and position 4, the largest allowed, gives
    // "d". Position 0 has no column before it, so `after` stays empty.
    const std::optional<std::string> after = position >= 1 ? std::optional(columns[size_t(position - 1)].name) : std::nullopt;
    const std::string name = edit->customColumnName;
    frameRunner(frame).prioritizeColumns(referenced);
    addTransforms(frame, {AnyTransform(CustomColumnTransform(expression, name, outputType, referenced, after))},
        &document->undoManager());
    // Not done through endCustomColumn, which would republish the old selection just before the
    // new column is selected below.
    editCustomColumn(frame, [](FrameState& state) { state.customColumnIndex.reset(); });
    const Uuid id = frame.id();
    document->updateSelectionManager([id, name](DocumentSelectionManager& manager) {
        manager.lastColumnsSelectionByFrame[id] = {name};
        manager.selectColumns(id, {name});
    });
    track(*document, "Finish Adding Custom Column");
    return std::nullopt;
}

std::optional<QString> customColumnBlocker(const FrameState& state)
{
    if (state.customColumnExpression.empty())
        return CustomColumnTexts::tr("The expression cannot be empty");
    // A missing outcome passes: an expression not judged yet is not an invalid one.
    if (state.customColumnOutcome && !state.customColumnOutcome->isValid)
        return CustomColumnTexts::tr("The expression contains errors");
    if (state.customColumnError)
        return QString::fromStdString(state.customColumnError->message());
    if (state.customColumnHasAggregates)
        return CustomColumnTexts::tr("Preview is paused. Expression contains aggregates");
    const QString name = QString::fromStdString(state.customColumnName);
    if (name.isEmpty())
        return CustomColumnTexts::tr("The column name cannot be empty");
    // An "e" with a combining accent counts once, so 256 of them pass although they are 512 code
    // points; 257 plain letters do not.
    if (graphemeClusters(name).size() > 256)
        return CustomColumnTexts::tr("The column name is too long");
    if (state.schema) {
        // toLower changes only A to Z, so "AMOUNT" meets "amount", while "É" and "é" stay
        // different names.
        const QByteArray wanted = QByteArray::fromStdString(state.customColumnName).toLower();
        for (const SchemaItem& column : state.schema->columns) {
            // The engine binds names without regard to ASCII letter case:
            // «Amount» would stand for the existing «amount».
            if (QByteArray::fromStdString(column.name).toLower() == wanted)
                return CustomColumnTexts::tr("The column name is already used");
        }
    }
    return std::nullopt;
}

QString customColumnText(const DataFrame& frame, int64_t row)
{
    static const QString missing = QStringLiteral("###");
    // Integer division rounds toward zero, so row -1 would otherwise land in page 0 at index -1.
    if (row < 0)
        return missing;
    // With pages of 10000 rows, row 90003 is index 3 of page 9.
    const int64_t page = row / DataFrame::customColumnPreviewPageSize;
    const int64_t index = row - page * DataFrame::customColumnPreviewPageSize;
    // Pages are held by their number around the visible row (pages 9 to 11,
    // say), so a held page shows whatever its number.
    const auto& pages = frame.state()->customColumnResults;
    const auto found = pages.find(page);
    if (found == pages.end() || !found->second)
        return missing;
    // A page may hold fewer values than a full one: index 10 of a page with ten values gives
    // nothing, just as a NULL does.
    const std::optional<MaterializedCell> value = (*found->second)[index];
    if (!value)
        return missing;
    return QString::fromStdString(materializedCellText(*value));
}

} // namespace vorn
