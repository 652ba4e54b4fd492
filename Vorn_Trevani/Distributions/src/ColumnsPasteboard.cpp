#include "VornTrevani/Distributions/ColumnsPasteboard.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Distributions/FrameCommands.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/ProjectJson.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"

#include <QMimeData>

#include <exception>

namespace vorn {

std::optional<QByteArray> columnsPayload(const Document& document, const Uuid& frameId, const std::vector<std::string>& columns)
{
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
        document.services().capture(QStringLiteral("Copy columns: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

std::optional<ColumnsObjectData> readColumnsPayload(const QByteArray& bytes)
{
    try {
        const Json payload = parseProjectJson(std::string_view(bytes.constData(), size_t(bytes.size())));
        if (!payload.is_object() || !payload.contains("documentId") || !payload.contains("dataFrame")
            || !payload.contains("columns") || !payload["columns"].is_array() || !payload["documentId"].is_string())
            return std::nullopt;
        ColumnsObjectData data;
        const auto id = Uuid::fromString(payload["documentId"].get<std::string>());
        if (!id)
            return std::nullopt;
        data.documentId = *id;
        for (const Json& name : payload["columns"]) {
            if (!name.is_string())
                return std::nullopt;
            data.columns.push_back(name.get<std::string>());
        }
        data.dataFrame = DataFrame::fromJson(payload["dataFrame"]);
        if (!data.dataFrame)
            return std::nullopt;
        return data;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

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
    if (source != frameId && document.item(source) && sheets.canPresent<InsertColumnsItem>()) {
        InsertColumnsItem request;
        request.sourceFrameId = source;
        request.sourceColumns = data->columns;
        request.destinationFrameId = frameId;
        request.atPosition = atPosition;
        sheets.request(std::move(request));
        return true;
    }
    createFrameFromColumns(document, *data->dataFrame, data->columns, std::nullopt);
    return true;
}

} // namespace vorn
