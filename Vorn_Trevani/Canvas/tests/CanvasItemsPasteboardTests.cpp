// Copied canvas items on the clipboard: the payload a copy writes, and what a
// paste makes of it in the same or another project (names, places, remapped
// references, one undo step); payloads that do not read paste nothing.

#include "DocumentTestSupport.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Canvas/CanvasItemsPasteboard.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

#include <QMimeData>

#include <gtest/gtest.h>

#include <memory>

using namespace vorn;
using namespace vorn::test;

namespace {

struct Project {
    // Has to stay before the document, which is built from its services. Members are created in
    // the order they are declared and destroyed in reverse, so the environment also outlives the
    // document.
    RecordingEnvironment environment;
    Document document{environment.services(), DocumentFeatures{{DataChart::itemKind()}, {}}};
    // The frames come before the folder and the chart, whose initialisers read their ids. Making
    // an item does not add it to the document; the constructor does that with setItems.
    std::shared_ptr<DataFrame> sales = DataFrame::make(&document, flowFrame("Sales"), QRectF(3000, 2000, 600, 400));
    std::shared_ptr<DataFrame> other = DataFrame::make(&document, flowFrame("Other"), QRectF(100, 100, 500, 500));
    std::shared_ptr<DataFolder> folder = DataFolder::make(&document, "Reports", {sales->id(), other->id()});
    std::shared_ptr<DataChart> chart = DataChart::make(&document, "Revenue", sales->id());

    Project()
    {
        chart->setCanvasLink(CanvasChartLink{Uuid::random(), QRectF(10, 20, 700, 300), 4});
        // A random id that matches none of the items, so that the paste test can see it being
        // cleared on the copy.
        chart->setDynamicFrameId(Uuid::random());
        document.setItems({sales, other, folder, chart});
    }

    // Returns every match, so a test can tell a name that is absent from one that was given twice.
    std::vector<DocumentItemPtr> itemsNamed(const std::string& name) const
    {
        std::vector<DocumentItemPtr> found;
        for (const DocumentItemPtr& item : document.items())
            if (item->name() == name)
                found.push_back(item);
        return found;
    }
};

// Gives null when the list is empty or the item is of another kind. A wrong count is recorded but
// does not stop the test, so callers assert the pointer before using it.
template <class Kind>
std::shared_ptr<Kind> only(const std::vector<DocumentItemPtr>& items)
{
    EXPECT_EQ(items.size(), 1u);
    return items.empty() ? nullptr : std::dynamic_pointer_cast<Kind>(items.front());
}

} // namespace

TEST(CanvasItemsPasteboard, CopyWritesThePayloadAndTheNamesOfFramesThenCharts)
{
    Project p;
    // The chart is asked for first, yet the text names the frame first: the order follows the
    // kinds of item, not the ids passed in.
    const auto mime = canvasItemsMimeData(p.document, {p.chart->id(), p.sales->id(), p.folder->id()});
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->text(), "Sales\nRevenue") << "folders are not listed";
    const Json payload = Json::parse(mime->data(PasteboardTypes::canvasItems()).toStdString());
    std::vector<std::string> keys;
    for (auto it = payload.begin(); it != payload.end(); ++it)
        keys.push_back(it.key());
    // The order of the keys is compared too, not just which ones are there.
    EXPECT_EQ(keys, (std::vector<std::string>{"documentId", "dataFrames", "folders", "explorations"}));
    EXPECT_EQ(payload["documentId"], p.document.id().toString());
    EXPECT_EQ(payload["dataFrames"].size(), 1u);
    EXPECT_EQ(payload["folders"].size(), 1u);
    EXPECT_EQ(payload["explorations"].size(), 1u);

    const auto foldersOnly = canvasItemsMimeData(p.document, {p.folder->id()});
    ASSERT_TRUE(foldersOnly);
    // Folders alone still make a payload; only the plain text stays empty.
    EXPECT_EQ(foldersOnly->text(), "");
    EXPECT_FALSE(canvasItemsMimeData(p.document, {Uuid::random()})) << "nothing found, nothing to copy";
}

