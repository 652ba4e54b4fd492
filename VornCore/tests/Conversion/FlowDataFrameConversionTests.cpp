#include "ConversionTestSupport.h"

#include "CVornCore/Records/CJoinedFrameFlowSource.h"
#include "CVornCore/Records/CLocalFlowSource.h"
#include "CVornCore/Records/CRenameColumnTransform.h"
#include "CVornCore/Records/CTrimTransform.h"
#include "CVornCore/Records/CUnionedFrameFlowSource.h"
#include "CVornCore/Records/CUserProvidedQuerySource.h"
#include "Conversion/SourceConversion.h"
#include "VornCore/Transforms/FilterTransform.h"
#include "VornCore/Transforms/RenameColumnTransform.h"
#include "VornCore/Transforms/SortTransform.h"
#include "Conversion/TransformConversion.h"
#include "VornCore/Transforms/TrimTransform.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vorn {
namespace {

using testing::fixedUuid;
using testing::frameWith;
using testing::errorOf;

FlowDataFramePtr localFrame(const std::string& path, const std::string& name = "Local",
    std::string_view id = "00000000-0000-4000-8000-00000000000A")
{
    return frameWith(LocalFlowSource(fixedUuid("00000000-0000-4000-8000-0000000000F1"), FileUrl(path)), {}, name, id);
}

const cvorn::CUnionedFrameFlowSource* unionOf(const cvorn::CFlowDataFrame& record)
{
    return record.source().as<cvorn::CUnionedFrameFlowSource>();
}

TEST(FlowDataFrameConversion, RecordCarriesIdNameSourceAndStepsInOrder)
{
    const auto frame = frameWith(LocalFlowSource(FileUrl("/data/sales.csv")),
        {AnyTransform(TrimTransform("name", {})), AnyTransform(RenameColumnTransform("a", "b"))}, "Sales",
        "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9");
    const cvorn::CFlowDataFrame record = frame->toCFlowDataFrame();
    EXPECT_EQ(record.id(), "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9");
    EXPECT_EQ(record.name(), "Sales");
    ASSERT_NE(record.source().as<cvorn::CLocalFlowSource>(), nullptr);
    EXPECT_EQ(record.source().as<cvorn::CLocalFlowSource>()->path(), "/data/sales.csv");
    ASSERT_EQ(record.transforms().size(), 2U);
    EXPECT_NE(record.transforms()[0].as<cvorn::CTrimTransform>(), nullptr);
    EXPECT_NE(record.transforms()[1].as<cvorn::CRenameColumnTransform>(), nullptr);

    frame->setName("Renamed");
    EXPECT_EQ(frame->toCFlowDataFrame().name(), "Renamed");
}

TEST(FlowDataFrameConversion, HashFoldsStepHashesIntoTheSourceHash)
{
    const auto bare = localFrame("/data/a.csv");
    const cvorn::CFlowDataFrame bareRecord = bare->toCFlowDataFrame();
    EXPECT_TRUE(bareRecord.transforms().empty());
    EXPECT_EQ(bareRecord.hash(), bareRecord.source().hash());
    EXPECT_EQ(bare->contentHash(), bareRecord.source().hash());

    const AnyTransform step(RenameColumnTransform("a", "b"));
    const auto stepped = frameWith(LocalFlowSource(FileUrl("/data/a.csv")), {step});
    const uint64_t h = toCAnyFlowSource(stepped->source()).hash();
    const uint64_t t = toCAnyTransform(step).hash();
    EXPECT_EQ(stepped->contentHash(), h ^ ((0x9e3779b9ULL + t) << 1));
}

TEST(FlowDataFrameConversion, ContentHashIgnoresIdAndNameButFollowsContent)
{
    const auto frame
        = frameWith(LocalFlowSource(FileUrl("/data/a.csv")), {AnyTransform(TrimTransform("x", {}))}, "One");
    const auto copy = FlowDataFrame::copy(*frame);
    ASSERT_NE(copy->id(), frame->id());
    EXPECT_EQ(copy->contentHash(), frame->contentHash());

    const auto renamed = FlowDataFrame::make(Uuid::random(), "Two", frame->source(), frame->transforms());
    EXPECT_EQ(renamed->contentHash(), frame->contentHash());

    renamed->addTransform(RenameColumnTransform("x", "y"));
    EXPECT_NE(renamed->contentHash(), frame->contentHash());
}

TEST(FlowDataFrameConversion, ContentHashSeesChangesOfMemberFrames)
{
    const auto member = localFrame("/data/a.csv");
    const auto unionFrame = frameWith(UnionFlowSource(member, localFrame("/data/b.csv"), {}));
    const uint64_t before = unionFrame->contentHash();
    member->addTransform(TrimTransform("x", {}));
    EXPECT_NE(unionFrame->contentHash(), before);
}

TEST(FlowDataFrameConversion, SameFrameOnBothSidesGivesOneSharedRecord)
{
    const auto member = localFrame("/data/a.csv", "Member");
    const auto unionFrame = frameWith(UnionFlowSource(member, member, {}));
    const cvorn::CFlowDataFrame record = unionFrame->toCFlowDataFrame();
    const auto* source = unionOf(record);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->frame1(), source->frame2());
    EXPECT_EQ(source->frame1()->name(), "Member");
    EXPECT_EQ(source->frame1()->hash(), member->contentHash());

