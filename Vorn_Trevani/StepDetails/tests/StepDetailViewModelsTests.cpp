// What each detail shows, read from its model without a window: one table
// row per kind of step or source, its sections and rows as a user reads
// them; the cases that leave a model unchanged; the factories over every kind.

#include "VornTrevani/StepDetails/DetailViewModelFactory.h"
#include "VornTrevani/StepDetails/SourceDetailViewModels.h"
#include "VornTrevani/StepDetails/StepDetailViewModels.h"

#include <VornCore/Sources/AthenaFlowSource.h>
#include <VornCore/Sources/BigQueryFlowSource.h>
#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/CSVSourceOption.h>
#include <VornCore/Sources/JoinFlowSource.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/MotherDuckFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>
#include <VornCore/Sources/SnowflakeFlowSource.h>
#include <VornCore/Sources/UnionFlowSource.h>
#include <VornCore/Sources/UserProvidedQueryFlowSource.h>
#include <VornCore/Transforms/CapitalizeTransform.h>
#include <VornCore/Transforms/ColumnCastTransform.h>
#include <VornCore/Transforms/ColumnOrderTransform.h>
#include <VornCore/Transforms/DeleteColumnsTransform.h>
#include <VornCore/Transforms/DropDuplicatesTransform.h>
#include <VornCore/Transforms/FilterTransform.h>
#include <VornCore/Transforms/GroupByTransform.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>
#include <VornCore/Transforms/MergeValuesTransform.h>
#include <VornCore/Transforms/NullifyTransform.h>
#include <VornCore/Transforms/ReorderColumnsTransform.h>
#include <VornCore/Transforms/ReplaceValuesTransform.h>
#include <VornCore/Transforms/SortTransform.h>
#include <VornCore/Transforms/TrimTransform.h>
#include <VornCore/Transforms/UppercaseTransform.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace vorn {
namespace {

// The default path has a space in its file name, which the local source case expects to see
// unchanged. The models are configured without a document in these tests, so the path only serves
// as text.
AnyFlowSource localSource(const std::string& path = "/data/sales 2024.csv")
{
    return AnyFlowSource(LocalFlowSource(FileUrl(path)));
}

// Steps keep the order given, so a test can address them by their position in the list. Cases
// about sources pass an empty list and their own source.
FlowDataFramePtr frameWith(std::vector<AnyTransform> steps, AnyFlowSource source = localSource())
{
    return FlowDataFrame::make(Uuid::random(), "sales", std::move(source), std::move(steps));
}

// The form as lines: "# title" for a section, then each row's text.
std::vector<std::string> lines(const DetailForm& form)
{
    // A form without sections gives an empty list, which is how the case that groups by nothing is
    // told apart from one that shows a bare title. Styles and hover help are lost here, so they
    // have tests of their own.
    std::vector<std::string> out;
    for (const DetailSection& section : form) {
        out.push_back("# " + section.title.toStdString());
        for (const DetailRow& row : section.rows)
            out.push_back(row.plain().toStdString());
    }
    return out;
}

// Wraps a string as a database value. An empty string stays a value and is shown as EMPTY, while a
// missing value is std::nullopt and is shown as NULL.
AnyDatabaseValue text(const std::string& value) { return AnyDatabaseValue(value); }
AnyDatabaseValue integer(int64_t value) { return AnyDatabaseValue(value); }

// One row of the step table: a test name, a factory for the step and the lines its form must give,
// in order and complete, since the whole list is compared.
struct StepCase {
    const char* name;
    // A factory rather than a finished step, so that the step is built inside the running test and
    // not while the table is being initialized.
    std::function<AnyTransform()> step;
    std::vector<std::string> expected;
};

class StepDetails : public testing::TestWithParam<StepCase> {};

TEST_P(StepDetails, ShowTheStepAsStored)
{
    const StepCase& c = GetParam();
    const AnyTransform step = c.step();
    // The step sits after another one: the index, not the position, decides.
    const auto frame = frameWith({AnyTransform(KeepColumnsTransform({"x"})), step});
    // The model is chosen by the kind the step reports, so this goes through the factory as well
    // as through the model itself.
    auto model = makeStepDetailViewModel(step.transformType());
    QSignalSpy changed(model.get(), &StepDetailViewModel::changed);
    model->configure(frame, 1, nullptr);
    // One configure gives exactly one notification, however many rows it fills.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(lines(model->form()), c.expected);
    // Holds for the kinds in this table. The rename step is editable and the factory test below
    // makes it the one exception, so an editable kind does not belong in these rows.
    EXPECT_FALSE(model->supportsEditing());
    EXPECT_FALSE(model->editedReplacement());
}

// The rows also fix what happens at the edges. A list that is empty loses its section or its
// count, as in "# Filter" against "# Filter Rules (2)". Repeated entries are neither merged nor
// sorted, and the count includes them.
const std::vector<StepCase> stepCases = {
    {"SortOnTwoColumns",
        [] { return AnyTransform(SortTransform({{"a", SortOrder::forward}, {"b", SortOrder::reverse}})); },
        {"# Sort", "a \u2191 Ascending", "b \u2193 Descending"}},
    {"SortWithoutKeys", [] { return AnyTransform(SortTransform({})); }, {"# Sort"}},
    {"FilterWithTwoRules",
        [] {
            // The first rule mixes a number, a missing value and an empty string, giving "1, NULL,
            // EMPTY". The second has no values and must end after the operator, with no trailing
            // space.
            return AnyTransform(FilterTransform({{"price", ComparisonOperator::IS_IN, {integer(1), std::nullopt, text("")}},
                {"name", ComparisonOperator::GREATER_THAN_OR_EQUALS, {}}}));
        },
        {"# Filter Rules (2)", "price IS_IN 1, NULL, EMPTY", "name GREATER_THAN_OR_EQUALS"}},
    {"FilterWithoutRules", [] { return AnyTransform(FilterTransform(std::vector<FilterRule>{})); }, {"# Filter"}},
    {"DropDuplicatesKeepingAny",
        [] { return AnyTransform(DropDuplicatesTransform({"a", "b"}, DropDuplicatesKeepOption::ANY)); },
        {"# Drop Duplicates", "Keep Any (first occurrence)", "# Columns (2)", "a", "b"}},
    {"DropDuplicatesKeepingNoneOverAllColumns",
        [] { return AnyTransform(DropDuplicatesTransform({}, DropDuplicatesKeepOption::NONE)); },
        {"# Drop Duplicates", "Keep None (remove all)"}},
    {"KeepColumns", [] { return AnyTransform(KeepColumnsTransform({"a b", "\"q\"", "50%"})); },
        {"# Keep Columns (3)", "a b", "\"q\"", "50%"}},
    {"KeepNoColumns", [] { return AnyTransform(KeepColumnsTransform({})); }, {"# Keep Columns"}},
    {"DeleteColumns", [] { return AnyTransform(DeleteColumnsTransform({"a", "b", "c"})); },
        {"# Delete Columns (3)", "a", "b", "c"}},
    {"ColumnOrderIsNumberedWithoutACount", [] { return AnyTransform(ColumnOrderTransform({"b", "a"})); },
        {"# Column Order", "1. b", "2. a"}},
    {"ReorderColumns", [] { return AnyTransform(ReorderColumnsTransform({"b", "a"})); },
        {"# Reorder Columns", "1. b", "2. a"}},
    {"ReplaceValuesWithNullAndEmptySides",
        [] {
            // The first and third mappings are equal on purpose: both are listed and the count is
            // 3. The middle one has a missing value on the left and an empty string on the right,
            // so NULL and EMPTY appear in one row.
            return AnyTransform(ReplaceValuesTransform("city", {{text("NYC"), text("New York")}, {std::nullopt, text("")},
                                                                   {text("NYC"), text("New York")}}));
        },
        {"# Replace Values", "Column city", "# Mappings (3)", "NYC \u2192 New York", "NULL \u2192 EMPTY",
            "NYC \u2192 New York"}},
    {"ReplaceWithoutMappings", [] { return AnyTransform(ReplaceValuesTransform("city", {})); },
        {"# Replace Values", "Column city"}},
    {"MergeAListIntoNull",
        [] { return AnyTransform(MergeValuesTransform("c", std::vector<OptionalDatabaseValue>{text("a"), text("a"), std::nullopt}, std::nullopt)); },
        {"# Merge Values", "Column c", "Merge Into NULL", "# Source Values (3)", "a", "a", "NULL"}},
    {"MergeARangeShowsNoList",
        [] { return AnyTransform(MergeValuesTransform("n", ValueRange(integer(1), integer(10)), OptionalDatabaseValue(text("")))); },
        {"# Merge Values", "Column n", "Merge Into EMPTY", "# Value Range", "Range: 1 to 10"}},
    {"MergeNothing", [] { return AnyTransform(MergeValuesTransform("c", std::vector<OptionalDatabaseValue>{}, text("x"))); },
        {"# Merge Values", "Column c", "Merge Into x"}},
    {"NullifyValues",
        [] { return AnyTransform(NullifyTransform("c", {std::nullopt, text(""), text("z"), text("z")})); },
        {"# Nullify Values", "Column c", "# Values to Nullify (4)", "NULL", "EMPTY", "z", "z"}},
    {"NullifyARange", [] { return AnyTransform(NullifyTransform("n", ValueRange(integer(3), integer(4)))); },
        {"# Nullify Values", "Column n", "# Value Range", "Range: 3 to 4"}},
    {"NullifyEverything", [] { return AnyTransform(NullifyTransform("c", {})); }, {"# Nullify Values", "Column c"}},
    {"TrimRestrictedToValuesShownAsStored", [] { return AnyTransform(TrimTransform("name", {" a ", ""})); },
        {"# Trim", "Column name", "# Value Subset (2)", " a ", ""}},
    {"UppercaseWithoutValues", [] { return AnyTransform(UppercaseTransform("name", {})); },
        {"# Uppercase", "Column name"}},
    {"CastToTheDefaultDecimal", [] { return AnyTransform(ColumnCastTransform("price", CastableType(CastableTypeId::Decimal))); },
        {"# Cast Column", "Column price", "Target Type Decimal(18, 3)"}},
    {"CastToAList",
        [] { return AnyTransform(ColumnCastTransform("ids", CastableType(CastableTypeId::List, ExtraTypeInfo {.nestedType = CastableType::Integer()}))); },
        {"# Cast Column", "Column ids", "Target Type Integer[]"}},
    {"GroupByWithoutGranularities",
        [] {
            // A month granularity is set for day, yet the row expected is plain "day". The two
            // equal sums over price both stay, so the section counts 3 aggregates.
            return AnyTransform(GroupByTransform({"region", "day"},
                {{"price", AggregationType::Sum}, {"price", AggregationType::StdDev}, {"price", AggregationType::Sum}},
                {DateGroupGranularity::none, DateGroupGranularity::month}));
        },
        {"# Grouping Columns (2)", "region", "day", "# Aggregates (3)", "price Sum", "price Std Dev.", "price Sum"}},
    {"GroupByAggregatesOnly", [] { return AnyTransform(GroupByTransform({}, {{"x", AggregationType::GeoAverage}}, {})); },
        {"# Aggregates (1)", "x Geometric Average"}},
    {"GroupByNothing", [] { return AnyTransform(GroupByTransform({}, {}, {})); }, {}},
};

// GoogleTest builds the full test name from this string, so each row's name must be unique and
// made of letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(EveryKind, StepDetails, testing::ValuesIn(stepCases),
    [](const testing::TestParamInfo<StepCase>& testInfo) { return std::string(testInfo.param.name); });

