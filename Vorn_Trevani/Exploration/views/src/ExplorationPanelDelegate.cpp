/*
 * Carries the inspector panel's requests to the tab's commit, preview queue and item edits, and
 * answers its questions about the chart on screen. Live edits go to the preview queue, while
 * finished ones go through the item edits. Theme, background and anchor commits first drop pending
 * previews and repaint the live chart if nothing changed. Most entry points test their
 * collaborators first and fall back to an empty or false answer. Image import is the one path that
 * leaves the calling thread.
 */
#include "ExplorationPanelDelegate.h"

#include "ChartColumnLookup.h"
#include "ChartPreviewQueue.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"

#include "VornCharts/ChartViewCore.h"
#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Assets/ImageAssets.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QThreadPool>

namespace vorn {

using namespace chart;

namespace {
// liveChart() returns a reference, so its empty answer needs an object that outlives the call; a
// local would dangle.
const std::optional<Chart> noChart;
} // namespace

ExplorationPanelDelegate::ExplorationPanelDelegate(ExplorationChartCommit& commit, ChartPreviewQueue& previews,
    ExplorationItemEdits& items, Document& document, charts::ChartViewCore& chartView,
    std::function<void(const QString&)> revealColumn, QObject* parent)
    : InspectorPanelDelegate(parent)
    , m_commit(&commit)
    , m_previews(&previews)
    , m_items(&items)
    , m_document(&document)
    , m_chartView(&chartView)
    , m_revealColumn(std::move(revealColumn))
{
}

// The constructor takes references, so these pointers start out non-null, yet each request tests
// them again. m_chartView and m_document are not covered here and need their own check where they
// are used.
bool ExplorationPanelDelegate::reachesTab() const
{
    return m_commit && m_previews && m_items;
}

const std::optional<Chart>& ExplorationPanelDelegate::liveChart() const
{
    return reachesTab() ? m_commit->liveChart() : noChart;
}

void ExplorationPanelDelegate::applyLivePatches(const std::vector<PropertyPatch>& patches)
{
    if (reachesTab())
        m_previews->pushPatches(patches);
}

void ExplorationPanelDelegate::pushChartLive(const Chart& chart)
{
    if (reachesTab())
        m_previews->pushChart(chart);
}

bool ExplorationPanelDelegate::commitItemChange(const ChartItem& item, const std::optional<PropertyPatch>& patch,
    const QString& actionName)
{
    // Short-circuits: with the tab out of reach the edit isn't attempted and the caller sees
    // false, the same answer as a declined commit.
    return reachesTab() && m_items->commitItemChange(item, patch, actionName);
}

void ExplorationPanelDelegate::setSelectionChromeSuppressed(bool suppressed)
{
    if (m_chartView)
        m_chartView->setSelectionChromeSuppressed(suppressed);
}

inspector::DataExtent ExplorationPanelDelegate::columnExtent(const QString&) const
{
    // The tab keeps no per-column statistics of its rows: ramps fall back
    // on the scale's own domain.
    return std::nullopt;
}

void ExplorationPanelDelegate::revealColumn(const QString& column)
{
    // Calling an empty std::function throws, so a delegate built without a callback ignores the
    // request.
    if (m_revealColumn)
        m_revealColumn(column);
}

inspector::DataExtent ExplorationPanelDelegate::reportedAxisDomain(const std::string& axisId) const
{
    if (!m_chartView)
        return std::nullopt;
    return m_chartView->resolvedAxisDomain(QString::fromStdString(axisId));
}

inspector::DataExtent ExplorationPanelDelegate::axisDataExtent(const std::string& axisId) const
{
    // The column the first mark places along the axis's direction, as the
    // page summarised the rows it drew (a time column in milliseconds).
    const auto& chart = liveChart();
    if (!chart || !m_chartView || !m_chartView->dataSummary())
        return std::nullopt;
    const AxisItem* axis = nullptr;
    // The id is compared across all kinds of items. A match that isn't an axis leaves the pointer
    // null, and the check below turns that into no extent, just like an unknown id.
    for (const ChartItem& item : chart->items)
        if (item.id() == axisId) {
            axis = item.as<AxisItem>();
            break;
        }
    if (!axis)
        return std::nullopt;
    const AxisEdge edge = axis->axisEdge;
    // Columns are looked up by direction, not by exact edge. An axis at the top or horizontal
    // centre therefore uses the bottom key, and every edge outside these three uses the left key.
    const bool horizontal = edge == AxisEdge::bottom || edge == AxisEdge::top || edge == AxisEdge::horizontalCenter;
    const auto columns = firstMarkAxisColumns(*chart);
    const auto found = columns.find(horizontal ? ExplorationShelfKey::bottom : ExplorationShelfKey::left);
    if (found == columns.end())
        return std::nullopt;
    const auto* column = m_chartView->dataSummary()->column(found->second);
    // The summary may hold no entry for the mark's column; that too means no extent.
    return column ? column->extentRange() : std::nullopt;
}

std::string ExplorationPanelDelegate::themeId() const
{
    return reachesTab() ? m_items->themeId() : std::string("default");
}

bool ExplorationPanelDelegate::committingOverPreviews(const std::function<bool()>& commit)
{
    if (!reachesTab())
        return false;
    // A copy, not a reference: liveChart() refers to the chart the commit may change, and
    // comparing it with itself would always report no change.
    const std::optional<Chart> before = liveChart();
    m_previews->drop();
    // The return value is passed on untouched. Whether to repaint is decided by comparing charts,
    // so a commit that returns true but sets the value already there still gets its preview
    // undone.
    const bool result = commit();
    // A commit that changed nothing (declined, or the value it already had)
    // leaves the page on the panel's last preview: it shows the live chart.
    if (const auto& live = liveChart(); live && live == before)
        m_previews->pushChart(*live);
    return result;
}

bool ExplorationPanelDelegate::applyTheme(const std::string& themeId)
{
    // Capturing by reference is fine because the commit runs before committingOverPreviews
    // returns.
    return committingOverPreviews([this, &themeId] { return m_items->applyTheme(themeId); });
}

bool ExplorationPanelDelegate::setChartBackground(const std::optional<Color>& color, const QString& actionName)
{
    return committingOverPreviews(
        [this, &color, &actionName] { return m_items->setChartBackground(color, actionName); });
}

bool ExplorationPanelDelegate::setPlotMargins(const EdgeInsets& insets)
{
    return reachesTab() && m_items->setPlotMargins(insets);
}

void ExplorationPanelDelegate::setItemAnchor(const std::string& id, Anchor anchor)
{
    committingOverPreviews([this, &id, anchor] {
        m_items->setItemAnchor(id, anchor);
        // The true is a filler for the bool signature and is discarded here; the chart comparison
        // detects an anchor that didn't change.
        return true;
    });
}

void ExplorationPanelDelegate::resetPlotArea()
{
    if (reachesTab())
        m_items->resetPlotArea();
}

void ExplorationPanelDelegate::refreshInspector()
{
    if (m_refreshInspector)
        m_refreshInspector();
}

bool ExplorationPanelDelegate::showsPinGuides() const
{
    return m_chartView && m_chartView->pinGuidesOn();
}

void ExplorationPanelDelegate::setShowsPinGuides(bool on)
{
    if (m_chartView)
        m_chartView->setPinGuidesOn(on);
}

namespace {

void showRejected(const QString& fileName)
{
    const Alert alert = imageRejectedAlert(fileName);
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setIcon(QMessageBox::Warning);
    // The file's name is the user's text, never markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(alert.message);
    box->setInformativeText(alert.informativeText);
    box->setObjectName(QStringLiteral("ImageRejectedAlert"));
    for (const QString& title : alert.buttons)
        box->addButton(title, QMessageBox::AcceptRole);
    // open() returns at once, so no caller is left to delete the box; it deletes itself on
    // closing, which matters most when there is no active window to own it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

} // namespace

void ExplorationPanelDelegate::importImage(const QString& path, std::function<void(std::optional<ImportedImage>)> done)
{
    const QPointer<ExplorationPanelDelegate> self(this);
    const QString fileName = QFileInfo(path).fileName();
    // The file is read on a pool thread, where self is carried along but not dereferenced. The
    // weak pointer lets the delegate be destroyed while the read is running.
    backgroundPool().start([self, path, fileName, done = std::move(done)]() mutable {
        std::optional<DocumentAsset> asset = readImageFile(path);
        // Posting to the application object rather than to the delegate brings the result back to
        // the application's thread, where self can be tested and the asset store and message box
        // used.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, fileName, done = std::move(done), asset = std::move(asset)]() mutable {
                // If the delegate has gone, the import ends silently: no alert, nothing stored,
                // and done is not called.
                if (!self)
                    return;
                Document* document = self->reachesTab() ? self->m_document.data() : nullptr;
                DocumentAssetStore* store = document ? assetStore(*document) : nullptr;
                // An unreadable image and a missing document or store end alike: the alert opens,
                // then done receives nullopt without waiting for the user to dismiss it.
                if (!asset || !store) {
                    showRejected(fileName);
                    if (done)
                        done(std::nullopt);
                    return;
                }
                // Storing comes before the callback because the id handed to done is the one the
                // store returns.
                const std::string id = store->store(*asset);
                if (done)
                    done(ImportedImage {id, asset->pixelWidth, asset->pixelHeight});
            },
            Qt::QueuedConnection);
    });
}

std::optional<chart::DataKind> ExplorationPanelDelegate::columnKind(const QString& column) const
{
    // The kind of the values the chart shows, so an aggregate's result
    // column ("SUM(price)") is a number and a date column stays a date.
    if (!reachesTab())
        return std::nullopt;
    return lookUpChartColumn(m_chartView.data(), m_commit->liveChart(), column.toStdString()).kind();
}

} // namespace vorn