    // Two different but equal frames give two records of equal content.
    const auto twin = FlowDataFrame::copy(*member);
    const auto twins = frameWith(UnionFlowSource(member, twin, {}));
    const cvorn::CFlowDataFrame twinRecord = twins->toCFlowDataFrame();
    EXPECT_NE(unionOf(twinRecord)->frame1(), unionOf(twinRecord)->frame2());
    EXPECT_EQ(unionOf(twinRecord)->frame1()->hash(), unionOf(twinRecord)->frame2()->hash());
    EXPECT_EQ(twins->contentHash(), unionFrame->contentHash());
}

TEST(FlowDataFrameConversion, FrameReadAlongManyPathsIsConvertedOnce)
{
    // Each level unions the level below with itself: 2^depth paths lead to
    // the bottom frame. Converted or hashed path by path this would never
    // finish.
    constexpr int depth = 40;
    FlowDataFramePtr level = localFrame("/data/base.csv", "Base");
    for (int i = 0; i < depth; ++i)
        level = frameWith(UnionFlowSource(level, level, {}), {}, "Level " + std::to_string(i + 1));
    // A frame read by a join and a query inside one tree is shared too.
    const auto base = localFrame("/data/other.csv", "Other");
    const auto top = frameWith(JoinFlowSource(
        level, frameWith(UserProvidedQueryFlowSource("SELECT 1", {base, base}, {})), {}, FrameJoinType::inner));

    const cvorn::CFlowDataFrame record = top->toCFlowDataFrame();
    const auto* join = record.source().as<cvorn::CJoinedFrameFlowSource>();
    ASSERT_NE(join, nullptr);
    const auto* query = join->frame2()->source().as<cvorn::CUserProvidedQuerySource>();
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->referencedFrames()[0], query->referencedFrames()[1]);

    cvorn::CFlowDataFramePtr node = join->frame1();
    for (int i = depth; i > 0; --i) {
        SCOPED_TRACE(i);
        const auto* source = unionOf(*node);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(node->name(), "Level " + std::to_string(i));
        ASSERT_EQ(source->frame1(), source->frame2());
        node = source->frame1();
    }
    EXPECT_EQ(node->name(), "Base");
    EXPECT_EQ(top->contentHash(), record.hash());
}

TEST(FlowDataFrameConversion, FrameThatReadsItselfIsAnErrorNotEndlessRecursion)
{
    // A's query reads B, and B's union reads A.
    const auto a = frameWith(UserProvidedQueryFlowSource("SELECT 1", {}, {}), {}, "A");
    const auto b = frameWith(UnionFlowSource(a, localFrame("/data/x.csv"), {}), {}, "B");
    a->setSource(AnyFlowSource(UserProvidedQueryFlowSource("SELECT 1", {b}, {})));

    const VornError fromA = errorOf<VornError>([&] { (void)a->toCFlowDataFrame(); });
    EXPECT_NE(fromA.message().find("\"A\" reads from itself"), std::string::npos) << fromA.message();
    const VornError fromB = errorOf<VornError>([&] { (void)b->contentHash(); });
    EXPECT_NE(fromB.message().find("\"B\" reads from itself"), std::string::npos) << fromB.message();
    EXPECT_THROW((void)toCAnyFlowSource(a->source()), VornError);
    EXPECT_THROW((void)toCUnionedFrameFlowSource(*b->source().as<UnionFlowSource>()), VornError);

    // A frame whose join reads itself directly.
    const auto self = frameWith(UserProvidedQueryFlowSource("SELECT 1", {}, {}), {}, "Self");
    self->setSource(AnyFlowSource(JoinFlowSource(localFrame("/data/y.csv"), self, {}, FrameJoinType::left)));
    EXPECT_THROW((void)self->toCFlowDataFrame(), VornError);
}

