// Adding elements to a tab's chart (offscreen, the chart page scripted):
// texts, legends and annotations inserted and drawn on the page as one undo
// step each, the text tool and the text typed in place, pictures inserted
// from bytes, the clipboard and files (read off the main thread), the
// element drop overlay's drops and clicks, the toolbar's element group, and
// the kind of a chart column the panels preview a label's format on.

#include "../src/ExplorationPanelDelegate.h"
#include "ChartStructureFixtures.h"
#include "PipelineTestSupport.h"

#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Charts/ExplorationInteractionState.h"
#include "VornTrevani/Exploration/ExplorationChartCommit.h"
#include "VornTrevani/ExplorationViews/ExplorationContentController.h"
#include "VornTrevani/ExplorationViews/ExplorationContentToolbar.h"
#include "VornTrevani/ExplorationViews/ExplorationElementDropOverlay.h"
#include "VornTrevani/ExplorationViews/ExplorationElementInsertion.h"
#include "VornTrevani/ExplorationViews/ExplorationItemEdits.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include "VornCharts/ChartViewCore.h"

#include <ChartSpec/Items/ImageItem.h>
#include <ChartSpec/Items/PointMark.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <limits>

using namespace vorn;
using namespace vorn::chart;

namespace {

// Encodes a real picture in memory, so the insertion code has something it can decode. The fill is
// needed because the pixels of a new QImage are uninitialised.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage writes into an open device, so the buffer is opened before saving. It appends to the
    // byte array that is returned.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A point chart over a (0…10) and b (100…200), coloured by region.
Chart pointChart(bool coloured = true)
{
    // The numbers come back in the tests: the middle of b is (100 + 200) / 2 = 150, and the one
    // mark makes the item count start at 1.
    Chart chart;
    chart.data = DataTable({DataColumn::numeric("a", {0.0, 10.0}), DataColumn::numeric("b", {100.0, 200.0}),
        DataColumn::categorical("region", {std::string("n"), std::string("s")})});
    PointMark point("point", ChannelBinding::field("a"), ChannelBinding::field("b"));
    // The colour binding is what a legend can explain. Without it the chart has no encoding for
    // one, which the alert test uses.
    if (coloured)
        point.fill = ColorBinding::field("region", ColorScaleSpec::unchecked(ColorScaleKind::ordinal, {}, std::nullopt));
    chart.items.push_back(point);
    return chart;
}

// The chart page: ready, every call recorded, mounts "ok".
struct RecordingPage {
    QStringList scripts;
    // The evaluator captures this object, so the page must stay where it is after attaching. It is
    // set before the navigation ends, because the readiness probe needs its answer.
    void attach(charts::ChartViewCore& core)
    {
        core.setJavaScriptEvaluator([this](const QString& script, charts::ChartViewCore::EvaluationCompletion done) {
            scripts.append(script);
            const QVariant value = script.startsWith(QLatin1String("!!(window.__vornCharts")) ? QVariant(true)
                : script.contains(QLatin1String(".mount"))                                  ? QVariant(QStringLiteral("ok"))
                                                                                            : QVariant();
            // Answers from the event loop and never from inside the call, so code under test sees
            // a page that replies later.
            QTimer::singleShot(0, [done = std::move(done), value] { done(value, std::nullopt); });
        });
        core.setSize({400, 300});
        core.navigationFinished(true, {});
        EXPECT_TRUE(QTest::qWaitFor([&] { return core.isRendererReady(); }, 5000));
    }
    // Counts scripts that contain the text, each once. The total runs from the last time the list
    // was cleared.
    [[nodiscard]] int count(const char* function) const
    {
        int n = 0;
        for (const QString& script : scripts)
            n += script.contains(QLatin1String(function)) ? 1 : 0;
        return n;
    }
};

struct Tab {
    // Adds the asset store to the features of the pipeline document. Pictures are kept there, and
    // assets() dereferences the store without a check.
    static DocumentFeatures features()
    {
        DocumentFeatures features = test::pipelineFeatures();
        features.managers.push_back(DocumentAssetStore::managerType());
        return features;
    }
    test::PipelineDocument pipeline {true, features()};
    charts::ChartViewCore core;
    RecordingPage page;
    std::shared_ptr<DataChart> exploration;
    std::unique_ptr<ExplorationContentController> controller;

