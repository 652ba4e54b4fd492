// What the advisory centre shows: the visible advisories filtered by text
// and category, grouped by frame and column in their order, and the
// advisories a row stands for; the sheets' rows.

#include "AdvisoryTestSupport.h"
#include "DocumentTestSupport.h"

#include "VornTrevani/Dictionary/AdvisoryListModel.h"
#include "VornTrevani/Dictionary/AdvisorySheets.h"
#include "VornTrevani/Dictionary/AdvisoryTree.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include <QAbstractItemModelTester>

#include <algorithm>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The tree as one line: titles, groups' children in brackets.
std::string lineOf(const AdvisoryDataItem& node)
{
    // What is printed is the item that shown() returns, and its children go through the same step
    // in the recursion.
    const AdvisoryDataItem& item = node.shown();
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

// The parsed id is dereferenced unchecked, so the text must be a valid UUID.
Uuid idWithText(const char* text)
{
    return *Uuid::fromString(text);
}

// The two ids fix the order of the frames. Sorted descending, the one starting with F comes first,
// so customers stands above orders although the sample lists orders first.
const Uuid first = idWithText("00000000-0000-4000-8000-000000000001");
const Uuid second = idWithText("FFFFFFFF-0000-4000-8000-000000000002");

// The positions are used by index in the tests, so a new entry belongs at the end and calls for
// new counts. There are three warnings, one suggestion, one error and one optimisation, three
// advisories per frame. Separate calls give advisories with equal ids, which the list model's test
// relies on.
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

// Goes through the index twice: once to pick the advisories that pass the filter and once more to
// build the tree from them.
std::string treeOf(const AdvisoryFilterIndex& index, const AdvisoryFilter& filter = {})
{
    return lineOf(buildAdvisoryTree(index.filtered(filter), index));
}

} // namespace

TEST(AdvisoryTree, FramesByIdDescendingErrorsFirstThenColumnsByNameDescending)
{
    const AdvisoryFilterIndex index(sample());
    // Titles are read from the advisories, so the expected line pins the order and the nesting but
    // not the wording.
    const std::string trim = columnAdvisory(first, "orders", "age", AdvisoryType::warningTrailingCharacters, {" a"}, {1}).title();
    const std::string nulls = sample()[3].title();
    const std::string nulls2 = sample()[4].title();
    const std::string number = sample()[1].title();
    const std::string error = sample()[2].title();
    const std::string missing = sample()[5].title();
    // Frame-level advisories stand directly under their frame, ahead of the column groups. The
    // count in a frame's subtitle covers both: customers has one hint and two column findings,
    // hence three.
    EXPECT_EQ(treeOf(index), "All Frames [customers <3 issues> [" + missing + ", price_usd [" + nulls2 + "], price [" + nulls
            + "]], orders <3 issues> [" + error + ", zip [" + number + "], age [" + trim + "]]]");
    EXPECT_EQ(lineOf(buildAdvisoryTree({}, index)), "All Frames") << "the root stands without frames";
}

// The filter's fields are the text followed by four category switches, of which the second is the
// one for warnings. With the text alone the categories stay on.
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

