// The integrity audit over a document with every feature: each holder of
// references checks its own, and one report goes to the crash-reporting client.

#include "DocumentTestSupport.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/Canvas/CanvasConnections.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/DataFolder.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentIntegrity.h"
#include "VornTrevani/Document/DocumentItemsManager.h"

#include <gtest/gtest.h>

#include <set>

using namespace vorn;
using namespace vorn::test;
using Kind = DocumentIntegrityViolation::Kind;

namespace {

// The extra text is pasted straight after the name, so it must be empty or begin with a comma: an
// empty text gives a record with just an id and a name. Every call draws a new id.
DataChartPtr chartRecord(const std::string& extraMembers)
{
    return DataChart::fromJson(Json::parse(R"({"id":")" + Uuid::random().toString() + R"(","name":"C")" + extraMembers + "}"));
}

// Takes the text of a JSON array and returns text, not a Json value; callers quote it again before
// putting it into a record.
std::string spec(const std::string& items)
{
    return std::string(R"({"items":)") + items + "}";
}

} // namespace

// Works on loose items without a document, and mixes ids that belong to nothing with ids that
// belong to an item of the wrong kind.
TEST(DocumentIntegrity, EachDanglingReferenceIsReportedInOrder)
{
    auto frame = DataFrame::make(nullptr, flowFrame("f"));
    auto folder = DataFolder::make(nullptr, "F");
    // One id that no item has, used by the folder, a chart and the connection, so the expected
    // entries differ by kind and holder.
    const Uuid missing = Uuid::random();
    // The folder exists but is not a frame, so this reference must be reported just like one to a
    // missing item.
    auto onFolder = chartRecord(R"(,"datasetFrameId":")" + folder->id().toString() + R"(")");
    auto onMissingDynamic = chartRecord(R"(,"dynamicFrameId":")" + missing.toString() + R"(")");
    auto unbound = chartRecord("");
    // The frame and the chart are valid children; the last id alone should be reported for the
    // folder.
    folder->setChildrenIds({frame->id(), onFolder->id(), missing});
    // One end is missing and the other is the chart passed to the audit, so a single endpoint
    // entry is expected.
    const CanvasConnection connection{Uuid::random(), missing, onFolder->id(), CanvasConnection::Mode::read, Uuid::random()};
    // The base names a chart: again an id that exists but cannot serve as a frame.
    auto dynamic = DynamicFrameRecord::fromJson(Json::parse(R"({"id":")" + Uuid::random().toString() + R"(","name":"d","baseFrameId":")"
        + onFolder->id().toString() + R"(","groupingColumns":[],"groupingAggregates":[],"filterRules":[],"sortDescriptors":[],"limit":1})"));

    // The result follows the items as passed, then what the callback adds, then the dynamic
    // frames. The folder stands after the first chart here, and so does its entry below. The
    // unbound chart adds nothing.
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
    // Fixed ids, unlike the random ones elsewhere, let the whole message be compared as one text.
    const Uuid missingFrame = *Uuid::fromString("BBBBBBBB-BBBB-4BBB-8BBB-BBBBBBBBBBBB");
    // The chart's spec is JSON kept inside a string, so the spec text is wrapped in a Json value
    // and dumped to gain its quotes and escapes.
    auto broken = DataChart::fromJson(Json::parse(std::string(R"({"id":"CCCCCCCC-CCCC-4CCC-8CCC-CCCCCCCCCCCC","name":"C",)")
        + R"("datasetFrameId":")" + missingFrame.toString() + R"(","chartSpecJSON":)" + Json(spec(R"([{"type":"image","assetId":"deadbeef"}])")).dump() + "}"));
    document.setItems({broken});
    const auto violations = auditDocumentIntegrity(document, QStringLiteral("decode"));
    // The message below has two entries but one violation is returned: the missing image asset is
    // reported without being counted here.
    ASSERT_EQ(violations.size(), 1u);
    ASSERT_EQ(environment.capturedMessages.size(), 1u);
    EXPECT_EQ(environment.capturedMessages[0],
        QStringLiteral("Document integrity broken at decode: explorationDataset: CCCCCCCC-CCCC-4CCC-8CCC-CCCCCCCCCCCC \u2192 missing "
                       "BBBBBBBB-BBBB-4BBB-8BBB-BBBBBBBBBBBB; chartImageAsset: CCCCCCCC-CCCC-4CCC-8CCC-CCCCCCCCCCCC \u2192 missing deadbeef"));
}

