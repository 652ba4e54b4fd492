// The integrity audit over a document with every feature: each holder of
// references checks its own, and one report goes to the crash-reporting client.

#include "DocumentTestSupport.h"

#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentIntegrity.h"

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using Kind = DocumentIntegrityViolation::Kind;

namespace {

DataChartPtr chart(const std::string& extraMembers)
{
    return DataChart::fromJson(Json::parse(R"({"id":")" + Uuid::random().toString() + R"(","name":"C")" + extraMembers + "}"));
}

std::string spec(const std::string& items)
{
    return std::string(R"({"items":)") + items + "}";
}

} // namespace

TEST(DocumentIntegrity, EachDanglingReferenceIsReportedInOrder)
{
    auto frame = DataFrame::make(nullptr, flowFrame("f"));
    auto folder = DataFolder::make(nullptr, "F");
    const Uuid missing = Uuid::random();
    auto onFolder = chart(R"(,"datasetFrameId":")" + folder->id().toString() + R"(")");
    auto onMissingDynamic = chart(R"(,"dynamicFrameId":")" + missing.toString() + R"(")");
    auto unbound = chart("");
    folder->setChildrenIds({frame->id(), onFolder->id(), missing});
    const CanvasConnection connection{Uuid::random(), missing, onFolder->id(), CanvasConnection::Mode::read, Uuid::random()};
    auto dynamic = DynamicFrameRecord::fromJson(Json::parse(R"({"id":")" + Uuid::random().toString() + R"(","name":"d","baseFrameId":")"
        + onFolder->id().toString() + R"(","groupingColumns":[],"groupingAggregates":[],"filterRules":[],"sortDescriptors":[],"limit":1})"));

    const auto found = findIntegrityViolations({frame, onFolder, folder, onMissingDynamic, unbound}, {dynamic},
        [&](IntegrityAudit& audit) { auditConnections(audit, {connection}); });
    const std::vector<DocumentIntegrityViolation> expected{
        {Kind::explorationDataset, onFolder->id(), folder->id()},
        {Kind::folderChild, folder->id(), missing},
        {Kind::explorationDynamicFrame, onMissingDynamic->id(), missing},
        {Kind::connectionEndpoint, connection.id, missing},
        {Kind::dynamicFrameBase, dynamic->id(), onFolder->id()},
    };
    EXPECT_EQ(found, expected);
}

TEST(DocumentIntegrity, ReportSendsOneMessageWithViolationsThenAssets)
{
    RecordingEnvironment environment;
    Document document(environment.services(), applicationDocumentFeatures());
    const Uuid missingFrame = *Uuid::fromString("BBBBBBBB-BBBB-4BBB-8BBB-BBBBBBBBBBBB");
    auto broken = DataChart::fromJson(Json::parse(std::string(R"({"id":"CCCCCCCC-CCCC-4CCC-8CCC-CCCCCCCCCCCC","name":"C",)")
        + R"("datasetFrameId":")" + missingFrame.toString() + R"(","chartSpecJSON":)" + Json(spec(R"([{"type":"image","assetId":"deadbeef"}])")).dump() + "}"));
    document.setItems({broken});
    const auto violations = auditDocumentIntegrity(document, QStringLiteral("decode"));
    ASSERT_EQ(violations.size(), 1u);
    ASSERT_EQ(environment.capturedMessages.size(), 1u);
    EXPECT_EQ(environment.capturedMessages[0],
        QStringLiteral("Document integrity broken at decode: explorationDataset: CCCCCCCC-CCCC-4CCC-8CCC-CCCCCCCCCCCC \u2192 missing "
                       "BBBBBBBB-BBBB-4BBB-8BBB-BBBBBBBBBBBB; chartImageAsset: CCCCCCCC-CCCC-4CCC-8CCC-CCCCCCCCCCCC \u2192 missing deadbeef"));
}

TEST(DocumentIntegrity, MissingAssetsAloneReturnNoViolations)
{
    RecordingEnvironment environment;
    Document document(environment.services(), applicationDocumentFeatures());
    document.setItems({chart(R"(,"chartSpecJSON":)" + Json(spec(R"([{"type":"image","assetId":"x"}])")).dump())});
    EXPECT_TRUE(auditDocumentIntegrity(document, QStringLiteral("encode")).empty());
    ASSERT_EQ(environment.capturedMessages.size(), 1u);
    EXPECT_TRUE(environment.capturedMessages[0].contains(QStringLiteral("chartImageAsset: ")));
}
