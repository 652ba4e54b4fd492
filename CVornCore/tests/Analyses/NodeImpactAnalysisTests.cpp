// What removing, editing and inserting steps would break further down a
// frame tree, found over schemas alone (no file is read).

#include "CVornCore/Records/CColumnCastTransform.h"
#include "CVornCore/Records/CCustomColumnTransform.h"
#include "CVornCore/Records/CDeleteColumnsTransform.h"
#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Records/CGroupByTransform.h"
#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CKeepColumnsTransform.h"
#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CSortTransform.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUppercaseTransform.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "CVornCore/Analyses/NodeImpactAnalysis.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace cvorn;

namespace {

using Category = CImpactErrorCategory;
using Type = CImpactNodeType;

// The last digit tells the frames apart: fileFrame names a frame by it and the printer of Impact
// shows it alone, so a failure in sales reads as frame 1 and one in report as frame 4.
const std::string sales = "5A000000-0000-4000-8000-000000000001";
const std::string archive = "5A000000-0000-4000-8000-000000000002";
const std::string both = "5A000000-0000-4000-8000-000000000003";
const std::string report = "5A000000-0000-4000-8000-000000000004";

// The columns come by value so that their names can be moved into the items. Only name and type
// differ between items; the logical type and the last flag are the same for each.
CSchema schemaOf(std::vector<std::pair<std::string, CCastableTypeId>> columns)
{
    std::vector<CSchemaItem> items;
    for (auto& [name, id] : columns)
        items.push_back({std::move(name), CCastableType(id), DuckLogicalType(), false});
    return CSchema(std::move(items));
}

// sales and archive: files with region (text), amount (text), day (date).
NodeImpactAnalysis::SchemaMap sourceSchemas(const std::vector<std::string>& frames = {sales, archive})
{
    // The map is keyed by frame id, not by the id of the source inside the frame. A frame left out
    // of the list gets no entry, which is how a test makes a source that cannot be resolved.
    NodeImpactAnalysis::SchemaMap map;
    for (const auto& id : frames)
        map.emplace(id, schemaOf({{"region", CCastableTypeId::STRING}, {"amount", CCastableTypeId::STRING}, {"day", CCastableTypeId::DATE}}));
    return map;
}

// A frame over a CSV source, with the steps numbered from 0 in the order given. The id must not be
// empty, because its last character becomes part of the name. The source id and the path are
// derived from the frame id, so two frames never share them.
CFlowDataFramePtr fileFrame(const std::string& id, std::vector<CAnyTransform> steps)
{
    return std::make_shared<const CFlowDataFrame>(id, "frame " + id.substr(id.size() - 1),
        CAnyFlowSource(CLocalFlowSource("SOURCE-" + id, "/data/" + id + ".csv")), std::move(steps));
}

CAnyTransform renameRegion(const std::string& to) { return CAnyTransform(CRenameColumnTransform("region", to)); }
// The source has amount as text, so a sum over it needs this step first. Taking the step away is
// how the tests provoke a type mismatch.
CAnyTransform amountAsNumber() { return CAnyTransform(CColumnCastTransform("amount", CCastableType(CCastableTypeId::DOUBLE))); }

// What the tests compare: node, category, node type and affected columns.
struct Impact {
    std::string frameId;
    // Steps count from 0; -1 stands for the source of the frame, be it a file, a union, a join or
    // a query.
    int32_t index;
    Category category;
    Type type;
    // Compared in order and with repeats: a join whose two sides no longer fit in type lists
    // region twice, while a side that lost the column lists it once.
    std::vector<std::string> columns;

