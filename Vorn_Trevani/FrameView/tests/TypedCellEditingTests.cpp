/*
 * Drives applyTypedCellEdit on a frame of a document and reads the outcome from the frame's
 * transforms, its runner's column priority, the recorded events and the alerts. The typed text
 * decides the path: a value that fits the column's type adds one replace step, a wider number adds
 * two steps starting with a cast, and text that is no number asks before it adds anything.
 */
#include "DocumentTestSupport.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/FrameView/TypedCellEditing.h"
#include "VornTrevani/Pipeline/FrameRunner.h"

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Transforms/ColumnCastTransform.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>

#include <gtest/gtest.h>

namespace vorn {
namespace {

class TypedCellEditingTest : public ::testing::Test {
protected:
    TypedCellEditingTest()
        : document(environment.services())
    {
        frame = DataFrame::make(&document, test::flowFrame("orders"));
    }
    [[nodiscard]] const std::vector<AnyTransform>& steps() const { return frame->flowDataFrame()->transforms(); }

    // Declaration order matters: the document is built from the environment's services, so the
    // environment must be constructed first and destroyed last.
    test::RecordingEnvironment environment;
    Document document;
    DataFramePtr frame;
};

TEST_F(TypedCellEditingTest, AValueOfTheTypeIsOneReplaceStep)
{
    EXPECT_TRUE(applyTypedCellEdit(*frame, "n", CastableType::Integer(), AnyDatabaseValue(int32_t(1)), "2",
        &document.undoManager()));
    // A fatal assertion, because the next line indexes the steps.
    ASSERT_EQ(steps().size(), 1u);
    EXPECT_TRUE(steps()[0].as<ReplaceValuesTransform>());
    EXPECT_EQ(frameRunner(*frame).columnsPriority(), (std::vector<std::string> {"n"}));
    EXPECT_EQ(environment.events, (std::vector<QString> {"Replace Column Values"}));
}

TEST_F(TypedCellEditingTest, AWiderValueCastsAndReplacesInOneUndoEntry)
{
    // 300 is beyond the 127 an int8_t can hold but fits 16 bits, hence the cast to SmallInt.
    EXPECT_TRUE(applyTypedCellEdit(*frame, "n", CastableType::TinyInt(), AnyDatabaseValue(int8_t(1)), "300",
        &document.undoManager()));
    ASSERT_EQ(steps().size(), 2u);
    EXPECT_EQ(steps()[0].as<ColumnCastTransform>()->toType, CastableType::SmallInt());
    // Appended as they are: the column keeps its place and no replacement is counted.
    EXPECT_TRUE(frameRunner(*frame).columnsPriority().empty());
    EXPECT_TRUE(environment.events.empty());
    // A single undo must remove both the cast and the step after it.
    document.undoManager().undo();
    EXPECT_TRUE(steps().empty());
}

TEST_F(TypedCellEditingTest, TextInANumberColumnAsksBeforeCastingToString)
{
    // The answer is set before the edit because the alert is answered during the call; cancelling
    // leaves the frame without steps.
    environment.alerts.answer("Cancel");
    EXPECT_FALSE(applyTypedCellEdit(*frame, "n", CastableType::Integer(), AnyDatabaseValue(int32_t(1)), "abc",
        &document.undoManager()));
    EXPECT_TRUE(steps().empty());

    environment.alerts.answer("Cast to String");
    EXPECT_TRUE(applyTypedCellEdit(*frame, "n", CastableType::Integer(), AnyDatabaseValue(int32_t(1)), "abc",
        &document.undoManager()));
    ASSERT_EQ(steps().size(), 2u);
    EXPECT_EQ(steps()[0].as<ColumnCastTransform>()->toType, CastableType::String());
    EXPECT_TRUE(frameRunner(*frame).columnsPriority().empty());
    EXPECT_EQ(environment.alerts.presented()[0].message, "Cast to String?");
}

} // namespace
} // namespace vorn