    // The order matters: the page is attached and ready first, the chart is stored, and only then
    // is the controller built over both.
    explicit Tab(const Chart& chart = pointChart())
    {
        page.attach(core);
        exploration = DataChart::make(pipeline.document.get(), "Chart");
        exploration->setChartSpecJSON(chart.jsonString());
        controller = std::make_unique<ExplorationContentController>(*pipeline.document, exploration, core);
        // Lets calls queued during construction reach the page before the list is cleared, so they
        // do not turn up in a test's counts.
        QCoreApplication::processEvents();
        page.scripts.clear();
    }
    const Chart& live() const { return *controller->chartCommit().liveChart(); }
    // Inserted elements are appended, so right after an insertion this is the new one. The chart
    // must have at least one item.
    const ChartItem& last() const { return live().items.back(); }
    ObservableUndoManager& undo() const { return *ObservableUndoManager::forScope(exploration.get()); }
    DocumentAssetStore& assets() const { return *assetStore(*pipeline.document); }
};

} // namespace

TEST(ExplorationElementInsertion, TextsLegendsAndAnnotationsAreOneStepEachAndReachThePageAlone)
{
    Tab tab;
    const size_t before = tab.live().items.size();
    // The result is the id of the new item, or nothing if the insertion was refused.
    const auto text = tab.controller->insertion().insertElement(ExplorationElementKind::text, ItemPosition::relative(Anchor::top, 0, -28));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(0, 5), "text-");
    const auto* added = tab.last().as<TextItem>();
    ASSERT_TRUE(added);
    EXPECT_EQ(added->text, "Text");
    EXPECT_EQ(added->position, ItemPosition::relative(Anchor::top, 0, -28));
    EXPECT_EQ(tab.page.count("addItem("), 1) << "only the new item goes to the page";
    // A mount would redraw the whole chart. The insertion is expected to send the item and then
    // select it, which the next line counts.
    EXPECT_EQ(tab.page.count(".mount"), 0);
    EXPECT_EQ(tab.page.count("selectItem("), 1);
    // The chart noted for the page carries no animation, so the expected one is stripped of it
    // before comparing.
    EXPECT_EQ(tab.core.lastBuiltSpec(), tab.controller->chartForView(tab.live()).withAnimation(std::nullopt)) << "the page's chart is noted";

    const auto legend = tab.controller->insertion().insertElement(ExplorationElementKind::legend, ItemPosition::relative(Anchor::center));
    ASSERT_TRUE(legend);
    // No source is given to the insertion. It finds the point mark's colour, the one encoding of
    // this chart that a legend can show.
    EXPECT_EQ(tab.last().as<LegendItem>()->source, (LegendSource {"point", LegendChannel::color}));

    const auto line = tab.controller->insertion().insertElement(ExplorationElementKind::annotationLine, ItemPosition::absolute(1, 1));
    ASSERT_TRUE(line);
    // std::get throws if the annotation has another shape, so this line also checks that a line
    // was made.
    const auto& geometry = std::get<AnnotationGeometry::Line>(tab.last().as<AnnotationItem>()->geometry.shape);
    EXPECT_EQ(geometry.axis, AnnotationAxis::y);
    EXPECT_EQ(geometry.value.numberValue(), 150) << "the middle of b, read from the chart's rows";
    EXPECT_EQ(tab.live().items.size(), before + 3);

    // One undo for each of the three insertions. The count and canUndo() then show that none of
    // them recorded a second step.
    tab.undo().undo();
    tab.undo().undo();
    tab.undo().undo();
    EXPECT_EQ(tab.live().items.size(), before);
    EXPECT_FALSE(tab.undo().canUndo());
}

TEST(ExplorationElementInsertion, ALegendWithNothingToExplainAlertsAndAddsNothing)
{
    Tab tab(pointChart(false));
    // The spy has to exist before the insertion, since it records only signals emitted after it
    // was made.
    QSignalSpy alerts(&tab.controller->insertion(), &ExplorationElementInsertion::alertRequested);
    EXPECT_FALSE(tab.controller->insertion().insertElement(ExplorationElementKind::legend, ItemPosition::relative(Anchor::center)));
    ASSERT_EQ(alerts.count(), 1);
    const auto alert = alerts.takeFirst().at(0).value<Alert>();
    EXPECT_EQ(alert.message, "No Encoding to Show");
    EXPECT_EQ(alert.buttons, QStringList {"OK"});
    // The one item left is the point mark the chart started with.
    EXPECT_EQ(tab.live().items.size(), 1u);
    EXPECT_FALSE(tab.undo().canUndo());
}

