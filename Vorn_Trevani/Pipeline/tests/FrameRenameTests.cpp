// A frame's advisories carry its current name, whether or not a controller
// serves the frame.

#include "PipelineTestSupport.h"

#include "VornTrevani/Document/DocumentItemsManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Runs one rename scenario for each row of a parameterized test. Errors are reported on two
// frames, one frame is renamed either through the items manager or directly on the frame, and
// after the events are drained the names are read back from the advisory list. The second frame is
// the control: its name must not move. Rows with a controller also check who announced the rename,
// and rows that go through the items manager check undo.
struct RenameCase {
    const char* name;
    bool withController;
    bool throughItemsManager; // else the frame's own name changes
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RenameCase; without it a failure prints the row's raw bytes.
void PrintTo(const RenameCase& c, std::ostream* out)
{
    *out << c.name;
}

class FrameRename : public testing::TestWithParam<RenameCase> {};

std::vector<std::string> frameNamesOf(const DocumentAdvisoryCenterManager& advisories, const Uuid& frameId)
{
    // Duplicates are kept on purpose: two errors on one frame give two entries, so an advisory
    // left with the old name shows. Non-error advisories are skipped because a computed frame also
    // has one about missing descriptions, which frames without a controller would lack.
    std::vector<std::string> names;
    for (const Advisory& advisory : advisories.advisories())
        if (advisory.frameId() == frameId && advisory.isError())
            names.push_back(advisory.frameName());
    return names;
}

} // namespace

TEST_P(FrameRename, TheFramesAdvisoriesTakeTheNewNameAndOtherFramesKeepTheirs)
{
    const RenameCase& c = GetParam();
    PipelineDocument fixture(c.withController);
    const auto frame = fixture.addQueryFrame("SELECT 1 AS n", "orders");
    const auto other = fixture.addQueryFrame("SELECT 2 AS n", "stock");
    if (c.withController) {
        // Only for rows with a controller, since settleFrame dereferences it. Settling first keeps
        // the frames' initial computations from mixing their announcements with those of the
        // rename.
        ASSERT_TRUE(settleFrame(fixture, *frame));
        ASSERT_TRUE(settleFrame(fixture, *other));
    }
    fixture.advisories().reportFrameError(*frame, VornError("Binder Error"), ErrorSource::computeFrame);
    fixture.advisories().reportFrameError(*frame, VornError("filter failed"), ErrorSource::computeFilters);
    fixture.advisories().reportFrameError(*other, VornError("Binder Error"), ErrorSource::computeFrame);
    // The spy and the cleared recorder start after the reports, so what they hold comes from the
    // rename.
    QSignalSpy announced(&fixture.advisories(), &DocumentAdvisoryCenterManager::advisoriesChanged);
    fixture.changes->clear();

    if (c.throughItemsManager)
        ASSERT_FALSE(fixture.document->itemsManager()->renameItem(frame->id(), "sales", &fixture.document->undoManager()));
    else
        frame->setName("sales");
    drainEvents();

    EXPECT_EQ(frameNamesOf(fixture.advisories(), frame->id()), (std::vector<std::string>{"sales", "sales"}));
    EXPECT_EQ(frameNamesOf(fixture.advisories(), other->id()), (std::vector<std::string>{"stock"}));
    if (c.withController) {
        const auto renamed = fixture.changes->naming(FrameChange::name);
        ASSERT_EQ(renamed.size(), 1u);
        EXPECT_EQ(renamed.front().frameId, frame->id()) << "only the renamed frame's controller tells";
    }
    if (c.throughItemsManager) {
        EXPECT_FALSE(announced.isEmpty())
            << "a rename of the item announces the renamed list";
        // Undo renames the advisories back.
        fixture.document->undoManager().undo();
        drainEvents();
        EXPECT_EQ(frameNamesOf(fixture.advisories(), frame->id()), (std::vector<std::string>{"orders", "orders"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, FrameRename,
    testing::Values(RenameCase{"item rename, with controller", true, true},
        RenameCase{"item rename, without controller", false, true},
        RenameCase{"frame's own name, with controller", true, false}),
    [](const testing::TestParamInfo<RenameCase>& row) {
        // Test names may hold only letters, digits and underscores, so "item rename, with
        // controller" becomes "item_rename__with_controller". The cast is needed because
        // std::isalnum is undefined for negative char values.
        std::string name = row.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });
