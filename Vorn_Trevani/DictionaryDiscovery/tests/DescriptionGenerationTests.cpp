// The dictionary page's runs of the model against a scripted client: what a
// run of missing descriptions writes and asks, an undo step for each
// generated column (none for the frame's own description), its task in the
// activity centre (counted, cancelled, failed), a reply that crosses a
// Cancel, the reasons that keep it from starting, and the consent asked first.

#include "DocumentTestSupport.h"
#include "ScriptedIntelligenceClient.h"

#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/DictionaryDiscovery/DescriptionGenerationController.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Intelligence/IntelligenceOrchestrator.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// A document with an activity centre, and controller services wired to a scripted client. The
// service callbacks capture this fixture, so it has to outlive the controller; each test declares
// it first for that reason. Member order matters too: the document's initializer calls into the
// environment, which must already be constructed.
struct GenerationFixture {
    RecordingEnvironment environment;
    Document document{[this] {
        DocumentServices services = environment.services();
        services.makeFrameController = stubFrameControllers();
        return services;
    }(), DocumentFeatures{{}, {DocumentActivityCenterManager::managerType()}}};
    std::shared_ptr<ScriptedClient> client = std::make_shared<ScriptedClient>();
    std::optional<QString> reason;
    // One entry for each client made. Since a run makes its client when it starts, the size tells
    // how many runs began and the values tell of which kind.
    std::vector<IntelligenceFeature> clientsMade;
    // The consent check's answer, and the run it held back.
    bool enabled = true;
    std::function<void()> heldBack;

    // Adds a frame with the given string columns, 1200 rows and no descriptions. Schema and shape
    // are set in one edit, so no observer sees one without the other.
    std::shared_ptr<DataFrame> addFrame(std::initializer_list<const char*> columns)
    {
        auto frame = DataFrame::make(&document, flowFrame("orders"), QRectF(0, 0, 100, 100));
        document.itemsManager()->addItem({frame}, false);
        auto schema = std::make_shared<Schema>();
        for (const char* column : columns)
            schema->columns.emplace_back(column, CastableType::String(), "VARCHAR");
        editState(*frame, [&](FrameState& state) {
            state.schema = schema;
            state.shape = FrameShape{1200, uint64_t(schema->columns.size())};
        }, FrameChange::schema);
        return frame;
    }

    DescriptionGenerationServices services()
    {
        DescriptionGenerationServices made;
        // The reason is read at each call, so a test can set or clear it after the controller has
        // been built.
        made.unavailableReason = [this](IntelligenceFeature) { return reason; };
        made.makeClient = [this](IntelligenceFeature feature) {
            clientsMade.push_back(feature);
            return std::make_shared<IntelligenceOrchestrator>(IntelligenceLocalityRoute::local, client, nullptr);
        };
        // When consent is there, the continuation is not called: the answer true tells the caller
        // to go on by itself. When it is not, the continuation is kept for the test to call later.
        made.requireEnabled = [this](std::function<void()> then) {
            if (!enabled)
                heldBack = std::move(then);
            return enabled;
        };
        made.activityCenter = activityCenterManager(document);
        return made;
    }
    DocumentActivityCenterManager& centre() { return *activityCenterManager(document); }
};

// Without a column it reads the frame's own description. No dictionary, no entry and an entry
// without text all come back as nullopt, so a false result does not tell which of them it was.
std::optional<std::string> stored(const DataFrame& frame, const std::optional<std::string>& column)
{
    const std::optional<FrameDictionary> dictionary = readFrameDictionary(frame);
    const DescriptionEntry* entry = !dictionary ? nullptr : column ? dictionary->entry(*column) : dictionary->frameEntry();
    return entry ? entry->description : std::nullopt;
}

// The author is read apart from the text because an entry can have a source and no description, as
// a column has after its generated text is undone.
std::optional<DescriptionSource> author(const DataFrame& frame, const std::string& column)
{
    const std::optional<FrameDictionary> dictionary = readFrameDictionary(frame);
    const DescriptionEntry* entry = dictionary ? dictionary->entry(column) : nullptr;
    return entry ? entry->source : std::nullopt;
}

} // namespace