TEST(ExplorationElementInsertion, PlacedAnnotationsAreOrderedAndBadPlacementsIgnored)
{
    Tab tab;
    // The four numbers are two corners in the order x, y, x, y: (5, 1) and (2, 3). Each axis is
    // sorted by itself, giving 2 to 5 across and 1 to 3 upwards.
    tab.controller->insertion().addAnnotation(AnnotationKind::box, AnnotationAxis::x, {5, 1, 2, 3});
    const auto& box = std::get<AnnotationGeometry::Box>(tab.last().as<AnnotationItem>()->geometry.shape);
    EXPECT_EQ(box.xStart.numberValue(), 2);
    EXPECT_EQ(box.xEnd.numberValue(), 5);
    EXPECT_EQ(box.yStart.numberValue(), 1);
    EXPECT_EQ(box.yEnd.numberValue(), 3);
    EXPECT_EQ(tab.page.count("addItem("), 1);
    // A range takes two numbers along its axis and sorts them too, so a drag from 9 back to 4
    // gives the same range as one from 4 to 9.
    tab.controller->insertion().addAnnotation(AnnotationKind::range, AnnotationAxis::x, {9, 4});
    const auto& range = std::get<AnnotationGeometry::Range>(tab.last().as<AnnotationItem>()->geometry.shape);
    EXPECT_EQ(range.start.numberValue(), 4);
    EXPECT_EQ(range.end.numberValue(), 9);
    const size_t count = tab.live().items.size();
    // A box needs four numbers and gets three, and the line after it gets a value that is not a
    // number. Both are dropped without touching the chart.
    tab.controller->insertion().addAnnotation(AnnotationKind::box, AnnotationAxis::x, {5, 1, 2});
    tab.controller->insertion().addAnnotation(AnnotationKind::line, AnnotationAxis::y, {std::numeric_limits<double>::quiet_NaN()});
    EXPECT_EQ(tab.live().items.size(), count);
}

TEST(ExplorationElementInsertion, TheTextToolTypesANewTextInPlace)
{
    Tab tab;
    QSignalSpy tool(&tab.controller->insertion(), &ExplorationElementInsertion::textToolChanged);
    tab.controller->insertion().toggleTextTool();
    EXPECT_FALSE(tab.controller->insertion().isTextToolActive()) << "only while editing";
    EXPECT_FALSE(tab.controller->insertion().activateTextTool());
    tab.controller->setEditingMode(true);
    // Switching to editing may send scripts of its own. Clearing them here leaves the counts below
    // to the tools.
    tab.page.scripts.clear();
    tab.controller->insertion().toggleTextTool();
    EXPECT_TRUE(tab.controller->insertion().isTextToolActive());
    // The two tools exclude each other on the page as well: turning on the text tool cancels a
    // pending annotation placement before a click can be taken for it.
    EXPECT_EQ(tab.page.count("cancelAnnotationPlacement("), 1);
    EXPECT_EQ(tab.page.count("setToolCursor(\"text\")"), 1);
    tab.controller->insertion().activateElementTool(ExplorationElementKind::annotationRange);
    EXPECT_FALSE(tab.controller->insertion().isTextToolActive()) << "an annotation tool ends it";
    EXPECT_EQ(tab.page.count("beginAnnotationPlacement(\"range\")"), 1);
    // One signal for switching on and one for switching off. The attempts before editing mode
    // emitted nothing.
    EXPECT_EQ(tool.count(), 2);

    const size_t before = tab.live().items.size();
    // Spaces and a line break count as blank. The blank test does not alter a text that passes it:
    // the next one is stored with its surrounding spaces.
    tab.controller->insertion().commitTextPlacement(QStringLiteral(" \n "), ItemPosition::relative(Anchor::center));
    EXPECT_EQ(tab.live().items.size(), before) << "a blank text adds nothing";
    tab.controller->insertion().commitTextPlacement(QStringLiteral("  Peak  "), ItemPosition::relative(Anchor::center, 4, 2));
    ASSERT_EQ(tab.live().items.size(), before + 1);
    EXPECT_EQ(tab.last().as<TextItem>()->text, "  Peak  ");
    EXPECT_EQ(tab.last().fields().position, ItemPosition::relative(Anchor::center, 4, 2));
}