    // Member by member, so an expected list must also have its impacts in the order in which the
    // analysis returns them.
    friend bool operator==(const Impact&, const Impact&) = default;
    // Found by GoogleTest when a comparison fails. Category and type print as plain numbers; an
    // impact on the third step of sales begins with 1#2.
    friend std::ostream& operator<<(std::ostream& out, const Impact& impact)
    {
        out << impact.frameId.substr(impact.frameId.size() - 1) << "#" << impact.index << " category "
            << static_cast<int>(impact.category) << " type " << static_cast<int>(impact.type) << " [";
        for (const auto& column : impact.columns)
            out << column << ";";
        return out << "]";
    }
};

// Turns the results into the form the tests compare. The analysis holds category and node type as
// integers, hence the casts back to the enums.
std::vector<Impact> impactsOf(const std::vector<CNodeImpact>& impacts)
{
    std::vector<Impact> out;
    for (const auto& impact : impacts) {
        out.push_back({impact.node.frameId, impact.node.transformIndex, static_cast<Category>(impact.errorCategory),
            static_cast<Type>(impact.nodeType), impact.affectedColumns});
        // The message is left out of Impact, so its wording can change freely, but each impact
        // that passes through here must have one. The check does not stop the test, and the
        // comparison that follows still runs.
        EXPECT_FALSE(impact.debugMessage.empty());
    }
    return out;
}

// Inserts an empty list of steps before the first step of the root, which leaves the tree as it
// is. What comes back is therefore what is already broken in it. Tests call this first, so that
// impacts found after a change can be put down to that change.
std::vector<Impact> validate(const CFlowDataFrame& root, const NodeImpactAnalysis::SchemaMap& schemas)
{
    return impactsOf(NodeImpactAnalysis::analyzeInsertImpactRecursive(root, root.id(), -1, {}, schemas));
}

} // namespace

// Steps 0 to 3 are rename, cast, sort and group-by. The cast reads amount, which the rename does
// not touch, so it stays out of the first list. The sort that fails does not end the analysis: the
// group-by behind it is reported as well.
TEST(NodeImpactAnalysis, RemovingAStepBreaksTheStepsThatReadWhatItMade)
{
    // rename region → area, cast amount, sort by area, sum of amount by area
    const auto frame = fileFrame(sales,
        {renameRegion("area"), amountAsNumber(), CAnyTransform(CSortTransform({{"area", CSortOrder::ascending}})),
            CAnyTransform(CGroupByTransform({"area"}, {{"amount", CAggregateType::Sum}}, {}))});
    EXPECT_TRUE(validate(*frame, sourceSchemas()).empty());

    // Without the rename: the sort and the group-by read a missing column;
    // the steps keep the numbers they have in the frame as it is.
    EXPECT_EQ(impactsOf(NodeImpactAnalysis::analyzeRemovalImpactRecursive(*frame, {sales, 0}, sourceSchemas())),
        (std::vector<Impact>{{sales, 2, Category::missingColumn, Type::sort, {"area"}},
            {sales, 3, Category::missingColumn, Type::groupBy, {"area"}}}));

    // Without the cast: the sum gets text.
    EXPECT_EQ(impactsOf(NodeImpactAnalysis::analyzeRemovalImpactRecursive(*frame, {sales, 1}, sourceSchemas())),
        (std::vector<Impact>{{sales, 3, Category::columnTypeMismatch, Type::groupBy, {"amount"}}}));

    // The plain form over the root's own source schema finds the same.
    EXPECT_EQ(impactsOf(NodeImpactAnalysis::analyzeRemovalImpact(*frame, {sales, 1}, sourceSchemas().at(sales))),
        (std::vector<Impact>{{sales, 3, Category::columnTypeMismatch, Type::groupBy, {"amount"}}}));
}