// Three letters leave all six advisories, while the four of "ORDE" find the three of the frame
// orders. Switching the warnings off takes away the findings for age, price and price_usd, and 6 -
// 3 = 3 remain.
INSTANTIATE_TEST_SUITE_P(Cases, AdvisoryFilters,
    ::testing::Values(FilterCase{"Nothing", {}, 6}, FilterCase{"ThreeLettersFilterNothing", {QStringLiteral("ord")}, 6},
        FilterCase{"AFramesNameIgnoringCase", {QStringLiteral("ORDE")}, 3},
        FilterCase{"AColumnsName", {QStringLiteral("price_u")}, 1},
        FilterCase{"ATitle", {QString::fromStdString(sample()[1].title()).toUpper().left(8)}, 1},
        FilterCase{"WarningsOff", {QString(), true, false, true, true}, 3},
        FilterCase{"EverythingOff", {QString(), false, false, false, false}, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// A row is traced back to advisories from the full list given to advisoriesOf, not from what the
// tree happens to show. The names price and price_usd share a beginning on purpose: matching by
// prefix would return two advisories for price.
TEST(AdvisoryTree, ARowStandsForItsOwnAdvisoriesAndAColumnGroupNotForItsNamesakes)
{
    const std::vector<Advisory> all = sample();
    const AdvisoryFilterIndex index(all);
    const AdvisoryDataItem root = buildAdvisoryTree(index.filtered({}), index);
    EXPECT_EQ(advisoriesOf(root, all).size(), 6u) << "the root: every advisory, errors and hints included";
    const AdvisoryDataItem& customers = root.children[0];
    EXPECT_EQ(advisoriesOf(customers, all).size(), 3u);
    // The children of customers are the frame's hint, then price_usd, then price, because columns
    // run by name in descending order.
    const AdvisoryDataItem& price = customers.children[2];
    ASSERT_EQ(price.title, "price");
    const std::vector<Advisory> ofPrice = advisoriesOf(price, all);
    ASSERT_EQ(ofPrice.size(), 1u) << "price_usd is another column";
    EXPECT_EQ(ofPrice[0].columnName(), "price");
    // A leaf stands for exactly the advisory it shows, compared here by id.
    EXPECT_EQ(advisoriesOf(price.children[0], all).front().id(), all[3].id());

    // A filtered tree's group still stands for what the filter hides.
    const AdvisoryFilterIndex filtered(all);
    // The third switch is the one for errors. The group of orders then shows zip and age, yet it
    // still stands for three advisories, the hidden error included.
    const AdvisoryDataItem narrow = buildAdvisoryTree(filtered.filtered({QString(), true, true, false, true}), filtered);
    EXPECT_EQ(advisoriesOf(narrow.children[1], all).size(), 3u);
}

// Content that equals the present one must not reset the model, since a reset would invalidate the
// indexes that views hold. The recorder is connected before the first content, so that reset is
// the one counted.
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
    // Drops the hint of customers, the last entry. This frame keeps two advisories and orders its
    // three, so the model holds five.
    fewer.pop_back();
    {
        // The tree keeps the rows it shows; the index may go first.
        const AdvisoryFilterIndex smaller(fewer);
        // The tree's items come from an index that is destroyed right after this block, and the
        // reads further down must still work.
        model.setContent(buildAdvisoryTree(smaller.filtered({}), smaller), fewer);
    }
    EXPECT_EQ(reloads.count(), 2);

    const QModelIndex root = model.index(0, 0);
    EXPECT_EQ(model.data(root).toString(), "All Frames");
    const QModelIndex orders = model.index(1, 0, root);
    EXPECT_EQ(model.data(orders, AdvisoryListModel::SubtitleRole).toString(), "3 issues");
    // The error is the first child of orders because frame-level advisories come before the column
    // groups.
    const QModelIndex error = model.index(0, 0, orders);
    EXPECT_EQ(model.data(error, AdvisoryListModel::IconNameRole).toString(), "xmark.octagon.fill");
    EXPECT_EQ(model.firstAdvisory(error)->type(), AdvisoryType::errorCompute);
    EXPECT_EQ(model.advisoriesOf(root).size(), 5u);
}

// The model's rows as one line, as lineOf writes a tree.
std::string lineOf(const AdvisoryListModel& model, const QModelIndex& parent)
{
    // Uses the same brackets and separators as the version for a tree, since the tests compare the
    // two strings directly. The recursion goes through rowCount, index and data, so it sees what a
    // view would see.
    std::string out;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        out += (row ? ", " : "") + model.data(index).toString().toStdString();
        // A row without a subtitle returns an invalid variant, the counterpart of the empty
        // optional in the tree.
        if (const QVariant subtitle = model.data(index, AdvisoryListModel::SubtitleRole); subtitle.isValid())
            out += " <" + subtitle.toString().toStdString() + ">";
        if (model.rowCount(index) > 0)
            out += " [" + lineOf(model, index) + "]";
    }
    return out;
}

// The filters are applied with setTree, which has to turn the present rows into those of the new
// tree by inserting, removing and updating them. The persistent indexes tell a kept row from one
// that was removed and added again.
TEST(AdvisoryListModel, AFilterMovesOnlyTheRowsItChangesAndKeepsTheOthers)
{
    AdvisoryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    SignalRecorder<> reloads(&model, &AdvisoryListModel::reloaded);
    const AdvisoryFilterIndex index(sample());
    model.setContent(buildAdvisoryTree(index.filtered({}), index), sample());
    const QModelIndex root = model.index(0, 0);
    // Persistent, so Qt keeps it up to date while rows move and makes it invalid when its row is
    // removed. A plain index could not show this.
    const QPersistentModelIndex customers = model.index(0, 0, root);
    ASSERT_EQ(model.data(customers).toString(), "customers");
    // Row 1 under orders is zip: the error comes first, and zip stands before age.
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
        // Checked after each filter, so a wrong move is caught at the step that made it and not
        // only in the final state.
        EXPECT_EQ(lineOf(model, QModelIndex()), lineOf(tree));
        if (step == 0) {
            // The text "price" matches nothing in orders, so the whole frame goes and its child
            // zip with it. The index stays invalid even when a later filter brings a zip row back.
            EXPECT_FALSE(zip.isValid()) << "a row a filter dropped went";
        }
        if (step == 2) {
            // The first two filters leave price columns in customers and the third leaves its
            // hint, so the frame never lacks a row until then. The fourth filter matches nothing
            // and would remove it, which is why the check is made at this step.
            EXPECT_EQ(model.data(customers).toString(), "customers") << "the first three filters keep the same row";
            EXPECT_EQ(model.data(customers, AdvisoryListModel::SubtitleRole).toString(), "1 issues") << "its count follows";
        }
    }
    EXPECT_EQ(reloads.count(), 1) << "no filter resets the rows";
    // The zip row is looked up afresh here, because the persistent index from the start no longer
    // refers to it.
    EXPECT_EQ(model.advisoriesOf(model.index(1, 0, model.index(1, 0, root))).size(), 1u)
        << "a row that came back stands for its advisory";
}

