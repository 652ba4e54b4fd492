// The document's advisory centre as the frame pipeline feeds it: error
// advisories per frame and kind, their removal, and the engine's findings
// about a column after its value counts.

#include "AdvisoryTestSupport.h"
#include "DocumentTestSupport.h"

#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/Dictionary/DictionaryFramesModel.h"
#include "VornTrevani/Dictionary/DocumentAdvisoryCenterManager.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentCoreEngineManager.h"

#include <VornCore/Sources/UserProvidedQueryFlowSource.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The document gets both managers, the core engine and the advisory centre, so a column update in
// these tests can run a real query and bring back findings. The order of the members matters: the
// document is built from the environment's services, and the centre and the recorder both refer to
// the document.
struct Fixture {
    RecordingEnvironment environment;
    Document document{environment.services(),
        DocumentFeatures{{}, {DocumentCoreEngineManager::managerType(), DocumentAdvisoryCenterManager::managerType()}}};
    // The lookup yields a pointer that is dereferenced unchecked, so the feature list above has to
    // name the centre's manager type.
    DocumentAdvisoryCenterManager& centre = *document.manager<DocumentAdvisoryCenterManager>();
    FrameChangeRecorder changes{document};
};

// Keeps the order of the centre's list, so a comparison with it checks where an advisory ended up
// as well as which kinds there are.
std::vector<AdvisoryType> types(const DocumentAdvisoryCenterManager& centre)
{
    std::vector<AdvisoryType> out;
    for (const Advisory& advisory : centre.advisories())
        out.push_back(advisory.type());
    return out;
}

} // namespace

// The list is followed as a sequence: a report of a kind the frame already has drops the old entry
// and appends the new one, while entries of other frames and kinds keep their places. The same
// calls are then checked from the frame's side, through its state and its change announcements.
TEST(AdvisoryCenter, AFramesErrorOfOneKindIsReplacedAndRemovedAloneOrWithTheOthers)
{
    Fixture fixture;
    const auto frame = DataFrame::make(&fixture.document, flowFrame("sales"));
    const auto other = DataFrame::make(&fixture.document, flowFrame("costs"));
    // The controllers are requested before any report, because the announcements counted further
    // down come from a frame's controller.
    fixture.document.frameController(*frame);
    fixture.document.frameController(*other);
    fixture.centre.reportFrameError(*frame, VornError("first"), ErrorSource::computeFrame);
    fixture.centre.reportFrameError(*other, VornError("other"), ErrorSource::computeFrame);
    fixture.centre.reportFrameError(*frame, VornError("filter"), ErrorSource::computeFilters);
    // The list before this call is compute of sales, compute of costs, filter of sales. The first
    // entry goes and "second" is appended, which leaves costs' compute error, sales' filter error
    // and sales' new compute error.
    fixture.centre.reportFrameError(*frame, VornError("second"), ErrorSource::computeFrame);
    fixture.centre.reportFrameError(*frame, VornError("export"), ErrorSource::exportToFile);
    EXPECT_EQ(types(fixture.centre),
        (std::vector<AdvisoryType>{AdvisoryType::errorCompute, AdvisoryType::errorFilter, AdvisoryType::errorCompute}));
    EXPECT_EQ(fixture.centre.advisories().back().error()->message(), "second");
    // Five reports, four announcements: the replaced error counts like a new one, and the export
    // report adds neither an advisory nor an announcement.
    EXPECT_EQ(fixture.changes.naming(FrameChange::error).size(), 4u) << "an export error is not recorded";
    ASSERT_TRUE(frame->state()->error);
    // The filter error moved ahead of the frame's compute error when that one was replaced, so the
    // state shows "filter" although "second" is the newer report.
    EXPECT_EQ(frame->state()->error->message(), "filter") << "the frame shows its first error advisory";
    EXPECT_EQ(other->state()->error->message(), "other");

    QSignalSpy announced(&fixture.centre, &DocumentAdvisoryCenterManager::advisoriesChanged);
    // Cleared so that the announcement counts below cover the removals alone.
    fixture.changes.clear();
    fixture.centre.removeFrameError(frame->id(), ErrorSource::computeFrame);
    EXPECT_EQ(types(fixture.centre), (std::vector<AdvisoryType>{AdvisoryType::errorCompute, AdvisoryType::errorFilter}));
    // The same removal again finds nothing of this kind, which is the case the count of one below
    // is about.
    fixture.centre.removeFrameError(frame->id(), ErrorSource::computeFrame);
    EXPECT_EQ(fixture.changes.naming(FrameChange::error).size(), 1u) << "nothing removed, nothing announced";
    // The filter advisory is still listed at this point, yet the frame's state holds no error:
    // after the removal the state does not fall back to the advisory that is left.
    EXPECT_FALSE(frame->state()->error);

    // Removal without a kind takes the filter error that the removals by kind left behind, so only
    // the advisory of costs remains.
    fixture.centre.removeAdvisories(frame->id());
    ASSERT_EQ(fixture.centre.advisories().size(), 1u);
    EXPECT_EQ(fixture.centre.advisories().front().frameId(), other->id());
    fixture.centre.removeAdvisories(frame->id());
    EXPECT_EQ(fixture.changes.naming(FrameChange::error).size(), 2u);
    for (const auto& announcement : fixture.changes.announcements)
        EXPECT_EQ(announcement.frameId, frame->id()) << "the other frame's controller says nothing";
    // Four removal calls were made since the spy was set up, two of which changed the list. The
    // signal therefore does not tell a listener that the contents differ.
    EXPECT_EQ(announced.count(), 3) << "every assignment is announced, also an unchanged list";
}

