/*
 * Checks how the inspector decides which frames and which cell text it shows. The first fixture
 * calls the free selection functions directly on a document with two frames and a chart; the
 * second puts a body state on top, fed through a notification centre of its own. Input reaches
 * that state as a posted notification with the document as sender, or through refresh(), which
 * reads the selected tab. Spies count the state's own signals, so the tests also prove that
 * ignored input announces nothing.
 */
#include "TabsTestSupport.h"

#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Inspector/InspectorBodyState.h"
#include "VornTrevani/Inspector/InspectorSelection.h"
#include "VornTrevani/Tabs/FramePageKinds.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::addFrame;

// The chart is an item of the document but no frame, which makes it the counterexample in the
// tests that must skip or keep frames.
class InspectorSelection : public ::testing::Test {
protected:
    InspectorSelection()
    {
        first = addFrame(*document, "first");
        second = addFrame(*document, "second");
        chart = DataChart::make(document.get(), "Revenue", first->id());
        document->itemsManager()->insertItem({chart}, false);
    }

    // Gives the exact written form of an id, the only form in which framesNamed accepts it.
    QString idText(const DocumentItem& item) const { return QString::fromStdString(item.id().toString()); }

    // Stands before the document, which is made from it, so that it is also destroyed after it.
    test::RecordingEnvironment environment;
    std::unique_ptr<Document> document = test::tabbedDocument(environment, {DataChart::itemKind()});
    DataFramePtr first;
    DataFramePtr second;
    std::shared_ptr<DataChart> chart;
};

TEST_F(InspectorSelection, ASelectedTabShowsTheFrameItsLookupNames)
{
    // A page tab's id is no item's: the lookup (the window's page registry)
    // says which frame it shows.
    const Uuid pageTab = derivedUuid(second->id(), "Lineage");
    // Answers for the page tab itself and passes other ids to the plain item lookup, because a
    // given lookup replaces the plain one entirely.
    const TabItemLookup pages = [&](const Document&, const Uuid& tabId) -> DocumentItemPtr {
        return tabId == pageTab ? second : itemWithTabId(*document, tabId);
    };
    EXPECT_EQ(refreshedSelectedFrames(*document, pageTab, {first->id()}, pages), std::vector<Uuid>{second->id()});
    EXPECT_EQ(refreshedSelectedFrames(*document, second->id(), {first->id()}, pages), std::vector<Uuid>{second->id()});
    // An empty function counts as no lookup. The derived id then finds no item, and the current
    // frames stay.
    EXPECT_EQ(refreshedSelectedFrames(*document, pageTab, {first->id()}, {}), std::vector<Uuid>{first->id()})
        << "without a lookup only an item's own id names it";
    EXPECT_EQ(refreshedSelectedFrames(*document, second->id(), {first->id()}, {}), std::vector<Uuid>{second->id()});
}

TEST_F(InspectorSelection, AChartTabKeepsTheFramesAndNoTabReadsTheSelection)
{
    EXPECT_EQ(refreshedSelectedFrames(*document, chart->id(), {first->id()}, {}), std::vector<Uuid>{first->id()})
        << "a tab that is no frame changes nothing";
    // An id that names nothing is treated like a chart tab: the current frames stay and are not
    // cleared.
    EXPECT_EQ(refreshedSelectedFrames(*document, Uuid::random(), {first->id()}, {}), std::vector<Uuid>{first->id()});

    document->updateSelectionManager([&](DocumentSelectionManager& selection) {
        selection.select({second->id(), chart->id(), Uuid::random()});
    });
    // Without a tab the current frames play no part: first is passed in but does not come back.
    EXPECT_EQ(refreshedSelectedFrames(*document, std::nullopt, {first->id()}, {}), std::vector<Uuid>{second->id()})
        << "ids of no item and items that are no frame are skipped";
    document->updateSelectionManager([&](DocumentSelectionManager& selection) { selection.select({}); });
    // An empty selection clears the frames, in contrast to an unresolvable tab, which keeps them.
    EXPECT_TRUE(refreshedSelectedFrames(*document, std::nullopt, {first->id()}, {}).empty());
}

TEST_F(InspectorSelection, ANotificationsIdsNameFramesByTheirOwnIdsOnly)
{
    // The result follows the order of the texts, second before first, and not the order in which
    // the frames were added.
    EXPECT_EQ(framesNamed(*document, {idText(*chart), idText(*second), QStringLiteral("nonsense"), idText(*first)}),
        (std::vector<Uuid>{second->id(), first->id()}));
    EXPECT_TRUE(framesNamed(*document, {QString::fromStdString(derivedUuid(first->id(), framePageKinds::profile.name()).toString())})
            .empty())
        << "derived tab ids are not tried";
    // The lowered text still parses to the same id, but it differs from what toString() writes and
    // is therefore skipped.
    EXPECT_TRUE(framesNamed(*document, {idText(*first).toLower()}).empty()) << "compared exactly";
}

