// Replacing one frame inside a frame's source tree: only the path to it is
// rebuilt, everything else stays the same object, and cycles and runaway
// depths from a damaged project are refused.

#include "VornTrevani/Profile/FrameReferenceReplacement.h"

#include <VornCore/Sources/FileUrl.h>
#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Each call makes a new id, so two frames of the same name are still different frames.
FlowDataFramePtr fileFrame(const std::string& name)
{
    return FlowDataFrame::make(Uuid::random(), name, AnyFlowSource(LocalFlowSource(FileUrl("/data/" + name + ".csv"))));
}

FlowDataFramePtr joinFrame(const std::string& name, FlowDataFramePtr a, FlowDataFramePtr b)
{
    return FlowDataFrame::make(Uuid::random(), name, AnyFlowSource(JoinFlowSource(std::move(a), std::move(b), {}, FrameJoinType::inner)));
}

} // namespace

TEST(FrameReferenceReplacement, OnlyThePathToTheReplacedFrameIsRebuilt)
{
    const auto a = fileFrame("a");
    const auto b = fileFrame("b");
    const auto root = joinFrame("root", a, b);
    // Shares b's id and source but is another object under another name, so the pointer
    // comparisons below can tell the two apart.
    const auto replacement = FlowDataFrame::make(b->id(), "b edited", b->source());

    // When the searched id is the root's own, the replacement itself is returned.
    EXPECT_EQ(replacingReferences(root, root->id(), replacement), replacement);
    // With no match the very same object has to come back, not an equal copy; this lets a caller
    // detect "nothing changed" by comparing pointers.
    EXPECT_EQ(replacingReferences(root, Uuid::random(), replacement), root);
    EXPECT_EQ(replacingReferences(a, Uuid::random(), replacement), a);

    const auto result = replacingReferences(root, b->id(), replacement);
    ASSERT_NE(result, root);
    // The rebuilt root is a new object that keeps its id and name, and the join inside it keeps
    // its id and type. Only the second frame differs.
    EXPECT_EQ(result->id(), root->id());
    EXPECT_EQ(result->name(), "root");
    const auto* join = result->source().as<JoinFlowSource>();
    const auto* before = root->source().as<JoinFlowSource>();
    ASSERT_TRUE(join);
    EXPECT_EQ(join->frame1(), a);
    EXPECT_EQ(join->frame2(), replacement);
    EXPECT_EQ(join->id(), before->id());
    EXPECT_EQ(join->joinType(), before->joinType());
    EXPECT_EQ(before->frame2(), b); // the original is untouched
}

TEST(FrameReferenceReplacement, AQueryKeepsItsUnchangedFramesAndReplacesDeepInside)
{
    const auto first = fileFrame("first");
    const auto deep = fileFrame("deep");
    const auto middle = FlowDataFrame::make(
        Uuid::random(), "middle", AnyFlowSource(UnionFlowSource(fileFrame("other"), deep, {})));
    const auto third = fileFrame("third");
    // The frame to replace sits two levels down: the query refers to middle, whose union holds
    // deep as its second frame.
    const auto root = FlowDataFrame::make(Uuid::random(), "query",
        AnyFlowSource(UserProvidedQueryFlowSource("SELECT 1", {first, middle, third}, {})));
    // This replacement has an id of its own, which shows that the match goes by the id passed in,
    // not by the replacement's.
    const auto replacement = fileFrame("new deep");
    const auto result = replacingReferences(root, deep->id(), replacement);
    const auto* query = result->source().as<UserProvidedQueryFlowSource>();
    ASSERT_TRUE(query);
    ASSERT_EQ(query->referencedFrames().size(), 3u);
    EXPECT_EQ(query->referencedFrames()[0], first);
    // Position matters in the list: the first and third entries stay the same objects, while the
    // second is rebuilt in place under its old id.
    EXPECT_NE(query->referencedFrames()[1], middle);
    EXPECT_EQ(query->referencedFrames()[1]->id(), middle->id());
    EXPECT_EQ(query->referencedFrames()[1]->source().as<UnionFlowSource>()->frame2(), replacement);
    EXPECT_EQ(query->referencedFrames()[2], third);
    EXPECT_EQ(query->query(), "SELECT 1");
}

TEST(FrameReferenceReplacement, CyclesAndRunawayDepthsAreRefused)
{
    const auto a = fileFrame("a");
    const auto b = joinFrame("b", fileFrame("c"), a);
    // The loop can only be closed afterwards, since b needs a to exist when it is made.
    a->setSource(AnyFlowSource(UnionFlowSource(b, fileFrame("d"), {}))); // a → b → a
    // The random id matches no frame, so the walk cannot end early on a hit and has to meet the
    // loop.
    EXPECT_THROW((void)replacingReferences(a, Uuid::random(), fileFrame("x")), FrameReferenceError);
    a->setSource(AnyFlowSource(LocalFlowSource(FileUrl("/data/a.csv")))); // no leak of the loop

    FlowDataFramePtr chain = fileFrame("leaf");
    // Nests five joins more than the limit, again searching for an id that is not there, so the
    // depth alone causes the refusal.
    for (int i = 0; i < maxFrameReferenceDepth + 5; ++i)
        chain = joinFrame("level", chain, fileFrame("side"));
    EXPECT_THROW((void)replacingReferences(chain, Uuid::random(), fileFrame("x")), FrameReferenceError);
    // The same frame twice in a tree (no cycle) is replaced at both places.
    const auto shared = fileFrame("shared");
    // The cycle check may only look at the current path. One that refused every frame seen before
    // would reject this tree, where shared is reached twice side by side.
    const auto twice = joinFrame("twice", shared, shared);
    const auto replacement = fileFrame("new");
    const auto result = replacingReferences(twice, shared->id(), replacement);
    EXPECT_EQ(result->source().as<JoinFlowSource>()->frame1(), replacement);
    EXPECT_EQ(result->source().as<JoinFlowSource>()->frame2(), replacement);
}
