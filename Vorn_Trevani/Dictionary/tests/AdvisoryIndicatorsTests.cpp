// What the advisory indicators count, and their click.

#include "DocumentTestSupport.h"

#include "VornTrevani/Dictionary/AdvisoryIndicators.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Carries no error details: the count goes by the advisory's type, and the details are optional.
Advisory errorOf(const DataFrame& frame)
{
    return Advisory(frame.id(), frame.name(), FlowSourceType::local, AdvisoryType::errorCompute, std::nullopt);
}

Advisory optimizationOf(const DataFrame& frame)
{
    return Advisory(frame.id(), frame.name(), FlowSourceType::local, AdvisoryType::optimizationMissingDescriptions);
}

// Inserts the frame as an item of the document, which is what makes its advisories count as
// visible.
std::shared_ptr<DataFrame> addFrame(Document& document, const std::string& name)
{
    auto frame = DataFrame::make(&document, flowFrame(name), QRectF(0, 0, 400, 300));
    document.itemsManager()->insertItem({frame}, false);
    return frame;
}

// An advisory counts when its type belongs to the category and its frame is a visible item. The
// list is built before the frames are taken away, so it still names all three.
TEST(AdvisoryIndicators, CountOnlyTheCategorysAdvisoriesOfVisibleItems)
{
    RecordingEnvironment environment;
    Document document(environment.services());
    const auto orders = addFrame(document, "orders");
    const auto hidden = addFrame(document, "hidden");
    const auto removed = addFrame(document, "removed");
    const std::vector<Advisory> advisories{errorOf(*orders), errorOf(*hidden), errorOf(*removed),
                                           optimizationOf(*orders), errorOf(*orders)};
    // With false as the second argument the item stays in the document as a hidden one; with true,
    // on the next line, the document no longer finds it. Both ways must take the frame's
    // advisories out of the count.
    document.itemsManager()->removeItems({hidden}, false, false);
    document.itemsManager()->removeItems({removed}, true, false);
    ASSERT_TRUE(hidden->isHidden());
    ASSERT_FALSE(document.item(removed->id()));

    // Of the four errors, the first and the last belong to orders; those of the hidden and the
    // removed frame are skipped, which leaves two.
    EXPECT_EQ(visibleAdvisoryCount(document, advisories, AdvisoryCategory::error), 2);
    EXPECT_EQ(visibleAdvisoryCount(document, advisories, AdvisoryCategory::optimization), 1);
    EXPECT_EQ(visibleAdvisoryCount(document, advisories, AdvisoryCategory::warning), 0);
    EXPECT_EQ(visibleAdvisoryCount(document, {}, AdvisoryCategory::error), 0);
}

// A summary is the frame's name, a colon, the title and then the description, built here from the
// advisory itself so that a change of wording does not break the test.
TEST(AdvisoryIndicators, SummariesSayWhatTheVisibleAdvisoriesReport)
{
    RecordingEnvironment environment;
    Document document(environment.services());
    const auto orders = addFrame(document, "orders");
    const auto hidden = addFrame(document, "hidden");
    document.itemsManager()->removeItems({hidden}, false, false);
    const Advisory unread(orders->id(), orders->name(), FlowSourceType::local,
        std::vector<UnreadLines>{{"/data/orders.csv", 3, {8, 1008, 2008}}});
    const std::vector<Advisory> advisories{unread, errorOf(*orders), errorOf(*hidden)};

    const QStringList warnings = visibleAdvisorySummaries(document, advisories, AdvisoryCategory::warning);
    ASSERT_EQ(warnings.size(), 1);
    const QString expected = QStringLiteral("orders: ") + QString::fromStdString(unread.title()) + QLatin1Char(' ')
        + QString::fromStdString(unread.description());
    EXPECT_EQ(warnings.front(), expected);
    EXPECT_TRUE(warnings.front().contains(QStringLiteral("1008"))) << warnings.front().toStdString();
    EXPECT_EQ(visibleAdvisorySummaries(document, advisories, AdvisoryCategory::error).size(), 1)
        << "a hidden frame's advisory is not told";
    // The last argument limits the number of summaries: three matching advisories give two lines.
    EXPECT_EQ(visibleAdvisorySummaries(document, {unread, unread, unread}, AdvisoryCategory::warning, 2).size(), 2);
}

// Keeps the last state it was given and counts the calls, which tells an unneeded second opening
// from none at all. The second argument of setCollapsed is ignored.
class RecordingPane : public CollapsiblePane {
public:
    bool collapsed = true;
    int calls = 0;
    [[nodiscard]] bool isCollapsed() const override { return collapsed; }
    void setCollapsed(bool value, bool) override
    {
        collapsed = value;
        ++calls;
    }
};

TEST(AdvisoryIndicators, AClickOpensTheSidebarOnItsIssuesSection)
{
    RecordingEnvironment environment;
    Document document(environment.services());
    DocumentLayoutManager& layout = *document.layoutManager();

    showProjectIssues(document);
    EXPECT_EQ(layout.sidebarSection(), SidebarSectionType::advisory) << "switches also without the window's sidebar";

    // Moves away from the advisory section, as otherwise the next call would have no switch to
    // show.
    layout.setSidebarSection(SidebarSectionType::document);
    RecordingPane sidebar;
    layout.sidebarItem = &sidebar;
    showProjectIssues(document);
    EXPECT_FALSE(sidebar.collapsed);
    EXPECT_EQ(layout.sidebarSection(), SidebarSectionType::advisory);
    showProjectIssues(document);
    EXPECT_EQ(sidebar.calls, 1) << "an open sidebar is left open";
    // The event is recorded for each of the three calls, also for the one without a sidebar and
    // the one that found it open.
    EXPECT_EQ(environment.events, std::vector<QString>(3, QStringLiteral("Show Project Issues")));
}

} // namespace