TEST(ExplorationElementInsertion, PicturesComeInOnceSizedAndRejectedWithTheirName)
{
    Tab tab;
    QSignalSpy alerts(&tab.controller->insertion(), &ExplorationElementInsertion::alertRequested);
    const QByteArray wide = pngBytes(960, 480);
    // The same bytes are inserted twice, once with a type and once without. Both are accepted, so
    // the type can be left out.
    const auto first = tab.controller->insertion().insertImage(wide, QStringLiteral("image/png"));
    const auto second = tab.controller->insertion().insertImage(wide, std::nullopt, ItemPosition::absolute(5, 5), QStringLiteral("w.png"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // The store holds one asset for the two items, because the asset's id is the SHA-256 of its
    // bytes and equal bytes give the same id.
    EXPECT_EQ(tab.assets().assets.size(), 1u);
    const auto* image = tab.last().as<ImageItem>();
    ASSERT_TRUE(image);
    // The picture is shown at a quarter of its size, 960 by 480 becoming 240 by 120, with its
    // proportions kept. The natural width stays on record.
    EXPECT_EQ(image->size, ItemSize::fixed(240, 120));
    EXPECT_EQ(image->zIndex, 105);
    EXPECT_EQ(image->naturalWidth, 960);
    EXPECT_EQ(image->assetId, DocumentAsset::sha256Hex(wide));
    EXPECT_EQ(tab.page.count("addItem("), 2);

    const size_t count = tab.live().items.size();
    // The bytes begin like a PNG but cannot be decoded, so looking at the start is not enough to
    // let them in. The length is given explicitly and covers the first byte and the 14 characters
    // after it.
    EXPECT_FALSE(tab.controller->insertion().insertImage(QByteArray("\x89PNG not really", 15), std::nullopt, std::nullopt,
        QStringLiteral("fake.png")));
    ASSERT_EQ(alerts.count(), 1);
    const auto alert = alerts.takeFirst().at(0).value<Alert>();
    EXPECT_EQ(alert.message, "Couldn't Add Image");
    EXPECT_TRUE(alert.informativeText.contains("fake.png"));
    EXPECT_EQ(tab.live().items.size(), count);
}

TEST(ExplorationElementInsertion, PasteTakesTheClipboardsPictureFileOrImageData)
{
    Tab tab;
    QSignalSpy alerts(&tab.controller->insertion(), &ExplorationElementInsertion::alertRequested);
    // The clipboard takes ownership of the data in setMimeData(), which is why it is allocated
    // here and never deleted.
    auto* text = new QMimeData;
    text->setText(QStringLiteral("just words"));
    QGuiApplication::clipboard()->setMimeData(text);
    EXPECT_FALSE(tab.controller->items().canPasteElement());
    EXPECT_FALSE(tab.controller->insertion().pasteImage());
    // Words on the clipboard are not a failed picture. Pasting answers false and stays quiet.
    EXPECT_EQ(alerts.count(), 0);

    auto* png = new QMimeData;
    png->setData(QStringLiteral("image/png"), pngBytes(100, 50));
    QGuiApplication::clipboard()->setMimeData(png);
    EXPECT_TRUE(tab.controller->items().canPasteElement());
    const size_t before = tab.live().items.size();
    tab.controller->items().pasteElement(); // no chart item there: the picture
    EXPECT_EQ(tab.live().items.size(), before) << "not decoded on the main thread";
    // The item arrives through the event loop once the picture has been decoded, so the test waits
    // for the count to change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.live().items.size() == before + 1; }, 5000));
    // A picture this small keeps its own size, unlike the 960 by 480 one, which is scaled down.
    EXPECT_EQ(tab.last().as<ImageItem>()->size, ItemSize::fixed(100, 50));

    QTemporaryDir dir;
    // The name says picture and the content does not. The paste is accepted on the strength of the
    // name, and the refusal comes after the file has been read.
    const QString notAPicture = dir.filePath(QStringLiteral("notes.png"));
    QFile file(notAPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text");
    file.close();
    auto* files = new QMimeData;
    files->setUrls({QUrl::fromLocalFile(notAPicture)});
    QGuiApplication::clipboard()->setMimeData(files);
    // True means only that the paste was taken up. Whether a picture comes of it is known later,
    // and a failure is reported by the alert.
    EXPECT_TRUE(tab.controller->insertion().pasteImage());
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, 5000)) << "read off the main thread, then refused";
    EXPECT_TRUE(alerts.takeFirst().at(0).value<Alert>().informativeText.contains("notes.png"));
    EXPECT_EQ(tab.live().items.size(), before + 1);
    // The clipboard is shared by the whole process, so it is emptied for the tests that run after
    // this one.
    QGuiApplication::clipboard()->clear();
}

TEST(ExplorationElementInsertion, DroppedFilesAreReadAndInsertedWhereTheyLand)
{
    Tab tab;
    QSignalSpy alerts(&tab.controller->insertion(), &ExplorationElementInsertion::alertRequested);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dot.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes(20, 10));
    file.close();
    const size_t before = tab.live().items.size();
    // The position is given when the reading starts and must still be the one used when the item
    // is added later.
    tab.controller->insertion().insertImageFile(path, ItemPosition::relative(Anchor::topLeft, 24, 24));
    EXPECT_EQ(tab.live().items.size(), before) << "not read on the main thread";
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab.live().items.size() == before + 1; }, 5000));
    EXPECT_EQ(tab.last().fields().position, ItemPosition::relative(Anchor::topLeft, 24, 24));
    // A file that is not there is also noticed only on reading, so its alert has to be waited for.
    // It names the file.
    tab.controller->insertion().insertImageFile(dir.filePath(QStringLiteral("gone.png")), std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.count() == 1; }, 5000));
    EXPECT_TRUE(alerts.takeFirst().at(0).value<Alert>().informativeText.contains("gone.png"));
}