// Checks what the plain lines cannot show: which parts of a rule's values are literal text and
// which stand for something that has no text of its own.
TEST(StepDetails, TokensKeepTheirStyleAndTheValuesTheirOrder)
{
    // The model is made directly rather than by the factory, because rules() belongs to this class
    // and is not reached through the common form.
    FilterDetailViewModel model;
    model.configure(frameWith({AnyTransform(FilterTransform({{"c", ComparisonOperator::IS_IN,
                        {integer(1), std::nullopt, text(""), text("a ")}}}))}),
        0, nullptr);
    ASSERT_EQ(model.rules().size(), 1u);
    using Style = DetailText::Run::Style;
    // Pairs of text and style are compared as one list, so a wrong split between runs fails just
    // like a wrong character.
    std::vector<std::pair<std::string, Style>> runs;
    for (const DetailText::Run& run : model.rules()[0].values.runs)
        runs.emplace_back(run.text.toStdString(), run.style);
    // NULL and EMPTY are placeholders, which tells them apart from text that happens to read the
    // same. The value "a " is split in two: a plain "a" and a middle dot, styled as a symbol, in
    // place of its trailing space.
    const std::vector<std::pair<std::string, Style>> expected = {{"1", Style::plain}, {", ", Style::plain},
        {"NULL", Style::placeholder}, {", ", Style::plain}, {"EMPTY", Style::placeholder}, {", ", Style::plain},
        {"a", Style::plain}, {"\u00B7", Style::symbol}};
    EXPECT_EQ(runs, expected);
}

