/*
 * Adds annotations, texts, legends and pictures to the live chart. Each way in builds an item,
 * appends it to a copy of the chart and hands both to commitInsertion, which commits through the
 * outlet and selects the new item. The text tool is a state of its own: it is switched on, a click
 * ends it and opens the inline editor, and the typed text is then inserted. Pictures from files or
 * the clipboard are decoded on a worker and come back to the main thread, where they go into the
 * document's asset store before an item refers to them.
 */
#include "VornTrevani/ExplorationViews/ExplorationElementInsertion.h"
#include "ChartColumnLookup.h"

#include "ChartSpec/Themes/ChartTheme.h"
#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Assets/ImageAssets.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationChartOutlet.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/MainThread.h"

#include "VornCharts/ChartViewCore.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>

namespace vorn {

using namespace chart;

namespace {

// A file path whose name says it is a picture.
bool isImageFilePath(const QString& path)
{
    // Judged by the extension alone: the file is not opened, so a damaged picture passes here and
    // is refused when it is decoded.
    return QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().startsWith(QLatin1String("image/"));
}

// Takes the first match in the order of the URLs and ignores further pictures.
std::optional<QString> firstImageFile(const QMimeData& mime)
{
    for (const QUrl& url : mime.urls())
        if (url.isLocalFile() && isImageFilePath(url.toLocalFile()))
            return url.toLocalFile();
    return std::nullopt;
}

} // namespace

// The outlet becomes the QObject parent and deletes this controller with itself, if it still
// exists by then.
ExplorationElementInsertion::ExplorationElementInsertion(ExplorationChartOutlet& outlet, ExplorationChartCommit& commit,
    Document& document, charts::ChartViewCore& chartView)
    : QObject(&outlet)
    , m_outlet(outlet)
    , m_commit(commit)
    , m_document(&document)
    , m_chartView(&chartView)
{
}

// Looks at the formats on offer without decoding anything, so a yes does not promise that the
// picture can be inserted.
bool ExplorationElementInsertion::holdsImage(const QMimeData& mime)
{
    return firstImageFile(mime) || mime.hasFormat(QStringLiteral("image/png")) || mime.hasFormat(QStringLiteral("image/tiff"));
}


// Gives the lowest and highest value of a column, used to place new annotations. The summary is
// preferred to the rows themselves; a categorical column, or one with neither, has no range.
std::optional<std::pair<double, double>> ExplorationElementInsertion::columnStatistics(const std::string& column) const
{
    const ChartColumnLookup found = lookUpChartColumn(m_chartView, m_commit.liveChart(), column);
    if (found.kind() == DataKind::categorical)
        return std::nullopt;
    if (found.summary)
        return found.summary->extentRange();
    return found.data ? found.data->numericExtent() : std::nullopt;
}

bool ExplorationElementInsertion::commitInsertion(const Chart& chart, const ChartItem& item, const QString& actionName)
{
    // Selection waits for the commit, because the chart holds the item only after that. A refused
    // commit leaves the selection as it was.
    const bool committed = m_outlet.commitChartKeepingRows(chart, actionName, {std::nullopt, item, std::nullopt});
    if (committed && m_chartView)
        m_chartView->selectItem(QString::fromStdString(item.id()));
    return committed;
}

Alert ExplorationElementInsertion::noEncodingAlert()
{
    Alert alert;
    alert.style = Alert::Style::informational;
    alert.message = tr("No Encoding to Show");
    alert.informativeText
        = tr("Add a legend after binding a column to a mark's color, size, or shape. The legend then explains that scale.");
    alert.buttons = {Alert::okTitle()};
    return alert;
}

// Returns the id of the new item, or nothing if there is no live chart or the commit was refused.
// A picture also returns nothing, because its file has yet to be chosen; callers cannot read that
// as a failure.
std::optional<std::string> ExplorationElementInsertion::insertElement(ExplorationElementKind kind,
    const ItemPosition& position, const std::optional<QString>& text)
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return std::nullopt;
    // The given position and text are not used for annotations: their geometry is derived from the
    // chart and the ranges of its columns.
    if (isAnnotationKind(kind)) {
        AnnotationItem annotation = newAnnotationItem(newElementId("annotation-"),
            defaultAnnotationGeometry(kind, *live, [this](const std::string& c) { return columnStatistics(c); }),
            tr("Annotation").toStdString());
        const std::string id = annotation.id();
        return commitInsertion(chartAppendingItem(*live, annotation), annotation, tr("Add Annotation"))
            ? std::optional<std::string>(id)
            : std::nullopt;
    }
    if (kind == ExplorationElementKind::text) {
        // The default word stands in for a missing text, not for an empty one. commitTextPlacement
        // filters out blank input before it gets here.
        TextItem item = newTextItem(newElementId("text-"), position, text.value_or(tr("Text")).toStdString(),
            m_outlet.theme());
        const std::string id = item.id();
        return commitInsertion(chartAppendingItem(*live, item), item, tr("Add Text")) ? std::optional<std::string>(id)
                                                                                     : std::nullopt;
    }
    if (kind == ExplorationElementKind::legend) {
        const auto source = defaultLegendSource(*live);
        // A legend has to explain some encoding. If the chart has none, the user is told and the
        // chart stays unchanged.
        if (!source) {
            emit alertRequested(noEncodingAlert());
            return std::nullopt;
        }
        LegendItem item = newLegendItem(newElementId("legend-"), *source, position);
        const std::string id = item.id();
        return commitInsertion(chartAppendingItem(*live, item), item, tr("Add Legend")) ? std::optional<std::string>(id)
                                                                                       : std::nullopt;
    }
    // The remaining kind is a picture. The position travels with the request, so the file chosen
    // later can still land there.
    chooseImage(position);
    return std::nullopt;
}