// Both inputs must offer area for the union to stack it, and the union's own step reads the
// stacked column. One change is made in each input, to see whether it is reported at the union or
// behind it.
TEST(NodeImpactAnalysis, EditingARenameInAFrameOfAUnionBreaksTheUnion)
{
    const auto first = fileFrame(sales, {renameRegion("area")});
    const auto second = fileFrame(archive, {renameRegion("area")});
    const auto unioned = std::make_shared<const CFlowDataFrame>(both, "both",
        CAnyFlowSource(CUnionedFrameFlowSource("UNION", first, second, {{"area", "area", "area"}, {"amount", "amount", "amount"}})),
        std::vector<CAnyTransform>{CAnyTransform(CUppercaseTransform("area", {}, {}))});
    EXPECT_TRUE(validate(*unioned, sourceSchemas()).empty());

    // Only the transform is set. A replacement with nothing set is refused, as the test of what
    // cannot be analysed shows.
    NodeReplacement renamedOtherwise;
    renamedOtherwise.transform = renameRegion("zone");
    // After the edit archive offers zone in place of area, so the union, index -1 of both, misses
    // its column. The upper-case step also reads area but is not listed again: the loss is
    // reported once, where it first hurts.
    EXPECT_EQ(impactsOf(NodeImpactAnalysis::analyzeEditImpactRecursive(*unioned, {archive, 0}, renamedOtherwise, sourceSchemas())),
        (std::vector<Impact>{{both, -1, Category::missingColumn, Type::compositeSource, {"area"}}}));

    // Casting the stacked column to a number breaks the upper-case step after the union.
    EXPECT_EQ(impactsOf(NodeImpactAnalysis::analyzeInsertImpactRecursive(*unioned, sales, 0,
                  {CAnyTransform(CColumnCastTransform("area", CCastableType(CCastableTypeId::INTEGER)))}, sourceSchemas())),
        (std::vector<Impact>{{both, 0, Category::columnTypeMismatch, Type::uppercase, {"area"}}}));
}

TEST(NodeImpactAnalysis, AUserQueryThatReadsARemovedColumnBreaks)
{
    // The query sums amount, so the frame it reads has to turn the text into a number first.
    const auto read = fileFrame(sales, {amountAsNumber()});
    const std::string query = "SELECT region, sum(amount) AS total FROM frame_reference('" + sales + "', 'Sales') GROUP BY region";
    const auto summary = std::make_shared<const CFlowDataFrame>(report, "report",
        CAnyFlowSource(CUserProvidedQuerySource("QUERY", query, {read}, {})),
        std::vector<CAnyTransform>{CAnyTransform(CSortTransform({{"total", CSortOrder::descending}}))});
    // Only the file frame needs a schema in the map. The columns of report, region and total,
    // follow from the query.
    EXPECT_TRUE(validate(*summary, sourceSchemas({sales})).empty());

    // Placed after the cast, the deletion leaves amount alone and takes only region. The query
    // source is reported; the sort by total behind it is not.
    EXPECT_EQ(impactsOf(NodeImpactAnalysis::analyzeInsertImpactRecursive(
                  *summary, sales, 0, {CAnyTransform(CDeleteColumnsTransform({"region"}))}, sourceSchemas({sales}))),
        (std::vector<Impact>{{report, -1, Category::missingColumn, Type::userQuerySource, {"region"}}}));

    // Renaming the total in the query's own steps: the sort reads it.
    EXPECT_EQ(impactsOf(NodeImpactAnalysis::analyzeInsertImpactRecursive(
                  *summary, report, -1, {CAnyTransform(CRenameColumnTransform("total", "sum"))}, sourceSchemas({sales}))),
        (std::vector<Impact>{{report, 0, Category::missingColumn, Type::sort, {"total"}}}));

    // A query that reads a frame it is not given reads a source that is gone.
    const auto orphan = std::make_shared<const CFlowDataFrame>(report, "report",
        CAnyFlowSource(CUserProvidedQuerySource("QUERY", "SELECT * FROM frame_reference('" + archive + "')", {read}, {})));
    const auto impacts = validate(*orphan, sourceSchemas({sales}));
    // Must stop the test on any other size, since the next line reads the first element.
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(impacts[0].category, Category::sourceRemoved);
}

