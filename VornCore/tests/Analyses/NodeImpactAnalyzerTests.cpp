// The core's impact analysis over the engine: the frames converted afresh,
// the engine's numbers read as cases, and what cannot be analysed reported.

#include "VornCore/Analyses/NodeImpactAnalyzer.h"
#include "VornCore/Sources/LocalFlowSource.h"
#include "VornCore/Sources/UnionFlowSource.h"
#include "VornCore/Sources/UserProvidedQueryFlowSource.h"
#include "VornCore/Transforms/DeleteColumnsTransform.h"
#include "VornCore/Transforms/RenameColumnTransform.h"
#include "VornCore/Transforms/SortTransform.h"

#include "CoreTestSupport.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The schema that each source in these tests is given. Steps and matches are checked against these
// two column names, so a step may only use region, amount or a name made by an earlier step.
Schema regionsAndAmounts()
{
    return Schema(std::vector<SchemaItem>{SchemaItem("region", CastableType::String(), "VARCHAR"),
        SchemaItem("amount", CastableType::Double(), "DOUBLE")});
}

// The path only gives the source an identity; its columns come from the schemas passed to the
// analyzer.
FlowDataFramePtr fileFrame(const std::string& name, std::vector<AnyTransform> steps = {})
{
    return FlowDataFrame::make(Uuid::random(), name, AnyFlowSource(LocalFlowSource(FileUrl("/data/" + name + ".csv"))), std::move(steps));
}

// The keys are the frames' id texts, the same form a NodeIdentifier uses to name a frame.
NodeImpactAnalyzer::SourceSchemas schemasOf(const std::vector<FlowDataFramePtr>& frames)
{
    NodeImpactAnalyzer::SourceSchemas schemas;
    for (const auto& frame : frames)
        schemas.emplace(frame->id().toString(), regionsAndAmounts());
    return schemas;
}

} // namespace

TEST(NodeImpactAnalyzer, AUnionOverAFrameWhoseColumnIsRenamedBreaks)
{
    // Both inputs rename region to area, so the union can match area with area.
    const auto sales = fileFrame("sales", {AnyTransform(RenameColumnTransform("region", "area"))});
    const auto archive = fileFrame("archive", {AnyTransform(RenameColumnTransform("region", "area"))});
    const auto both = FlowDataFrame::make(Uuid::random(), "both",
        AnyFlowSource(UnionFlowSource(sales, archive, {UnionColumnMatch("area", "area", "area")})));
    const auto schemas = schemasOf({sales, archive});
    // The pipeline has to be clean before the edit, otherwise the impact below could not be put
    // down to the edit.
    EXPECT_TRUE(NodeImpactAnalyzer::validatePipeline(*both, schemas).empty());

    // The edited node is the first step of archive, not of the analysed root. With the replacement
    // archive yields zone and amount, and the union's match on area finds nothing on that side.
    const auto impacts = NodeImpactAnalyzer::analyzeEditImpactRecursive(*both, NodeIdentifier(archive->id().toString(), 0),
        NodeReplacement::forTransform(AnyTransform(RenameColumnTransform("region", "zone"))), schemas);
    ASSERT_EQ(impacts.size(), 1u);
    // The break is reported where it shows, at the union, and not at the edited step. Index -1
    // names a frame's source, while 0 and up name its steps.
    EXPECT_EQ(impacts[0].nodeIdentifier(), NodeIdentifier(both->id().toString(), -1));
    EXPECT_EQ(impacts[0].errorCategory(), ImpactErrorCategory::missingColumn);
    EXPECT_EQ(impacts[0].nodeType(), ImpactNodeType::compositeSource);
    EXPECT_EQ(impacts[0].affectedColumns(), (std::vector<std::string>{"area"}));
}

TEST(NodeImpactAnalyzer, AUserQueryThatReadsARemovedColumnBreaks)
{
    const auto sales = fileFrame("sales");
    // The query names sales by id inside its SQL, and the frame is also handed over in the list of
    // inputs.
    const auto report = FlowDataFrame::make(Uuid::random(), "report",
        AnyFlowSource(UserProvidedQueryFlowSource("SELECT amount FROM frame_reference('" + sales->id().toString() + "')", {sales}, {})),
        {AnyTransform(SortTransform({FrameSortDescriptor("amount", SortOrder::reverse)}))});
    const auto schemas = schemasOf({sales});
    EXPECT_TRUE(NodeImpactAnalyzer::validatePipeline(*report, schemas).empty());

    // Index -1 places the deletion directly behind the source of sales, which has no steps of its
    // own.
    const auto impacts = NodeImpactAnalyzer::analyzeInsertImpactRecursive(
        *report, sales->id().toString(), -1, {AnyTransform(DeleteColumnsTransform({"amount"}))}, schemas);
    // The sort on amount further down loses its column as well, but the report is listed once, at
    // the query that fails first.
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(impacts[0].nodeIdentifier(), NodeIdentifier(report->id().toString(), -1));
    EXPECT_EQ(impacts[0].nodeType(), ImpactNodeType::userQuerySource);
    EXPECT_EQ(impacts[0].affectedColumns(), (std::vector<std::string>{"amount"}));

    // The same frame analysed again is converted again: a change in between is seen.
    report->setTransforms({AnyTransform(SortTransform({FrameSortDescriptor("nothing", SortOrder::forward)}))});
    const auto again = NodeImpactAnalyzer::validatePipeline(*report, schemas);
    ASSERT_EQ(again.size(), 1u);
    // The query is intact again, so the problem now sits at step 0, the sort on a column that does
    // not exist.
    EXPECT_EQ(again[0].nodeIdentifier(), NodeIdentifier(report->id().toString(), 0));
}

