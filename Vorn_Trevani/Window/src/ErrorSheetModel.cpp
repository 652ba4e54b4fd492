#include "VornTrevani/Window/ErrorSheetModel.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Pipeline/FramePipeline.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Filters/FilterRule.h>

#include <QCoreApplication>

#include <memory>
#include <utility>

namespace vorn {
namespace {

struct ErrorSheetTexts {
    Q_DECLARE_TR_FUNCTIONS(vorn::ErrorSheet)
};

QString descriptionOf(const SheetErrorItem& item)
{
    const VornError error(item.error.code, item.error.domain, item.error.message, item.error.details);
    return QString::fromStdString(error.errorDescription());
}

std::shared_ptr<DataFrame> frameOfRequest(const Document& document, const SheetErrorItem& item)
{
    return std::dynamic_pointer_cast<DataFrame>(document.item(item.dataFrameId));
}

// The error's own message, when the description does not already hold it.
std::optional<QString> untold(const SheetErrorItem& item)
{
    const QString message = QString::fromStdString(item.error.message).trimmed();
    if (message.isEmpty() || descriptionOf(item).contains(message))
        return std::nullopt;
    return message;
}

// The sentence of ours the engine said its own text in ("message" among the
// details), when there is one and the description does not already hold it.
std::optional<QString> untoldSummary(const SheetErrorItem& item)
{
    const auto found = item.error.details.find("message");
    if (found == item.error.details.end())
        return std::nullopt;
    const QString summary = QString::fromStdString(found->second).trimmed();
    if (summary.isEmpty() || summary == QString::fromStdString(item.error.message).trimmed()
        || descriptionOf(item).contains(summary))
        return std::nullopt;
    return summary;
}

// The engine's own text is never read as a sentence: DuckDB's runs over
// lines (with the query it ran and the caret under it), and one the engine
// said again in a sentence of ours ("message" among the details) is its
// (one line of DuckDB's "Invalid Input Error: …").
bool isEngineText(const SheetErrorItem& item, const QString& message)
{
    const auto summary = item.error.details.find("message");
    return message.contains(QLatin1Char('\n'))
        || (summary != item.error.details.end() && QString::fromStdString(summary->second).trimmed() != message);
}

} // namespace

QString errorSheetTitle(const SheetErrorItem& item)
{
    return descriptionOf(item);
}

std::optional<QString> errorSheetMessage(const SheetErrorItem& item)
{
    // The title is the description: it is not said again below it. The
    // engine's sentence of its own text is, or else the error's own
    // message, when the description does not already hold it and it is a
    // sentence.
    if (std::optional<QString> summary = untoldSummary(item))
        return summary;
    const std::optional<QString> message = untold(item);
    return message && !isEngineText(item, *message) ? message : std::nullopt;
}

std::optional<QString> errorSheetDetails(const SheetErrorItem& item)
{
    const std::optional<QString> message = untold(item);
    return message && isEngineText(item, *message) ? message : std::nullopt;
}

std::vector<ErrorSheetButton> errorSheetButtons(const SheetErrorItem& item)
{
    switch (item.source) {
    case ErrorSource::computeFrame:
        return {{ErrorSheetTexts::tr("Retry"), ErrorSheetAction::retryFrame, true, false},
                {ErrorSheetTexts::tr("Rollback Change"), ErrorSheetAction::rollbackChange, true, false},
                {ErrorSheetTexts::tr("Cancel"), ErrorSheetAction::cancel, true, true}};
    case ErrorSource::computeFilters:
        return {{ErrorSheetTexts::tr("Retry"), ErrorSheetAction::retryFilters, true, false},
                {ErrorSheetTexts::tr("Clear filters"), ErrorSheetAction::clearFilters, true, false}};
    case ErrorSource::computeCustomColumn:
        return {{ErrorSheetTexts::tr("Retry"), ErrorSheetAction::retryCustomColumn, true, false},
                {ErrorSheetTexts::tr("Clear expression"), ErrorSheetAction::clearExpression, true, false}};
    case ErrorSource::exportToFile: {
        std::vector<ErrorSheetButton> buttons;
        if (item.retry)
            buttons.push_back({ErrorSheetTexts::tr("Retry"), ErrorSheetAction::retryExport, true, false});
        buttons.push_back({ErrorSheetTexts::tr("Cancel"), ErrorSheetAction::cancel, true, false});
        return buttons;
    }
    }
    return {};
}

void performErrorSheetAction(Document& document, const SheetErrorItem& item, ErrorSheetAction action)
{
    DocumentSheetsManager& sheets = *document.sheetsManager();
    const std::shared_ptr<DataFrame> frame = frameOfRequest(document, item);
    switch (action) {
    case ErrorSheetAction::cancel:
        break;
    case ErrorSheetAction::retryFrame:
        if (frame)
            FramePipeline::computeFrame(*frame);
        break;
    case ErrorSheetAction::retryFilters:
        if (frame)
            FramePipeline::computeFilteredPreview(*frame);
        break;
    case ErrorSheetAction::rollbackChange:
        if (ObservableUndoManager* undo = document.observableUndoManager(); undo && undo->canUndo())
            undo->undo();
        break;
    case ErrorSheetAction::clearFilters:
        if (frame)
            frame->setFilters({});
        break;
    case ErrorSheetAction::retryCustomColumn:
        if (frame) {
            // Every assignment, of the same text too, voids the computed
            // pages and reloads the current one: one assignment runs the
            // expression again (emptying it first would load twice).
            const std::string expression = frame->customColumnExpression();
            frame->setCustomColumnExpression(expression);
        }
        break;
    case ErrorSheetAction::clearExpression:
        if (frame)
            frame->setCustomColumnExpression({});
        break;
    case ErrorSheetAction::retryExport: {
        // Ended first: a retried export that fails again raises a new request.
        const std::function<void()> retry = item.retry;
        sheets.dismiss(item.id);
        if (retry)
            retry();
        return;
    }
    }
    sheets.dismiss(item.id);
}

} // namespace vorn
