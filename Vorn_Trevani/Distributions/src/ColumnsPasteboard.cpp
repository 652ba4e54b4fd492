/*
 * Carries copied columns through the clipboard as JSON and decides what a paste makes of them. The
 * payload holds the document id, the whole source frame and the chosen column names, so the
 * columns can be rebuilt even when the source frame is gone or has changed. A paste reads the
 * payload back and looks up the source frame by id in the receiving document. It then either asks
 * the insert columns sheet to join the columns into the target, or makes a new frame from the
 * payload.
 */
#include "VornTrevani/Distributions/ColumnsPasteboard.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Preview/Schema.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Distributions/FrameCommands.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Document/ProjectJson.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"
#include "VornTrevani/Platform/AlertPresenter.h"

#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>
#include <exception>

namespace vorn {

std::optional<QByteArray> columnsPayload(const Document& document, const Uuid& frameId, const std::vector<std::string>& columns)
{
    // The cast yields null both for an id the document does not know and for an item that is not a
    // data frame.
    const auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(frameId));
    if (!frame)
        return std::nullopt;
    try {
        Json payload = Json::object();
        payload["documentId"] = document.id().toString();
        payload["dataFrame"] = frame->toJson();
        payload["columns"] = columns;
        return QByteArray::fromStdString(payload.dump());
    } catch (const std::exception& error) {
        // A failure to serialise is reported through the document's services and the caller gets
        // nothing, so no half written payload can reach the clipboard.
        document.services().capture(QStringLiteral("Copy columns: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

std::optional<ColumnsObjectData> readColumnsPayload(const QByteArray& bytes)
{
    try {
        const Json payload = parseProjectJson(std::string_view(bytes.constData(), size_t(bytes.size())));
        // The shape is checked before the fields are read, so text of another form ends in an
        // empty result. The frame itself is left to its own reader below.
        if (!payload.is_object() || !payload.contains("documentId") || !payload.contains("dataFrame")
            || !payload.contains("columns") || !payload["columns"].is_array() || !payload["documentId"].is_string())
            return std::nullopt;
        ColumnsObjectData data;
        const auto id = Uuid::fromString(payload["documentId"].get<std::string>());
        if (!id)
            return std::nullopt;
        data.documentId = *id;
        for (const Json& name : payload["columns"]) {
            // One entry that is not a string rejects the whole payload; a partial column list is
            // not returned.
            if (!name.is_string())
                return std::nullopt;
            data.columns.push_back(name.get<std::string>());
        }
        data.dataFrame = DataFrame::fromJson(payload["dataFrame"]);
        // Callers dereference dataFrame without a test of their own, so a result must hold a
        // frame.
        if (!data.dataFrame)
            return std::nullopt;
        return data;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

namespace {

// The payload's columns the frame's known schema no longer has (none while
// its schema is not known yet: the sheet finds out).
std::vector<std::string> columnsMissingFrom(const DataFrame& frame, const std::vector<std::string>& columns)
{
    const std::shared_ptr<const Schema> schema = frame.state()->schema;
    if (!schema)
        return {};
    const std::vector<std::string> present = schemaColumnNames(*schema);
    std::vector<std::string> missing;
    // Names are compared exactly here, including case, and the missing ones keep the payload's
    // order for the message.
    for (const std::string& column : columns)
        if (std::find(present.begin(), present.end(), column) == present.end())
            missing.push_back(column);
    return missing;
}

QString quotedList(const std::vector<std::string>& names)
{
    QStringList quoted;
    for (const std::string& name : names)
        quoted.append(QCoreApplication::translate("vorn::ColumnsPasteboard", "“%1”").arg(QString::fromStdString(name)));
    return quoted.join(QStringLiteral(", "));
}

Alert pastedAsNewFrameAlert(const std::vector<std::string>& gone, const std::string& source, const std::string& target,
    const std::string& made)
{
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.message = QCoreApplication::translate("vorn::ColumnsPasteboard", "Columns Pasted as a New Frame");
    // The macro just marks the text for translation and leaves it as it is; the lookup happens in
    // the translate call below, which must use the same context string.
    const char* text = gone.size() == 1
        ? QT_TRANSLATE_NOOP("vorn::ColumnsPasteboard",
              "The column %1 is no longer in “%2”, so it can't be inserted into “%3”. The copied columns were pasted with "
              "their values as the new frame “%4”.")
        : QT_TRANSLATE_NOOP("vorn::ColumnsPasteboard",
              "The columns %1 are no longer in “%2”, so they can't be inserted into “%3”. The copied columns were pasted "
              "with their values as the new frame “%4”.");
    // The four names go into a single arg call, which fills the places in one pass. With chained
    // calls, a frame or column name that contains %1 would itself be replaced.
    alert.informativeText = QCoreApplication::translate("vorn::ColumnsPasteboard", text)
                                .arg(quotedList(gone), QString::fromStdString(source), QString::fromStdString(target),
                                    QString::fromStdString(made));
    alert.buttons = {Alert::okTitle()};
    return alert;
}

} // namespace

// Returns true once the paste has been dealt with, be it by a sheet request or by a new frame.
// False means the clipboard has no columns or they could not be read.
bool pasteColumnsIntoFrame(Document& document, const Uuid& frameId, std::optional<long long> atPosition,
    const QMimeData& clipboard)
{
    if (!clipboard.hasFormat(PasteboardTypes::columns()))
        return false;
    const std::optional<ColumnsObjectData> data = readColumnsPayload(clipboard.data(PasteboardTypes::columns()));
    if (!data) {
        document.services().capture(QStringLiteral("Paste columns: the clipboard's columns do not read"));
        return false;
    }
    const Uuid source = data->dataFrame->id();
    DocumentSheetsManager& sheets = *document.sheetsManager();
    // Null when this document has no frame under the payload's source id, as when it was deleted.
    // The paste then falls through to the new frame at the end.
    const auto live = std::dynamic_pointer_cast<DataFrame>(document.item(source));
    // Columns cut from their frame (or dropped from it since the copy) are
    // no longer there for the sheet to join in; the payload's record of the
    // frame still holds them, so they come back as a frame of their own,
    // and the person is told why they did not land where they pasted.
    if (source != frameId && live) {
        const std::vector<std::string> gone = columnsMissingFrom(*live, data->columns);
        if (!gone.empty()) {
            const auto made = createFrameFromColumns(document, *data->dataFrame, data->columns, std::nullopt);
            // The target is looked up just for its name in the message, and an empty name stands
            // in if it or the new frame is missing.
            const auto target = document.item(frameId);
            (void)document.services().alert(pastedAsNewFrameAlert(gone, live->name(),
                target ? target->name() : std::string(), made ? made->name() : std::string()));
            return true;
        }
    }
    // Inserting joins two frames, so a paste into the source frame itself skips the sheet and
    // makes a new frame.
    if (source != frameId && live && sheets.canPresent<InsertColumnsItem>()) {
        InsertColumnsItem request;
        request.sourceFrameId = source;
        request.sourceColumns = data->columns;
        request.destinationFrameId = frameId;
        // The position is passed on as it came, including no position at all.
        request.atPosition = atPosition;
        sheets.request(std::move(request));
        return true;
    }
    createFrameFromColumns(document, *data->dataFrame, data->columns, std::nullopt);
    return true;
}

} // namespace vorn