// Configures that find no step of the model's kind leave it as it was.
TEST(StepDetails, ASourceNodeAnotherKindOrAnIndexPastTheEndChangesNothing)
{
    // Index 0 is the one step the sort model accepts. Index 1 and 2 hold other kinds, used below
    // to feed each model a step that is not its own.
    const auto frame = frameWith({AnyTransform(SortTransform({{"a", SortOrder::forward}})),
        AnyTransform(KeepColumnsTransform({"a"})), AnyTransform(UppercaseTransform("a", {}))});
    SortDetailViewModel sort;
    // No index means the source node. The model has not been given a sort step yet, so just its
    // title is shown.
    sort.configure(frame, std::nullopt, nullptr);
    EXPECT_EQ(lines(sort.form()), (std::vector<std::string>{"# Sort"}));
    sort.configure(frame, 0, nullptr);
    // After a valid configure, four that do not fit: 1 is a keep step, 3 is one past the last of
    // the three steps, -1 is negative and the last is the source node. The row from step 0 must
    // survive them all.
    for (const std::optional<long> index : {std::optional<long>(1), std::optional<long>(3), std::optional<long>(-1),
             std::optional<long>()})
        sort.configure(frame, index, nullptr);
    EXPECT_EQ(lines(sort.form()), (std::vector<std::string>{"# Sort", "a \u2191 Ascending"}));

    // A trim view given an uppercase step keeps its own title and stays empty.
    StringTransformDetailViewModel trim(TransformType::trim);
    // The Column row is present even without a name, so the label stands alone on its line.
    trim.configure(frame, 2, nullptr);
    EXPECT_EQ(lines(trim.form()), (std::vector<std::string>{"# Trim", "Column"}));
    // The model is made for deleteColumns while index 1 holds a keep step. Both have a list of
    // columns, but the kind given at construction decides, so the list stays empty and the title
    // does not change.
    ColumnListDetailViewModel keep(TransformType::deleteColumns);
    keep.configure(frame, 1, nullptr);
    EXPECT_EQ(lines(keep.form()), (std::vector<std::string>{"# Delete Columns"}));
}

