// The canvas of a large project, offscreen:
//
// - Canvas/PanZoom: 200 frames (each a 10,000-row preview shown in its live
//   table once near the screen) and 100 charts (their cards' pictures) under
//   one scripted walk: panning at 100 %, zooming out to 25 %, panning there,
//   zooming in to 400 %, panning there, then Zoom to Fit. A frame is one step
//   of the walk: the change and the event loop's turn that does its work
//   (the live tables it makes, a few per turn, once a pan rests) and paints
//   the whole view once. Goal: p95 ≤ 16.7 ms. The same walk
//   over 300 plain rectangles at the same places on a plain graphics view, in
//   the same run, gives the ratio (the cost of the canvas over the bare scene).
// - Canvas/Open: the project's canvas shown until every frame near the screen
//   shows its computed table and every chart near it its picture: the main
//   thread's longest stall (the event loop's longest gap), in a process that
//   has drawn a window before, as the application has when a project opens.
//   Goal: < 50 ms.
//
// The charts' pictures come from a stand-in that hands over a ready picture
// of the size asked for on the next turn: drawing them is the chart page's
// work in the web engine, off this thread's frames (the chart benchmarks
// time it).

#include "MainThreadStall.h"
#include "Paired.h"

#include "VornTrevani/Canvas/CanvasZoomController.h"
#include "VornTrevani/Canvas/LiveContentPlan.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasSurface.h"
#include "VornTrevani/CanvasViews/DotGridBackground.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Controls/NumberDisplayFormatting.h"
#include "VornTrevani/FrameViewViews/DataFrameView.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Pipeline/DocumentAutoRefreshCoordinator.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/EngineCacheFolders.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

using namespace vorn;

namespace {

constexpr int frameCount = 200;
constexpr int chartCount = 100;
constexpr int previewRows = 10000;
constexpr int columnsPerRow = 18;
constexpr QSize viewSize(1440, 900);
constexpr int walkRepetitions = 3;

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

double percentile95(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(std::ceil(values.size() * 0.95)) - 1)];
}

// Where the items stand: a grid of 18 columns, frames first, a chart in every
// third cell.
QRectF cellRect(int index, bool isChart)
{
    const int column = index % columnsPerRow, row = index / columnsPerRow;
    const QPointF origin(200 + column * 540, 200 + row * 560);
    return isChart ? QRectF(origin, QSizeF(480, 340)) : QRectF(origin, QSizeF(500, 420));
}

std::vector<std::pair<QRectF, bool>> layout()
{
    std::vector<std::pair<QRectF, bool>> cells;
    int frames = 0, charts = 0;
    for (int index = 0; frames < frameCount || charts < chartCount; ++index) {
        const bool chart = (index % 3 == 2 && charts < chartCount) || frames == frameCount;
        cells.emplace_back(cellRect(index, chart), chart);
        (chart ? charts : frames)++;
    }
    return cells;
}

// One step of the walk.
struct Pan {
    int dx, dy; // viewport pixels
};
struct Zoom {
    int level;
};
struct Fit { };
using Step = std::variant<Pan, Zoom, Fit>;

// One step of the walk and the part of it it belongs to (for the report).
struct WalkStep {
    Step step;
    const char* part;
};

std::vector<WalkStep> walk()
{
    std::vector<WalkStep> steps;
    const auto pans = [&](int count, int dx, int dy, const char* part) {
        for (int i = 0; i < count; ++i)
            steps.push_back({Pan{dx, dy}, part});
    };
    const auto zoomTo = [&](int from, int to, int count, const char* part) {
        for (int i = 1; i <= count; ++i)
            steps.push_back({Zoom{int(std::lround(from * std::pow(double(to) / from, double(i) / count)))}, part});
    };
    pans(40, 24, 14, "pan at 100 %");
    zoomTo(100, 25, 24, "zoom out to 25 %");
    pans(30, -30, -12, "pan at 25 %");
    zoomTo(25, 400, 48, "zoom in to 400 %");
    pans(30, 40, 24, "pan at 400 %");
    steps.push_back({Fit {}, "zoom to fit"});
    return steps;
}