// The join compares region of both frames, so region has to exist on each side and have a type
// that fits the other. The two insertions break one of these conditions each, and both are
// reported at the join's source.
TEST(NodeImpactAnalysis, JoinsCompareColumnsThatMustStayAndFit)
{
    const auto left = fileFrame(sales, {});
    const auto right = fileFrame(archive, {amountAsNumber()});
    // Both inputs bring an amount, so the joined frame needs two names for them; the keep step
    // asks for the suffixed one beside region.
    const auto joined = std::make_shared<const CFlowDataFrame>(both, "both",
        CAnyFlowSource(CJoinedFrameFlowSource("JOIN", left, right, {{"region", "region", CJoinComparator::equal}}, CFrameJoinType::inner)),
        std::vector<CAnyTransform>{CAnyTransform(CKeepColumnsTransform({"region", "amount_1"}))});
    EXPECT_TRUE(validate(*joined, sourceSchemas()).empty());

    // Index -1 deletes region before the cast in archive. The cast reads amount and passes, so the
    // join is the first to miss the column.
    EXPECT_EQ(impactsOf(NodeImpactAnalysis::analyzeInsertImpactRecursive(
                  *joined, archive, -1, {CAnyTransform(CDeleteColumnsTransform({"region"}))}, sourceSchemas())),
        (std::vector<Impact>{{both, -1, Category::missingColumn, Type::compositeSource, {"region"}}}));
    // Here region is still present but INTEGER in archive and text in sales, so the category
    // changes from missing column to type mismatch.
    EXPECT_EQ(impactsOf(NodeImpactAnalysis::analyzeInsertImpactRecursive(*joined, archive, 0,
                  {CAnyTransform(CColumnCastTransform("region", CCastableType(CCastableTypeId::INTEGER)))}, sourceSchemas())),
        (std::vector<Impact>{{both, -1, Category::columnTypeMismatch, Type::compositeSource, {"region", "region"}}}));
    // Without the cast in the second frame, its amount is still there: nothing breaks.
    EXPECT_TRUE(impactsOf(NodeImpactAnalysis::analyzeRemovalImpactRecursive(*joined, {archive, 0}, sourceSchemas())).empty());
}

TEST(NodeImpactAnalysis, InsertedStepsAndCustomColumnsAreCheckedToo)
{
    // The expression's own columns count even when the step lists none.
    const auto frame = fileFrame(sales, {CAnyTransform(CCustomColumnTransform("label", CCastableType(CCastableTypeId::STRING),
                                            "upper(region) || '-' || day", {}, std::nullopt))});
    EXPECT_TRUE(validate(*frame, sourceSchemas()).empty());
    // The custom column is given an empty list of columns, so day can only be found by reading the
    // expression. The inserted step runs first, yet the custom column is reported under its old
    // number 0.
    EXPECT_EQ(impactsOf(NodeImpactAnalysis::analyzeInsertImpactRecursive(
                  *frame, sales, -1, {CAnyTransform(CDeleteColumnsTransform({"day"}))}, sourceSchemas())),
        (std::vector<Impact>{{sales, 0, Category::missingColumn, Type::customColumn, {"day"}}}));

    // An inserted step is numbered by its place after the insertion.
    EXPECT_EQ(impactsOf(NodeImpactAnalysis::analyzeInsertImpactRecursive(
                  *frame, sales, 0, {CAnyTransform(CSortTransform({{"nothing", CSortOrder::ascending}}))}, sourceSchemas())),
        (std::vector<Impact>{{sales, 1, Category::missingColumn, Type::sort, {"nothing"}}}));
}