TEST(CanvasItemsPasteboard, PasteCascadesCopiesWithUniqueNamesAndRemappedReferencesInOneUndoStep)
{
    Project p;
    const auto mime = canvasItemsMimeData(p.document, {p.sales->id(), p.other->id(), p.folder->id(), p.chart->id()});
    ASSERT_TRUE(mime);
    // Taken before the paste, so it is the lowest position that lies above every item already
    // there.
    const double front = p.document.nextZOrder();
    const size_t before = p.document.items().size();
    // Each copy with a place on the canvas goes 50 further right and down than the one before:
    // sales at 1000, other at 1050, the chart at 1100. The folder takes no step.
    ASSERT_EQ(pasteCanvasItems(p.document, *mime, QPointF(1000, 1000)), CanvasItemsPaste::pasted);
    ASSERT_EQ(p.document.items().size(), before + 4);

    const auto sales = only<DataFrame>(p.itemsNamed("Copy of Sales"));
    const auto other = only<DataFrame>(p.itemsNamed("Copy of Other"));
    const auto folder = only<DataFolder>(p.itemsNamed("Copy of Reports"));
    const auto chart = only<DataChart>(p.itemsNamed("Copy of Revenue"));
    ASSERT_TRUE(sales && other && folder && chart);
    EXPECT_NE(sales->id(), p.sales->id());
    EXPECT_EQ(sales->rect(), QRectF(1000, 1000, 600, 400)) << "the copy's size at the paste location";
    EXPECT_EQ(other->rect(), QRectF(1050, 1050, 500, 500));
    ASSERT_TRUE(chart->canvasLink());
    EXPECT_EQ(chart->canvasLink()->rect, QRectF(1100, 1100, 700, 300)) << "charts continue the frames' cascade";
    // The link gets an id of its own, so the copy and its original do not share one on the canvas.
    EXPECT_NE(chart->canvasLink()->id, p.chart->canvasLink()->id);
    EXPECT_EQ(chart->datasetFrameId(), sales->id()) << "a chart copied with its frame reads the copy";
    EXPECT_FALSE(chart->dynamicFrameId()) << "the original's query frame is not shared";
    EXPECT_EQ(folder->childrenIds(), (std::vector<Uuid>{sales->id(), other->id()}));
    EXPECT_GE(sales->zOrder(), front);
    EXPECT_LT(sales->zOrder(), other->zOrder());
    EXPECT_LT(other->zOrder(), chart->zOrder()) << "stacked above everything, in payload order";

    ASSERT_EQ(pasteCanvasItems(p.document, *mime, QPointF(0, 0)), CanvasItemsPaste::pasted);
    EXPECT_EQ(p.itemsNamed("Copy of Sales_1").size(), 1u) << "a second paste names its copies anew";

    // The first undo takes back the second paste only, all four items at once; the second undo
    // brings the count back to where it started.
    p.document.undoManager().undo();
    EXPECT_TRUE(p.itemsNamed("Copy of Sales_1").empty());
    EXPECT_EQ(p.itemsNamed("Copy of Sales").size(), 1u) << "one undo takes one whole paste";
    p.document.undoManager().undo();
    EXPECT_EQ(p.document.items().size(), before);
}

TEST(CanvasItemsPasteboard, IntoAnotherProjectReferencesThatWereNotCopiedStayOrGo)
{
    Project source;
    const auto mime = canvasItemsMimeData(source.document, {source.folder->id(), source.chart->id(), source.other->id()});
    ASSERT_TRUE(mime);
    // Has items of the same names as the source, so the copies are looked up by their "Copy of"
    // names and the count has to rise by exactly three.
    Project target;
    const size_t before = target.document.items().size();
    ASSERT_EQ(pasteCanvasItems(target.document, *mime, std::nullopt), CanvasItemsPaste::pasted);
    EXPECT_EQ(target.document.items().size(), before + 3);
    const auto other = only<DataFrame>(target.itemsNamed("Copy of Other"));
    const auto folder = only<DataFolder>(target.itemsNamed("Copy of Reports"));
    const auto chart = only<DataChart>(target.itemsNamed("Copy of Revenue"));
    ASSERT_TRUE(other && folder && chart);
    EXPECT_EQ(other->rect().topLeft(), QPointF(0, 0)) << "no canvas loaded: the cascade starts at the origin";
    EXPECT_EQ(chart->canvasLink()->rect.topLeft(), QPointF(50, 50));
    EXPECT_EQ(folder->childrenIds(), std::vector<Uuid>{other->id()}) << "children not copied are dropped";
    // Unlike a folder's children, the chart's frame id is neither dropped nor changed when the
    // frame was not in the payload.
    EXPECT_EQ(chart->datasetFrameId(), source.sales->id()) << "a frame not copied keeps its id";
}

