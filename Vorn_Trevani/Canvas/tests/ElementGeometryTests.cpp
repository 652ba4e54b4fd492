// Writing finished gestures back into the document's items, and which
// element views a reconcile makes.

#include "DocumentTestSupport.h"

#include "VornTrevani/Canvas/ElementGeometry.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Writes finished gestures into a document with two data frames and plans element views from a
// list of items. For a gesture, the returned answer, the count of itemsChanged signals and the
// edited flag have to agree. For a plan, the inputs are the items, the ids that already have views
// and the ids whose views are still being made.
struct Canvas {
    RecordingEnvironment environment;
    Document document{environment.services()};
    std::shared_ptr<DataFrame> orders = DataFrame::make(&document, flowFrame("orders"), QRectF(0, 0, 400, 200));
    std::shared_ptr<DataFrame> customers = DataFrame::make(&document, flowFrame("customers"), QRectF(0, 400, 400, 200));
    int listChanges = 0;

    Canvas()
    {
        document.setItems({orders, customers});
        // Clearing the edited state after setItems and connecting last lets each test start
        // unedited with a count of 0.
        document.updateChangeCount(Document::ChangeKind::cleared);
        QObject::connect(&document, &Document::itemsChanged, [this] { ++listChanges; });
    }
};

} // namespace

TEST(ElementGeometry, AFinishedGestureIsOneSavedChangeOfTheItemList)
{
    Canvas canvas;
    // Only `orders` really changes: `customers` gets its old rectangle again and the third id is
    // unknown. One change among three entries is enough for true.
    EXPECT_TRUE(applyElementGeometry(canvas.document,
        {{canvas.orders->id(), {100, 100, 500, 300}, 7}, {canvas.customers->id(), {0, 400, 400, 200}, 0},
            {Uuid::random(), {1, 1, 1, 1}, 1}}));
    EXPECT_EQ(canvas.orders->rect(), QRectF(100, 100, 500, 300));
    EXPECT_EQ(canvas.orders->zOrder(), 7);
    EXPECT_EQ(canvas.listChanges, 1);
    EXPECT_TRUE(canvas.document.isEdited()) << "closing must ask to save the new layout";
}

TEST(ElementGeometry, NothingDifferentOrUnstorableChangesNothing)
{
    Canvas canvas;
    EXPECT_FALSE(applyElementGeometry(canvas.document, {{canvas.orders->id(), {0, 0, 400, 200}, 0}}));
    // NaN equals nothing, not even itself, so a plain comparison with the old rectangle would take
    // it for a change.
    EXPECT_FALSE(applyElementGeometry(
        canvas.document, {{canvas.orders->id(), {qQNaN(), 0, 400, 200}, qInf()}, {Uuid::random(), {5, 5, 5, 5}, 3}}));
    EXPECT_EQ(canvas.orders->rect(), QRectF(0, 0, 400, 200));
    EXPECT_EQ(canvas.listChanges, 0);
    EXPECT_FALSE(canvas.document.isEdited());
}

TEST(ElementViewPlan, MakesOneViewPerVisibleItemEvenWhenReconciledTwice)
{
    Canvas canvas;
    auto hidden = DataFrame::make(&canvas.document, flowFrame("draft"), QRectF(0, 800, 400, 200));
    hidden->setHidden(true);
    // `orders` is listed twice and `hidden` is not to be shown, so four entries give two views, in
    // list order.
    const std::vector<DocumentItemPtr> items{canvas.orders, canvas.customers, hidden, canvas.orders};
    const Uuid gone = Uuid::random();

    const ElementViewPlan first = planElementViews(items, {gone}, {});
    ASSERT_EQ(first.toCreate.size(), 2u);
    EXPECT_EQ(first.toCreate[0], canvas.orders);
    EXPECT_EQ(first.toCreate[1], canvas.customers);
    EXPECT_EQ(first.toRemove, std::vector<Uuid>{gone});

    // A second reconcile before the first one's views exist makes none.
    const ElementViewPlan second = planElementViews(items, {}, {canvas.orders->id(), canvas.customers->id()});
    EXPECT_TRUE(second.toCreate.empty());
    // A view of an item that was hidden since goes.
    const ElementViewPlan third = planElementViews(items, {canvas.orders->id(), hidden->id()}, {});
    // `orders` has its view and keeps it, `hidden` loses its own, and only `customers` still needs
    // one.
    EXPECT_EQ(third.toRemove, std::vector<Uuid>{hidden->id()});
    EXPECT_EQ(third.toCreate, std::vector<DocumentItemPtr>{canvas.customers});
}
