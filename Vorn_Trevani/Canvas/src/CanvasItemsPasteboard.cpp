/*
 * Copies frames, folders and charts to the clipboard as one JSON payload and pastes them back as
 * new items. Reading rebuilds the whole payload before pasting touches the document, so one bad
 * record rejects the paste instead of leaving half of it. Pasting then copies frames first and
 * records old and new ids, which folders and charts use to point at the copies. The finished items
 * are added together at the end.
 */
#include "VornTrevani/Canvas/CanvasItemsPasteboard.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentCanvas.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/ProjectJson.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QStringList>

#include <exception>
#include <map>

namespace vorn {

namespace {

// Each pasted place is this far right and down from the previous one.
constexpr double cascadeStep = 50;

// The result follows the document's item order and not the order of the ids. Ids that belong to
// another kind, or to no item, are passed over.
template <class Kind>
std::vector<std::shared_ptr<Kind>> itemsOfKind(const Document& document, const std::set<Uuid>& ids)
{
    std::vector<std::shared_ptr<Kind>> found;
    for (const DocumentItemPtr& item : document.items())
        if (ids.count(item->id()))
            if (auto typed = std::dynamic_pointer_cast<Kind>(item))
                found.push_back(std::move(typed));
    return found;
}

std::string copyName(const Document& document, const std::string& name)
{
    return document.itemsManager()->uniqueName("Copy of " + name);
}

} // namespace

// Returns null when the ids name none of the three kinds, or when writing a record throws, so
// callers have to check before using the clipboard data.
std::unique_ptr<QMimeData> canvasItemsMimeData(const Document& document, const std::set<Uuid>& ids)
{
    const auto frames = itemsOfKind<DataFrame>(document, ids);
    const auto folders = itemsOfKind<DataFolder>(document, ids);
    const auto charts = itemsOfKind<DataChart>(document, ids);
    if (frames.empty() && folders.empty() && charts.empty())
        return nullptr;
    QByteArray payload;
    QStringList names;
    try {
        Json data = Json::object();
        data["documentId"] = document.id().toString();
        Json frameRecords = Json::array();
        for (const auto& frame : frames) {
            frameRecords.push_back(frame->toJson());
            names << frame->qName();
        }
        data["dataFrames"] = std::move(frameRecords);
        Json folderRecords = Json::array();
        // Folder names stay out of the plain text, which lists only frames and charts, one name
        // per line.
        for (const auto& folder : folders)
            folderRecords.push_back(folder->toJson());
        data["folders"] = std::move(folderRecords);
        Json chartRecords = Json::array();
        for (const auto& chart : charts) {
            chartRecords.push_back(chart->toJson());
            names << chart->qName();
        }
        data["explorations"] = std::move(chartRecords);
        payload = QByteArray::fromStdString(data.dump());
    } catch (const std::exception& error) {
        document.services().capture(QStringLiteral("Copy canvas items: ") + QString::fromUtf8(error.what()));
        return nullptr;
    }
    auto mime = std::make_unique<QMimeData>();
    mime->setText(names.join(QLatin1Char('\n')));
    mime->setData(PasteboardTypes::canvasItems(), payload);
    return mime;
}

std::optional<CanvasItemsObjectData> readCanvasItemsPayload(const QByteArray& bytes)
{
    try {
        // The view borrows the bytes without copying them, which holds because the caller's array
        // outlives this call.
        const Json payload = parseProjectJson(std::string_view(bytes.constData(), size_t(bytes.size())));
        if (!payload.is_object())
            return std::nullopt;
        const auto documentId = payload.find("documentId");
        const auto frames = payload.find("dataFrames");
        // The document id and the frames array are required, even if the array is empty; a missing
        // "folders" key is accepted further down.
        if (documentId == payload.end() || !documentId->is_string() || frames == payload.end() || !frames->is_array())
            return std::nullopt;
        CanvasItemsObjectData data;
        const auto id = Uuid::fromString(documentId->get<std::string>());
        if (!id)
            return std::nullopt;
        data.documentId = *id;
        for (const Json& record : *frames) {
            auto frame = DataFrame::fromJson(record);
            if (!frame)
                return std::nullopt;
            data.dataFrames.push_back(std::move(frame));
        }
        if (const auto folders = payload.find("folders"); folders != payload.end()) {
            if (!folders->is_array())
                return std::nullopt;
            for (const Json& record : *folders)
                data.folders.push_back(DataFolder::fromJson(record));
        }
        // The charts' own reading merges the legacy "canvasCharts" places.
        for (DocumentItemPtr& item : DataChart::itemKind().read(payload)) {
            auto chart = std::dynamic_pointer_cast<DataChart>(item);
            if (!chart)
                return std::nullopt;
            data.explorations.push_back(std::move(chart));
        }
        return data;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

CanvasItemsPaste pasteCanvasItems(Document& document, const QMimeData& clipboard, std::optional<QPointF> location)
{
    // Having no canvas items on the clipboard is an ordinary outcome, kept apart from items that
    // are there but do not read, which are also captured as an error.
    if (!clipboard.hasFormat(PasteboardTypes::canvasItems()))
        return CanvasItemsPaste::nothing;
    const std::optional<CanvasItemsObjectData> data = readCanvasItemsPayload(clipboard.data(PasteboardTypes::canvasItems()));
    if (!data) {
        document.services().capture(QStringLiteral("Paste canvas items: the clipboard's canvas items do not read"));
        return CanvasItemsPaste::unreadable;
    }
    // Without a given location, pasting starts at the top left of the visible canvas, or at the
    // origin when the document has no canvas.
    QPointF at = location.value_or(QPointF(0, 0));
    if (!location)
        if (const DocumentCanvas* canvas = document.canvas())
            at = canvas->visibleContentRect().topLeft();
    double zOrder = document.nextZOrder();
    // Each call moves the shared position and stacking order on. Starting at (100, 100) with order
    // 7, the first item lands there and the second at (150, 150) with order 8, in front of the
    // first.
    const auto place = [&](DocumentItem& item, QSizeF size) {
        item.setRect(QRectF(at, size));
        item.setZOrder(zOrder);
        zOrder += 1;
        at += QPointF(cascadeStep, cascadeStep);
    };

    std::vector<DocumentItemPtr> added;
    // Maps each original frame id to its copy's id. It has to be complete before the folders and
    // charts below are handled, as both look up their frames in it.
    std::map<Uuid, Uuid> frameIds;
    for (const auto& frame : data->dataFrames) {
        auto copy = DataFrame::copying(*frame, &document);
        copy->setName(copyName(document, frame->name()));
        place(*copy, frame->rect().size());
        frameIds[frame->id()] = copy->id();
        added.push_back(std::move(copy));
    }
    for (const auto& folder : data->folders) {
        // Children that were not copied along are dropped, so the new folder never claims the
        // original frames. A folder copied alone comes out empty.
        std::vector<Uuid> children;
        for (const Uuid& child : folder->childrenIds())
            if (const auto mapped = frameIds.find(child); mapped != frameIds.end())
                children.push_back(mapped->second);
        added.push_back(DataFolder::make(&document, copyName(document, folder->name()), std::move(children)));
    }
    for (const auto& chart : data->explorations) {
        // The same configuration under a new id, without the links and
        // shown; a chart copied along with its frame reads from the copy.
        // The original's query frame stays the original's: a copy sharing
        // it would lose it when the original's query is removed, and in
        // another project it names nothing.
        Json record = chart->toJson();
        record.erase("links");
        auto copy = DataChart::fromJson(record);
        copy->renewId(Uuid::random());
        copy->setHidden(false);
        copy->setDynamicFrameId(std::nullopt);
        copy->setName(copyName(document, chart->name()));
        // If the dataset frame was not part of the copy, the chart keeps the id it had.
        if (const auto dataset = chart->datasetFrameId())
            if (const auto mapped = frameIds.find(*dataset); mapped != frameIds.end())
                copy->setDatasetFrameId(mapped->second);
        // The link has to be built before place runs, because place moves the position and order
        // on and the link would then disagree with the item's own rectangle. A chart without a
        // link is added unplaced and uses no cascade step.
        if (const auto& link = chart->canvasLink()) {
            copy->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(at, link->rect.size()), zOrder});
            place(*copy, link->rect.size());
        }
        added.push_back(std::move(copy));
    }
    // One call adds the whole batch. A readable payload with no items skips it and still counts as
    // pasted.
    if (!added.empty())
        document.itemsManager()->addItem(added, true);
    return CanvasItemsPaste::pasted;
}

Alert unreadableCanvasItemsAlert()
{
    // Only builds the alert; showing it is up to the caller.
    Alert alert;
    alert.message = QCoreApplication::translate("vorn::CanvasView", "The copied items can't be pasted");
    alert.informativeText = QCoreApplication::translate("vorn::CanvasView",
        "The clipboard's items are damaged or were copied by a version that can't be read. Nothing was pasted.");
    alert.buttons = {Alert::okTitle()};
    return alert;
}

} // namespace vorn