// The counterpart of StepCase for sources: a test name, a factory and the complete list of
// expected lines.
struct SourceCase {
    const char* name;
    std::function<AnyFlowSource()> source;
    std::vector<std::string> expected;
};

class SourceDetails : public testing::TestWithParam<SourceCase> {};

TEST_P(SourceDetails, ShowWhereTheDataComesFrom)
{
    const SourceCase& c = GetParam();
    const AnyFlowSource source = c.source();
    // Here the factory is given nothing but the kind. The source's own values reach the model
    // through the frame in the next call, where the missing index selects the source instead of a
    // step.
    auto model = makeSourceDetailViewModel(source.flowSourceType());
    model->configure(frameWith({}, source), std::nullopt, nullptr);
    const std::vector<std::string> shown = lines(model->form());
    EXPECT_EQ(shown, c.expected);
    // Ids are never shown (the Athena account id is 4711 in its case).
    const std::string sourceId = source.id().toString();
    // This is a substring search over each line, title included, so no other case may use the
    // digits 4711 in a name or a port without failing here.
    for (const std::string& line : shown) {
        EXPECT_EQ(line.find(sourceId), std::string::npos) << line;
        EXPECT_EQ(line.find("4711"), std::string::npos) << line;
    }
    EXPECT_FALSE(model->supportsEditing());
}

