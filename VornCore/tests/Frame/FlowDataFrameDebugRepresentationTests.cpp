/*
 * Pins the text of a frame's debug dump line by line. Each test builds a frame graph with the
 * shared builders, splits the printed text into lines, and then compares the list or looks for a
 * heading and checks its neighbours by distance. Indentation is part of what is compared, so a
 * change in nesting depth fails these tests just as a change in wording does.
 */
#include "FrameTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace vorn;
using namespace vorn::testing;

namespace {

// Splits at line feeds only. A final line feed adds no empty entry, so lines.back() is the last
// line printed.
std::vector<std::string> dumpLines(const FlowDataFrame& frame)
{
    std::ostringstream out;
    frame.printDebugRepresentation(out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(FlowDataFrameDebugRepresentation, LocalFrameWithoutStepsPrintsTenLines)
{
    auto frame = localFrame("/data/my sales.csv", "");
    const auto* local = frame->source().as<LocalFlowSource>();
    const auto lines = dumpLines(*frame);
    // An empty name still prints its quotes, the space in the path becomes %20 in the URL, and
    // without steps there is no Transforms heading at all. Two ids appear, the frame's at the top
    // and the source's under its details.
    const std::vector<std::string> expected = {
        "=== FlowDataFrame Debug Representation ===",
        "ID: " + frame->id().toString(),
        "Name: \"\"",
        "Source Type: local",
        "Source Title: \"" + frame->source().title() + "\"",
        "Number of Transforms: 0",
        "Source Details:",
        "  ID: " + local->id().toString(),
        "  Local File URL: file:///data/my%20sales.csv",
        "==========================================",
    };
    EXPECT_EQ(lines, expected);
}

TEST(FlowDataFrameDebugRepresentation, StepsAreListedWithKindAndTitle)
{
    auto frame = localFrame("/data/x.csv");
    frame->addTransform(castTo("price"));
    const auto lines = dumpLines(*frame);
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[5], "Number of Transforms: 1");
    EXPECT_EQ(lines[6], "Transforms:");
    EXPECT_EQ(lines[7], "  [0] columnCast - " + frame->transforms()[0].title());
}

TEST(FlowDataFrameDebugRepresentation, UnionSidesAreNestedAtLevelThree)
{
    auto left = localFrame("/data/l.csv", "Left");
    auto right = localFrame("/data/r.csv", "Right");
    const auto lines = dumpLines(*unionFrame(left, right));
    const auto at = std::find(lines.begin(), lines.end(), "  Union Source:");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "    Left Source: Left");
    EXPECT_EQ(*(at + 2), "    Left Frame Details:");
    EXPECT_EQ(*(at + 3), "      --- Nested FlowDataFrame ---");
    EXPECT_EQ(*(at + 4), "      ID: " + left->id().toString());
    // The nested dump ends after its source details, without a closing line.
    const auto rightAt = std::find(lines.begin(), lines.end(), "    Right Source: Right");
    ASSERT_NE(rightAt, lines.end());
    // One line before the right heading is the last line of the left dump. The nested frame is
    // printed at indent six and its source details two deeper, hence eight spaces.
    EXPECT_EQ(*(rightAt - 1), "        Local File URL: file:///data/l.csv");
    EXPECT_EQ(lines.back(), "==========================================");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "=========================================="), 1);
}

TEST(FlowDataFrameDebugRepresentation, UserQueryPrintsQueryFramesAndLocations)
{
    auto a = localFrame("/data/a.csv", "A");
    auto b = localFrame("/data/b.csv", "B");
    // The query text is 17 characters long, so index 60 lies past its end; the locations are
    // printed as given.
    auto query = queryFrame({a, b}, {FrameReferenceLocation(a->id().toString(), 14), FrameReferenceLocation(b->id().toString(), 60)},
        "SELECT *\r\nFROM x\n");
    const auto lines = dumpLines(*query);
    const auto at = std::find(lines.begin(), lines.end(), "  User Query Source: Custom SQL");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "    Query:");
    // The text holds three breaks, CR, LF and the final LF, so it splits into four pieces, of
    // which the second and the last are empty.
    EXPECT_EQ(*(at + 2), "      SELECT *");
    EXPECT_EQ(*(at + 3), "      ") << "CR LF counts as two breaks";
    EXPECT_EQ(*(at + 4), "      FROM x");
    EXPECT_EQ(*(at + 5), "      ") << "a final break leaves an empty last piece";
    EXPECT_EQ(*(at + 6), "    Referenced Frames (2):");
    EXPECT_EQ(*(at + 7), "      [0] A (ID: " + a->id().toString() + ")");
    EXPECT_EQ(*(at + 8), "          Frame Details:");
    EXPECT_EQ(*(at + 9), "          --- Nested FlowDataFrame ---");
    // Searched for by text because the nested dumps of both frames lie in between.
    const auto locations = std::find(lines.begin(), lines.end(), "    Referenced Frame Locations (2):");
    ASSERT_NE(locations, lines.end());
    EXPECT_EQ(*(locations + 1), "      [0] " + a->id().toString() + " (in-Query Index: 14)");
    EXPECT_EQ(*(locations + 2), "      [1] " + b->id().toString() + " (in-Query Index: 60)");
}

TEST(FlowDataFrameDebugRepresentation, QueryWithoutFramesPrintsNoneAndNoLocations)
{
    // A location is passed without any frame, to show that its heading is left out even then.
    auto query = queryFrame({}, {FrameReferenceLocation("X", 1)});
    const auto lines = dumpLines(*query);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    Referenced Frames: None"), lines.end());
    for (const auto& line : lines)
        EXPECT_EQ(line.find("Referenced Frame Locations"), std::string::npos);
}

TEST(FlowDataFrameDebugRepresentation, CyclicGraphIsShownOncePerPath)
{
    auto a = queryFrame({}, {}, "SELECT 1", "A");
    // The frame has to exist before its source can refer to it, so it starts with no frames and
    // gets the self-referring source afterwards.
    a->setSource(AnyFlowSource(UserProvidedQueryFlowSource("SELECT 1", {a}, {})));
    const auto lines = dumpLines(*a);
    EXPECT_EQ(lines.back(), "==========================================");
    // The bound is a loose ceiling: a walk that kept following the cycle would print far more than
    // this, or never return.
    EXPECT_LT(lines.size(), 40u);
}