// Runs the asynchronous path from a scheduled update through the engine to the list. The column
// holds the numbers 0 to 99 as text, which is what makes the engine suggest a numeric type.
TEST(AdvisoryCenter, AColumnsFindingsArriveAfterItsUpdateAndReplaceItsEarlierOnes)
{
    Fixture fixture;
    const auto frame = DataFrame::make(&fixture.document,
        FlowDataFrame::make(Uuid::random(), "q",
            AnyFlowSource(UserProvidedQueryFlowSource("SELECT CAST(range AS VARCHAR) AS amount FROM range(100)", {}, {}))));
    // This advisory belongs to the frame and not to a column, so it shows that the column's update
    // replaces only the column's own findings.
    fixture.centre.reportFrameError(*frame, VornError("earlier"), ErrorSource::computeFrame);
    fixture.centre.scheduleUpdate(*frame, "amount");
    fixture.centre.scheduleUpdate(*frame, "amount");
    fixture.centre.waitForUpdates();
    // Waiting for the updates is not enough, since the findings reach the list through the event
    // loop. The bound is more than one because the error reported above is already an entry.
    ASSERT_TRUE(processEventsUntil([&] { return fixture.centre.advisories().size() > 1; }));
    // Lets anything still queued arrive before counting, so that a second set of findings added
    // beside the first would show up as a count of two.
    drainEvents();
    const auto found = types(fixture.centre);
    EXPECT_EQ(found.front(), AdvisoryType::errorCompute) << "an update leaves the frame-level advisories";
    EXPECT_EQ(std::count(found.begin(), found.end(), AdvisoryType::suggestionPotentialNumber), 1)
        << "the second update replaced the first's findings";
}