// Runs the event loop until it has had nothing to do for a while (or 30 s).
void drainEvents()
{
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    auto quietSince = Clock::now();
    while (Clock::now() < deadline && Clock::now() - quietSince < std::chrono::milliseconds(300)) {
        const auto start = Clock::now();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (Clock::now() - start > std::chrono::milliseconds(1))
            quietSince = Clock::now();
        QThread::msleep(2);
    }
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int take() { return std::exchange(m_count, 0); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        m_count += event->type() == QEvent::Paint;
        return false;
    }

private:
    int m_count = 0;
};

// The walk on any graphics view: how each step changes it is the caller's.
std::vector<double> frameTimes(QGraphicsView& view, const std::function<void(int)>& zoom, const std::function<void()>& fit)
{
    std::vector<double> times;
    // Only the walked view is on screen, as only one is in the application,
    // and the walk starts once the work the last walk left (live tables
    // being made, their rows arriving) is done: neither walk pays for the
    // other's.
    view.show();
    drainEvents();
    PaintCounter paints(view.viewport());
    int unpainted = 0;
    for (const WalkStep& walked : walk()) {
        const Step& step = walked.step;
        const auto start = Clock::now();
        if (const auto* pan = std::get_if<Pan>(&step)) {
            view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->value() + pan->dx);
            view.verticalScrollBar()->setValue(view.verticalScrollBar()->value() + pan->dy);
        } else if (const auto* level = std::get_if<Zoom>(&step)) {
            zoom(level->level);
        } else {
            fit();
        }
        // The whole view is painted once a step (what a zoom asks for
        // anyway), in the loop's turn that does the step's work; a paint the
        // turn's work asks for after it is made in the same step.
        view.viewport()->update();
        const auto changed = Clock::now();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(view.window(), QEvent::UpdateRequest);
        unpainted += paints.take() == 0;
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (qEnvironmentVariableIsSet("VORN_BENCH_STEPS"))
            std::printf("    step %zu: change %.1f, turn and paint %.1f ms\n", times.size(),
                std::chrono::duration<double, std::milli>(changed - start).count(),
                std::chrono::duration<double, std::milli>(Clock::now() - changed).count());
    }
    if (unpainted > 0)
        std::printf("  %d steps of the walk were not painted: their times are not frames\n", unpainted);
    view.hide();
    return times;
}

// Each part's p95 over every walk of one view.
void reportParts(const char* name, const std::vector<double>& times)
{
    std::vector<const char*> parts;
    for (const WalkStep& walked : walk())
        parts.push_back(walked.part);
    std::printf("  %s, p95 per part:", name);
    for (size_t first = 0; first < parts.size();) {
        size_t last = first;
        while (last < parts.size() && parts[last] == parts[first])
            ++last;
        std::vector<double> part;
        for (size_t at = 0; at < times.size(); ++at)
            if (at % parts.size() >= first && at % parts.size() < last)
                part.push_back(times[at]);
        std::printf(" %s %.1f ms;", parts[first], percentile95(part));
        first = last;
    }
    std::printf("\n");
}

struct Project {
    QTemporaryDir cache;
    std::unique_ptr<Document> document;
    std::vector<std::shared_ptr<DataFrame>> frames;
    std::vector<std::shared_ptr<DataChart>> charts;

