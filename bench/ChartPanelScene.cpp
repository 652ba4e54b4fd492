/*
 * Times what a chart page and its inspector do when a control, a patch or a whole chart changes,
 * and prints the results. The constructor computes the frame, then builds the page over it and
 * waits for the renderer. From then on one counter of finished draws links the timed methods: each
 * notes the counter, acts, and lets waitForDraw run the event loop until the counter has grown and
 * nothing is loading or in flight. Waits that run out throw, so a broken run yields no number.
 */
#include "ChartPanelScene.h"

#include "BareDuckDB.h"
#include "BenchData.h"
#include "MainThreadStall.h"

#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationChartLoading.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ChartPanelsViews/MarkInspectorPanel.h"

#include <VornCore/Sources/LocalFlowSource.h>

#include "VornCharts/ChartPayloadStores.h"
#include "VornCharts/Views/ChartWebEngine.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

using namespace vorn;

namespace vornbench {

// The row count stands in the file name as a literal, so changing panelRows or panelCategories
// needs a new name too, or data written earlier is used again. Row 205 gets category c005 (205 %
// 200 = 5), and prices run from 0.00 to 999.99.
std::string panelDataPath()
{
    const std::string path = std::string(VORN_BENCH_DATA_DIR) + "/mark-panels/sales-100000.parquet";
    writeOnce(BareDuckDB(),
        "SELECT i AS id, 'c' || lpad((i % " + std::to_string(panelCategories)
            + ")::VARCHAR, 3, '0') AS category, round((hash(i) % 100000) / 100.0, 2) AS price FROM range("
            + std::to_string(panelRows) + ") t(i)",
        path, "FORMAT parquet");
    return path;
}

std::string noisePicturePath(int megabytes)
{
    const QString path
        = QStringLiteral(VORN_BENCH_DATA_DIR "/panel-pictures/noise-%1mb.png").arg(megabytes);
    if (QFileInfo::exists(path))
        return path.toStdString();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Three bytes a pixel that PNG cannot shrink.
    const int side = int(std::sqrt(double(megabytes) * 1024 * 1024 / 3));
    // For 3 megabytes the side is 1024, and 1024 × 1024 pixels of three bytes make exactly 3 MiB.
    QImage image(side, side, QImage::Format_RGB888);
    // Each row is seeded by its own number, so the picture is the same on every machine. The fill
    // counts 32-bit words: 1024 × 3 / 4 = 768 words are the row's 3072 bytes. The division rounds
    // down, which keeps the write inside the row for other widths.
    for (int y = 0; y < side; ++y)
        QRandomGenerator(uint(y + 1)).fillRange(reinterpret_cast<quint32*>(image.scanLine(y)), side * 3 / 4);
    // The early return above accepts any file under the final name, so the picture gets that name
    // only once it is whole. The format is passed explicitly because the .partial suffix does not
    // tell Qt which one to write.
    const QString partial = path + QStringLiteral(".partial");
    if (!image.save(partial, "PNG", 100) || !QFile::rename(partial, path))
        throw std::runtime_error("the picture could not be written");
    return path.toStdString();
}

namespace {

// As the application does: a document's pictures are offered to its charts.
DocumentManagerType pictureStore()
{
    // Both callbacks turn the owner into a QUuid through the same text form. They must stay alike,
    // or a release would not match the claims made at registration.
    ChartAssetScheme scheme;
    scheme.registerAsset = [](const QByteArray& data, const QString& mimeType, const QString& assetId, const Uuid& owner) {
        const auto refusal = charts::ChartAssetStore::shared().registerAsset(
            data, mimeType, assetId, QUuid::fromString(QString::fromStdString(owner.toString())));
        // A refusal is only reported: the document goes on, and the chart page lacks that picture.
        if (refusal != charts::ChartAssetStore::Refusal::none)
            std::fprintf(stderr, "a picture (%lld bytes) is not offered to the chart page\n", (long long)data.size());
    };
    scheme.releaseClaims = [](const Uuid& owner) {
        charts::ChartAssetStore::shared().releaseClaims(QUuid::fromString(QString::fromStdString(owner.toString())));
    };
    return DocumentAssetStore::managerType(std::move(scheme));
}

} // namespace

ChartPanelScene::ChartPanelScene()
    : m_scene(AnyFlowSource(LocalFlowSource(Uuid::random(), FileUrl(panelDataPath()))), true, {pictureStore()})
{
    m_scene.controller->computeFrame(true);
    if (!m_scene.waitForIdle() || !m_scene.frame->state()->schema)
        throw std::runtime_error("the frame was not computed");
    m_exploration = DataChart::make(m_scene.document.get(), "Bench Chart", m_scene.frame->id());
    m_page = std::make_unique<ExplorationPage>(*m_scene.document, m_exploration);
    m_page->resize(1280, 800);
    m_page->show();
    inspector()->resize(300, 800);
    inspector()->show();
    // Connected before the first wait, so draws during start-up are counted as well. That is why
    // callers compare with an earlier count and never with zero.
    QObject::connect(&core(), &charts::ChartViewCore::renderCompleted, [this] { ++m_renders; });
    QObject::connect(&core(), &charts::ChartViewCore::rendererLog,
        [](const QString& line) { std::fprintf(stderr, "renderer: %s\n", qPrintable(line)); });
    // Ready means the renderer can take a chart, not that one was drawn; waitUntilSettled covers
    // the rest.
    if (!m_scene.runUntil([&] { return core().isRendererReady(); }, 120000))
        throw std::runtime_error("the chart page never became ready");
}

// Members go in reverse order of declaration: the page first, then its chart, then the scene
// holding the document both were made with.
ChartPanelScene::~ChartPanelScene() = default;

const chart::Chart& ChartPanelScene::live() const
{
    const auto& chart = controller().chartCommit().liveChart();
    if (!chart)
        throw std::runtime_error("no live chart");
    return *chart;
}

std::string ChartPanelScene::markId() const
{
    const auto index = firstMarkIndex(live());
    if (!index)
        throw std::runtime_error("the chart has no mark");
    return live().items[*index].id();
}

std::string ChartPanelScene::firstItemId(chart::ChartItemKind kind) const
{
    for (const auto& item : live().items)
        if (item.kind() == kind)
            return item.id();
    throw std::runtime_error("the chart has no item of the kind asked");
}

// Both halves are needed: a chart still loading has perhaps sent nothing yet, and one that
// finished loading may still be on its way to the page.
bool ChartPanelScene::settled() const
{
    return !controller().loading().isLoading() && !core().isDispatchInFlight();
}

// The caller must read `before` ahead of its action. Read afterwards, it could already include the
// draw, and the wait would run to its limit. With `before` at 4, a fifth draw ends the wait only
// once the scene is settled too.
void ChartPanelScene::waitForDraw(int before, const char* what) const
{
    const auto start = Clock::now();
    m_sentAfterMs.reset();
    if (!m_scene.runUntil(
            [&] {
                // Keeps the first sighting only. A dispatch that starts and ends between two polls
                // leaves the value empty.
                if (!m_sentAfterMs && core().isDispatchInFlight())
                    m_sentAfterMs = millisecondsSince(start);
                return m_renders > before && settled();
            },
            300000))
        // Which of the three never came, for whoever meets it.
        throw std::runtime_error(std::string("the page never drew ") + what + " (draws reported since: "
            + std::to_string(m_renders - before) + ", chart loading: " + (controller().loading().isLoading() ? "yes" : "no")
            + ", a chart on its way to the page: " + (core().isDispatchInFlight() ? "yes" : "no") + ")");
}

void ChartPanelScene::waitUntilSettled() const
{
    if (!m_scene.runUntil([&] { return settled(); }, 300000))
        throw std::runtime_error("the chart never settled");
    // A last draw may follow a commit's recompute.
    m_scene.runUntil([] { return false; }, 300);
}

double ChartPanelScene::select(const std::string& id, const std::string& type, const std::function<bool()>& shown)
{
    // Clearing first makes a repeated click on the same element a fresh selection, and the events
    // this queues are handled before the clock starts.
    Q_EMIT core().didClearSelection();
    QCoreApplication::processEvents();
    const auto start = Clock::now();
    Q_EMIT core().didChangeSelection(QString::fromStdString(id), QString::fromStdString(type), 0, QRectF());
    if (!m_scene.runUntil(shown, 60000))
        throw std::runtime_error("the panel of " + id + " was not shown");
    // Paints at once instead of queuing an update, so the panel's painting falls inside the
    // measured time.
    inspector()->repaint();
    return millisecondsSince(start);
}

double ChartPanelScene::clickMark()
{
    const std::string id = markId();
    // The id is compared as well as the panel's type, so a panel showing another mark does not end
    // the wait.
    return select(id, "mark", [&] {
        auto* panel = qobject_cast<panels::MarkInspectorPanel*>(inspector()->currentPanel());
        return panel && panel->markId() == std::optional<std::string>(id);
    });
}

double ChartPanelScene::redraw()
{
    // Prepared before the clock starts, so only sending and drawing are timed. In remountStraight
    // this preparation is part of the time.
    const chart::Chart shown = controller().chartForView(live());
    const int before = m_renders;
    const auto start = Clock::now();
    core().setSpec(shown);
    waitForDraw(before, "the chart again");
    return millisecondsSince(start);
}

double ChartPanelScene::typeStep(QLineEdit* field, const QString& text, bool commit)
{
    // Without `commit` the keystrokes alone must cause a draw, otherwise the wait throws.
    return stepUntilDrawn([&] {
        field->selectAll();
        QTest::keyClicks(field, text);
        if (commit)
            QTest::keyClick(field, Qt::Key_Return);
    });
}

double ChartPanelScene::stepUntilDrawn(const std::function<void()>& step)
{
    const int before = m_renders;
    const auto start = Clock::now();
    step();
    // A part of the returned total, not an addition to it.
    m_stepMs = millisecondsSince(start);
    waitForDraw(before, "the step");
    return millisecondsSince(start);
}

double ChartPanelScene::patchStraight(const chart::PropertyPatch& patch)
{
    const int before = m_renders;
    const auto start = Clock::now();
    // Goes directly to the view's core, past the panels' controls, so it can be set beside the
    // same change made through a control.
    core().applyPatches({patch});
    waitForDraw(before, "the patch");
    return millisecondsSince(start);
}

double ChartPanelScene::remountStraight(const chart::Chart& chart)
{
    const int before = m_renders;
    const auto start = Clock::now();
    core().setSpec(controller().chartForView(chart));
    waitForDraw(before, "the remount");
    return millisecondsSince(start);
}

PictureImport importPicture(ChartPanelScene& scene, const std::function<void()>& start, const std::function<bool()>& done)
{
    // A late draw from earlier work would otherwise raise the counter and pass for the picture's
    // own.
    scene.waitUntilSettled();
    const int before = scene.renders();
    const auto began = Clock::now();
    bool started = false;
    PictureImport result;
    // The import starts from the probe's loop, so the stall of its first
    // step counts too.
    QTimer::singleShot(5, [&] {
        start();
        started = true;
    });
    // The probe runs on while this returns true. `started` is tested first, so `done` is not asked
    // before the import began, when an earlier import could already satisfy it.
    result.longestStallMs = longestStallMs([&] {
        if (millisecondsSince(began) > 300000)
            throw std::runtime_error("the picture's import never ended");
        return !started || !done() || scene.renders() <= before || !scene.settled();
    });
    // Counted from before the timer was set, so its delay of about 5 ms is included.
    result.untilDrawnMs = millisecondsSince(began);
    return result;
}

void printTimes(const char* what, std::vector<double> times, const char* goal)
{
    std::sort(times.begin(), times.end());
    if (times.empty())
        return;
    // With an even number of runs this takes the upper of the two middle values: of four, the
    // third. `goal` follows the bracket directly and brings its own leading space.
    std::printf("%s: median %.1f ms (lowest %.1f, highest %.1f, %zu runs)%s\n", what, times[times.size() / 2],
        times.front(), times.back(), times.size(), goal);
}

void printRatios(const char* what, const std::vector<double>& ours, const std::vector<double>& theirs, double goal)
{
    std::vector<double> ratios;
    // Pairs go by position, and runs without a partner are left out of the ratios. This must
    // happen before any sorting, which would break the pairs.
    for (size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i)
        ratios.push_back(ours[i] / theirs[i]);
    if (ratios.empty())
        return;
    std::sort(ratios.begin(), ratios.end());
    std::vector<double> a = ours;
    std::vector<double> b = theirs;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    // The two middle figures can differ: ours 10, 20, 60 against theirs 10, 40, 30 gives ratios 1,
    // 0.5 and 2, so a median of 1.00, while the medians 20 and 30 give 0.67.
    std::printf("%s: median %.2f x (lowest %.2f, highest %.2f; of medians %.2f; %zu pairs; goal <= %.2f x)\n", what,
        ratios[ratios.size() / 2], ratios.front(), ratios.back(), a[a.size() / 2] / b[b.size() / 2], ratios.size(), goal);
}

} // namespace vornbench
