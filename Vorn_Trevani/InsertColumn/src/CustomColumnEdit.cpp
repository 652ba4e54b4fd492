#include "VornTrevani/InsertColumn/CustomColumnEdit.h"

#include "VornTrevani/ColumnOps/FrameEdits.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DataFrameController.h"

#include <VornCore/Language/VornColumnExpression.h>
#include <VornCore/Transforms/CustomColumnTransform.h>

#include <QCoreApplication>

namespace vorn {

namespace {

struct CustomColumnTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::CustomColumnEdit)
};

void track(const Document& document, const char* event)
{
    document.services().track(QString::fromUtf8(event), {});
}

// The frame's controller announces the new state to the editor, its footer
// and the frame's table; without one there is nobody to tell.
void announce(DataFrame& frame)
{
    if (Document* document = frame.document())
        if (const auto controller = DataFrameController::existing(*document, frame.id()))
            controller->postCustomColumnDidChange();
}

// Observers of the selection refresh (the column editor's menus follow it).
void republishSelection(Document& document)
{
    document.updateSelectionManager([](DocumentSelectionManager&) {});
}

std::optional<QString> refuse(Document& document, const QString& text)
{
    Alert alert;
    alert.style = Alert::Style::warning;
    alert.message = CustomColumnTexts::tr("Can't add the column yet");
    alert.informativeText = text;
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
    frame.customColumnIndex = position;
    frame.customColumnHasAggregates = false;
    frame.customColumnName = CustomColumnTexts::tr("New Column").toStdString();
    frame.customColumnOutcome.reset();
    frame.customColumnError.reset();
    // Last: the setter drops the old pages and asks the controller for the
    // first page of the (empty) expression, which must see the new position.
    frame.setCustomColumnExpression({});
    frame.showFilters = false;
    track(*document, "Start Adding Custom Column");
    announce(frame);
}

void renameCustomColumn(DataFrame& frame, std::string name)
{
    if (name == frame.customColumnName)
        return;
    frame.customColumnName = std::move(name);
    announce(frame);
}

void endCustomColumn(DataFrame& frame)
{
    frame.customColumnIndex.reset();
    announce(frame);
    if (Document* document = frame.document())
        republishSelection(*document);
}

std::optional<QString> finishCustomColumn(DataFrame& frame)
{
    Document* document = frame.document();
    if (!document)
        return std::nullopt;
    if (frame.customColumnResults.empty() || !frame.customColumnResults.begin()->second) {
        const QString error = frame.customColumnError ? QString::fromStdString(frame.customColumnError->errorDescription())
                                                      : QString();
        return refuse(*document, !error.isEmpty()
                ? error
                : CustomColumnTexts::tr("The column preview hasn't finished yet. Wait a moment and try again."));
    }
    const CastableType outputType = frame.customColumnResults.begin()->second->castableType();
    if (!frame.schema)
        return refuse(*document, CustomColumnTexts::tr("The dataset's schema isn't loaded yet."));
    const auto& columns = frame.schema->columns;
    // A position past the schema means columns went away while the editor
    // was open: the step would name a column after which nothing stands.
    if (!frame.customColumnIndex || *frame.customColumnIndex < 0 || *frame.customColumnIndex > int64_t(columns.size()))
        return refuse(*document, CustomColumnTexts::tr("The column editor lost its position. Close it and try again."));

    const int64_t position = *frame.customColumnIndex;
    const std::string expression = frame.customColumnExpression();
    const std::vector<std::string> referenced = VornColumnExpression::referencedColumnsInColumnExpression(expression);
    const std::optional<std::string> after = position >= 1 ? std::optional(columns[size_t(position - 1)].name) : std::nullopt;
    const std::string name = frame.customColumnName;
    frame.prioritizeColumns(referenced);
    addTransforms(frame, {AnyTransform(CustomColumnTransform(expression, name, outputType, referenced, after))},
        &document->undoManager());
    frame.customColumnIndex.reset();
    announce(frame);
    const Uuid id = frame.id();
    document->updateSelectionManager([id, name](DocumentSelectionManager& manager) {
        manager.lastColumnsSelectionByFrame[id] = {name};
        manager.selectColumns(id, {name});
    });
    track(*document, "Finish Adding Custom Column");
    return std::nullopt;
}

QString customColumnText(const DataFrame& frame, int64_t row)
{
    static const QString missing = QStringLiteral("###");
    if (row < 0)
        return missing;
    const int64_t page = row / DataFrame::customColumnPreviewPageSize;
    const int64_t index = row - page * DataFrame::customColumnPreviewPageSize;
    // Pages are held by their number around the visible row (pages 9 to 11,
    // say), so a held page shows whatever its number.
    const auto found = frame.customColumnResults.find(page);
    if (found == frame.customColumnResults.end() || !found->second)
        return missing;
    const std::optional<MaterializedCell> value = (*found->second)[index];
    if (!value)
        return missing;
    return QString::fromStdString(materializedCellText(*value));
}

} // namespace vorn
