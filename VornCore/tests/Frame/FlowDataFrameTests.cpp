/*
 * Follows frames through copying, equality, JSON and transfer data, change signals, walks over the
 * graph of source frames, and edits recorded with an undo manager. The steps used are column casts
 * told apart by their column, so a step list can be compared as a short list of names. The editing
 * tests share one path: edit, undo, perhaps redo, and check the order of the steps after each,
 * along with their ids where later actions depend on them. Two tests close a cycle by replacing a
 * frame's source once the frame exists.
 */
#include "FrameTestSupport.h"

#include "VornCore/Foundation/UndoManager.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::testing;

namespace {

// Every step of the frame must be a column cast, because the typed pointer is dereferenced without
// a check.
std::vector<std::string> columnsOf(const FlowDataFrame& frame)
{
    std::vector<std::string> out;
    for (const auto& step : frame.transforms())
        out.push_back(step.as<ColumnCastTransform>()->column);
    return out;
}

// Installs the whole list at once and without an undo manager, so a test that edits the frame
// afterwards finds only its own actions on the undo stack.
FlowDataFramePtr frameWithSteps(const std::vector<std::string>& columns)
{
    auto frame = localFrame("/data/sales.csv");
    std::vector<AnyTransform> steps;
    for (const auto& column : columns)
        steps.emplace_back(castTo(column));
    frame->setTransforms(steps);
    return frame;
}

} // namespace

TEST(FlowDataFrame, CopyGetsNewIdAndStaysEqual)
{
    auto frame = frameWithSteps({"a", "b"});
    auto copy = FlowDataFrame::copy(*frame);
    EXPECT_NE(copy->id(), frame->id());
    EXPECT_EQ(copy->name(), frame->name());
    EXPECT_EQ(*copy, *frame);
    // The copy is a new frame holding the same steps: only the frame's id is replaced, while step
    // ids carry over.
    EXPECT_EQ(copy->transforms()[0].id(), frame->transforms()[0].id());

    copy->setName("Other name");
    EXPECT_EQ(*copy, *frame) << "names take no part in equality";
    copy->addTransform(castTo("c"));
    EXPECT_FALSE(*copy == *frame);
    EXPECT_FALSE(*localFrame("/data/other.csv") == *localFrame("/data/sales.csv"));
}

TEST(FlowDataFrame, JsonWritesMembersInOrderAndRoundTrips)
{
    auto frame = frameWithSteps({"price"});
    const Json json = frame->toJson();
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"id", "source", "transforms", "name"}));
    EXPECT_EQ(json["id"], frame->id().toString());

    // Going through text instead of handing over the tree also covers writing and parsing.
    auto decoded = FlowDataFrame::fromJson(json::parse(json.dump()));
    EXPECT_EQ(decoded->id(), frame->id());
    EXPECT_EQ(decoded->name(), frame->name());
    EXPECT_EQ(*decoded, *frame);
    EXPECT_EQ(decoded->transforms()[0].id(), frame->transforms()[0].id());

    // A frame without steps still writes an empty array, since decoding refuses a document with no
    // transforms member.
    auto empty = localFrame("/data/x.csv");
    EXPECT_EQ(empty->toJson()["transforms"], Json::array());
}

TEST(FlowDataFrame, AStepWhoseSettingsNameAnotherKindKeepsItsFrame)
{
    // Written elsewhere: the cast's settings carry a trim step's tag.
    auto frame = frameWithSteps({"price", "qty"});
    Json json = frame->toJson();
    json["transforms"][1]["base"]["transformType"] = "trim";
    const auto decoded = FlowDataFrame::fromJson(json::parse(json.dump()));
    EXPECT_EQ(*decoded, *frame);
    EXPECT_EQ(columnsOf(*decoded), (std::vector<std::string>{"price", "qty"}));
    // Writing the decoded frame gives the cast's own tag again; the stray one is not carried
    // along.
    EXPECT_EQ(decoded->toJson(), frame->toJson());
}

TEST(FlowDataFrame, TransferRepresentationKeepsTheId)
{
    auto frame = frameWithSteps({"price"});
    auto received = FlowDataFrame::fromTransferData(frame->transferData());
    EXPECT_EQ(received->id(), frame->id());
    EXPECT_EQ(*received, *frame);
    EXPECT_EQ(FlowDataFrame::contentType, "com.vorn-trevani.vornproj");
    // Text that does not parse surfaces as DecodingError as well, so a caller has one exception
    // type to handle.
    EXPECT_THROW(FlowDataFrame::fromTransferData("{not json"), DecodingError);
}

