// The change history's tab page as its own registration: the one call makes
// its kind of tab (stored as "ChangeHistory", a page of a frame, the clock
// symbol), and the tab of a frame's change history (the id derived with
// "ChangeHistory", as projects store it) is built as the frame's
// ChangeHistoryView, and no other tab id is.

#include "PipelineTestSupport.h"

#include "VornTrevani/ChangeHistoryViews/ChangeHistoryPageRegistration.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryView.h"
#include "VornTrevani/Document/DerivedUuid.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/FramePageKinds.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vorn {
namespace {

TEST(ChangeHistoryPageRegistration, TheFramesChangeHistoryTabIsBuiltAsItsChangeHistoryView)
{
    test::PipelineDocument fixture;
    const auto frame = fixture.addFileFrame(fixture.writeFile("a.csv", test::generatedCsv(4)), "orders");
    DocumentPageRegistry pages;
    registerChangeHistoryPage(pages);

    EXPECT_EQ(pages.lookUp(*fixture.document, frame->id()).page, nullptr) << "the frame's own tab is not this page";
    EXPECT_EQ(pages.lookUp(*fixture.document, derivedUuid(frame->id(), "Profile")).page, nullptr);

    const DocumentPageRegistry::Lookup lookup = pages.lookUp(*fixture.document, derivedUuid(frame->id(), "ChangeHistory"));
    ASSERT_NE(lookup.page, nullptr);
    EXPECT_EQ(lookup.page->tabType, framePageKinds::changeHistory);
    const std::optional<TabKind> kind = findTabKind(framePageKinds::changeHistory);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->family, DocumentItemFamily::frame);
    EXPECT_EQ(DocumentTabBarItem::changeHistory(*frame)->iconSymbolName(), QStringLiteral("clock"));
    EXPECT_EQ(lookup.matchedItem, frame);
    QWidget window;
    QWidget* page = lookup.page->make(lookup.matchedItem, *fixture.document, &window);
    auto* history = qobject_cast<ChangeHistoryView*>(page);
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->parentWidget(), &window);
    delete page;
    backgroundPool().waitForDone(30000);
    test::drainEvents();
    EXPECT_TRUE(test::settleFrame(fixture, *frame));
}

} // namespace
} // namespace vorn