// The question put to the two filters is whether all that passes the second also passes the first.
// Only then may a search start from the earlier result.
struct NarrowingCase {
    const char* name;
    AdvisoryFilter wider;
    AdvisoryFilter narrower;
    bool narrows;
    friend void PrintTo(const NarrowingCase& row, std::ostream* out) { *out << row.name; }
};

class AdvisoryFilterNarrowing : public ::testing::TestWithParam<NarrowingCase> {};

// Whether a filter may look only among what another passed: wrong here is
// a row the filter should show and never does.
TEST_P(AdvisoryFilterNarrowing, OnlyAFilterThatPassesASubsetNarrows)
{
    // The call is made on the newer filter with the earlier one as its argument; swapped, the
    // key-added and key-deleted cases would change places.
    EXPECT_EQ(GetParam().narrower.narrows(GetParam().wider), GetParam().narrows);
}

// Text narrows when the longer word contains the earlier one regardless of case, as "price_usd"
// contains "price". Under four characters a text filters nothing, so "zzzz" narrows "pri", but
// "pri" does not narrow "pric": it passes everything again. A category switched on lets in
// advisories the earlier result lacks.
INSTANTIATE_TEST_SUITE_P(Cases, AdvisoryFilterNarrowing,
    ::testing::Values(NarrowingCase{"AKeyAddedAtTheEnd", {QStringLiteral("colu")}, {QStringLiteral("colum")}, true},
        NarrowingCase{"AKeyAddedInside", {QStringLiteral("price")}, {QStringLiteral("price_usd")}, true},
        NarrowingCase{"AnotherCase", {QStringLiteral("price")}, {QStringLiteral("PRICE_")}, true},
        NarrowingCase{"AKeyDeleted", {QStringLiteral("colum")}, {QStringLiteral("colu")}, false},
        NarrowingCase{"AnotherWord", {QStringLiteral("price")}, {QStringLiteral("order")}, false},
        NarrowingCase{"FromFewerThanFourCharacters", {QStringLiteral("pri")}, {QStringLiteral("zzzz")}, true},
        NarrowingCase{"ToFewerThanFourCharacters", {QStringLiteral("pric")}, {QStringLiteral("pri")}, false},
        NarrowingCase{"ACategorySwitchedOff", {QStringLiteral("price")}, {QStringLiteral("price"), true, false, true, true},
            true},
        NarrowingCase{"ACategorySwitchedOn", {QString(), true, false, true, true}, {QString(), true, true, true, true},
            false}),
    [](const auto& row) { return std::string(row.param.name); });