// Titles are compared exactly, including their case: Postgres and Snowflake are expected in
// capitals, the others are not. An empty field keeps its row and shows the label alone, as "Host"
// does in the second ClickHouse case.
const std::vector<SourceCase> sourceCases = {
    {"Athena", [] { return AnyFlowSource(AthenaFlowSource(4711, "eu-west-1", "AwsDataCatalog", "sales", "orders")); },
        {"# Athena Source", "Region eu-west-1", "Catalog AwsDataCatalog", "Database sales", "Table orders"}},
    {"BigQuery", [] { return AnyFlowSource(BigQueryFlowSource("proj-1", "ds", "t")); },
        {"# BigQuery Source", "Project proj-1", "Dataset ds", "Table t"}},
    {"ClickHouseWithoutSsl", [] { return AnyFlowSource(ClickHouseFlowSource(Uuid::random(), "ch.local", 8443, false, "db", "t")); },
        {"# ClickHouse Source", "Host ch.local", "Port 8443", "SSL Disabled", "Database db", "Table t"}},
    {"ClickHouseWithSsl", [] { return AnyFlowSource(ClickHouseFlowSource(Uuid::random(), "", 9440, true, "", "")); },
        {"# ClickHouse Source", "Host", "Port 9440", "SSL Enabled", "Database", "Table"}},
    {"MotherDuck", [] { return AnyFlowSource(MotherDuckFlowSource(Uuid::random(), "my_db", "main", "t")); },
        {"# MotherDuck Source", "Database my_db", "Schema main", "Table t"}},
    {"PostgresPortWithoutGrouping",
        [] { return AnyFlowSource(PostgresFlowSource(Uuid::random(), "pg.local", 15432, "require", "shop", "public", "orders")); },
        {"# POSTGRES SOURCE", "Host pg.local", "Port 15432", "SSL Mode require", "Database shop", "Schema public",
            "Table orders"}},
    {"Snowflake", [] { return AnyFlowSource(SnowflakeFlowSource(Uuid::random(), "acme-xy123", "DB", "PUBLIC", "T")); },
        {"# SNOWFLAKE SOURCE", "Account acme-xy123", "Database DB", "Schema PUBLIC", "Table T"}},
    {"LocalWithoutOptions", [] { return localSource(); }, {"# Local Source", "File sales 2024.csv"}},
    {"Union",
        [] {
            // Each match is a triple: the column of the first frame, the column of the second and
            // the resulting name. {"c1", "c2", "c"} therefore reads as c1 matched with c2, giving
            // c.
            return AnyFlowSource(UnionFlowSource(FlowDataFrame::make(Uuid::random(), "north", localSource()),
                FlowDataFrame::make(Uuid::random(), "south", localSource()),
                {{"id", "key", "id"}, {"c1", "c2", "c"}}));
        },
        {"# Union Source", "Frame 1 north", "Frame 2 south", "# Column Matches (2)", "id \u2194 key \u2192 id",
            "c1 \u2194 c2 \u2192 c"}},
    {"UnionWithoutMatches",
        [] {
            // With no matches the whole section goes, instead of being shown with a count of 0.
            return AnyFlowSource(UnionFlowSource(FlowDataFrame::make(Uuid::random(), "a", localSource()),
                FlowDataFrame::make(Uuid::random(), "b", localSource()), {}));
        },
        {"# Union Source", "Frame 1 a", "Frame 2 b"}},
    {"LeftAntiJoinOnTwoConditions",
        [] {
            // A condition row puts the comparator, as a symbol followed by its name, between the
            // left and the right column. The second one, on day and since, gives "day >= Greater
            // Than or Equal since".
            return AnyFlowSource(JoinFlowSource(FlowDataFrame::make(Uuid::random(), "orders", localSource()),
                FlowDataFrame::make(Uuid::random(), "customers", localSource()),
                {FrameJoinComparison("id", "key", JoinComparator::equal),
                    FrameJoinComparison("day", "since", JoinComparator::greaterThanOrEqual)},
                FrameJoinType::leftAnti));
        },
        {"# Join Source", "Join Type leftAnti", "Left Frame orders", "Right Frame customers", "# Join Conditions (2)",
            "id = Equal key", "day >= Greater Than or Equal since"}},
    {"OuterExclusiveJoinWithoutConditions",
        [] {
            // Without conditions the section is dropped, but the join type and both frame names
            // stay.
            return AnyFlowSource(JoinFlowSource(FlowDataFrame::make(Uuid::random(), "a", localSource()),
                FlowDataFrame::make(Uuid::random(), "b", localSource()), {}, FrameJoinType::outerExclusive));
        },
        {"# Join Source", "Join Type outerExclusive", "Left Frame a", "Right Frame b"}},
    {"QueryWithRepeatedReferences",
        [] {
            // The frames are kept in variables so that the same frame can be referenced twice. The
            // repeated a is listed twice and counted, which gives 3. The query text keeps its line
            // break and indentation and counts as one row.
            const auto a = FlowDataFrame::make(Uuid::random(), "a", localSource());
            const auto b = FlowDataFrame::make(Uuid::random(), "b", localSource());
            return AnyFlowSource(UserProvidedQueryFlowSource("SELECT *\n  FROM a", {a, b, a}, {}));
        },
        {"# User Query Source", "# SQL Query", "SELECT *\n  FROM a", "# Referenced Frames (3)", "a", "b", "a"}},
    {"QueryWithoutReferences", [] { return AnyFlowSource(UserProvidedQueryFlowSource("SELECT 1", {}, {})); },
        {"# User Query Source", "# SQL Query", "SELECT 1"}},
};

