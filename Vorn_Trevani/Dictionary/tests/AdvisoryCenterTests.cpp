// The document's advisory centre as the frame pipeline feeds it: error
// advisories per frame and kind, their removal, and the engine's findings
// about a column after its value counts.

#include "DocumentTestSupport.h"

#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"

#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

struct Fixture {
    RecordingEnvironment environment;
    Document document{environment.services(),
        DocumentFeatures{{}, {DocumentCoreEngineManager::managerType(), DocumentAdvisoryCenterManager::managerType()}}};
    DocumentAdvisoryCenterManager& centre = *document.manager<DocumentAdvisoryCenterManager>();
    FrameChangeRecorder changes{document};

    Fixture()
    {
        environment.observe(AdvisoryNotifications::advisoriesDidChange());
    }
};

std::vector<AdvisoryType> types(const DocumentAdvisoryCenterManager& centre)
{
    std::vector<AdvisoryType> out;
    for (const Advisory& advisory : centre.advisories())
        out.push_back(advisory.type());
    return out;
}

} // namespace

TEST(AdvisoryCenter, AFramesErrorOfOneKindIsReplacedAndRemovedAloneOrWithTheOthers)
{
    Fixture fixture;
    const auto frame = DataFrame::make(&fixture.document, flowFrame("sales"));
    const auto other = DataFrame::make(&fixture.document, flowFrame("costs"));
    fixture.document.frameController(*frame);
    fixture.document.frameController(*other);
    fixture.centre.reportFrameError(*frame, VornError("first"), ErrorSource::computeFrame);
    fixture.centre.reportFrameError(*other, VornError("other"), ErrorSource::computeFrame);
    fixture.centre.reportFrameError(*frame, VornError("filter"), ErrorSource::computeFilters);
    fixture.centre.reportFrameError(*frame, VornError("second"), ErrorSource::computeFrame);
    fixture.centre.reportFrameError(*frame, VornError("export"), ErrorSource::exportToFile);
    EXPECT_EQ(types(fixture.centre),
        (std::vector<AdvisoryType>{AdvisoryType::errorCompute, AdvisoryType::errorFilter, AdvisoryType::errorCompute}));
    EXPECT_EQ(fixture.centre.advisories().back().error()->message(), "second");
    EXPECT_EQ(fixture.changes.naming(FrameChange::error).size(), 4u) << "an export error is not recorded";
    ASSERT_TRUE(frame->state()->error);
    EXPECT_EQ(frame->state()->error->message(), "filter") << "the frame shows its first error advisory";
    EXPECT_EQ(other->state()->error->message(), "other");

    fixture.environment.notifications.clear();
    fixture.changes.clear();
    fixture.centre.removeFrameError(frame->id(), ErrorSource::computeFrame);
    EXPECT_EQ(types(fixture.centre), (std::vector<AdvisoryType>{AdvisoryType::errorCompute, AdvisoryType::errorFilter}));
    fixture.centre.removeFrameError(frame->id(), ErrorSource::computeFrame);
    EXPECT_EQ(fixture.changes.naming(FrameChange::error).size(), 1u) << "nothing removed, nothing announced";
    EXPECT_FALSE(frame->state()->error);

    fixture.centre.removeAdvisories(frame->id());
    ASSERT_EQ(fixture.centre.advisories().size(), 1u);
    EXPECT_EQ(fixture.centre.advisories().front().frameId(), other->id());
    fixture.centre.removeAdvisories(frame->id());
    EXPECT_EQ(fixture.changes.naming(FrameChange::error).size(), 2u);
    for (const auto& announcement : fixture.changes.announcements)
        EXPECT_EQ(announcement.frameId, frame->id()) << "the other frame's controller says nothing";
    EXPECT_EQ(fixture.environment.posted(AdvisoryNotifications::advisoriesDidChange()).size(), 3u)
        << "every assignment is announced, also an unchanged list";
}

TEST(AdvisoryCenter, AColumnsFindingsArriveAfterItsUpdateAndReplaceItsEarlierOnes)
{
    Fixture fixture;
    const auto frame = DataFrame::make(&fixture.document,
        FlowDataFrame::make(Uuid::random(), "q",
            AnyFlowSource(UserProvidedQueryFlowSource("SELECT CAST(range AS VARCHAR) AS amount FROM range(100)", {}, {}))));
    fixture.centre.reportFrameError(*frame, VornError("earlier"), ErrorSource::computeFrame);
    fixture.centre.scheduleUpdate(*frame, "amount");
    fixture.centre.scheduleUpdate(*frame, "amount");
    fixture.centre.waitForUpdates();
    ASSERT_TRUE(processEventsUntil([&] { return fixture.centre.advisories().size() > 1; }));
    drainEvents();
    const auto found = types(fixture.centre);
    EXPECT_EQ(found.front(), AdvisoryType::errorCompute) << "an update leaves the frame-level advisories";
    EXPECT_EQ(std::count(found.begin(), found.end(), AdvisoryType::suggestionPotentialNumber), 1)
        << "the second update replaced the first's findings";
}

TEST(AdvisoryCenter, AFramesUnreadLinesAreOneWarningThatFollowsEachComputation)
{
    Fixture fixture;
    const auto frame = DataFrame::make(&fixture.document, flowFrame("sales"));
    const auto other = DataFrame::make(&fixture.document, flowFrame("costs"));
    const std::vector<UnreadLines> three{{"/data/sales.csv", 3, {501, 1501, 2501}}};
    const auto announced = [&] { return fixture.environment.posted(AdvisoryNotifications::advisoriesDidChange()).size(); };

    fixture.centre.reportUnreadLines(*frame, {});
    EXPECT_EQ(announced(), 0u) << "no lines, no warning, nothing to announce";
    fixture.centre.reportUnreadLines(*frame, three);
    fixture.centre.reportFrameError(*other, VornError("other"), ErrorSource::computeFrame);
    fixture.centre.reportUnreadLines(*frame, three);
    EXPECT_EQ(types(fixture.centre), (std::vector<AdvisoryType>{AdvisoryType::warningUnreadLines, AdvisoryType::errorCompute}));
    EXPECT_EQ(announced(), 2u) << "the same lines again change nothing";
    EXPECT_EQ(fixture.centre.advisories().front().unreadLines(), three);
    EXPECT_EQ(fixture.centre.advisories().front().frameName(), "sales");

    // Other lines replace the warning; the frame's errors come and go beside it.
    const std::vector<UnreadLines> one{{"/data/sales.csv", 1, {1201}}};
    fixture.centre.reportUnreadLines(*frame, one);
    fixture.centre.reportFrameError(*frame, VornError("failed"), ErrorSource::computeFrame);
    fixture.centre.removeAdvisories(frame->id());
    EXPECT_EQ(types(fixture.centre), (std::vector<AdvisoryType>{AdvisoryType::errorCompute, AdvisoryType::warningUnreadLines}));
    EXPECT_EQ(fixture.centre.advisories().back().unreadLines(), one);

    // A computation that reads every line removes it.
    fixture.centre.reportUnreadLines(*frame, {});
    EXPECT_EQ(types(fixture.centre), (std::vector<AdvisoryType>{AdvisoryType::errorCompute}));
}