void ExplorationElementInsertion::addAnnotation(AnnotationKind kind, AnnotationAxis axis, const std::vector<double>& values)
{
    const auto& live = m_commit.liveChart();
    if (!live)
        return;
    // Values that make no annotation give an empty result, and the chart is left alone.
    auto annotation = placedAnnotation(newElementId("annotation-"), kind, axis, values, tr("Annotation").toStdString());
    if (!annotation)
        return;
    commitInsertion(chartAppendingItem(*live, *annotation), *annotation, tr("Add Annotation"));
}

void ExplorationElementInsertion::activateElementTool(ExplorationElementKind kind)
{
    // These kinds are placed by hand on the chart, so nothing is inserted yet. The text tool goes
    // first, since both would claim the next click.
    if (const auto pageKind = annotationPageKind(kind)) {
        deactivateTextTool();
        if (m_chartView)
            m_chartView->beginAnnotationPlacement(QString::fromStdString(*pageKind));
        return;
    }
    // Other kinds are inserted straight away at a fixed spot: a legend at the top right with
    // offsets -16 and 16, the rest at the centre.
    if (kind == ExplorationElementKind::legend)
        insertElement(kind, ItemPosition::relative(Anchor::topRight, -16, 16));
    else
        insertElement(kind, ItemPosition::relative(Anchor::center, 0, 0));
}

// True means that the kind was an annotation and the request was dealt with, not that an
// annotation now exists.
bool ExplorationElementInsertion::startAnnotationPlacement(ExplorationElementKind kind)
{
    if (!isAnnotationKind(kind))
        return false;
    activateElementTool(kind);
    return true;
}

void ExplorationElementInsertion::toggleTextTool()
{
    if (m_textToolActive) {
        deactivateTextTool();
        return;
    }
    activateTextTool();
}

bool ExplorationElementInsertion::activateTextTool()
{
    // The tool is refused outside editing mode; the caller learns of it from the result.
    if (!m_outlet.isEditingMode())
        return false;
    // An open placement is kept: what was typed becomes its text.
    if (m_textPlacementEditor && m_textPlacementEditor->isActive())
        m_textPlacementEditor->commit();
    // The counterpart of the step in activateElementTool: a pending annotation placement is
    // dropped so that the next click belongs to the text.
    if (charts::ChartViewCore* view = m_chartView) {
        view->cancelAnnotationPlacement();
        view->setToolCursor(QStringLiteral("text"));
    }
    // The signal marks a change, so activating a tool that is already on stays quiet but still
    // returns true.
    if (!m_textToolActive) {
        m_textToolActive = true;
        emit textToolChanged(true);
    }
    return true;
}

void ExplorationElementInsertion::deactivateTextTool()
{
    // Done before the early return, so the cursor is reset even if the tool was not on.
    if (m_chartView)
        m_chartView->setToolCursor(std::nullopt);
    if (!m_textToolActive)
        return;
    // The flag changes before the signal goes out, so a listener that asks or toggles meets the
    // new state.
    m_textToolActive = false;
    emit textToolChanged(false);
}

void ExplorationElementInsertion::beginTextPlacement(const ItemPosition& position, QPointF point)
{
    // One click uses up the tool, even when there is no editor to open.
    deactivateTextTool();
    if (!m_textPlacementEditor)
        return;
    charts::InlineTextEditorConfig config;
    config.fontSize = 14;
    config.textColor = Qt::black;
    config.horizontalAlignment = Qt::AlignHCenter;
    // Centres a field 160 wide on the click: a click at (300, 100) gives a frame from x 220 to 380
    // with its top at y 97. The width is fixed while the height grows with the text.
    config.frame = QRectF(point.x() - 80, point.y() - 3, 160, 20);
    config.widthSizing = charts::InlineTextSizing::fixed;
    config.heightSizing = charts::InlineTextSizing::fit;
    // The editor may still hold the callback after this controller is gone, so the callback checks
    // a guarded pointer. The position is captured by value because the argument does not live that
    // long.
    QPointer<ExplorationElementInsertion> guard(this);
    m_textPlacementEditor->begin(config, {}, [] {}, [guard, position](const QString& text) {
        if (guard)
            guard->commitTextPlacement(text, position);
    });
}

