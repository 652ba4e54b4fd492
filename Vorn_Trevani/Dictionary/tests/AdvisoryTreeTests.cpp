// What the advisory centre shows: the visible advisories filtered by text
// and category, grouped by frame and column in their order, and the
// advisories a row stands for; the sheets' rows.

#include "AdvisoryTestSupport.h"
#include "DocumentTestSupport.h"

#include "VornTrevani/Dictionary/AdvisoryListModel.h"
#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/Dictionary/AdvisoryTree.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"

#include <QAbstractItemModelTester>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The tree as one line: titles, groups' children in brackets.
std::string lineOf(const AdvisoryDataItem& item)
{
    std::string out = item.title.toStdString();
    if (item.subTitle)
        out += " <" + item.subTitle->toStdString() + ">";
    if (!item.children.empty()) {
        out += " [";
        for (size_t i = 0; i < item.children.size(); ++i)
            out += (i ? ", " : "") + lineOf(item.children[i]);
        out += "]";
    }
    return out;
}

Uuid idWithText(const char* text)
{
    return *Uuid::fromString(text);
}

const Uuid first = idWithText("00000000-0000-4000-8000-000000000001");
const Uuid second = idWithText("FFFFFFFF-0000-4000-8000-000000000002");

std::vector<Advisory> sample()
{
    return {
        columnAdvisory(first, "orders", "age", AdvisoryType::warningTrailingCharacters, {" a"}, {1}),
        columnAdvisory(first, "orders", "zip", AdvisoryType::suggestionPotentialNumber, {"1"}, {9}),
        Advisory(first, "orders", FlowSourceType::local, AdvisoryType::errorCompute, VornError("broken")),
        columnAdvisory(second, "customers", "price", AdvisoryType::warningPotentialNulls, {"n/a"}, {2}),
        columnAdvisory(second, "customers", "price_usd", AdvisoryType::warningPotentialNulls, {"-"}, {3}),
        Advisory(second, "customers", FlowSourceType::local, AdvisoryType::optimizationMissingDescriptions),
    };
}

std::string treeOf(const AdvisoryFilterIndex& index, const AdvisoryFilter& filter = {})
{
    return lineOf(buildAdvisoryTree(index.filtered(filter), index));
}

} // namespace

TEST(AdvisoryTree, FramesByIdDescendingErrorsFirstThenColumnsByNameDescending)
{
    const AdvisoryFilterIndex index(sample());
    const std::string trim = columnAdvisory(first, "orders", "age", AdvisoryType::warningTrailingCharacters, {" a"}, {1}).title();
    const std::string nulls = sample()[3].title();
    const std::string nulls2 = sample()[4].title();
    const std::string number = sample()[1].title();
    const std::string error = sample()[2].title();
    const std::string missing = sample()[5].title();
    EXPECT_EQ(treeOf(index), "All Frames [customers <3 issues> [" + missing + ", price_usd [" + nulls2 + "], price [" + nulls
            + "]], orders <3 issues> [" + error + ", zip [" + number + "], age [" + trim + "]]]");
    EXPECT_EQ(lineOf(buildAdvisoryTree({}, index)), "All Frames") << "the root stands without frames";
}

struct FilterCase {
    const char* name;
    AdvisoryFilter filter;
    size_t shown; // advisories that pass
    friend void PrintTo(const FilterCase& row, std::ostream* out) { *out << row.name; }
};

class AdvisoryFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(AdvisoryFilters, NarrowByTextFromTheFourthCharacterAndByCategory)
{
    const AdvisoryFilterIndex index(sample());
    EXPECT_EQ(index.filtered(GetParam().filter).size(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvisoryFilters,
    ::testing::Values(FilterCase{"Nothing", {}, 6}, FilterCase{"ThreeLettersFilterNothing", {QStringLiteral("ord")}, 6},
        FilterCase{"AFramesNameIgnoringCase", {QStringLiteral("ORDE")}, 3},
        FilterCase{"AColumnsName", {QStringLiteral("price_u")}, 1},
        FilterCase{"ATitle", {QString::fromStdString(sample()[1].title()).toUpper().left(8)}, 1},
        FilterCase{"WarningsOff", {QString(), true, false, true, true}, 3},
        FilterCase{"EverythingOff", {QString(), false, false, false, false}, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AdvisoryTree, ARowStandsForItsOwnAdvisoriesAndAColumnGroupNotForItsNamesakes)
{
    const std::vector<Advisory> all = sample();
    const AdvisoryFilterIndex index(all);
    const AdvisoryDataItem root = buildAdvisoryTree(index.filtered({}), index);
    EXPECT_EQ(advisoriesOf(root, all).size(), 6u) << "the root: every advisory, errors and hints included";
    const AdvisoryDataItem& customers = root.children[0];
    EXPECT_EQ(advisoriesOf(customers, all).size(), 3u);
    const AdvisoryDataItem& price = customers.children[2];
    ASSERT_EQ(price.title, "price");
    const std::vector<Advisory> ofPrice = advisoriesOf(price, all);
    ASSERT_EQ(ofPrice.size(), 1u) << "price_usd is another column";
    EXPECT_EQ(ofPrice[0].columnName(), "price");
    EXPECT_EQ(advisoriesOf(price.children[0], all).front().id(), all[3].id());

    // A filtered tree's group still stands for what the filter hides.
    const AdvisoryFilterIndex filtered(all);
    const AdvisoryDataItem narrow = buildAdvisoryTree(filtered.filtered({QString(), true, true, false, true}), filtered);
    EXPECT_EQ(advisoriesOf(narrow.children[1], all).size(), 3u);
}

TEST(AdvisoryListModel, ResetsOnlyWhenTheTreeOrTheAdvisoriesChange)
{
    AdvisoryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    SignalRecorder<> reloads(&model, &AdvisoryListModel::reloaded);
    const AdvisoryFilterIndex index(sample());
    model.setContent(buildAdvisoryTree(index.filtered({}), index), sample());
    model.setContent(buildAdvisoryTree(index.filtered({}), index), sample());
    EXPECT_EQ(reloads.count(), 1) << "an equal tree with the same ids keeps the rows";
    std::vector<Advisory> fewer = sample();
    fewer.pop_back();
    const AdvisoryFilterIndex smaller(fewer);
    model.setContent(buildAdvisoryTree(smaller.filtered({}), smaller), fewer);
    EXPECT_EQ(reloads.count(), 2);

    const QModelIndex root = model.index(0, 0);
    EXPECT_EQ(model.data(root).toString(), "All Frames");
    const QModelIndex orders = model.index(1, 0, root);
    EXPECT_EQ(model.data(orders, AdvisoryListModel::SubtitleRole).toString(), "3 issues");
    const QModelIndex error = model.index(0, 0, orders);
    EXPECT_EQ(model.data(error, AdvisoryListModel::IconNameRole).toString(), "xmark.octagon.fill");
    EXPECT_EQ(model.firstAdvisory(error)->type(), AdvisoryType::errorCompute);
    EXPECT_EQ(model.advisoriesOf(root).size(), 5u);
}

// The model's rows as one line, as lineOf writes a tree.
std::string lineOf(const AdvisoryListModel& model, const QModelIndex& parent)
{
    std::string out;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        out += (row ? ", " : "") + model.data(index).toString().toStdString();
        if (const QVariant subtitle = model.data(index, AdvisoryListModel::SubtitleRole); subtitle.isValid())
            out += " <" + subtitle.toString().toStdString() + ">";
        if (model.rowCount(index) > 0)
            out += " [" + lineOf(model, index) + "]";
    }
    return out;
}

TEST(AdvisoryListModel, AFilterMovesOnlyTheRowsItChangesAndKeepsTheOthers)
{
    AdvisoryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    SignalRecorder<> reloads(&model, &AdvisoryListModel::reloaded);
    const AdvisoryFilterIndex index(sample());
    model.setContent(buildAdvisoryTree(index.filtered({}), index), sample());
    const QModelIndex root = model.index(0, 0);
    const QPersistentModelIndex customers = model.index(0, 0, root);
    ASSERT_EQ(model.data(customers).toString(), "customers");
    const QPersistentModelIndex zip = model.index(1, 0, model.index(1, 0, root));
    ASSERT_EQ(model.data(zip).toString(), "zip");

    // Filters one after another, as keys and switches change them: each
    // shows exactly its tree, and the kept rows are the same rows.
    const std::vector<AdvisoryFilter> filters{
        {QStringLiteral("price"), true, true, true, true},      // customers' columns only
        {QStringLiteral("price_usd"), true, true, true, true},  // one of them
        {QString(), true, false, true, true},                   // all but the warnings
        {QStringLiteral("nothing at all"), true, true, true, true}, // nothing
        {QString(), false, true, true, false},                  // warnings and errors
        {QString(), true, true, true, true},                    // everything again
    };
    for (size_t step = 0; step < filters.size(); ++step) {
        SCOPED_TRACE(filters[step].text.toStdString());
        const AdvisoryDataItem tree = buildAdvisoryTree(index.filtered(filters[step]), index);
        model.setTree(tree);
        EXPECT_EQ(lineOf(model, QModelIndex()), lineOf(tree));
        if (step == 0)
            EXPECT_FALSE(zip.isValid()) << "a row a filter dropped went";
        if (step == 2) {
            EXPECT_EQ(model.data(customers).toString(), "customers") << "the first three filters keep the same row";
            EXPECT_EQ(model.data(customers, AdvisoryListModel::SubtitleRole).toString(), "1 issues") << "its count follows";
        }
    }
    EXPECT_EQ(reloads.count(), 1) << "no filter resets the rows";
    EXPECT_EQ(model.advisoriesOf(model.index(1, 0, model.index(1, 0, root))).size(), 1u)
        << "a row that came back stands for its advisory";
}

TEST(AdvisorySheets, ValueRowsPairValuesWithCountsAndErrorsListTheirDetailsByKey)
{
    const Advisory values = columnAdvisory(first, "orders", "name", AdvisoryType::warningTrailingCharacters,
        {"a", std::nullopt, "b"}, {3, 5});
    EXPECT_EQ(advisoryValueRows(values), (std::vector<AdvisoryValueRow>{{"a", 3}, {"NULL", 5}}));
    EXPECT_EQ(advisoryFixTitle(values), "Trim");
    EXPECT_FALSE(advisoryFixTitle(columnAdvisory(first, "orders", "n", AdvisoryType::suggestionFloatToIntCastPotential)))
        << "the sheet offers Close only";

    const Advisory error(first, "orders", FlowSourceType::local, AdvisoryType::errorCompute,
        VornError("error.file.missing", "Files", "gone", {{"path", "/x"}, {"line", "3"}}));
    EXPECT_EQ(advisoryErrorLines(error), (std::vector<AdvisoryErrorLine>{{"Domain", "Files"}, {"Code", "error.file.missing"},
                                             {"line", "3"}, {"path", "/x"}}));
    EXPECT_FALSE(advisoryFixTitle(error)) << "locating a file is done from the frame, not from here";
    EXPECT_TRUE(advisoryErrorLines(Advisory(first, "orders", FlowSourceType::local, AdvisoryType::errorCompute, std::nullopt)).empty());
}

TEST(AdvisorySheets, MissingDescriptionsListTheDatasetFirstThenColumnsWithTheirTypes)
{
    RecordingEnvironment environment;
    DocumentServices services = environment.services();
    services.makeFrameController = stubFrameControllers();
    Document document(services);
    auto frame = DataFrame::make(&document, flowFrame("orders"), QRectF());
    document.itemsManager()->insertItem({frame}, false);
    auto schema = std::make_shared<Schema>();
    schema->columns.emplace_back("name", CastableType::String(), "VARCHAR");
    schema->columns.emplace_back("total", CastableType::Double(), "DOUBLE");
    editState(*frame, [&](FrameState& state) { state.schema = schema; });
    setFrameDescription(*frame, DescriptionEntryType::column("total"), "Sum", DescriptionSource::user);
    const Advisory advisory(frame->id(), "orders", FlowSourceType::local, AdvisoryType::optimizationMissingDescriptions);
    EXPECT_EQ(missingDescriptionRows(document, advisory),
        (std::vector<MissingDescriptionRow>{{"frame", "Dataset description", ""}, {"column-name", "name", "STRING"}}));
    setFrameDescription(*frame, DescriptionEntryType::frame(), "Orders", DescriptionSource::user);
    EXPECT_EQ(missingDescriptionRows(document, advisory), (std::vector<MissingDescriptionRow>{{"column-name", "name", "STRING"}}));
    EXPECT_TRUE(missingDescriptionRows(document, Advisory(Uuid::random(), "gone", FlowSourceType::local,
                                                     AdvisoryType::optimizationMissingDescriptions))
                    .empty());
}