// Both instantiations are called EveryKind; they do not clash because the fixture name,
// SourceDetails here, is part of each test's full name.
INSTANTIATE_TEST_SUITE_P(EveryKind, SourceDetails, testing::ValuesIn(sourceCases),
    [](const testing::TestParamInfo<SourceCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(SourceDetails, ALocalFileShowsItsNameItsPathOnHoverAndItsOptions)
{
    // Of these arguments the test looks for "NA" alone in the text shown, so the value has to stay
    // distinctive if the others are changed.
    CSVSourceOption csv(";", "\"", "\"", true, 2, "utf-8", "NA", false, false, false, "", 0, true, false);
    LocalSourceDetailViewModel model;
    model.configure(frameWith({}, AnyFlowSource(LocalFlowSource(FileUrl("/home/ann/My Data.csv"), AnySourceOption(csv)))),
        std::nullopt, nullptr);
    const DetailForm form = model.form();
    // Must hold before both sections are indexed. The second one exists because the source carries
    // options; without them a local source shows a single section.
    ASSERT_EQ(form.size(), 2u);
    EXPECT_EQ(form[0].rows.at(0).plain(), QStringLiteral("File My Data.csv"));
    // The row shows the last part of the path, while the help text has the path in full, so files
    // of the same name can still be told apart.
    EXPECT_EQ(form[0].rows.at(0).help, QStringLiteral("/home/ann/My Data.csv"));
    EXPECT_EQ(form[1].title, QStringLiteral("Source Options"));
    // The whole description of the options is one text in the first part of the first row. The
    // checks below touch just its start and one quoted value, which leaves the rest of the wording
    // free to change.
    const QString options = form[1].rows.at(0).parts.at(0).text.plain();
    EXPECT_TRUE(options.startsWith(QStringLiteral("csv("))) << options.toStdString();
    EXPECT_TRUE(options.contains(QStringLiteral("\"NA\""))) << options.toStdString();
}

// The source side of the rule tested above for steps: a configure with the wrong kind neither
// clears nor fills the rows.
TEST(SourceDetails, AnotherKindOfSourceLeavesTheRowsAsTheyWere)
{
    // The labels depend on the kind given at construction, so they are complete before any
    // matching source has been seen.
    RemoteSourceDetailViewModel motherDuck(FlowSourceType::motherduck);
    motherDuck.configure(frameWith({}, AnyFlowSource(BigQueryFlowSource("p", "d", "t"))), std::nullopt, nullptr);
    EXPECT_EQ(lines(motherDuck.form()), (std::vector<std::string>{"# MotherDuck Source", "Database", "Schema", "Table"}));
    // Two matching sources in a row show that a later one replaces the earlier: the database goes
    // from one to two.
    motherDuck.configure(frameWith({}, AnyFlowSource(MotherDuckFlowSource(Uuid::random(), "one", "s", "t"))), std::nullopt, nullptr);
    motherDuck.configure(frameWith({}, AnyFlowSource(MotherDuckFlowSource(Uuid::random(), "two", "s", "t"))), std::nullopt, nullptr);
    motherDuck.configure(frameWith({}, localSource()), std::nullopt, nullptr);
    EXPECT_EQ(lines(motherDuck.form()).at(1), "Database two");
}

TEST(DetailFactories, AreTotalOverEveryKind)
{
    // Going over allTransformTypes means that a kind added to that list is tested here without a
    // change to this loop.
    for (const TransformType kind : allTransformTypes) {
        const auto model = makeStepDetailViewModel(kind);
        ASSERT_TRUE(model) << rawValue(kind);
        // Rename is the one kind expected to be editable. Making another kind editable has to
        // change this line too.
        EXPECT_EQ(model->supportsEditing(), kind == TransformType::renameColumn) << rawValue(kind);
        EXPECT_FALSE(model->isEditing());
        // The models have not been configured at this point, so even the editable one must cope
        // with having no step and offer nothing to save.
        EXPECT_FALSE(model->editedReplacement());
        // Several text steps share this class and differ only by the kind passed in. The check
        // catches a factory that picks the right class but hands it the wrong kind; other classes
        // skip it.
        if (const auto* text = dynamic_cast<const StringTransformDetailViewModel*>(model.get())) {
            EXPECT_EQ(text->displayTransformType(), kind);
        }
    }
    // Capitalize and lowercase have no row in the step table, so their titles are checked here.
    // The first line is the title even before a configure.
    EXPECT_EQ(lines(makeStepDetailViewModel(TransformType::capitalize)->form()).at(0), "# Capitalize");
    EXPECT_EQ(lines(makeStepDetailViewModel(TransformType::lowercase)->form()).at(0), "# Lowercase");
    // This list is written out by hand, so a new kind of source has to be added to it, unlike the
    // steps above.
    for (const FlowSourceType kind : {FlowSourceType::local, FlowSourceType::athena, FlowSourceType::bigQuery,
             FlowSourceType::clickhouse, FlowSourceType::motherduck, FlowSourceType::snowflake, FlowSourceType::postgres,
             FlowSourceType::union_, FlowSourceType::join, FlowSourceType::userProvidedQuery}) {
        const auto model = makeSourceDetailViewModel(kind);
        ASSERT_TRUE(model);
        // An unconfigured source model still shows at least its title, so the view is not blank
        // before the data arrives.
        EXPECT_FALSE(model->form().empty()) << rawValue(kind);
        EXPECT_FALSE(model->supportsEditing());
    }
}

} // namespace
} // namespace vorn