void ExplorationElementInsertion::commitTextPlacement(const QString& text, const ItemPosition& position)
{
    // Trimming serves the test only; text that is kept goes in with its spaces as typed.
    if (text.trimmed().isEmpty())
        return;
    insertElement(ExplorationElementKind::text, position, text);
}

// ---- pictures

std::optional<std::string> ExplorationElementInsertion::insertImage(const QByteArray& bytes,
    const std::optional<QString>& hint, const std::optional<ItemPosition>& placement, const std::optional<QString>& name)
{
    // Without a chart, document or asset store there is nowhere to put the picture, so it returns
    // before decoding and without an alert. An alert is kept for pictures that cannot be read.
    if (!m_commit.liveChart() || !m_document || !assetStore(*m_document))
        return std::nullopt;
    const auto asset = makeImageAsset(bytes, hint);
    if (!asset) {
        emit alertRequested(imageRejectedAlert(name));
        return std::nullopt;
    }
    return insertImageAsset(*asset, placement);
}

std::optional<std::string> ExplorationElementInsertion::insertImageAsset(const DocumentAsset& asset,
    const std::optional<ItemPosition>& placement)
{
    // Checked again even though insertImage has done so: a picture from the worker arrives later,
    // when the chart or document may have gone.
    const auto& live = m_commit.liveChart();
    DocumentAssetStore* assets = m_document ? assetStore(*m_document) : nullptr;
    if (!live || !assets)
        return std::nullopt;
    // The store comes first because the item refers to the picture by the id returned here.
    const std::string assetId = assets->storeKeepingOthers(asset);
    ImageItem item(newImageItemId(), placement.value_or(ItemPosition::relative(Anchor::center, 0, 0)), assetId,
        static_cast<double>(asset.pixelWidth), static_cast<double>(asset.pixelHeight));
    item.zIndex = 105;
    // The item was given the pixel size above; the size it is shown at is worked out separately
    // and may differ.
    const QSize size = imageItemSize(asset.pixelWidth, asset.pixelHeight);
    item.size = ItemSize::fixed(size.width(), size.height());
    const std::string id = item.id();
    return commitInsertion(chartAppendingItem(*live, item), item, tr("Add Image")) ? std::optional<std::string>(id)
                                                                                  : std::nullopt;
}

// True means that a picture was found and handed on. Decoding still lies ahead, so a failure shows
// up later as an alert, not in this result.
bool ExplorationElementInsertion::pasteImage()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return false;
    // A copied file takes precedence over picture data on the same clipboard.
    if (const auto path = firstImageFile(*mime)) {
        insertImageFile(*path, std::nullopt);
        return true;
    }
    // The clipboard is outside input: a picture larger than a file could be is refused too.
    for (const QString& type : {QStringLiteral("image/png"), QStringLiteral("image/tiff")}) {
        // PNG is tried before TIFF, and the first format present settles it: if the PNG is too
        // large, the TIFF is not tried instead.
        if (!mime->hasFormat(type))
            continue;
        QByteArray bytes = mime->data(type);
        if (bytes.size() > maximumImageFileBytes) {
            emit alertRequested(imageRejectedAlert(std::nullopt));
            return false;
        }
        // The bytes move into the closure, so the worker owns them and does not touch the
        // clipboard, which may change meanwhile and belongs to the main thread.
        insertDecodedImage([bytes = std::move(bytes), type] { return makeImageAsset(bytes, type); }, std::nullopt,
            std::nullopt);
        return true;
    }
    return false;
}

void ExplorationElementInsertion::chooseImage(const std::optional<ItemPosition>& placement)
{
    emit imageFileRequested(placement);
}

void ExplorationElementInsertion::insertImageFile(const QString& path, const std::optional<ItemPosition>& placement)
{
    // The file name is passed along for the alert, should the file not be readable.
    insertDecodedImage([path] { return readImageFile(path); }, placement, QFileInfo(path).fileName());
}

void ExplorationElementInsertion::insertDecodedImage(std::function<std::optional<DocumentAsset>()> decode,
    const std::optional<ItemPosition>& placement, const std::optional<QString>& name)
{
    // Read and decoded on a worker (a picture may be large, the disk slow);
    // the insertion runs back on the main thread while this controller lives.
    QPointer<ExplorationElementInsertion> guard(this);
    // The worker carries the guard but does not look at it; that happens after the return to the
    // main thread, where the controller is also destroyed. For the same reason decode must not use
    // the controller, and the callers capture just values.
    backgroundPool().start([guard, decode = std::move(decode), placement, name] {
        std::optional<DocumentAsset> asset = decode();
        postToMain([guard, placement, name, asset = std::move(asset)] {
            if (!guard)
                return;
            // An empty asset means that reading or decoding failed. The alert waits until here
            // because signals to the interface belong on the main thread.
            if (!asset) {
                emit guard->alertRequested(imageRejectedAlert(name));
                return;
            }
            guard->insertImageAsset(*asset, placement);
        });
    });
}

} // namespace vorn