// The warning about unread lines is tied to the latest computation's result: each report carries
// the full set of lines, and an empty set withdraws the warning. It lives apart from the frame's
// errors, which the removal calls clear without touching it.
TEST(AdvisoryCenter, AFramesUnreadLinesAreOneWarningThatFollowsEachComputation)
{
    Fixture fixture;
    const auto frame = DataFrame::make(&fixture.document, flowFrame("sales"));
    const auto other = DataFrame::make(&fixture.document, flowFrame("costs"));
    // The fields are the file's path, the number of lines left out and the line numbers that are
    // listed. Here all three lines are listed.
    const std::vector<UnreadLines> three{{"/data/sales.csv", 3, {501, 1501, 2501}}};
    QSignalSpy announced(&fixture.centre, &DocumentAdvisoryCenterManager::advisoriesChanged);

    fixture.centre.reportUnreadLines(*frame, {});
    EXPECT_EQ(announced.count(), 0) << "no lines, no warning, nothing to announce";
    fixture.centre.reportUnreadLines(*frame, three);
    fixture.centre.reportFrameError(*other, VornError("other"), ErrorSource::computeFrame);
    // An equal report keeps the entry where it is, ahead of the other frame's error. A replacement
    // would have moved it to the end.
    fixture.centre.reportUnreadLines(*frame, three);
    EXPECT_EQ(types(fixture.centre), (std::vector<AdvisoryType>{AdvisoryType::warningUnreadLines, AdvisoryType::errorCompute}));
    EXPECT_EQ(announced.count(), 2) << "the same lines again change nothing";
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

namespace {

// A document whose frames compute nothing: the test writes their schemas.
struct ResolvingFixture {
    // Declared before the document because the lambda below calls services() on it while the
    // document is being constructed.
    RecordingEnvironment environment;
    Document document{[this] {
        DocumentServices services = environment.services();
        // Has to be set before the document receives the services. With the stub no computation
        // overwrites the schemas that the tests write by hand.
        services.makeFrameController = stubFrameControllers();
        return services;
    }(), DocumentFeatures{{}, {DocumentAdvisoryCenterManager::managerType()}}};
    DocumentAdvisoryCenterManager& centre = *document.manager<DocumentAdvisoryCenterManager>();

    // Adds the frame to the document first and then announces its schema as a change, because the
    // centre reacts to that change: a new frame without descriptions ends up with its optimisation
    // advisory already listed.
    std::shared_ptr<DataFrame> addFrame(const std::string& name, std::initializer_list<const char*> columns)
    {
        auto frame = DataFrame::make(&document, flowFrame(name));
        document.itemsManager()->addItem({frame}, false);
        auto schema = std::make_shared<Schema>();
        for (const char* column : columns)
            schema->columns.emplace_back(column, CastableType::String(), "VARCHAR");
        editState(*frame, [&](FrameState& state) { state.schema = schema; }, FrameChange::schema);
        return frame;
    }
};

// Gives the raw value of each step's transform type, such as "trim", in the order of the flow. The
// parameters of a step are not part of it.
std::vector<std::string> stepTitles(const DataFrame& frame)
{
    std::vector<std::string> titles;
    for (const AnyTransform& step : frame.flowDataFrame()->transforms())
        titles.push_back(std::string(rawValue(step.transformType())));
    return titles;
}

} // namespace

// One advisory covers the frame and all its columns, so it stays until the last description is
// written. For this frame that means two: its own and that of "total".
TEST(AdvisoryCenter, AFrameLackingDescriptionsHasOneOptimisationAdvisoryUntilAllAreWritten)
{
    ResolvingFixture fixture;
    QSignalSpy announcements(&fixture.centre, &DocumentAdvisoryCenterManager::advisoriesChanged);
    const auto frame = fixture.addFrame("orders", {"total"});
    EXPECT_EQ(types(fixture.centre), (std::vector<AdvisoryType>{AdvisoryType::optimizationMissingDescriptions}))
        << "the frame's first schema raises it";
    // Taken after the frame was added, since raising the advisory announces too. What matters is
    // that the refresh leaves this number as it is.
    const size_t announced = size_t(announcements.count());
    fixture.centre.refreshDescriptionAdvisory(*frame);
    EXPECT_EQ(size_t(announcements.count()), announced)
        << "still missing: nothing assigned, nothing announced";

    setFrameDescription(*frame, DescriptionEntryType::column("total"), "Sum", DescriptionSource::user);
    EXPECT_EQ(fixture.centre.advisories().size(), 1u) << "the frame's own description is still missing";
    setFrameDescription(*frame, DescriptionEntryType::frame(), "Orders", DescriptionSource::user);
    EXPECT_TRUE(fixture.centre.advisories().empty()) << "the dictionary change removed it";
    // A description of blanks counts as missing, so the advisory that was just removed comes back.
    setFrameDescription(*frame, DescriptionEntryType::frame(), "  ", DescriptionSource::user);
    EXPECT_EQ(types(fixture.centre), (std::vector<AdvisoryType>{AdvisoryType::optimizationMissingDescriptions}));
}

// One kind of advisory with the sample values it carries and the transform type its fix should
// append. Printing the name keeps a failed case readable.
struct FixCase {
    const char* name;
    AdvisoryType type;
    std::vector<std::optional<std::string>> values;
    const char* step; // the step the fix appends, "" none
    friend void PrintTo(const FixCase& row, std::ostream* out) { *out << row.name; }
};

class AdvisoryFixes : public ::testing::TestWithParam<FixCase> {};

// Each fix is the column operation a user's menu runs: one undoable step.
TEST_P(AdvisoryFixes, AreOneUndoableStepOfTheirColumnOperation)
{
    ResolvingFixture fixture;
    const auto frame = fixture.addFrame("orders", {"amount", "other"});
    // The same three counts go with each case, however many values it has. The values may contain
    // a null, which the trim and nullify fixes have to accept.
    const Advisory advisory = columnAdvisory(frame->id(), "orders", "amount", GetParam().type, GetParam().values, {3, 5, 7});
    fixture.centre.resolveAdvisories({advisory});
    const std::string expected = GetParam().step;
    EXPECT_EQ(stepTitles(*frame), expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
    // A case without a step would end with the check above, as there would be nothing to undo. For
    // the others a single undo must empty the flow, so a fix that recorded two steps would fail
    // here.
    if (!expected.empty()) {
        fixture.document.undoManager().undo();
        EXPECT_TRUE(frame->flowDataFrame()->transforms().empty());
    }
}

// The last two cases both expect "columnCast", because the step title holds the transform's type
// and not the type that is cast to.
INSTANTIATE_TEST_SUITE_P(Types, AdvisoryFixes,
    ::testing::Values(FixCase{"TrailingCharactersTrim", AdvisoryType::warningTrailingCharacters, {" a", std::nullopt, "b "}, "trim"},
        FixCase{"PotentialNullsNullify", AdvisoryType::warningPotentialNulls, {"n/a", std::nullopt}, "nullify"},
        FixCase{"WholeFloatsCastToInteger", AdvisoryType::suggestionFloatToIntCastPotential, {}, "columnCast"},
        FixCase{"NumericTextCastsToFloat", AdvisoryType::suggestionPotentialNumber, {}, "columnCast"}),
    [](const auto& row) { return std::string(row.param.name); });

// An advisory carries the frame's id and the names it had when it was made. The id is what finds
// the frame later, whereas the column is looked up by name in the current schema, so a rename of
// the frame is harmless and a rename of the column is not.
TEST(AdvisoryCenter, AFixFollowsItsFrameThroughARenameAndIsRefusedOnceItsColumnIsGone)
{
    ResolvingFixture fixture;
    const auto frame = fixture.addFrame("orders", {"amount"});
    const Advisory trim = columnAdvisory(frame->id(), "orders", "amount", AdvisoryType::warningTrailingCharacters, {" a"}, {1});
    // A false result is the success case here: the alert text below already uses the new name.
    ASSERT_FALSE(fixture.document.itemsManager()->renameItem(frame->id(), "sales", nullptr));
    fixture.centre.resolveAdvisories({trim});
    ASSERT_EQ(frame->flowDataFrame()->transforms().size(), 1u) << "the renamed frame is found by its id";

    // The column renamed since: nothing changes, the user is told once.
    auto renamed = std::make_shared<Schema>();
    renamed->columns.emplace_back("price", CastableType::String(), "VARCHAR");
    editState(*frame, [&](FrameState& state) { state.schema = renamed; }, FrameChange::schema);
    const Advisory cast = columnAdvisory(frame->id(), "orders", "amount", AdvisoryType::suggestionPotentialNumber);
    // Both advisories refer to the column that is gone, and both are refused: the flow keeps the
    // single step from the first fix.
    fixture.centre.resolveAdvisories({trim, cast});
    EXPECT_EQ(frame->flowDataFrame()->transforms().size(), 1u);
    const auto alert = fixture.document.sheetsManager()->openRequest<SheetAlertItem>();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(alert->message);
    // The message names the frame as it is called now, "sales", and not "orders" as stored in the
    // advisories.
    EXPECT_NE(alert->message->find("“sales” has no column “amount” any more."), std::string::npos) << *alert->message;

    // Advisories without a fix, or of a frame that is gone, change nothing.
    fixture.document.sheetsManager()->dismiss(alert->id);
    const Advisory error(frame->id(), "sales", FlowSourceType::local, AdvisoryType::errorCompute, VornError("x"));
    fixture.centre.resolveAdvisories({error, columnAdvisory(Uuid::random(), "gone", "amount", AdvisoryType::warningPotentialNulls)});
    EXPECT_EQ(frame->flowDataFrame()->transforms().size(), 1u);
    EXPECT_FALSE(fixture.document.sheetsManager()->openRequest<SheetAlertItem>());
}

// Covers the schema change as the trigger that drops column findings, and then how an advisory
// about unread lines is broken down for display.
TEST(AdvisoryCenter, AColumnsAdvisoriesGoWithTheColumnAndLeftOutLinesOfferNoFix)
{
    ResolvingFixture fixture;
    const auto frame = fixture.addFrame("orders", {"amount", "city"});
    const Advisory amount = columnAdvisory(frame->id(), "orders", "amount", AdvisoryType::warningTrailingCharacters, {" a"}, {1});
    const Advisory city = columnAdvisory(frame->id(), "orders", "city", AdvisoryType::warningPotentialNulls, {"n/a"}, {2});
    const Advisory error(frame->id(), "orders", FlowSourceType::local, AdvisoryType::errorCompute, VornError("x"));
    // Replaces the whole list, including the optimisation advisory raised when the frame was
    // added. That is why this advisory comes last below: the schema change adds it anew.
    fixture.centre.setAdvisories({amount, city, error});

    // A new source leaves "amount" out: its findings go, the others stay.
    auto replaced = std::make_shared<Schema>();
    replaced->columns.emplace_back("city", CastableType::String(), "VARCHAR");
    editState(*frame, [&](FrameState& state) { state.schema = replaced; }, FrameChange::schema);
    EXPECT_EQ(types(fixture.centre), (std::vector<AdvisoryType>{AdvisoryType::warningPotentialNulls, AdvisoryType::errorCompute,
                                         AdvisoryType::optimizationMissingDescriptions}));

    // Three left-out lines of one file are three rows, and have no fix.
    const Advisory lines(frame->id(), "orders", FlowSourceType::local,
        std::vector<UnreadLines>{{"/data/sales.csv", 5, {801, 1201, 1501}}});
    // Each row names the file without its directory, here "sales.csv" for "/data/sales.csv".
    EXPECT_EQ(advisoryUnreadLineRows(lines),
        (std::vector<AdvisoryUnreadLine>{{"sales.csv", 801}, {"sales.csv", 1201}, {"sales.csv", 1501}}));
    // Five lines were left out and three are listed by number, which leaves 5 - 3 = 2 unlisted.
    EXPECT_EQ(advisoryUnlistedLineCount(lines), 2);
    EXPECT_TRUE(advisoryValueRows(lines).empty()) << "never a line paired with a count";
    EXPECT_FALSE(DocumentAdvisoryCenterManager::canResolve(lines));
    EXPECT_FALSE(advisoryFixTitle(lines));
    EXPECT_TRUE(DocumentAdvisoryCenterManager::canResolve(city));
}

TEST(DataDictionaryList, ListsTheFramesTheOutlineShows)
{
    ResolvingFixture fixture;
    const auto orders = fixture.addFrame("orders", {"amount"});
    const auto customers = fixture.addFrame("customers", {"name"});
    DictionaryFramesModel model(fixture.document);
    // Checks the model's structure and signals on each change, and ends the run at the first
    // breach instead of recording it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 2);
    // A join or union keeps its inputs as hidden items: they leave the list, and come back with an undo.
    fixture.document.itemsManager()->deleteItems({orders}, false);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0).data().toString(), QStringLiteral("customers"));
    fixture.document.undoManager().undo();
    EXPECT_EQ(model.rowCount(), 2);
}