TEST(FlowDataFrameConversion, RecordIsASnapshotThatLaterEditsDoNotReach)
{
    const auto member = localFrame("/data/a.csv", "Member");
    const auto frame = frameWith(UnionFlowSource(member, localFrame("/data/b.csv"), {UnionColumnMatch("x", "y", "z")}),
        {AnyTransform(TrimTransform("x", {"  a"}))}, "Top");
    const cvorn::CFlowDataFrame record = frame->toCFlowDataFrame();
    const uint64_t hash = record.hash();

    frame->setName("Changed");
    frame->setTransforms({});
    member->changeName("Changed member");
    member->setSource(AnyFlowSource(LocalFlowSource(FileUrl("/data/changed.csv"))));
    member->addTransform(RenameColumnTransform("x", "y"));

    EXPECT_EQ(record.name(), "Top");
    ASSERT_EQ(record.transforms().size(), 1U);
    EXPECT_EQ(record.transforms()[0].as<cvorn::CTrimTransform>()->valueSubset()[0], "  a");
    const auto& nested = *unionOf(record)->frame1();
    EXPECT_EQ(nested.name(), "Member");
    EXPECT_EQ(nested.source().as<cvorn::CLocalFlowSource>()->path(), "/data/a.csv");
    EXPECT_TRUE(nested.transforms().empty());
    EXPECT_EQ(record.hash(), hash);
    EXPECT_NE(frame->contentHash(), hash);
}

// Content hashes of a few frames, pinned: the application stores them as
// keys of remembered descriptions, so they must be the same in every run.
struct GoldenFrame {
    const char* name;
    std::function<FlowDataFramePtr()> make;
    uint64_t contentHash;

    friend void PrintTo(const GoldenFrame& sample, std::ostream* out) { *out << sample.name; }
};

FlowDataFramePtr csvFrame()
{
    const CSVSourceOption csv(",", "\"", "\"", true, 0, "utf-8", "", false, false, false, "", 0, true, false);
    return frameWith(LocalFlowSource(FileUrl("/data/sales 2024.csv"), AnySourceOption(csv)),
        {AnyTransform(TrimTransform("name", {})),
            AnyTransform(FilterTransform(
                {FilterRule {"amount", ComparisonOperator::GREATER_THAN, {AnyDatabaseValue::fromJson(Json(100))}}})),
            AnyTransform(SortTransform({FrameSortDescriptor("amount", SortOrder::reverse)}))},
        "Sales");
}

const GoldenFrame goldenFrames[] = {
    {"LocalParquetWithoutSteps", [] { return localFrame("/data/flights.parquet"); }, 0x95320dcb3d86d639ULL},
    {"CsvWithSteps", csvFrame, 0xbb700639aee4a561ULL},
    {"AthenaTable",
        [] { return frameWith(AthenaFlowSource(123456789012, "eu-west-1", "AwsDataCatalog", "sales", "orders")); },
        0x1f7bd94105e7e82cULL},
    {"PostgresTable",
        [] {
            return frameWith(
                PostgresFlowSource(Uuid::random(), "db.example.com", 5432, "require", "shop", "public", "orders"));
        },
        0x5a16052a5f7a98bcULL},
    {"UnionWithMatchesAndStep",
        [] {
            return frameWith(UnionFlowSource(localFrame("/data/a.csv"), localFrame("/data/b.csv"),
                                 {UnionColumnMatch("id", "ident", "id"), UnionColumnMatch("v", "value", "value")}),
                {AnyTransform(RenameColumnTransform("value", "amount"))});
        },
        0x8a67690c1fada02fULL},
    {"LeftJoin",
        [] {
            return frameWith(JoinFlowSource(csvFrame(), localFrame("/data/customers.parquet"),
                {FrameJoinComparison("customer", "id", JoinComparator::equal)}, FrameJoinType::left));
        },
        0xbecc3e848ff21371ULL},
    {"UserQuery",
        [] {
            const auto a = localFrame("/data/a.csv", "A", "11111111-1111-4111-8111-111111111111");
            const std::string query = "SELECT * FROM frame_reference('11111111-1111-4111-8111-111111111111')";
            return frameWith(UserProvidedQueryFlowSource(
                query, {a}, {FrameReferenceLocation("11111111-1111-4111-8111-111111111111", 14)}));
        },
        0xd54b05ac11552ef2ULL},
};

class GoldenContentHash : public ::testing::TestWithParam<GoldenFrame> { };

TEST_P(GoldenContentHash, IsTheSameInEveryRun)
{
    const uint64_t hash = GetParam().make()->contentHash();
    EXPECT_EQ(hash, GetParam().contentHash) << "0x" << std::hex << hash;
}

INSTANTIATE_TEST_SUITE_P(Conversion, GoldenContentHash, ::testing::ValuesIn(goldenFrames),
    [](const ::testing::TestParamInfo<GoldenFrame>& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace vorn