namespace {

// Frames of many columns, each with findings of two kinds and a frame-level
// hint: a filter drops and brings back runs of groups at every level.
std::vector<Advisory> grid(int frames, int columns)
{
    std::vector<Advisory> all;
    for (int frame = 0; frame < frames; ++frame) {
        // The digit completes the eight hex digits of the id's first group, so the number of
        // frames may not exceed ten.
        const Uuid id = idWithText(("0000000" + std::to_string(frame) + "-0000-4000-8000-000000000000").c_str());
        // Odd frames are orders and even ones stock, so a word can match some of the frames and
        // not the others.
        const std::string name = frame % 2 ? "orders " + std::to_string(frame) : "stock " + std::to_string(frame);
        for (int column = 0; column < columns; ++column) {
            const std::string columnName = "column " + std::to_string(column);
            // Two findings per column make each column a group with two children, which brings the
            // order inside a group into play as well. With the frame's hint, a frame has 2 *
            // columns + 1 advisories.
            all.push_back(columnAdvisory(id, name, columnName, AdvisoryType::warningPotentialNulls, {"n/a"}, {1}));
            all.push_back(columnAdvisory(id, name, columnName, AdvisoryType::suggestionPotentialNumber, {"1"}, {2}));
        }
        all.push_back(Advisory(id, name, FlowSourceType::local, AdvisoryType::optimizationMissingDescriptions));
    }
    return all;
}

} // namespace

// A word typed key by key and deleted again, with switches between: each
// key filters what the key before showed when it narrows it, and the model,
// moved row by row, always shows the tree the whole list gives.
TEST(AdvisoryListModel, TypingAndDeletingAWordShowsWhatTheWholeListShows)
{
    // Four frames of 12 columns give 4 * 25 = 100 advisories.
    const AdvisoryFilterIndex index(grid(4, 12));
    AdvisoryListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    SignalRecorder<> reloads(&model, &AdvisoryListModel::reloaded);
    AdvisoryFilter previous;
    // Pointers into the index's own list, so the index has to outlive them. They start as the
    // result of the empty filter, which passes everything.
    std::vector<const Advisory*> shown = index.filtered(previous);
    model.setContent(buildAdvisoryTree(shown, index), index.advisories());

    std::vector<AdvisoryFilter> steps;
    for (const QString& word : {QStringLiteral("column 11"), QStringLiteral("orders 3")}) {
        for (qsizetype keys = 1; keys <= word.size(); ++keys)
            steps.push_back({word.left(keys)});
        steps.push_back({word, true, false, true, true}); // warnings off
        steps.push_back({word});                          // and on again
        // The count is signed so that the loop can pass zero and end. The last step is the empty
        // text, from which the next word starts with everything shown.
        for (qsizetype keys = word.size() - 1; keys >= 0; --keys)
            steps.push_back({word.left(keys)});
    }
    for (const AdvisoryFilter& filter : steps) {
        SCOPED_TRACE(filter.text.toStdString() + (filter.warnings ? "" : " (no warnings)"));
        const std::vector<const Advisory*> whole = index.filtered(filter);
        // The earlier result may be searched only when the new filter passes a subset of it. A
        // deleted key or the warnings switched on again needs the whole list, as rows left out
        // before have to return.
        shown = filter.narrows(previous) ? index.filtered(filter, shown) : whole;
        previous = filter;
        // Compares the pointers, so the same advisories must come in the same order. It stops the
        // test at the first difference, because each result is the input of the next step.
        ASSERT_EQ(shown, whole);
        const AdvisoryDataItem tree = buildAdvisoryTree(shown, index);
        model.setTree(tree);
        ASSERT_EQ(lineOf(model, QModelIndex()), lineOf(tree));
    }
    EXPECT_EQ(reloads.count(), 1) << "no key resets the rows";
    // Column 11 exists in each of the four frames with two findings, so 4 * 2 = 8; the frames'
    // hints do not match the word.
    EXPECT_EQ(index.filtered({QStringLiteral("column 11")}).size(), 8u) << "the word found in every frame";
}

// The tree does not depend on the order it is given its advisories in.
TEST(AdvisoryTree, AdvisoriesInListOrderMakeTheSameTree)
{
    // Eleven columns are numbered 0 to 10, the smallest grid with a two-digit name for the
    // comparison of names as text.
    const AdvisoryFilterIndex index(grid(3, 11));
    std::vector<const Advisory*> listOrder;
    for (const Advisory& advisory : index.advisories())
        listOrder.push_back(&advisory);
    const std::string tree = lineOf(buildAdvisoryTree(index.filtered({}), index));
    EXPECT_EQ(lineOf(buildAdvisoryTree(listOrder, index)), tree);
    // The reversed list also swaps the two findings inside each column, so their order must come
    // from the tree's own sorting and not from the input.
    std::reverse(listOrder.begin(), listOrder.end());
    EXPECT_EQ(lineOf(buildAdvisoryTree(listOrder, index)), tree);
    // Columns by name, descending, as text: "column 9" before "column 10".
    EXPECT_NE(tree.find("column 9 ["), std::string::npos);
    // As text the digit 9 is greater than the 1 of 10, so descending order puts column 9 first.
    // The bracket in the search ends the name, so that a longer name is not mistaken for it.
    EXPECT_LT(tree.find("column 9 ["), tree.find("column 10 ["));
}

