// The details that need the columns before their step, over the real engine:
// the rename step's name check and the custom column's completions, read on
// a worker with the newest request winning.

#include "PipelineTestSupport.h"

#include "VornTrevani/StepDetails/CustomColumnDetailViewModel.h"
#include "VornTrevani/StepDetails/RenameColumnDetailViewModel.h"
#include "VornTrevani/StepDetails/StepSchemaLoader.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Transforms/CustomColumnTransform.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/RenameColumnTransform.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using test::PipelineDocument;
using test::processEventsUntil;

// Holds a small CSV file and one frame of three steps over it. The columns before each step
// differ, which the tests count on: id, price, name before step 0; price, name before step 1;
// cost2, name before step 2.
class ColumnsBeforeAStep : public testing::Test {
protected:
    void SetUp() override
    {
        // The column types come from these values: 2.5 and 3.5 are what make price a DOUBLE in the
        // completions test.
        const QString path = fixture.writeFile(QStringLiteral("prices.csv"), "id,price,name\n1,2.5,a\n2,3.5,b\n");
        frame = FlowDataFrame::make(Uuid::random(), "prices", AnyFlowSource(LocalFlowSource(FileUrl(path.toStdString()))),
            {AnyTransform(DeleteColumnsTransform({"id"})), AnyTransform(RenameColumnTransform("price", "cost2")),
                AnyTransform(CustomColumnTransform("\"cost2\" * 2", "double", CastableType::Double(), {"cost2"}))});
    }

    PipelineDocument fixture{false};
    FlowDataFramePtr frame;
};

TEST_F(ColumnsBeforeAStep, TheLoaderReadsTheSchemaBeforeTheStepAndTheNewestWins)
{
    StepSchemaLoader loader;
    QSignalSpy loaded(&loader, &StepSchemaLoader::loaded);
    // The two requests have different answers, so the columns received tell which one won: 0 steps
    // would give id, price and name.
    loader.load(fixture.document.get(), *frame, 0);
    loader.load(fixture.document.get(), *frame, 2);
    EXPECT_TRUE(loader.isLoading());
    EXPECT_EQ(loaded.count(), 0) << "never inside load";
    ASSERT_TRUE(processEventsUntil([&] { return !loader.isLoading(); }, 30000));
    // The older worker may still be running when the newest has answered. Waiting for the pool and
    // then draining the events gives a late second answer its chance to arrive before the count is
    // checked.
    backgroundPool().waitForDone(30000);
    test::drainEvents();
    ASSERT_EQ(loaded.count(), 1) << "the older answer is dropped";
    const auto schema = loaded.at(0).at(0).value<std::optional<Schema>>();
    ASSERT_TRUE(schema);
    std::vector<std::string> names;
    for (const SchemaItem& column : schema->columns)
        names.push_back(column.name);
    // Step 0 removed id and step 1 turned price into cost2. The custom column is step 2 itself, so
    // it must not appear.
    EXPECT_EQ(names, (std::vector<std::string>{"cost2", "name"}));
}

TEST_F(ColumnsBeforeAStep, WithoutADocumentTheAnswerIsAFailureLater)
{
    StepSchemaLoader loader;
    QSignalSpy loaded(&loader, &StepSchemaLoader::loaded);
    loader.load(nullptr, *frame, 1);
    // A failure goes through the event loop just as a success does, so callers see no answer while
    // load is still on the stack.
    EXPECT_EQ(loaded.count(), 0);
    ASSERT_TRUE(processEventsUntil([&] { return loaded.count() == 1; }, 5000));
    EXPECT_FALSE(loaded.at(0).at(0).value<std::optional<Schema>>());
}

// One typed name and its outcome. The last two fields are separate because a missing replacement
// has two meanings: the name was refused, or it equals the stored one and there is nothing to
// save.
struct RenameCase {
    const char* name;
    QString typed;
    std::optional<std::string> newName; // of the replacement; none: refused or unchanged
    bool refused;
};

// GoogleTest builds a new fixture and runs SetUp for each case, so nothing typed in one case
// reaches the next.
class RenameCheck : public ColumnsBeforeAStep, public testing::WithParamInterface<RenameCase> {};

TEST_P(RenameCheck, TypedNamesAreTrimmedAndCheckedAgainstTheColumnsBeforeTheStep)
{
    const RenameCase& c = GetParam();
    RenameColumnDetailViewModel model;
    model.configure(frame, 1, fixture.document.get());
    // The stored names are there at once; only the check against the other columns has to wait.
    EXPECT_EQ(model.originalName(), QStringLiteral("price"));
    EXPECT_EQ(model.newName(), QStringLiteral("cost2"));
    ASSERT_TRUE(processEventsUntil([&] { return !model.isCheckingNames(); }, 30000));
    model.setEditing(true);
    model.setTypedName(c.typed);
    const auto replacement = model.editedReplacement();
    EXPECT_EQ(model.refusal().has_value(), c.refused) << model.refusal().value_or(QString()).toStdString();
    // Must stop the test on a mismatch, because newName is dereferenced further down whenever a
    // replacement exists.
    ASSERT_EQ(replacement.has_value(), c.newName.has_value());
    if (!replacement)
        return;
    ASSERT_TRUE(replacement->transform());
    EXPECT_FALSE(replacement->source());
    const auto* rename = replacement->transform()->as<RenameColumnTransform>();
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->oldName, "price");
    EXPECT_EQ(rename->newName, *c.newName);
    EXPECT_NE(replacement->transform()->id(), frame->transforms()[1].id()) << "a new id";
}