TEST(DescriptionGeneration, AMissingRunWritesEachReplyAndEachColumnIsAnUndoStep)
{
    GenerationFixture fixture;
    const auto frame = fixture.addFrame({"id", "city", "qty"});
    setFrameDescription(*frame, DescriptionEntryType::column("qty"), "Pieces", DescriptionSource::user);
    // The replies are used up in the order of the requests: id, city, then the frame. None is
    // meant for qty, which already has a description; if it were asked for, the later replies
    // would land in the wrong places.
    fixture.client->replies = {"Unique ID.", "<think>\nhm\n</think>Delivery city.", "Order lines."};
    DictionaryPage page(*frame);
    DescriptionGenerationController generation(page, fixture.services());

    generation.generateMissingDescriptions();
    ASSERT_TRUE(generation.isGeneratingMissing());
    ASSERT_EQ(fixture.centre().tasks().size(), 1u);
    // Holding the task here lets its status be read after the centre has dropped it.
    const ActivityTaskPtr task = fixture.centre().tasks().front();
    EXPECT_EQ(task->title(), "Generating Missing Descriptions\u2026");
    EXPECT_EQ(task->totalSubtaskCount(), 3) << "two columns and the frame";
    // Asked while the first run is still under way. Had it started a run, a second client would
    // have been made and qty's text could have changed.
    generation.generateDescription("qty");
    ASSERT_TRUE(processEventsUntil([&] { return !generation.isGenerating(); }));

    EXPECT_EQ(fixture.clientsMade, std::vector{IntelligenceFeature::missingDescriptions}) << "a second request is dropped";
    EXPECT_EQ(stored(*frame, "id"), "Unique ID.");
    EXPECT_EQ(stored(*frame, "city"), "Delivery city.");
    EXPECT_EQ(author(*frame, "id"), DescriptionSource::llm);
    EXPECT_EQ(stored(*frame, std::nullopt), "Order lines.");
    EXPECT_EQ(stored(*frame, "qty"), "Pieces") << "a present description is not asked for";
    ASSERT_EQ(fixture.client->requests.size(), 3u);
    EXPECT_EQ(task->status(), ActivityTask::Status::completed);
    EXPECT_TRUE(fixture.centre().tasks().empty()) << "pruned";

    // Each column is a step of its own, the last one first; the frame's
    // own description is no step.
    ObservableUndoManager& undo = *page.undoManager();
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Edit Column Description"));
    // City was written last, so it is undone first. The frame's text came after it but must
    // survive, as it is not on the undo stack.
    undo.undo();
    EXPECT_FALSE(stored(*frame, "city"));
    EXPECT_EQ(stored(*frame, "id"), "Unique ID.");
    EXPECT_EQ(stored(*frame, std::nullopt), "Order lines.");
    ASSERT_TRUE(undo.canUndo());
    EXPECT_EQ(undo.undoActionName(), QStringLiteral("Edit Column Description"));
    undo.undo();
    EXPECT_FALSE(stored(*frame, "id"));
    EXPECT_EQ(author(*frame, "id"), DescriptionSource::user) << "the former author: none, read as the user";
    EXPECT_EQ(stored(*frame, std::nullopt), "Order lines.");
    EXPECT_EQ(stored(*frame, "qty"), "Pieces");
    EXPECT_FALSE(undo.canUndo()) << "a step per generated column, none for the frame";
    // Redo goes the other way, id before city, and brings back the author along with the text.
    // City has to stay empty between the two steps.
    undo.redo();
    EXPECT_EQ(stored(*frame, "id"), "Unique ID.");
    EXPECT_EQ(author(*frame, "id"), DescriptionSource::llm);
    EXPECT_FALSE(stored(*frame, "city"));
    undo.redo();
    EXPECT_EQ(stored(*frame, "city"), "Delivery city.");
    EXPECT_EQ(author(*frame, "city"), DescriptionSource::llm);
}