// A panel asks a column's kind of what the chart shows: the page's summary
// of the rows it received wins, the chart's own table answers otherwise,
// and a column in neither has no kind.
TEST(ExplorationElementInsertion, AColumnsKindIsThePagesSummaryElseTheChartsTable)
{
    Tab tab;
    ExplorationPanelDelegate delegate(tab.controller->chartCommit(), tab.controller->previews(),
        tab.controller->items(), *tab.pipeline.document, tab.core, [](const QString&) { });
    EXPECT_EQ(delegate.columnKind(QStringLiteral("a")), DataKind::numeric) << "before the page's summary: the table";
    // The two raw strings are joined by the compiler into one JSON text. It calls "a" temporal,
    // against the numeric column of the chart's table, so the two sources disagree on purpose.
    tab.core.receiveScriptMessage(QStringLiteral("dataSummary"),
        QStringLiteral(R"json({"rowCount":2,"columns":[{"name":"a","kind":"temporal","extent":[0,10],"categoryCount":0},)json"
                       R"json({"name":"SUM(b)","kind":"numeric","extent":[1,2],"categoryCount":0}]})json"));
    ASSERT_TRUE(tab.core.dataSummary());
    // "a" takes the summary's kind over the table's, and "SUM(b)" exists in the summary alone.
    // "region" and "b" are not in the summary, so the table answers for them.
    const struct {
        const char* column;
        std::optional<DataKind> kind;
    } cases[] = {
        {"a", DataKind::temporal},
        {"SUM(b)", DataKind::numeric},
        {"region", DataKind::categorical},
        {"b", DataKind::numeric},
        {"missing", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(delegate.columnKind(QString::fromLatin1(c.column)), c.kind) << c.column;
}

TEST(ExplorationElementDropOverlay, DropsAndTextClicksResolveOnThePlot)
{
    QWidget parent;
    parent.resize(400, 300);
    ExplorationElementDropOverlay overlay(&parent);
    overlay.resize(400, 300);
    // With a margin of 50 on every side the plot runs from (50, 50) to (350, 250), and its centre
    // is (200, 150). The expected positions below follow from this.
    overlay.setMarginProvider([] { return QMarginsF(50, 50, 50, 50); }); // a 300 × 200 plot
    std::vector<std::pair<ExplorationElementKind, ItemPosition>> drops;
    std::vector<std::pair<QString, ItemPosition>> files;
    std::vector<std::pair<ItemPosition, QPointF>> texts;
    // The handlers are given by position: a click with the text tool, then a dropped element kind,
    // then a dropped file.
    overlay.setHandlers({[&](const ItemPosition& p, QPointF at) { texts.emplace_back(p, at); },
        [&](ExplorationElementKind k, const ItemPosition& p) { drops.emplace_back(k, p); },
        [&](const QString& f, const ItemPosition& p) { files.emplace_back(f, p); }});

    QMimeData legend;
    legend.setData(QString::fromLatin1(explorationElementMimeType), "legend");
    EXPECT_FALSE(overlay.dragEntered(legend, {170, 140})) << "refused outside editing";
    overlay.setAccepting(true);
    // The point is 3 below the title target, near enough to snap. The target lies 28 above the
    // plot's top edge, at 50 - 28 = 22.
    EXPECT_TRUE(overlay.dragEntered(legend, {200, 25}));
    EXPECT_TRUE(overlay.isSnapped());
    EXPECT_EQ(overlay.indicatorPoint(), QPointF(200, 22)) << "the title target";
    EXPECT_TRUE(overlay.dropped(legend, {170, 140}));
    ASSERT_EQ(drops.size(), 1u);
    // This drop does not snap, so it is measured from the plot's centre: (170 - 200, 140 - 150) =
    // (-30, -10).
    EXPECT_EQ(drops[0].second, ItemPosition::relative(Anchor::center, -30, -10));
    EXPECT_FALSE(overlay.activeKind());

    QMimeData unknown;
    unknown.setData(QString::fromLatin1(explorationElementMimeType), "sticker");
    EXPECT_FALSE(overlay.dragEntered(unknown, {100, 100}));
    QMimeData oversized;
    // The data ends in a valid kind but is padded with 100 spaces, and the overlay does not accept
    // it.
    oversized.setData(QString::fromLatin1(explorationElementMimeType), QByteArray(100, ' ') + "text");
    EXPECT_FALSE(overlay.dragEntered(oversized, {100, 100}));

    QMimeData pictures;
    // The text file between the two pictures is left out and does not use up an offset: the second
    // picture lands at 24, not 48.
    pictures.setUrls({QUrl::fromLocalFile("/tmp/a.png"), QUrl::fromLocalFile("/tmp/notes.txt"),
        QUrl::fromLocalFile("/tmp/b.jpg")});
    EXPECT_EQ(ExplorationElementDropOverlay::elementKind(pictures), ExplorationElementKind::image);
    EXPECT_TRUE(overlay.dropped(pictures, {50, 50}));
    ASSERT_EQ(files.size(), 2u);
    // The drop point (50, 50) is the plot's top left corner, so the first file gets the offset (0,
    // 0).
    EXPECT_EQ(files[0].second, ItemPosition::relative(Anchor::topLeft, 0, 0));
    EXPECT_EQ(files[1].first, "/tmp/b.jpg");
    EXPECT_EQ(files[1].second, ItemPosition::relative(Anchor::topLeft, 24, 24));

    EXPECT_FALSE(overlay.clicked({200, 150})) << "the text tool is off";
    overlay.setTextToolActive(true);
    // A click snaps like a drag does. It is made at y 27, yet both the position and the point
    // handed over are those of the title target at 22.
    EXPECT_TRUE(overlay.clicked({200, 27}));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].first, ItemPosition::relative(Anchor::top, 0, -28));
    EXPECT_EQ(texts[0].second, QPointF(200, 22));
    EXPECT_FALSE(overlay.isTextToolActive()) << "one click, one text";
}

