/*
 * Checks copying columns as a clipboard payload and pasting them into a frame. The payload is
 * written for a source frame, read back, wrapped in mime data and pasted. The destination decides
 * the outcome: another frame gets a request for the insert sheet, while the source frame itself
 * leads to a new frame that keeps just those columns. Columns gone from their source also come
 * back as a new frame, with an alert, and unreadable payloads change nothing.
 */
#include "DocumentTestSupport.h"

#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Distributions/ColumnsPasteboard.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Pasteboard/PasteboardTypes.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Preview/Schema.h>
#include <VornCore/Transforms/KeepColumnsTransform.h>

#include <QMimeData>

#include <gtest/gtest.h>

namespace vorn {
namespace {

class ColumnsPasteboard : public ::testing::Test {
protected:
    ColumnsPasteboard()
        : document(environment.services())
    {
        orders = DataFrame::make(&document, test::flowFrame("orders"), QRectF(0, 0, 100, 100));
        people = DataFrame::make(&document, test::flowFrame("people", "/data/people.csv"), QRectF(0, 0, 100, 100));
        // Both frames must be in the document, since the pastes name their destination by id and
        // the tests count from these two.
        document.itemsManager()->addItem({orders, people}, false);
        document.sheetsManager()->setPresentableTypes({typeid(InsertColumnsItem)});
    }
    // Offers the payload under the columns type alone. The caller keeps ownership and must hold
    // the data for as long as the paste reads it.
    static std::unique_ptr<QMimeData> clipboardOf(const QByteArray& payload)
    {
        auto data = std::make_unique<QMimeData>();
        data->setData(PasteboardTypes::columns(), payload);
        return data;
    }

    test::RecordingEnvironment environment;
    Document document;
    DataFramePtr orders, people;
};

TEST_F(ColumnsPasteboard, AnotherFramesColumnsOpenTheInsertSheetAndItsOwnMakeANewFrame)
{
    // The name with a space checks that column names come through the payload unchanged.
    const auto payload = columnsPayload(document, orders->id(), {"a b", "x"});
    ASSERT_TRUE(payload);
    const auto read = readColumnsPayload(*payload);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->documentId, document.id());
    EXPECT_EQ(read->dataFrame->id(), orders->id());
    EXPECT_EQ(read->columns, (std::vector<std::string>{"a b", "x"}));

    const auto clipboard = clipboardOf(*payload);
    // The destination differs from the source, so this only opens the sheet, passing on both frame
    // ids and position 2. The columns would be inserted from there.
    ASSERT_TRUE(pasteColumnsIntoFrame(document, people->id(), 2, *clipboard));
    const auto request = document.sheetsManager()->openRequest<InsertColumnsItem>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->sourceFrameId, orders->id());
    EXPECT_EQ(request->destinationFrameId, people->id());
    EXPECT_EQ(request->atPosition, std::optional<long long>(2));
    EXPECT_EQ(document.frames().size(), 2u) << "the paste itself changes no frame";

    // The same clipboard pasted into its own source frame skips the sheet and adds a frame whose
    // single step keeps the copied columns.
    ASSERT_TRUE(pasteColumnsIntoFrame(document, orders->id(), std::nullopt, *clipboard));
    ASSERT_EQ(document.frames().size(), 3u);
    const auto made = document.frames().back();
    EXPECT_EQ(made->name(), "Columns from orders");
    EXPECT_NE(made->id(), orders->id());
    ASSERT_EQ(made->flowDataFrame()->transforms().size(), 1u);
    EXPECT_EQ(made->flowDataFrame()->transforms()[0].as<KeepColumnsTransform>()->columns,
        (std::vector<std::string>{"a b", "x"}));
    // One undo takes the new frame away again, back to the two from the fixture.
    document.undoManager().undo();
    EXPECT_EQ(document.frames().size(), 2u);
}