TEST(DescriptionGeneration, CancelFromTheActivityCentreStoresTheReplyOnItsWayAndAsksNoMore)
{
    GenerationFixture fixture;
    const auto frame = fixture.addFrame({"id", "city", "qty"});
    fixture.client->replies = {"Unique ID.", "Delivery city.", "Pieces."};
    // The first reply arrives; the second request is held until Cancel and
    // answers then.
    fixture.client->holdFrom = 1;
    fixture.client->releaseLate = true;
    DictionaryPage page(*frame);
    DescriptionGenerationController generation(page, fixture.services());
    generation.generateMissingDescriptions();
    // Both conditions are needed. Cancelling before the second request has reached the client
    // would leave no reply on its way, and the test would prove nothing.
    ASSERT_TRUE(processEventsUntil([&] { return stored(*frame, "id").has_value() && fixture.client->waiting.load(); }));
    const ActivityTaskPtr task = generation.task();
    ASSERT_TRUE(task);
    task->progress()->cancel();
    // The controller counts as idle as soon as it is cancelled, perhaps before the late reply has
    // been stored. That is why the reply gets a wait of its own further down.
    ASSERT_TRUE(processEventsUntil([&] { return !generation.isGenerating(); }));
    EXPECT_EQ(task->status(), ActivityTask::Status::cancelled);
    EXPECT_TRUE(fixture.centre().tasks().empty());

    ASSERT_TRUE(processEventsUntil([&] { return stored(*frame, "city").has_value(); })) << "the reply on its way is stored";
    // Leaves time for a wrongly sent third request to show up before the requests are counted.
    processEventsFor(100);
    EXPECT_EQ(stored(*frame, "city"), "Delivery city.");
    EXPECT_EQ(author(*frame, "city"), DescriptionSource::llm);
    EXPECT_EQ(fixture.client->requests.size(), 2u) << "no request after Cancel, nor the frame's";
    EXPECT_FALSE(stored(*frame, "qty"));
    EXPECT_FALSE(stored(*frame, std::nullopt));
    EXPECT_FALSE(generation.isGenerating());
    EXPECT_EQ(task->status(), ActivityTask::Status::cancelled) << "the late reply does not revive the task";

    // Also the late reply is a step of its own.
    ObservableUndoManager& undo = *page.undoManager();
    undo.undo();
    EXPECT_FALSE(stored(*frame, "city"));
    EXPECT_EQ(stored(*frame, "id"), "Unique ID.");
    undo.undo();
    EXPECT_FALSE(stored(*frame, "id"));

    // A new run may start at once; what the cancelled one still says is not its.
    fixture.client->holdFrom = size_t(-1);
    // Replaces the unused "Pieces." of the cancelled run, so that the text found in qty can come
    // from the new request alone.
    fixture.client->replies = {"Again."};
    generation.generateDescription("qty");
    EXPECT_TRUE(generation.isGenerating());
    ASSERT_TRUE(processEventsUntil([&] { return !generation.isGenerating(); }));
    EXPECT_EQ(stored(*frame, "qty"), "Again.");
}