// An empty result does not mean that nothing was sent: the message still goes out for the asset.
TEST(DocumentIntegrity, MissingAssetsAloneReturnNoViolations)
{
    RecordingEnvironment environment;
    Document document(environment.services(), applicationDocumentFeatures());
    document.setItems({chartRecord(R"(,"chartSpecJSON":)" + Json(spec(R"([{"type":"image","assetId":"x"}])")).dump())});
    EXPECT_TRUE(auditDocumentIntegrity(document, QStringLiteral("encode")).empty());
    ASSERT_EQ(environment.capturedMessages.size(), 1u);
    EXPECT_TRUE(environment.capturedMessages[0].contains(QStringLiteral("chartImageAsset: ")));
}

// A project holding two items with one id (a frame copied by hand into its
// own file): the later item gets a new id on opening, so that deleting,
// undoing and every lookup by id reach exactly one item.
TEST(DocumentIntegrity, AnIdUsedTwiceIsRenewedForTheLaterItemOnOpening)
{
    RecordingEnvironment environment;
    // Kept outside the block, so that the stored project and the shared id outlive the document
    // they came from.
    Json top;
    Uuid shared;
    {
        Document source(environment.services(), applicationDocumentFeatures());
        auto first = DataFrame::make(&source, flowFrame("first"), QRectF(0, 0, 10, 10));
        auto second = DataFrame::make(&source, flowFrame("second"), QRectF(20, 0, 10, 10));
        shared = first->id();
        // The folder and the chart both refer to the first frame, which shows later whether
        // references move when ids are renewed.
        auto folder = DataFolder::make(&source, "F", {shared});
        auto onFirst = chartRecord(R"(,"datasetFrameId":")" + shared.toString() + R"(")");
        source.setItems({first, second, folder, onFirst});
        top = Json::parse(source.projectData().toStdString());
    }
    // The second frame, and the folder as well, take the first frame's id.
    Json& secondRecord = top["frames"][1];
    // A frame's id is stored twice, in its record and in its definition; both are changed, as they
    // would be in a copied frame.
    secondRecord["id"] = shared.toString();
    secondRecord["flowDataFrame"]["id"] = shared.toString();
    top["folders"][0]["id"] = shared.toString();
    // Drops whatever building the source sent, so the single message expected later comes from
    // opening the altered project.
    environment.capturedMessages.clear();

    Document document(environment.services(), applicationDocumentFeatures());
    document.readProject(QByteArray::fromStdString(top.dump()));
    const auto& items = document.items();
    ASSERT_EQ(items.size(), 4u);
    // A set drops repeats, so four items giving four entries proves the ids distinct.
    std::set<Uuid> ids;
    for (const auto& item : items)
        ids.insert(item->id());
    EXPECT_EQ(ids.size(), 4u) << "two items share an id";
    // The items come back in the order in which the source held them: the two frames, the folder,
    // the chart. The indexes below rely on that.
    const auto first = std::dynamic_pointer_cast<DataFrame>(items[0]);
    const auto second = std::dynamic_pointer_cast<DataFrame>(items[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id(), shared);
    EXPECT_EQ(first->name(), "first");
    EXPECT_EQ(second->name(), "second");
    // The renewed frame's own definition follows its new id; the references
    // of other items still name the first holder of the id.
    EXPECT_EQ(second->flowDataFrame()->id(), second->id());
    EXPECT_EQ(first->flowDataFrame()->id(), shared);
    const auto folder = std::dynamic_pointer_cast<DataFolder>(items[2]);
    ASSERT_TRUE(folder);
    EXPECT_NE(folder->id(), shared);
    // The child id is not rewritten, though the folder itself once carried the same id; it still
    // means the first frame.
    EXPECT_EQ(folder->childrenIds(), std::vector<Uuid>{shared});
    EXPECT_EQ(items[3]->datasetFrameId(), shared);
    // The integrity check records each renewal.
    ASSERT_EQ(environment.capturedMessages.size(), 1u);
    const QString report = environment.capturedMessages[0];
    // Three items held the id and the first keeps it, which leaves two renewals: the second frame
    // and the folder.
    EXPECT_EQ(report.count(QStringLiteral("duplicateItemId: ") + QString::fromStdString(shared.toString())), 2) << report.toStdString();
    EXPECT_TRUE(report.contains(QString::fromStdString(second->id().toString()))) << report.toStdString();

    // Deleting the first frame deletes it alone (and its chart); undo brings it back.
    document.itemsManager()->deleteItems({first}, true);
    // Four items less the frame and its chart leave the second frame and the folder.
    ASSERT_EQ(document.items().size(), 2u);
    EXPECT_EQ(document.items()[0], second);
    document.undoManager().undo();
    EXPECT_EQ(document.items().size(), 4u);

    // What opens saves and opens again as it is.
    const QByteArray saved = document.projectData();
    Document reopened(environment.services(), applicationDocumentFeatures());
    reopened.readProject(saved);
    // Compared byte for byte: a second opening that renewed an id again would change the text.
    EXPECT_EQ(reopened.projectData(), saved);
}