// An empty list means that nothing breaks, so a request that makes no sense must not return one.
// Each such request gives exactly one impact with the category for internal errors.
TEST(NodeImpactAnalysis, WhatCannotBeAnalysedIsReportedNeverAnEmptyList)
{
    const auto frame = fileFrame(sales, {renameRegion("area")});
    // The frame has one step, so index 0 is the only node to remove or edit, and steps can go in
    // after -1 or after 0. Inserting after 1 is refused even though the list of steps is empty.
    // The calls run while this list is built; the loop only checks their results.
    const std::vector<std::pair<const char*, std::vector<CNodeImpact>>> cases = {
        {"NodeOfAFrameNotInTheTree", NodeImpactAnalysis::analyzeRemovalImpactRecursive(*frame, {archive, 0}, sourceSchemas())},
        {"IndexOutsideThePipeline", NodeImpactAnalysis::analyzeRemovalImpactRecursive(*frame, {sales, 5}, sourceSchemas())},
        {"InsertBeyondTheEnd", NodeImpactAnalysis::analyzeInsertImpactRecursive(*frame, sales, 1, {}, sourceSchemas())},
        {"EditWithNothing", NodeImpactAnalysis::analyzeEditImpactRecursive(*frame, {sales, 0}, {}, sourceSchemas())},
    };
    for (const auto& [name, impacts] : cases) {
        SCOPED_TRACE(name);
        // Guards the reads of the first element below. A failure here ends the whole test, so the
        // cases after it are not checked in that run.
        ASSERT_EQ(impacts.size(), 1u);
        EXPECT_EQ(impacts[0].errorCategory, static_cast<int32_t>(Category::internalError));
        EXPECT_FALSE(impacts[0].debugMessage.empty());
    }

    // A source whose schema is not given cannot be resolved.
    EXPECT_EQ(validate(*frame, sourceSchemas({archive})),
        (std::vector<Impact>{{sales, -1, Category::schemaResolutionFailed, Type::unknown, {}}}));
}

TEST(NodeImpactAnalysis, TheSameFrameAnalysedTwiceIsReadAfresh)
{
    const auto frame = fileFrame(sales, {CAnyTransform(CSortTransform({{"region", CSortOrder::ascending}}))});
    NodeImpactAnalysis::SchemaMap schemas = sourceSchemas();
    EXPECT_TRUE(validate(*frame, schemas).empty());
    // The old entry has to go first, because emplace leaves an existing key untouched and the
    // frame would be checked against the old columns again.
    schemas.erase(sales);
    schemas.emplace(sales, schemaOf({{"area", CCastableTypeId::STRING}}));
    // Frame and id are the same as before and only the schema differs. A result remembered by
    // frame id would come back empty here.
    EXPECT_EQ(validate(*frame, schemas), (std::vector<Impact>{{sales, 0, Category::missingColumn, Type::sort, {"region"}}}));
}

TEST(NodeImpactAnalysis, AKeepColumnsStepThatWouldKeepNoneOfItsColumnsNamesThem)
{
    // rename region → area, then keep area: without the rename the kept
    // column is gone, and the step would keep nothing at all.
    const auto frame = fileFrame(sales, {renameRegion("area"), CAnyTransform(CKeepColumnsTransform({"area"}))});
    EXPECT_TRUE(validate(*frame, sourceSchemas()).empty());

    // The raw impacts are kept because the message, which Impact does not carry, is checked as
    // well.
    const auto impacts = NodeImpactAnalysis::analyzeRemovalImpactRecursive(*frame, {sales, 0}, sourceSchemas());
    EXPECT_EQ(impactsOf(impacts), (std::vector<Impact>{{sales, 1, Category::missingColumn, Type::keepColumns, {"area"}}}));
    ASSERT_EQ(impacts.size(), 1u);
    // The message has to name the lost column, in double quotes.
    EXPECT_NE(impacts[0].debugMessage.find("\"area\""), std::string::npos) << impacts[0].debugMessage;

    // A kept column that goes while another stays is passed over, as the
    // frame itself passes over it.
    const auto wider = fileFrame(sales, {renameRegion("area"), CAnyTransform(CKeepColumnsTransform({"area", "amount"}))});
    // Without the rename the columns are region, amount and day. Of the two to keep, area is gone
    // but amount remains, so the step still has something to keep and is not reported.
    EXPECT_TRUE(impactsOf(NodeImpactAnalysis::analyzeRemovalImpactRecursive(*wider, {sales, 0}, sourceSchemas())).empty());
}