TEST(FlowDataFrame, DecodingRejectsAnyBadMember)
{
    const Json good = frameWithSteps({"price"})->toJson();
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    const std::vector<Case> cases = {
        {"missing name", [](Json& j) { j.erase("name"); }},
        {"missing id", [](Json& j) { j.erase("id"); }},
        {"missing transforms", [](Json& j) { j.erase("transforms"); }},
        {"missing source", [](Json& j) { j.erase("source"); }},
        {"id not a UUID", [](Json& j) { j["id"] = "frame-1"; }},
        {"name not a string", [](Json& j) { j["name"] = 3; }},
        {"transforms not an array", [](Json& j) { j["transforms"] = Json::object(); }},
        {"a bad step", [](Json& j) { j["transforms"][0]["type"] = "Trim"; }},
        {"not an object", [](Json& j) { j = Json::array(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a fresh copy of the good document, so a refusal can only come from that
        // one change.
        Json spoiled = good;
        c.spoil(spoiled);
        EXPECT_THROW(FlowDataFrame::fromJson(spoiled), DecodingError);
    }
    // Members that are not known are ignored, in contrast to missing or mistyped ones.
    Json extra = good;
    extra["unknown"] = true;
    EXPECT_NO_THROW(FlowDataFrame::fromJson(extra));
}

TEST(FlowDataFrame, DeeplyNestedFileIsRejectedWithoutExhaustingTheStack)
{
    // A crafted document: a union whose first frame is a union … far past the limit.
    Json frame = localFrame("/data/leaf.csv")->toJson();
    const Json other = localFrame("/data/leaf2.csv")->toJson();
    for (int i = 0; i < 400; ++i) {
        // A real union is encoded to get the layout of its source, and then both of its frames are
        // swapped out. The other members of the document come from the plain frame below.
        Json source = unionFrame(localFrame("/a"), localFrame("/b"))->toJson()["source"];
        source["base"]["frame1"] = std::move(frame);
        source["base"]["frame2"] = other;
        Json outer = localFrame("/c")->toJson();
        outer["source"] = source;
        frame = std::move(outer);
    }
    // The refusal has to come as an exception raised on the way down, before the recursion uses up
    // the stack.
    EXPECT_THROW(FlowDataFrame::fromJson(frame), DecodingError);
}

TEST(FlowDataFrame, ObservablePropertiesSignalBeforeEachChange)
{
    auto frame = localFrame("/data/x.csv", "Before");
    int willChange = 0;
    std::vector<std::string> names;
    auto onChange = frame->objectWillChange.connect([&] {
        ++willChange;
        // During the rename the last name delivered is still "Before", which is what name() must
        // return. While the step is added both are already "After".
        EXPECT_EQ(frame->name(), names.empty() ? "" : names.back()) << "fires before the value changes";
    });
    auto onName = frame->subscribeName([&](const std::string& name) { names.push_back(name); });
    frame->setName("After");
    frame->addTransform(castTo("a"));
    // Subscribing delivers the current name first, and adding a step tells the name subscriber
    // nothing, although it does raise the general signal.
    EXPECT_EQ(names, (std::vector<std::string>{"Before", "After"}));
    EXPECT_EQ(willChange, 2);
}

TEST(FlowDataFrame, FindFrameSearchesTheGraphOnceAndTerminatesOnCycles)
{
    auto left = localFrame("/data/l.csv");
    auto right = localFrame("/data/r.csv");
    auto join = joinFrame(left, right);
    // The search starts with the frame itself, before any frame its source refers to.
    EXPECT_EQ(join->findFrame(join->id()), join);
    EXPECT_EQ(join->findFrame(right->id()), right);
    EXPECT_EQ(join->findFrame(Uuid::random()), nullptr);

    // A's query references B, and B's union uses A.
    auto a = queryFrame({});
    auto b = unionFrame(a, localFrame("/data/z.csv"));
    a->setSource(AnyFlowSource(UserProvidedQueryFlowSource("SELECT 1", {b}, {})));
    // An id that no frame has forces the search around the whole cycle, so it can only return if
    // frames already visited are skipped.
    EXPECT_EQ(a->findFrame(Uuid::random()), nullptr);
    EXPECT_EQ(a->findFrame(b->id()), b);
}

TEST(FlowDataFrame, BaseSourceFramesListsEachFileFrameOnceInWalkOrder)
{
    auto left = localFrame("/data/l.csv");
    auto right = localFrame("/data/r.csv");
    EXPECT_EQ(joinFrame(left, right)->baseSourceFrames(), (std::vector<FlowDataFramePtr>{left, right}));
    EXPECT_EQ(unionFrame(left, left)->baseSourceFrames(), (std::vector<FlowDataFramePtr>{left}));
    EXPECT_EQ(left->baseSourceFrames(), (std::vector<FlowDataFramePtr>{left}));
    // The union is walked first and gives right, then left; the second mention of left adds
    // nothing because it is already listed.
    auto nested = queryFrame({unionFrame(right, left), left});
    EXPECT_EQ(nested->baseSourceFrames(), (std::vector<FlowDataFramePtr>{right, left}));
}

TEST(FlowDataFrame, EqualityTerminatesOnCyclicGraphs)
{
    // Two frames that each query themselves, over sources with one id.
    const Uuid sourceId = Uuid::random();
    auto selfQuery = [&](const std::string& query) {
        auto frame = queryFrame({});
        frame->setSource(AnyFlowSource(UserProvidedQueryFlowSource(sourceId, query, {frame}, {})));
        return frame;
    };
    auto a = selfQuery("SELECT 1");
    // Comparing the two frames leads to the frames they query, which are the same pair again. The
    // comparison must not start over on a pair it is already working on.
    EXPECT_TRUE(*a == *selfQuery("SELECT 1"));
    EXPECT_FALSE(*a == *selfQuery("SELECT 2"));
}

TEST(FlowDataFrame, PlaceholderFallsBackToTheFixedLocation)
{
    auto frame = FlowDataFrame::empty();
    const auto* local = frame->source().as<LocalFlowSource>();
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->url().path(), "/tmp/my_fake_data");
    EXPECT_EQ(frame->name(), frame->source().title() + " Flow");
    EXPECT_TRUE(frame->transforms().empty());
}

// --- Editing with undo

TEST(FrameEditing, AddingAStepEqualToTheLastChangesNothing)
{
    UndoManager undo;
    auto frame = localFrame("/data/x.csv");
    frame->addTransform(castTo("a"), &undo);
    // A separately built cast, so it is equality and not identity that stops it. Nothing is
    // recorded either; otherwise one undo would seem to have no effect.
    frame->addTransform(castTo("a"), &undo);
    EXPECT_EQ(frame->transforms().size(), 1u);
    EXPECT_EQ(undo.undoCount(), 1u);
}

TEST(FrameEditing, AddUndoRedoUndoKeepsTheStepsId)
{
    UndoManager undo;
    auto frame = localFrame("/data/x.csv");
    frame->addTransform(castTo("a"), &undo);
    const Uuid id = frame->transforms()[0].id();
    undo.undo();
    EXPECT_TRUE(frame->transforms().empty());
    undo.redo();
    ASSERT_EQ(frame->transforms().size(), 1u);
    // Redo puts back the same step instead of a new one, so that actions which find a step by its
    // id still match.
    EXPECT_EQ(frame->transforms()[0].id(), id);
    undo.undo();
    EXPECT_TRUE(frame->transforms().empty());
}

TEST(FrameEditing, DeleteOutOfRangeDoesNothing)
{
    UndoManager undo;
    auto frame = frameWithSteps({"a", "b"});
    // Just before the first step, just past the last of two, and far beyond: none of them is
    // clamped to a valid position.
    for (long position : {-1L, 2L, 99L})
        frame->deleteTransform(position, &undo);
    frame->deleteTransform(Uuid::random(), &undo);
    frame->deleteTransforms({5, 7}, &undo);
    EXPECT_EQ(columnsOf(*frame), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(undo.canUndo());
}

TEST(FrameEditing, DeleteByPositionUndoesToTheSamePlaceAndRedoesById)
{
    UndoManager undo;
    auto frame = frameWithSteps({"a", "b", "c"});
    frame->deleteTransform(1, &undo);
    EXPECT_EQ(columnsOf(*frame), (std::vector<std::string>{"a", "c"}));
    undo.undo();
    EXPECT_EQ(columnsOf(*frame), (std::vector<std::string>{"a", "b", "c"}));
    // A step inserted before it meanwhile: redo still finds b by its id.
    frame->setTransforms([&] {
        // Edits a copy and sets it without an undo manager, so nothing is registered and the
        // pending redo is not cleared.
        auto steps = frame->transforms();
        steps.insert(steps.begin(), AnyTransform(castTo("z")));
        return steps;
    }());
    // The steps are now z, a, b, c. Deleting by the old position 1 would take a, whereas the id
    // leads to b at position 2.
    undo.redo();
    EXPECT_EQ(columnsOf(*frame), (std::vector<std::string>{"z", "a", "c"}));
}

TEST(FrameEditing, DeletingSeveralStepsRestoresThemInPlaceAndRedoesById)
{
    UndoManager undo;
    auto frame = frameWithSteps({"A", "B", "C"});
    const auto before = frame->transforms();
    // Both positions refer to the list as it stands before the call. If A were removed first
    // without allowing for the shift, C would have moved to 1 and position 2 would be past the
    // end.
    frame->deleteTransforms({0, 2}, &undo);
    EXPECT_EQ(columnsOf(*frame), (std::vector<std::string>{"B"}));
    // A returns to 0 and C to 2, each with the id it had before.
    undo.undo();
    EXPECT_EQ(columnsOf(*frame), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(frame->transforms()[0].id(), before[0].id());
    EXPECT_EQ(frame->transforms()[2].id(), before[2].id());
    undo.redo();
    EXPECT_EQ(columnsOf(*frame), (std::vector<std::string>{"B"}));
    undo.undo();
    EXPECT_EQ(columnsOf(*frame), (std::vector<std::string>{"A", "B", "C"}));
}

TEST(FrameEditing, UndoingAddTransformsLeavesNothingToRedo)
{
    UndoManager undo;
    auto frame = frameWithSteps({"a"});
    // The two casts are equal, and addTransform would have dropped the second one; this call
    // appends both and records them as one action.
    frame->addTransforms({std::make_shared<ColumnCastTransform>(castTo("b")), std::make_shared<ColumnCastTransform>(castTo("b"))}, &undo);
    EXPECT_EQ(columnsOf(*frame), (std::vector<std::string>{"a", "b", "b"})) << "no comparison with the last step";
    undo.undo();
    EXPECT_EQ(columnsOf(*frame), (std::vector<std::string>{"a"}));
    // The undo takes the steps away without registering an inverse, unlike the undo of a single
    // added step.
    EXPECT_FALSE(undo.canRedo());
}

TEST(FrameEditing, UndoingARenameLeavesNothingToRedo)
{
    UndoManager undo;
    auto frame = localFrame("/data/x.csv", "Old");
    // This is the recorded way to rename; setName takes no undo manager in these tests.
    frame->changeName("New", &undo);
    EXPECT_EQ(frame->name(), "New");
    undo.undo();
    EXPECT_EQ(frame->name(), "Old");
    EXPECT_FALSE(undo.canRedo());
}

TEST(FrameEditing, UndoAfterTheFrameIsGoneDoesNothing)
{
    UndoManager undo;
    {
        // Released at the end of the block while the manager still holds the action, so the
        // handler has to cope with a frame that no longer exists.
        auto frame = localFrame("/data/x.csv");
        frame->addTransform(castTo("a"), &undo);
    }
    EXPECT_NO_THROW(undo.undo());
}

TEST(FrameEditing, InsertingTransformsBuildsARevisedFrameWithDistinctIds)
{
    auto frame = frameWithSteps({"a", "b"});
    const auto existing = frame->transforms()[0];
    AnyTransform fresh(castTo("x"));
    // Inserting at 1 into a, b gives a, a, x, x, b. The ids of a and of fresh would each occur
    // twice, so one step of each pair has to get a new id to make five distinct ones.
    auto revised = frame->insertingTransforms({existing, fresh, fresh}, 1);
    // The revised frame is a separate object under the same id; the frame it was made from keeps
    // its steps.
    EXPECT_EQ(revised->id(), frame->id());
    EXPECT_EQ(columnsOf(*frame), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(columnsOf(*revised), (std::vector<std::string>{"a", "a", "x", "x", "b"}));
    std::set<Uuid> ids;
    for (const auto& step : revised->transforms())
        ids.insert(step.id());
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(revised->transforms()[2].id(), fresh.id()) << "a new id keeps its own";

    // Here a position out of range is clamped, 99 to the end and -3 to the front, whereas deletion
    // ignores such positions.
    EXPECT_EQ(columnsOf(*frame->insertingTransforms({fresh}, 99)), (std::vector<std::string>{"a", "b", "x"}));
    EXPECT_EQ(columnsOf(*frame->insertingTransforms({fresh}, -3)), (std::vector<std::string>{"x", "a", "b"}));
}