// The cases all run on step 1, where the columns are price and name. "cost2 " trims to the stored
// name and saves nothing; "NAME" collides with name despite its case; "id" is free because step 0
// deleted it; "price" is allowed because it is the very column being renamed.
INSTANTIATE_TEST_SUITE_P(Cases, RenameCheck,
    testing::Values(RenameCase{"SurroundingSpacesAreTrimmed", QStringLiteral("  cost \t"), "cost", false},
        RenameCase{"Blank", QStringLiteral("   "), std::nullopt, true},
        RenameCase{"Unchanged", QStringLiteral("cost2 "), std::nullopt, false},
        RenameCase{"OnlyTheCaseChanged", QStringLiteral("Cost2"), "Cost2", false},
        RenameCase{"TakenBeforeTheStep", QStringLiteral("name"), std::nullopt, true},
        RenameCase{"TakenInAnotherAsciiCase", QStringLiteral("NAME"), std::nullopt, true},
        RenameCase{"DroppedBeforeTheStepIsFree", QStringLiteral("id"), "id", false},
        RenameCase{"TheOldNameItself", QStringLiteral("price"), "price", false},
        RenameCase{"ALineBreak", QStringLiteral("a\nb"), std::nullopt, true},
        RenameCase{"AReservedWord", QStringLiteral("select"), std::nullopt, true}),
    [](const testing::TestParamInfo<RenameCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ColumnsBeforeAStep, ARenameWaitsForTheColumnsAndIsReadAgainFromTheFrame)
{
    RenameColumnDetailViewModel model;
    model.configure(frame, 1, fixture.document.get());
    model.setEditing(true);
    model.setTypedName(QStringLiteral("cost"));
    // Whether "cost" is taken is not known yet: nothing to save, and why.
    EXPECT_TRUE(model.isCheckingNames());
    EXPECT_FALSE(model.editedReplacement());
    EXPECT_TRUE(model.refusal());
    ASSERT_TRUE(processEventsUntil([&] { return !model.isCheckingNames(); }, 30000));
    // The name was typed while the check was pending and is not typed again: the same text becomes
    // savable once the columns are known.
    EXPECT_TRUE(model.editedReplacement());
    // Configuring again shows the stored name again; another kind of step
    // leaves the model and gives nothing to save.
    model.configure(frame, 1, fixture.document.get());
    EXPECT_EQ(model.newName(), QStringLiteral("cost2"));
    model.configure(frame, 0, fixture.document.get());
    EXPECT_EQ(model.originalName(), QStringLiteral("price"));
    model.setTypedName(QStringLiteral("other"));
    EXPECT_FALSE(model.editedReplacement());
}

TEST_F(ColumnsBeforeAStep, ACustomColumnCompletesTheColumnsBeforeItsStep)
{
    CustomColumnDetailViewModel model;
    QSignalSpy loading(&model, &CustomColumnDetailViewModel::loadingChanged);
    model.configure(frame, 2, fixture.document.get());
    EXPECT_EQ(model.name(), QStringLiteral("double"));
    EXPECT_EQ(model.expression(), QStringLiteral("\"cost2\" * 2"));
    EXPECT_TRUE(model.isLoadingColumns());
    ASSERT_TRUE(processEventsUntil([&] { return !model.isLoadingColumns(); }, 30000));
    // One change into loading and one out of it are required; further ones are tolerated.
    EXPECT_GE(loading.count(), 2);
    std::vector<std::string> columns;
    for (const auto& [name, type] : model.availableColumns())
        columns.push_back(name.toStdString() + ":" + type.toStdString());
    // Renaming keeps the type, so cost2 has the DOUBLE that was read for price.
    EXPECT_EQ(columns, (std::vector<std::string>{"cost2:DOUBLE", "name:STRING"}));
    EXPECT_EQ(model.form().at(1).title, QStringLiteral("Referenced Columns (1)"));

    // Out of editing mode typing reaches nothing; in it, the referenced
    // columns follow the text and keep only the columns before the step.
    model.setTypedExpression(QStringLiteral("\"name\""));
    EXPECT_EQ(model.expression(), QStringLiteral("\"cost2\" * 2"));
    model.setEditing(true);
    model.setTypedExpression(QStringLiteral("\"name\" || \"id\" || \"cost2\""));
    // The order follows the text and not the schema, so name comes before cost2. The quoted id is
    // left out because step 0 deleted it.
    EXPECT_EQ(model.referencedColumns(), (std::vector<QString>{QStringLiteral("name"), QStringLiteral("cost2")}));
    model.setTypedExpression(QStringLiteral("1 + 1"));
    EXPECT_EQ(model.form().size(), 1u) << "no referenced-columns section";
}

TEST_F(ColumnsBeforeAStep, ACustomColumnWithoutADocumentHasNoCompletions)
{
    CustomColumnDetailViewModel model;
    model.configure(frame, 2, nullptr);
    // With no document the loader still answers, with an empty optional, so this wait proves that
    // the loading state ends on failure too.
    ASSERT_TRUE(processEventsUntil([&] { return !model.isLoadingColumns(); }, 5000));
    EXPECT_TRUE(model.availableColumns().empty());
    EXPECT_TRUE(model.validColumnNames().isEmpty());
}

} // namespace
} // namespace vorn