// The plain forms take the root's source schema directly instead of a map keyed by frame id.
TEST(NodeImpactAnalyzer, ThePlainFormsAnalyseTheRootOverItsSourceSchema)
{
    const auto frame = fileFrame("sales", {AnyTransform(RenameColumnTransform("region", "area")),
                                              AnyTransform(SortTransform({FrameSortDescriptor("area", SortOrder::forward)}))});
    const auto removal = NodeImpactAnalyzer::analyzeRemovalImpact(*frame, NodeIdentifier(frame->id().toString(), 0), regionsAndAmounts());
    ASSERT_EQ(removal.size(), 1u);
    // Without the rename the column is still called region, so the sort on area fails. Its index
    // is the one it had before the removal: 1, not 0.
    EXPECT_EQ(removal[0].nodeIdentifier().transformIndex(), 1);
    EXPECT_EQ(removal[0].nodeType(), ImpactNodeType::sort);

    const auto inserting = fileFrame("steps", {AnyTransform(DeleteColumnsTransform({"area"}))});
    // Here the steps to insert arrive as a frame, where the recursive form takes a list of
    // transforms.
    const auto insertion = NodeImpactAnalyzer::analyzeInsertImpact(*frame, *inserting, 0, regionsAndAmounts());
    ASSERT_EQ(insertion.size(), 1u);
    EXPECT_EQ(insertion[0].errorCategory(), ImpactErrorCategory::missingColumn);

    // Replacing a step with an equal one changes no column, so nothing may be reported.
    EXPECT_TRUE(NodeImpactAnalyzer::analyzeEditImpact(*frame, NodeIdentifier(frame->id().toString(), 0),
        NodeReplacement::forTransform(AnyTransform(RenameColumnTransform("region", "area"))), regionsAndAmounts())
                    .empty());
}

TEST(NodeImpactAnalyzer, WhatCannotBeAnalysedIsAnInternalErrorImpact)
{
    // A frame that reads itself does not convert.
    const auto loop = fileFrame("loop");
    // The union needs a pointer to the frame, so the loop can only be closed after the frame has
    // been made.
    loop->setSource(AnyFlowSource(UnionFlowSource(loop, loop, {UnionColumnMatch("a", "a", "a")})));
    const auto impacts = NodeImpactAnalyzer::validatePipeline(*loop, {});
    ASSERT_EQ(impacts.size(), 1u);
    EXPECT_EQ(impacts[0].errorCategory(), ImpactErrorCategory::internalError);
    // The failure is returned as an impact on the root's source, so callers need no separate error
    // path.
    EXPECT_EQ(impacts[0].nodeIdentifier(), NodeIdentifier(loop->id().toString(), -1));
    // The frame is held by its own source until that source is replaced; otherwise the cycle would
    // keep it alive.
    loop->setSource(AnyFlowSource(LocalFlowSource(FileUrl("/data/x.csv")))); // let the frame go

    const auto frame = fileFrame("sales");
    // No frame in the pipeline has this id. The answer repeats the identifier that was asked for,
    // which lets a caller see which node was not found.
    const auto outside = NodeImpactAnalyzer::analyzeRemovalImpactRecursive(*frame, NodeIdentifier("NOT-A-FRAME", 0), schemasOf({frame}));
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0].errorCategory(), ImpactErrorCategory::internalError);
    EXPECT_EQ(outside[0].nodeIdentifier(), NodeIdentifier("NOT-A-FRAME", 0));
}

TEST(NodeImpactAnalyzer, EngineNumbersAndRawTextsReadAsTheirCases)
{
    // Numbers from the engine are read with a fallback, internalError for a category and unknown
    // for a node type, so an unexpected number still gives a usable impact.
    EXPECT_EQ(impactErrorCategoryFromEngineNumber(2), ImpactErrorCategory::columnTypeMismatch);
    for (const int32_t number : {4, 9, -1})
        EXPECT_EQ(impactErrorCategoryFromEngineNumber(number), ImpactErrorCategory::internalError) << number;
    EXPECT_EQ(impactNodeTypeFromEngineNumber(19), ImpactNodeType::userQuerySource);
    for (const int32_t number : {20, 25, -1})
        EXPECT_EQ(impactNodeTypeFromEngineNumber(number), ImpactNodeType::unknown) << number;

    EXPECT_EQ(impactNodeTypeFromRawValue("merge_values"), ImpactNodeType::mergeValues);
    EXPECT_EQ(impactNodeTypeFromRawValue("mergeValues"), std::nullopt);
    EXPECT_EQ(impactErrorCategoryFromRawValue("internal_error"), ImpactErrorCategory::internalError);
    EXPECT_EQ(impactErrorCategoryFromRawValue("Internal_error"), std::nullopt);
    EXPECT_EQ(rawValue(ImpactNodeType::compositeSource), "composite_source");
    // A case hashes as its raw text does, so changing that text changes the hash too.
    EXPECT_EQ(std::hash<ImpactNodeType>()(ImpactNodeType::sort), std::hash<std::string_view>()("sort"));

    // A replacement carries either a step or a source; the side that was not given stays empty.
    const NodeReplacement step = NodeReplacement::forTransform(AnyTransform(RenameColumnTransform("a", "b")));
    EXPECT_TRUE(step.transform().has_value());
    EXPECT_FALSE(step.source().has_value());
    const NodeReplacement source = NodeReplacement::forSource(AnyFlowSource(LocalFlowSource(FileUrl("/x.csv"))));
    EXPECT_FALSE(source.transform().has_value());
    EXPECT_TRUE(source.source().has_value());
}