// The body's state over a centre of its own.
class InspectorBody : public InspectorSelection {
protected:
    // Leaving out userInfo posts an empty map, which the tests use as a notification without a
    // payload.
    void post(const NotificationName& name, QObject* sender, QVariantMap userInfo = {})
    {
        center.post(name, sender, std::move(userInfo));
    }

    // Declared before the state, which is given its address, so that it outlives the state.
    NotificationCenter center;
    // The window's page registry in small: a profile tab shows its frame.
    InspectorBodyState state{*document, &center, nullptr, [](const Document& owner, const Uuid& tabId) {
        // Compares the tab id with each frame's own id and with the profile id derived from it, so
        // the frame behind a tab is found without taking the derived id apart.
        for (const DataFramePtr& frame : owner.frames())
            if (frame->id() == tabId || derivedUuid(frame->id(), framePageKinds::profile.name()) == tabId)
                return DocumentItemPtr(frame);
        return DocumentItemPtr();
    }};
};

TEST_F(InspectorBody, FollowsSelectedFramesChangedOfItsOwnDocumentOnly)
{
    EXPECT_TRUE(state.selectedFrameIds().empty()) << "a new window with nothing selected";
    QSignalSpy changed(&state, &InspectorBodyState::selectedFramesChanged);
    const QString key = NotificationKeys::selectedFrameIds();

    post(NotificationNames::selectedFramesChanged(), document.get(), {{key, QStringList{idText(*chart), idText(*first)}}});
    EXPECT_EQ(state.selectedFrameIds(), std::vector<Uuid>{first->id()}) << "a chart and a frame: the frame";
    EXPECT_EQ(state.shownFrame(), first);

    // A real second document, built from the same services, so only the sender's identity sets its
    // notification apart.
    Document other(environment.services());
    post(NotificationNames::selectedFramesChanged(), &other, {{key, QStringList{idText(*second)}}});
    post(NotificationNames::selectedFramesChanged(), nullptr, {{key, QStringList{idText(*second)}}});
    post(NotificationNames::selectedFramesChanged(), document.get());
    // The key is right but the value is a number. It must be ignored and not read as an empty
    // list, which would clear the selection.
    post(NotificationNames::selectedFramesChanged(), document.get(), {{key, 3}});
    post(NotificationNames::selectedFramesChanged(), document.get(), {{QStringLiteral("frames"), QStringList{idText(*second)}}});
    EXPECT_EQ(state.selectedFrameIds(), std::vector<Uuid>{first->id()})
        << "another document, no object, no payload, a wrong type or key: ignored";

    post(NotificationNames::selectedFramesChanged(), document.get(), {{key, QStringList{idText(*first), idText(*second)}}});
    EXPECT_EQ(state.selectedFrames().size(), 2u);
    // With two frames there is no single one to show, so shownFrame() is null although the
    // selection is not empty.
    EXPECT_FALSE(state.shownFrame()) << "Multiple Selection";
    post(NotificationNames::selectedFramesChanged(), document.get(), {{key, QStringList{}}});
    EXPECT_TRUE(state.selectedFrameIds().empty()) << "an empty list: No Selection";
    // The three announcements are the single frame, the pair and the empty list; the five ignored
    // posts add none.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(InspectorBody, ASelectedTabsNotificationShowsTheFrameTheTabShows)
{
    // The tab bar names the tab, whose id is a profile page's derived one.
    const QString profileTab = QString::fromStdString(derivedUuid(second->id(), framePageKinds::profile.name()).toString());
    post(NotificationNames::selectedFramesChanged(), document.get(),
        {{NotificationKeys::selectedFrameIds(), QStringList{profileTab}}});
    EXPECT_EQ(state.shownFrame(), second) << "at once, not only when the inspector is shown again";
    // The payload is well formed, so it is taken, but its only text names no frame. The result is
    // an empty selection, unlike a malformed payload, which leaves the old frames in place.
    post(NotificationNames::selectedFramesChanged(), document.get(),
        {{NotificationKeys::selectedFrameIds(), QStringList{profileTab.toLower()}}});
    EXPECT_TRUE(state.selectedFrameIds().empty()) << "an id's text is compared exactly";
}

TEST_F(InspectorBody, RefreshReadsTheSelectedTabAndADeletedFrameDropsOut)
{
    tabBarManager(*document)->openTab(DocumentTabBarItem::profile(*second), false);
    // Needed here because this test posts no notification: refresh() reads the tab that was just
    // opened.
    state.refresh();
    EXPECT_EQ(state.shownFrame(), second) << "through the profile tab's derived id";

    QSignalSpy changed(&state, &InspectorBodyState::selectedFramesChanged);
    // The fixture still holds a pointer to second, so the object stays alive. The state has to go
    // by what the document contains, not by whether the frame exists.
    document->itemsManager()->deleteItems({second}, true);
    // Only a lower bound, so a deletion may announce itself more than once.
    EXPECT_GE(changed.count(), 1);
    EXPECT_FALSE(state.shownFrame());
    EXPECT_TRUE(state.selectedFrames().empty());
}

TEST_F(InspectorBody, TheCellTextFollowsTheCellNotifications)
{
    const QString key = NotificationKeys::cellValue();
    QSignalSpy changed(&state, &InspectorBodyState::selectedCellTextChanged);
    EXPECT_FALSE(state.selectedCellText());

    post(NotificationNames::selectedCellChanged(), document.get(), {{key, QStringLiteral("hello")}});
    EXPECT_EQ(state.selectedCellText(), QStringLiteral("hello"));
    post(NotificationNames::selectedCellChanged(), document.get(), {{key, 42}});
    EXPECT_EQ(state.selectedCellText(), QStringLiteral("hello")) << "a value that is no text changes nothing";
    post(NotificationNames::selectedCellChanged(), document.get());
    EXPECT_EQ(state.selectedCellText(), QStringLiteral("hello")) << "no payload changes nothing";
    Document other(environment.services());
    post(NotificationNames::selectedCellChanged(), &other, {{key, QStringLiteral("elsewhere")}});
    post(NotificationNames::selectedCellDeselected(), &other);
    EXPECT_EQ(state.selectedCellText(), QStringLiteral("hello")) << "another document's table";

    // A null QString inside a valid QVariant is still a text, while the invalid QVariant posted
    // next means no value.
    post(NotificationNames::selectedCellChanged(), document.get(), {{key, QString()}});
    EXPECT_EQ(state.selectedCellText(), QString()) << "an empty text is a text";
    post(NotificationNames::selectedCellChanged(), document.get(), {{key, QVariant()}});
    EXPECT_FALSE(state.selectedCellText()) << "the table's NULL cell";
    // Sets a text again first; otherwise the missing key would find the value already empty and
    // prove nothing.
    post(NotificationNames::selectedCellChanged(), document.get(), {{key, QStringLiteral("again")}});
    // A map that has entries but lacks the key clears the text, whereas the empty map above
    // changed nothing.
    post(NotificationNames::selectedCellChanged(), document.get(), {{QStringLiteral("other"), 1}});
    EXPECT_FALSE(state.selectedCellText()) << "the key missing: no value";
    post(NotificationNames::selectedCellChanged(), document.get(), {{key, QStringLiteral("again")}});
    post(NotificationNames::selectedCellDeselected(), document.get());
    EXPECT_FALSE(state.selectedCellText());
    // Counts hello, the empty text, NULL, again, the missing key, again and the deselection. The
    // number also shows that going from NULL to an empty text or back would be a change of its
    // own.
    EXPECT_EQ(changed.count(), 7);
}

// Sort order and filter are stored by frame id, so a frame that was never written reads as the
// defaults instead of taking over another frame's values.
TEST_F(InspectorBody, EachFrameKeepsItsOwnPendingComposition)
{
    QSignalSpy changed(&state, &InspectorBodyState::compositionChanged);
    state.setSortOrder(first->id(), ColumnSortOrder::ascending);
    FilterState filter{{Filter::typed(QStringLiteral("id"))}, QString()};
    state.setFilterState(first->id(), filter);
    EXPECT_EQ(state.sortOrder(second->id()), ColumnSortOrder::none) << "a frame met for the first time";
    EXPECT_EQ(state.filterState(second->id()), FilterState());
    EXPECT_EQ(state.sortOrder(first->id()), ColumnSortOrder::ascending);
    EXPECT_EQ(state.filterState(first->id()), filter);
    state.setFilterState(first->id(), filter);
    // One announcement for the sort order and one for the first filter write; the repeated filter
    // equals the stored one.
    EXPECT_EQ(changed.count(), 2) << "an unchanged write announces nothing";
    // The signal's first argument is the id of the frame concerned, so a listener can skip other
    // frames.
    EXPECT_EQ(changed.at(0).at(0).value<Uuid>(), first->id());
}

} // namespace
} // namespace vorn