    Project()
    {
        DocumentServices services;
        services.makeFrameController = DataFrameController::maker();
        const std::string folder = cache.path().toStdString();
        DocumentFeatures features{{},
            {DocumentCoreEngineManager::managerType(
                 [folder] { return std::make_shared<PreviewEngine>(EngineCacheFolders{folder + "/p", folder + "/c"}); }),
                DocumentActivityCenterManager::managerType(), DocumentAutoRefreshCoordinator::managerType()}};
        document = std::make_unique<Document>(services, features);
        std::vector<DocumentItemPtr> items;
        double z = 1;
        for (const auto& [rect, isChart] : layout()) {
            if (isChart) {
                auto chart = DataChart::make(document.get(), "Chart " + std::to_string(charts.size() + 1));
                chart->setCanvasLink(CanvasChartLink{Uuid::random(), rect, z++});
                charts.push_back(chart);
                items.push_back(chart);
                continue;
            }
            const int n = int(frames.size());
            const std::string query = "SELECT i AS id, 'city ' || ((i + " + std::to_string(n) + ") % 40) AS city, i * 1.5 AS amount, "
                                      "DATE '2024-01-01' + CAST(i % 365 AS INTEGER) AS day FROM range(" + std::to_string(previewRows)
                + ") t(i)";
            auto frame = DataFrame::make(document.get(),
                FlowDataFrame::make(Uuid::random(), "Frame " + std::to_string(n + 1),
                    AnyFlowSource(UserProvidedQueryFlowSource(query, {}, {}))),
                rect);
            frame->setZOrder(z++);
            frames.push_back(frame);
            items.push_back(frame);
        }
        document->itemsManager()->addItem(items, false);
    }

    // Every frame computed, as an opened project computes its frames.
    void computeAll() const
    {
        for (const auto& frame : frames)
            if (const auto controller = DataFrameController::existing(*document, frame->id()))
                controller->computeFrame(false);
    }
    [[nodiscard]] bool allComputed() const
    {
        return std::all_of(frames.begin(), frames.end(), [](const auto& frame) {
            return frame->state() && frame->state()->arrowPreview && !frame->state()->isLoadingPreview;
        });
    }
};