TEST(DescriptionGeneration, AColumnRunAsksForThatColumnAndFailsWhenTheModelDoes)
{
    GenerationFixture fixture;
    const auto frame = fixture.addFrame({"id", "city"});
    setFrameDescription(*frame, DescriptionEntryType::column("city"), "Town", DescriptionSource::user);
    DictionaryPage page(*frame);
    DescriptionGenerationController generation(page, fixture.services());

    // No reply scripted: the request fails.
    const CapturedMessages logged;
    generation.generateDescription("city");
    EXPECT_FALSE(generation.isGeneratingMissing()) << "the header keeps its title";
    const ActivityTaskPtr task = generation.task();
    ASSERT_TRUE(task);
    EXPECT_EQ(task->title(), "Generating Description\u2026");
    ASSERT_TRUE(processEventsUntil([&] { return !generation.isGenerating(); }));
    // The run had a single request, so its failure is the failure of the whole run.
    EXPECT_EQ(task->status(), ActivityTask::Status::failed);
    EXPECT_TRUE(logged.messages().join(u'\n').contains(QStringLiteral("Column discovery failed for city: ")));
    EXPECT_EQ(fixture.clientsMade, std::vector{IntelligenceFeature::columnDescription});
    // A failed request leaves the former text in place; it is not cleared when the run starts.
    EXPECT_EQ(stored(*frame, "city"), "Town");
    EXPECT_FALSE(page.undoManager()->canUndo()) << "nothing written, no step";

    // A column that is not in the schema starts nothing, and says so.
    generation.generateDescription("gone");
    EXPECT_FALSE(generation.isGenerating());
    EXPECT_TRUE(logged.messages().join(u'\n').contains(QStringLiteral("Column gone not found in schema for discovery.")));
}

// Takes the obstacles one at a time: no usable model, no consent, and finally nothing left to
// describe. The id column and the frame lack descriptions for the first two, so it is the obstacle
// that stops the run and not a lack of work.
TEST(DescriptionGeneration, NothingStartsWithoutAModelOrConsentOrAnythingMissing)
{
    GenerationFixture fixture;
    const auto frame = fixture.addFrame({"id"});
    DictionaryPage page(*frame);
    DescriptionGenerationController generation(page, fixture.services());

    fixture.reason = QStringLiteral("The on-device model is not downloaded yet.");
    EXPECT_EQ(generation.unavailableReason(), fixture.reason);
    generation.generateMissingDescriptions();
    EXPECT_FALSE(generation.isGenerating());

    // Consent is asked first; the run starts once it is given.
    fixture.reason.reset();
    fixture.enabled = false;
    fixture.client->replies = {"Unique ID.", "Orders."};
    generation.generateMissingDescriptions();
    EXPECT_FALSE(generation.isGenerating());
    // Not even a client is made before consent is given.
    EXPECT_TRUE(fixture.clientsMade.empty());
    ASSERT_TRUE(fixture.heldBack);
    // Consent is switched on before the continuation runs, so that a further check on its way
    // would pass.
    fixture.enabled = true;
    fixture.heldBack();
    EXPECT_TRUE(generation.isGeneratingMissing());
    ASSERT_TRUE(processEventsUntil([&] { return !generation.isGenerating(); }));
    EXPECT_EQ(stored(*frame, "id"), "Unique ID.");

    // Everything described: no run, no task.
    generation.generateMissingDescriptions();
    EXPECT_FALSE(generation.isGenerating());
    EXPECT_TRUE(fixture.centre().tasks().empty());
    EXPECT_EQ(fixture.clientsMade.size(), 1u);
}

TEST(DescriptionGeneration, TheSheetsRequestBeforeThePageExistedStartsOneRun)
{
    GenerationFixture fixture;
    const auto frame = fixture.addFrame({"id"});
    // Set before the page and the controller exist, as a request that has to wait for them. Once
    // both are built the flag must be down, or the same request could be served again.
    frame->pendingGenerateDescriptions = true;
    fixture.client->replies = {"Unique ID.", "Orders."};
    DictionaryPage page(*frame);
    DescriptionGenerationController generation(page, fixture.services());
    EXPECT_FALSE(frame->pendingGenerateDescriptions);
    page.requestGeneration();
    // Being idle is not enough as a condition: a queued run may not have begun yet. The stored
    // text shows that one has run.
    ASSERT_TRUE(processEventsUntil([&] { return !generation.isGenerating() && stored(*frame, "id"); }));
    // Gives a second, unwanted run time to make its client before the count is checked.
    processEventsFor(50);
    EXPECT_EQ(fixture.clientsMade.size(), 1u) << "the queued request found the run under way, or it ran once";
}