// The sheets' rows are plain values derived from an advisory. Values and counts are paired up to
// the shorter list, and a null is written out as "NULL".
TEST(AdvisorySheets, ValueRowsPairValuesWithCountsAndErrorsListTheirDetailsByKey)
{
    const Advisory values = columnAdvisory(first, "orders", "name", AdvisoryType::warningTrailingCharacters,
        {"a", std::nullopt, "b"}, {3, 5});
    // Three values meet two counts, so "b" has no count and gets no row.
    EXPECT_EQ(advisoryValueRows(values), (std::vector<AdvisoryValueRow>{{"a", 3}, {"NULL", 5}}));
    EXPECT_EQ(advisoryFixTitle(values), "Trim");
    // The missing title concerns the sheet alone: the advisory centre's tests resolve this same
    // type with a column cast.
    EXPECT_FALSE(advisoryFixTitle(columnAdvisory(first, "orders", "n", AdvisoryType::suggestionFloatToIntCastPotential)))
        << "the sheet offers Close only";

    const Advisory error(first, "orders", FlowSourceType::local, AdvisoryType::errorCompute,
        VornError("error.file.missing", "Files", "gone", {{"path", "/x"}, {"line", "3"}}));
    // The domain and the code come first, then the details sorted by key, so "line" stands before
    // "path" although it was given second.
    EXPECT_EQ(advisoryErrorLines(error), (std::vector<AdvisoryErrorLine>{{"Domain", "Files"}, {"Code", "error.file.missing"},
                                             {"line", "3"}, {"path", "/x"}}));
    EXPECT_FALSE(advisoryFixTitle(error)) << "locating a file is done from the frame, not from here";
    // An error advisory may come without error details, and its list of lines is then empty.
    EXPECT_TRUE(advisoryErrorLines(Advisory(first, "orders", FlowSourceType::local, AdvisoryType::errorCompute, std::nullopt)).empty());
}

TEST(AdvisorySheets, MissingDescriptionsListTheDatasetFirstThenColumnsWithTheirTypes)
{
    RecordingEnvironment environment;
    DocumentServices services = environment.services();
    // Set before the document is built from these services, so that the schema written below is
    // not replaced by a computation.
    services.makeFrameController = stubFrameControllers();
    Document document(services);
    auto frame = DataFrame::make(&document, flowFrame("orders"), QRectF());
    document.itemsManager()->insertItem({frame}, false);
    auto schema = std::make_shared<Schema>();
    schema->columns.emplace_back("name", CastableType::String(), "VARCHAR");
    schema->columns.emplace_back("total", CastableType::Double(), "DOUBLE");
    editState(*frame, [&](FrameState& state) { state.schema = schema; });
    // With this description in place, only the frame itself and the column "name" are left without
    // one.
    setFrameDescription(*frame, DescriptionEntryType::column("total"), "Sum", DescriptionSource::user);
    // The advisory says which frame is meant and nothing about what is missing there. The rows are
    // worked out from the document on each call, so the same advisory gives fewer rows once the
    // frame's description is written.
    const Advisory advisory(frame->id(), "orders", FlowSourceType::local, AdvisoryType::optimizationMissingDescriptions);
    EXPECT_EQ(missingDescriptionRows(document, advisory),
        (std::vector<MissingDescriptionRow>{{"frame", "Dataset description", ""}, {"column-name", "name", "String"}}));
    setFrameDescription(*frame, DescriptionEntryType::frame(), "Orders", DescriptionSource::user);
    EXPECT_EQ(missingDescriptionRows(document, advisory), (std::vector<MissingDescriptionRow>{{"column-name", "name", "String"}}));
    // An id the document does not know gives no rows, so a sheet can still be asked about a frame
    // that no longer exists.
    EXPECT_TRUE(missingDescriptionRows(document, Advisory(Uuid::random(), "gone", FlowSourceType::local,
                                                     AdvisoryType::optimizationMissingDescriptions))
                    .empty());
}