TEST(CanvasItemsPasteboard, ALegacyCanvasChartPutsItsChartOnTheCanvas)
{
    Project p;
    const std::string chartId = Uuid::random().toString();
    // The entry in canvasCharts points at its chart through explorationId. Its rect is written as
    // [[x, y], [width, height]]: the size of 320 by 240 is kept, while the position (5, 5) gives
    // way to the paste location. The payload has no "folders" key and is still read.
    const std::string payload = R"({"documentId":")" + Uuid::random().toString() + R"(","dataFrames":[],
        "explorations":[{"id":")" + chartId + R"(","name":"Old"}],
        "canvasCharts":[{"id":")" + Uuid::random().toString() + R"(","name":"Old","explorationId":")" + chartId
        + R"(","rect":[[5,5],[320,240]],"zOrder":2}]})";
    QMimeData mime;
    mime.setData(PasteboardTypes::canvasItems(), QByteArray::fromStdString(payload));
    ASSERT_EQ(pasteCanvasItems(p.document, mime, QPointF(700, 800)), CanvasItemsPaste::pasted);
    const auto chart = only<DataChart>(p.itemsNamed("Copy of Old"));
    ASSERT_TRUE(chart && chart->canvasLink());
    EXPECT_EQ(chart->canvasLink()->rect, QRectF(700, 800, 320, 240));
}

class UnreadablePayload : public ::testing::TestWithParam<const char*> {};

TEST_P(UnreadablePayload, PastesNothing)
{
    Project p;
    const size_t before = p.document.items().size();
    QMimeData mime;
    mime.setData(PasteboardTypes::canvasItems(), QByteArray(GetParam()));
    EXPECT_EQ(pasteCanvasItems(p.document, mime, QPointF(0, 0)), CanvasItemsPaste::unreadable);
    EXPECT_EQ(p.document.items().size(), before);
    // Filling the project does not count as an edit, so the flag would show a change made by the
    // failed paste.
    EXPECT_FALSE(p.document.isEdited());
    EXPECT_FALSE(p.environment.capturedMessages.empty()) << "reported to the crash-reporting client";
}

// In order: broken JSON, an array instead of an object, no documentId, a documentId that is no
// UUID, no dataFrames, a frame whose id is a number, folders that are not a list, and a chart
// without an id. One bad entry is enough to refuse the whole payload.
INSTANTIATE_TEST_SUITE_P(CanvasItemsPasteboard, UnreadablePayload,
    ::testing::Values("{broken", "[]", R"({"dataFrames":[]})", R"({"documentId":"not-a-uuid","dataFrames":[]})",
        R"({"documentId":"11111111-1111-4111-8111-111111111111"})",
        R"({"documentId":"11111111-1111-4111-8111-111111111111","dataFrames":[{"id":3}]})",
        R"({"documentId":"11111111-1111-4111-8111-111111111111","dataFrames":[],"folders":{}})",
        R"({"documentId":"11111111-1111-4111-8111-111111111111","dataFrames":[],"explorations":[{"name":"no id"}]})"));

TEST(CanvasItemsPasteboard, AClipboardWithoutCanvasItemsPastesNothingQuietly)
{
    Project p;
    QMimeData mime;
    mime.setText("Sales");
    // Plain text without the canvas item format is an ordinary clipboard, not an error, so the
    // result is "nothing" rather than "unreadable" and no message is captured.
    EXPECT_EQ(pasteCanvasItems(p.document, mime, std::nullopt), CanvasItemsPaste::nothing);
    EXPECT_TRUE(p.environment.capturedMessages.empty());
}