// Runs the main loop as the application's does, asleep until an event comes
// (a tick every millisecond checks what no event announces).
bool runUntil(const std::function<bool()>& done, std::chrono::seconds timeout = std::chrono::seconds(300))
{
    const auto deadline = Clock::now() + timeout;
    QTimer wake;
    wake.start(1);
    while (!done()) {
        if (Clock::now() > deadline)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The chart pictures' stand-in: a ready picture, handed over on the next turn.
ChartPictureMaker readyPictures()
{
    auto picture = std::make_shared<QImage>(960, 560, QImage::Format_ARGB32_Premultiplied);
    picture->fill(Qt::white);
    {
        QPainter painter(picture.get());
        painter.setRenderHint(QPainter::Antialiasing);
        for (int bar = 0; bar < 12; ++bar)
            painter.fillRect(QRectF(60 + bar * 72, 500 - (bar * 37 % 400) - 40, 48, (bar * 37 % 400) + 40), QColor(66, 133, 244));
    }
    // At the size asked for, as the chart page draws it (one picture a size:
    // the charts here share a few).
    auto sized = std::make_shared<std::map<std::pair<int, int>, QImage>>();
    return [picture, sized](const Uuid&, QSizeF size, std::function<void(QImage)> done) {
        const QSize pixels = size.toSize();
        QImage& kept = (*sized)[{pixels.width(), pixels.height()}];
        if (kept.isNull())
            kept = picture->scaled(pixels);
        QTimer::singleShot(0, qApp, [done = std::move(done), image = kept] { done(image); });
    };
}

// The longest a frame's live table took to make (VORN_BENCH_PARTS reports it).
double longestViewMs = 0;

ElementContentFactory liveTables(Document& document)
{
    QPointer<Document> guard(&document);
    return [guard](const Uuid& itemId) -> ElementContent {
        auto frame = guard ? std::dynamic_pointer_cast<DataFrame>(guard->item(itemId)) : nullptr;
        if (!frame)
            return {};
        const auto start = Clock::now();
        auto* view = new DataFrameView(*frame, ContainerType::Canvas, PreviewTableFeature::allFeatures(), false);
        longestViewMs = std::max(longestViewMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        return {view, double(DataFrameView::headerHeight(ContainerType::Canvas))};
    };
}

// Every frame near the screen shows its computed table, every chart near it
// its picture.
bool settled(const CanvasSurface& surface, const Project& project)
{
    const QRectF near = liveArea(surface.visibleCanvasRect(), 0.5);
    for (const auto& frame : project.frames) {
        if (!near.intersects(frame->rect()))
            continue;
        const CanvasElementItem* card = surface.element(frame->id());
        if (!card || !card->content() || !frame->state() || !frame->state()->arrowPreview || frame->state()->isLoadingPreview)
            return false;
    }
    for (const auto& chart : project.charts)
        if (near.intersects(chart->rect()))
            if (const CanvasElementItem* card = surface.element(chart->id()); !card || card->picture().isNull())
                return false;
    return true;
}

// A project's canvas opens in an application that has drawn its windows:
// Qt's fonts and glyph caches, the style's pixmaps, the image plugins and the
// number formats are loaded by then. A window of the same kinds of controls,
// drawn once first, loads them, so that the stall measured is the canvas's
// and not the process's first paint (the first-screen benchmark times that).
void drawAWindowFirst()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(formatGroupedInteger(int64_t(1024)) + QStringLiteral(" rows")));
    auto* field = new QLineEdit(QStringLiteral("Find"));
    field->setClearButtonEnabled(true);
    layout->addWidget(field);
    auto* button = new QToolButton;
    button->setIcon(symbolIcon(QStringLiteral("exclamationmark.triangle.fill"), Qt::black));
    layout->addWidget(button);
    layout->addWidget(new QScrollBar(Qt::Vertical));
    window.resize(viewSize);
    window.show();
    // Its first expose draws it, a turn or two after it shows.
    const auto drawn = Clock::now() + std::chrono::milliseconds(100);
    runUntil([&] { return Clock::now() > drawn; });
}

void runOpen()
{
    drawAWindowFirst();
    Project project;
    CanvasZoomController zoom;
    zoom.canvasCenter = QPointF(2000, 1500);
    std::unique_ptr<CanvasSurface> surface;
    bool shown = false;
    // The canvas is made inside the measured loop, as opening a project's
    // window makes it.
    QTimer::singleShot(0, [&] {
        const auto t0 = Clock::now();
        surface = std::make_unique<CanvasSurface>(*project.document, &zoom);
        surface->setElementContentFactory(liveTables(*project.document));
        surface->setChartPictureMaker(readyPictures());
        surface->resize(viewSize);
        surface->show();
        const auto t1 = Clock::now();
        project.computeAll();
        const auto t2 = Clock::now();
        if (qEnvironmentVariableIsSet("VORN_BENCH_PARTS"))
            std::printf("  surface %.1f ms, computeAll %.1f ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count(),
                std::chrono::duration<double, std::milli>(t2 - t1).count());
        shown = true;
    });
    const auto start = Clock::now();
    const double stall = vornbench::longestStallMs([&] {
        return !shown || (!settled(*surface, project) && Clock::now() - start < std::chrono::seconds(120));
    });
    const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The frames off screen finish computing before the project goes.
    runUntil([&] { return project.allComputed(); });
    if (qEnvironmentVariableIsSet("VORN_BENCH_PARTS"))
        std::printf("  longest live table made in %.1f ms\n", longestViewMs);
    std::printf("Canvas/Open: %d frames, %d charts; settled in %.0f ms; longest main-thread stall %.1f ms (goal < 50 ms) %s\n",
        frameCount, chartCount, took, stall, stall < 50 ? "met" : "MISSED");
}

void runPanZoom()
{
    Project project;
    CanvasZoomController zoom;
    zoom.canvasCenter = QPointF(2000, 1500);
    CanvasSurface surface(*project.document, &zoom);
    surface.setElementContentFactory(liveTables(*project.document));
    surface.setChartPictureMaker(readyPictures());
    surface.resize(viewSize);
    surface.show();
    // Every frame is computed and the cards the walk starts on are live, as
    // they are once a person begins to move.
    project.computeAll();
    if (!runUntil([&] { return project.allComputed() && settled(surface, project); }))
        std::printf("Canvas/PanZoom: the frames did not compute in time\n");

    // VORN_BENCH_SCREENSHOTS=folder keeps what the canvas shows, settled,
    // at 100 % and at 25 %.
    if (const QString folder = qEnvironmentVariable("VORN_BENCH_SCREENSHOTS"); !folder.isEmpty()) {
        for (const int level : {100, 25}) {
            zoom.setZoomLevel(level);
            surface.centerOn(2000, 1500);
            drainEvents();
            runUntil([&] { return settled(surface, project); }, std::chrono::seconds(30));
            drainEvents();
            surface.viewport()->grab().save(folder + QStringLiteral("/canvas-bench-%1.png").arg(level));
        }
    }

    QGraphicsView plain;
    auto* scene = new QGraphicsScene(0, 0, CanvasSurface::surfaceExtent, CanvasSurface::surfaceExtent, &plain);
    plain.setScene(scene);
    plain.setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    plain.setBackgroundBrush(dotGridBackground(plain.palette()));
    plain.setCacheMode(QGraphicsView::CacheBackground);
    QRectF all;
    for (const auto& [rect, isChart] : layout()) {
        scene->addRect(rect, QPen(Qt::gray, 0), QBrush(Qt::white));
        all = all.united(rect);
    }
    plain.resize(viewSize);
    plain.show();
    plain.hide();

    std::vector<double> canvasTimes, plainTimes, ratios;
    for (int repetition = 0; repetition < walkRepetitions; ++repetition) {
        zoom.setZoomLevel(100);
        surface.centerOn(2000, 1500);
        plain.setTransform(QTransform());
        plain.centerOn(2000, 1500);
        QApplication::processEvents();
        const auto canvasWalk = [&] {
            // Fit animates; the walk measures the step it ends on, as the
            // plain view's fit, not frames that go on under the next pans.
            return frameTimes(surface, [&](int level) { zoom.setZoomLevel(level); }, [&] {
                surface.zoomToFit();
                surface.viewAnimation().setCurrentTime(surface.viewAnimation().totalDuration());
            });
        };
        const auto plainWalk = [&] {
            return frameTimes(plain, [&](int level) { plain.setTransform(QTransform::fromScale(level / 100.0, level / 100.0)); },
                [&] { plain.fitInView(all.adjusted(-20, -20, 20, 20), Qt::KeepAspectRatio); });
        };
        std::vector<double> ours, theirs;
        if (repetition % 2 == 0) {
            ours = canvasWalk();
            theirs = plainWalk();
        } else {
            theirs = plainWalk();
            ours = canvasWalk();
        }
        ratios.push_back(percentile95(ours) / percentile95(theirs));
        canvasTimes.insert(canvasTimes.end(), ours.begin(), ours.end());
        plainTimes.insert(plainTimes.end(), theirs.begin(), theirs.end());
    }
    const double p95 = percentile95(canvasTimes), plainP95 = percentile95(plainTimes);
    std::printf("Canvas/PanZoom: %zu frames over %d walks; canvas p95 %.2f ms, median %.2f ms, worst %.2f ms (goal p95 <= 16.7 ms) %s\n",
        canvasTimes.size(), walkRepetitions, p95, median(canvasTimes), *std::max_element(canvasTimes.begin(), canvasTimes.end()),
        p95 <= 16.7 ? "met" : "MISSED");
    std::printf("Canvas/PanZoom/PlainRectangles: p95 %.2f ms, median %.2f ms; ratio of p95s %.2f x (per walk %.2f-%.2f)\n", plainP95,
        median(plainTimes), p95 / plainP95, *std::min_element(ratios.begin(), ratios.end()),
        *std::max_element(ratios.begin(), ratios.end()));
    reportParts("canvas", canvasTimes);
    reportParts("plain rectangles", plainTimes);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // VORN_BENCH_ONLY=open or =panzoom runs one part (for a profiler).
    const QByteArray only = qgetenv("VORN_BENCH_ONLY");
    if (only.isEmpty() || only == "open")
        runOpen();
    if (only.isEmpty() || only == "panzoom")
        runPanZoom();
    std::printf("load: %s\n", vornbench::loadAverage().c_str());
    return 0;
}