TEST(ExplorationElementDropOverlay, TheToolbarShowsTheElementGroupWhileEditing)
{
    ExplorationContentToolbar toolbar;
    toolbar.resize(1600, 40); // every button in the bar, none in its overflow
    toolbar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
    // Outside editing the toolbar offers the chart interactions and hides the element actions.
    // Turning the group on swaps the two sets.
    EXPECT_FALSE(toolbar.addTextAction()->isVisible());
    EXPECT_TRUE(toolbar.interactionAction(ExplorationChartInteraction::line)->isVisible());
    toolbar.showEditingGroup(true);
    EXPECT_TRUE(toolbar.addTextAction()->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return toolbar.annotationButton()->isVisible(); }, 2000)) << "laid out later";
    EXPECT_FALSE(toolbar.interactionAction(ExplorationChartInteraction::line)->isVisible());
    // The spies are made after the group is shown, so they count just the triggers below.
    QSignalSpy text(&toolbar, &ExplorationContentToolbar::addTextRequested);
    QSignalSpy elements(&toolbar, &ExplorationContentToolbar::elementRequested);
    toolbar.addTextAction()->trigger();
    EXPECT_EQ(text.count(), 1);
    // Triggering only asks for the tool. If the action checked itself, it would look active even
    // when the request is refused.
    EXPECT_FALSE(toolbar.addTextAction()->isChecked()) << "the controller says when the tool is on";
    toolbar.setTextToolActive(true);
    EXPECT_TRUE(toolbar.addTextAction()->isChecked());
    toolbar.addLegendAction()->trigger();
    toolbar.annotationMenu()->actions().at(2)->trigger();
    ASSERT_EQ(elements.count(), 2);
    // The signal at index 0 came from the legend action, so the box chosen from the menu is at
    // index 1.
    EXPECT_EQ(elements.at(1).at(0).value<ExplorationElementKind>(), ExplorationElementKind::annotationBox);
}