TEST_F(ColumnsPasteboard, ColumnsCutFromTheirFrameComeBackAsANewFrameAndSaySo)
{
    // Replaces a frame's whole schema with text columns of these names, so calling it again with
    // fewer names stands for a cut.
    const auto withColumns = [](DataFrame& frame, std::vector<const char*> names) {
        test::editState(frame, [&](FrameState& s) {
            std::vector<SchemaItem> items;
            for (const char* name : names)
                items.emplace_back(name, CastableType::String(), "VARCHAR");
            s.schema = std::make_shared<const Schema>(std::move(items));
        });
    };
    withColumns(*orders, {"id", "a b", "x"});
    withColumns(*people, {"id", "name"});
    const auto payload = columnsPayload(document, orders->id(), {"a b", "x"});
    ASSERT_TRUE(payload);
    // The cut took them out of the frame after the copy.
    withColumns(*orders, {"id"});

    // The reply has to be queued before the paste: no events are processed between the paste and
    // the checks, so the frame and the alert both come from within the call.
    environment.alerts.answer(Alert::okTitle());
    const auto clipboard = clipboardOf(*payload);
    ASSERT_TRUE(pasteColumnsIntoFrame(document, people->id(), 1, *clipboard));
    // The destination is another frame, which would normally open the sheet. Here "a b" and "x"
    // are no longer in orders, so the new frame takes its place.
    EXPECT_FALSE(document.sheetsManager()->openRequest<InsertColumnsItem>()) << "a sheet that would join in nothing";
    ASSERT_EQ(document.frames().size(), 3u) << "the cut values are not lost";
    const auto made = document.frames().back();
    EXPECT_EQ(made->name(), "Columns from orders");
    ASSERT_EQ(made->flowDataFrame()->transforms().size(), 1u);
    EXPECT_EQ(made->flowDataFrame()->transforms()[0].as<KeepColumnsTransform>()->columns,
        (std::vector<std::string>{"a b", "x"}));
    ASSERT_EQ(environment.alerts.presented().size(), 1);
    const Alert& told = environment.alerts.presented().front();
    EXPECT_EQ(told.message, QStringLiteral("Columns Pasted as a New Frame"));
    // The alert must name the pasted columns, the frame they were meant for and the frame they
    // ended up in, so that the user can find them.
    EXPECT_TRUE(told.informativeText.contains(QStringLiteral("“a b”, “x”")));
    EXPECT_TRUE(told.informativeText.contains(QStringLiteral("“people”")));
    EXPECT_TRUE(told.informativeText.contains(QStringLiteral("“Columns from orders”")));
}

struct BadPayload {
    const char* name;
    const char* json;
};

// The base fixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class ColumnsPasteboardRefuses : public ColumnsPasteboard, public ::testing::WithParamInterface<BadPayload> {};

// A payload that does not read must be refused by the reader and by the paste alike, with no frame
// added to the two in the fixture and no sheet opened.
TEST_P(ColumnsPasteboardRefuses, PayloadsThatDoNotRead)
{
    const QByteArray bytes(GetParam().json);
    EXPECT_FALSE(readColumnsPayload(bytes));
    const auto clipboard = clipboardOf(bytes);
    EXPECT_FALSE(pasteColumnsIntoFrame(document, people->id(), std::nullopt, *clipboard));
    EXPECT_EQ(document.frames().size(), 2u);
    EXPECT_FALSE(document.sheetsManager()->openRequest<InsertColumnsItem>());
}

// The cases go from the outside in: text that is not JSON, JSON that is not an object, an object
// without its frame, and then members whose contents have the wrong type.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnsPasteboardRefuses,
    ::testing::Values(BadPayload{"NotJson", "{columns"}, BadPayload{"NotAnObject", "[1, 2]"},
        BadPayload{"NoFrame", R"({"documentId":"8E5F9B1C-1111-4A2B-9C3D-0123456789AB","columns":["a"]})"},
        BadPayload{"ColumnsNotText",
            R"({"documentId":"8E5F9B1C-1111-4A2B-9C3D-0123456789AB","dataFrame":{},"columns":[3]})"},
        BadPayload{"BrokenFrame",
            R"({"documentId":"8E5F9B1C-1111-4A2B-9C3D-0123456789AB","dataFrame":{"id":5},"columns":["a"]})"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace vorn
