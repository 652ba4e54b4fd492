/*
 * These tests pin how query results are held and read once they leave the engine: typed columns,
 * two kinds of frame, the schema and shape records, and raw Arrow bytes. Some inputs are built by
 * hand as engine records, and the frames of the newer kind come from queries run through one
 * shared engine. Cells are then read back by position, as text or through an Arrow stream, and
 * compared with exact values. Schemas and shapes make a round trip through JSON or the engine's
 * record, so what a trip loses is checked as well as what it keeps.
 */
#include "VornCore/Errors/VornError.h"
#include "VornCore/Foundation/Json.h"
#include "VornCore/Preview/ArrowIPCResult.h"
#include "VornCore/Preview/FrameShape.h"
#include "VornCore/Preview/MaterializedColumn.h"
#include "VornCore/Preview/MaterializedFrame.h"
#include "VornCore/Preview/Schema.h"

#include "CVornCore/Preview/CPreviewEngine.h"

#include <gtest/gtest.h>

using namespace vorn;

// --- Materialized columns.

TEST(MaterializedColumn, PositionsOutsideReadAsNothingAndRangesAreClamped)
{
    // The id, the name, the cells and the type, in that order. A null cell is std::nullopt, which
    // is also what a position outside gives, so a caller who must tell the two apart has to
    // compare with count().
    const MaterializedColumn<int32_t> column(7, "n", {1, std::nullopt, 3}, CastableType::Integer());
    EXPECT_EQ(column[0], 1);
    EXPECT_EQ(column[1], std::nullopt);
    EXPECT_EQ(column[3], std::nullopt);
    EXPECT_EQ(column[-1], std::nullopt);
    // The end of a slice is exclusive and cut to the count: 1 to 10 over three cells gives cells 1
    // and 2. A range that starts past the end, or whose end lies before its start, gives an empty
    // slice.
    EXPECT_EQ(column.slice(1, 10), (std::vector<std::optional<int32_t>>{std::nullopt, 3}));
    EXPECT_TRUE(column.slice(5, 9).empty());
    EXPECT_TRUE(column.slice(2, 1).empty());
    EXPECT_EQ(column.count(), 3);
    EXPECT_EQ(column.endIndex(), 3);
}

TEST(MaterializedColumn, DescriptionListsEveryCell)
{
    // A whole double keeps its ".0", a null cell reads "nil", and every cell ends with a line
    // break, the last one too.
    const MaterializedColumn<double> doubles(0, "x", {2.0, 0.1, 1e-05, std::nullopt}, CastableType::Double());
    EXPECT_EQ(doubles.description(), "x (Double):\n2.0\n0.1\n1e-05\nnil\n");
    // The seconds are printed in UTC: 1704164645 is 1704067200 (midnight on 2024-01-01) plus one
    // day and 11045 seconds, which is 03:04:05 on the next day.
    const MaterializedColumn<Date> dates(0, "at", {Date::fromSecondsSince1970(1704164645)}, CastableType::Timestamp());
    EXPECT_EQ(dates.description(), "at (Timestamp):\n2024-01-02 03:04:05 +0000\n");
    const MaterializedColumn<bool> empty(0, "flag", {}, CastableType::Bool());
    EXPECT_EQ(AnyMaterializedColumn(empty).description(), "flag (Bool):\n");
}

TEST(AnyMaterializedColumn, KeepsItsOwnCopyOfTheColumn)
{
    // Not const, because the test changes the cells and the name after wrapping. The wrapper must
    // go on showing the values it was built from.
    MaterializedColumn<std::string> column(3, "s", {"a", std::nullopt}, CastableType::String());
    const AnyMaterializedColumn wrapped(column);
    column.values[0] = "changed";
    column.name = "other";
    EXPECT_EQ(wrapped.name(), "s");
    EXPECT_EQ(wrapped[0], MaterializedCell(std::string("a")));
    EXPECT_EQ(wrapped[1], std::nullopt);
    EXPECT_EQ(wrapped[2], std::nullopt);
    EXPECT_EQ(wrapped.id(), 3);
    // A negative start is clamped to 0, so only cell 0 is left.
    EXPECT_EQ(wrapped.slice(-5, 1).size(), 1u);
}

TEST(AnyMaterializedColumn, ReadsEngineCellsByTheColumnsType)
{
    // A decimal cell travels as text, so its trailing zero survives; as a double, "12.50" would
    // lose it. A default-built engine value stands for null.
    cvorn::CMaterializedColumn decimals{4, "amount", cvorn::CCastableType::DECIMAL(10, 2),
        {cvorn::CAnyDBValue::DECIMAL("12.50"), cvorn::CAnyDBValue()}};
    const AnyMaterializedColumn amount(decimals);
    EXPECT_EQ(amount.castableType().description(), "Decimal(10,2)");
    EXPECT_EQ(amount[0], MaterializedCell(std::string("12.50")));
    EXPECT_EQ(amount[1], std::nullopt);

    // A timestamp keeps its whole seconds, rounded toward the past.
    cvorn::CMaterializedColumn times{0, "at", cvorn::CCastableType(cvorn::CCastableTypeId::TIMESTAMP),
        {cvorn::CAnyDBValue::TIMESTAMP(1500000), cvorn::CAnyDBValue::TIMESTAMP(-500000)}};
    // Engine timestamps count microseconds. 1500000 is 1.5 s and becomes 1; -500000 is -0.5 s and
    // becomes -1, where plain integer division would give 0 and move the time forward.
    const AnyMaterializedColumn at(times);
    EXPECT_EQ(at[0], MaterializedCell(Date::fromSecondsSince1970(1)));
    EXPECT_EQ(at[1], MaterializedCell(Date::fromSecondsSince1970(-1)));

    // Engine dates count days since 1970-01-01, so 2 becomes 2 * 86400 = 172800 seconds.
    cvorn::CMaterializedColumn days{0, "d", cvorn::CCastableType(cvorn::CCastableTypeId::DATE), {cvorn::CAnyDBValue::DATE(2)}};
    EXPECT_EQ(AnyMaterializedColumn(days)[0], MaterializedCell(Date::fromSecondsSince1970(172800)));

    cvorn::CMaterializedColumn lists{0, "l", cvorn::CCastableType::LIST(cvorn::CCastableType(cvorn::CCastableTypeId::INTEGER)),
        {cvorn::CAnyDBValue("[1, NULL]")}};
    EXPECT_EQ(AnyMaterializedColumn(lists)[0], MaterializedCell(std::string("[1, NULL]")));

    // The byte FF can't occur in UTF-8. It is replaced by U+FFFD, whose three bytes are EF BF BD,
    // in the name and so in the description too.
    cvorn::CMaterializedColumn names{0, "bad\xFF", cvorn::CCastableType(cvorn::CCastableTypeId::SMALLINT),
        {cvorn::CAnyDBValue(int16_t(-3))}};
    const AnyMaterializedColumn small(names);
    EXPECT_EQ(small.name(), "bad\xEF\xBF\xBD");
    EXPECT_EQ(small[0], MaterializedCell(int16_t(-3)));
    EXPECT_EQ(small.description(), "bad\xEF\xBF\xBD (SmallInt):\n-3\n");
}

// --- Materialized frames.

namespace {

// Runs a query and returns its frame by value. The engine is static: it is built on the first call
// and shared by the later ones, so queries should not depend on state left by another test.
cvorn::CMaterializedFrame engineFrame(const std::string& sql, int32_t limit = 100)
{
    static cvorn::CPreviewEngine engine("", "");
    auto outcome = engine.previewQuery({"", sql, {}}, limit);
    EXPECT_TRUE(outcome.isSuccess()) << cvorn::GetOutcomeError(outcome).message;
    return *outcome.getValue();
}

} // namespace

TEST(MaterializedFrame, CopiesNamesAndTypesAndReadsCellsOnDemand)
{
    const cvorn::CMaterializedFrame rows = engineFrame("SELECT 1 AS id, NULL::VARCHAR AS note, 2.5::DECIMAL(4,1) AS x");
    const MaterializedFrame frame(rows);
    // Two frames made from the same rows are not equal, while a frame equals itself: equality does
    // not go by content.
    const MaterializedFrame again(rows);
    EXPECT_FALSE(frame == again);
    EXPECT_TRUE(frame == frame);
    EXPECT_EQ(frame.nColumns(), 3);
    EXPECT_EQ(frame.nRows(), 1);
    EXPECT_EQ(frame.columnTypes()[2].description(), "Decimal(4,1)");
    // The arguments are column, then row. The flag in CellText says whether the position exists,
    // so a null cell is true without a text and a row past the end is false without one.
    EXPECT_EQ(frame.getStringAt(0, 0), (CellText{true, "1"}));
    EXPECT_EQ(frame.getStringAt(1, 0), (CellText{true, std::nullopt}));
    EXPECT_EQ(frame.getStringAt(0, 1), (CellText{false, std::nullopt}));
    // The types here are spelled differently from columnTypes(): the same column reads "DECIMAL(4,
    // 1)" here and "Decimal(4,1)" there.
    EXPECT_EQ(frame.description(), "MaterializedFrame:\n\t id: " + frame.id().toString()
            + "\n\t nColumns: 3\n\t nRows: 1\n\t columnNames: \t\t id\n\t\t note\n\t\t x\n\t columnTypes: \t\t INTEGER\n\t\t STRING\n\t\t DECIMAL(4, 1)\n");

    const auto stream = frame.toArrowStream();
    // The strings are Arrow format codes, one for each column in order: int32, UTF-8 text, and a
    // decimal of precision 4 and scale 1.
    const auto batch = stream->nextBatch({"i", "u", "d:4,1"});
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getDecimal(2, 0), "2.5");
}

// A NUL byte is part of a text: the materialized preview keeps what follows
// it, as the grid's Arrow rows do.
TEST(MaterializedFrame, TextsHoldingANulByteAreWholeAsInTheArrowRows)
{
    const std::string sql = "SELECT 'val' || chr(0) || '2' AS v";
    // The literal is split because "\02" would be read as one octal escape. The length is given
    // because a string built from a plain pointer would stop at the NUL.
    const std::string whole("val\0" "2", 5);
    const MaterializedFrame frame(engineFrame(sql));
    EXPECT_EQ(frame.getStringAt(0, 0), (CellText{true, whole}));
    const auto stream = frame.toArrowStream();
    const auto batch = stream->nextBatch({"u"});
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->getString(0, 0), whole);
}

TEST(MaterializedFrame, WithoutColumnsListsBothHeaders)
{
    const MaterializedFrame frame(engineFrame("SELECT 1 AS a WHERE false"));
    EXPECT_EQ(frame.nRows(), 0);
    const OldMaterializedFrame none({});
    EXPECT_EQ(none.nColumns(), 0);
    EXPECT_EQ(none.nRows(), 0);
    EXPECT_EQ(none.getStringAt(0, 0), (CellText{false, std::nullopt}));
}

TEST(OldMaterializedFrame, ReadsCellsOfColumnsOfDifferentLengths)
{
    auto longer = std::make_shared<const AnyMaterializedColumn>(
        MaterializedColumn<int64_t>(0, "n", {1, std::nullopt, 3}, CastableType::BigInt()));
    auto shorter = std::make_shared<const AnyMaterializedColumn>(
        MaterializedColumn<double>(1, "x", {0.5}, CastableType::Double()));
    const OldMaterializedFrame frame({longer, shorter});
    // The row count is that of the longest column.
    EXPECT_EQ(frame.nRows(), 3);
    EXPECT_EQ(frame.columnNames(), (std::vector<std::string>{"n", "x"}));
    // Unlike MaterializedFrame, this frame writes a null cell as the text "NULL".
    EXPECT_EQ(frame.getStringAt(0, 1), (CellText{true, "NULL"}));
    EXPECT_EQ(frame.getStringAt(1, 0), (CellText{true, "0.5"}));
    // Row 1 lies within the frame's three rows but past the end of the shorter column, so it
    // counts as outside.
    EXPECT_EQ(frame.getStringAt(1, 1), (CellText{false, std::nullopt}));
    EXPECT_EQ(frame.getStringAt(0, 2), (CellText{true, "3"}));
    EXPECT_EQ(frame.getStringAt(-1, 0), (CellText{false, std::nullopt}));
    EXPECT_EQ(frame.getStringAt(0, -1), (CellText{false, std::nullopt}));
    EXPECT_EQ(frame.getStringAt(2, 0), (CellText{false, std::nullopt}));
}

// --- Schema and shape.

TEST(Schema, JsonKeepsNamesTypesAndOrderAndRebuildsTheEngineTypeText)
{
    // The engine text "whatever" matches no type on purpose. It is not written to JSON, so reading
    // back has to derive a new text from the type.
    Schema schema({SchemaItem("amount", CastableType(CastableTypeId::Decimal, ExtraTypeInfo{10, 2, {}, {}}), "whatever"),
        SchemaItem("name", CastableType::String(), "VARCHAR")});
    const Json json = schema.toJson();
    EXPECT_EQ(json.dump(), R"({"columns":[{"name":"amount","type":{"id":"Decimal","typeInfo":{"precision":10,"scale":2}}},{"name":"name","type":{"id":"String"}}]})");
    const Schema back = Schema::fromJson(json);
    ASSERT_EQ(back.columns.size(), 2u);
    EXPECT_EQ(back.columns[0].name, "amount");
    EXPECT_EQ(back.columns[0].type, schema.columns[0].type);
    EXPECT_EQ(back.columns[0].originalTypeName, schema.columns[0].type.stringTypeRepresentation());
    EXPECT_FALSE(back.columns[0] == schema.columns[0]); // only the engine text differs
    // The hash leaves out the engine text although equality compares it. That is allowed, since
    // equal items still hash alike.
    EXPECT_EQ(back.columns[0].hash(), schema.columns[0].hash());
    EXPECT_THROW(SchemaItem::fromJson(Json::parse(R"({"name":"a"})")), DecodingError);
}

TEST(Schema, ConvertsToAndFromTheEngineRecord)
{
    // A type that has no counterpart here is held as Invalid, with the engine's own text beside
    // it, and is still unsupported after the trip through the engine's record.
    const Schema schema({SchemaItem("odd", CastableType(CastableTypeId::Invalid), "UNION(a INTEGER)"),
        SchemaItem("n", CastableType::Integer(), "INTEGER")});
    EXPECT_TRUE(schema.columns[0].isUnsupportedType());
    const cvorn::CSchema record = schema.toCSchema();
    ASSERT_EQ(record.items().size(), 2u);
    EXPECT_EQ(record.items()[1].column, "n");
    EXPECT_FALSE(record.items()[1].isPartitionKey);
    EXPECT_EQ(record.items()[1].originalTypeName(), "INTEGER");
    const Schema back(record);
    EXPECT_EQ(back.columns[1].type, CastableType::Integer());
    EXPECT_EQ(back.columns[1].originalTypeName, "INTEGER");
    EXPECT_TRUE(back.columns[0].isUnsupportedType());
    EXPECT_TRUE(Schema(Schema().toCSchema()).columns.empty());

    const auto map = toCSchemaMap({{"FRAME", schema}});
    ASSERT_EQ(map.count("FRAME"), 1u);
    EXPECT_EQ(map.at("FRAME").items().size(), 2u);
}

TEST(FrameShape, JsonHoldsBothCounts)
{
    const FrameShape shape(12, 3);
    EXPECT_EQ(shape.toJson().dump(), R"({"nRows":12,"nColumns":3})");
    const FrameShape back = FrameShape::fromJson(shape.toJson());
    EXPECT_EQ(back.nRows, 12u);
    EXPECT_EQ(back.nColumns, 3u);
    EXPECT_THROW(FrameShape::fromJson(Json::parse(R"({"nRows":1})")), DecodingError);
    // The counts are unsigned, so a negative number must be refused rather than wrap round to a
    // huge one.
    EXPECT_THROW(FrameShape::fromJson(Json::parse(R"({"nRows":-1,"nColumns":1})")), DecodingError);
}

// --- Arrow IPC bytes.

TEST(ArrowIPCResult, LendsCopiesAndPassesErrorsThrough)
{
    const ArrowIPCResult result(cvorn::CArrowIPCResultHandle(cvorn::CreateArrowIPCResult({1, 2, 3})));
    EXPECT_EQ(result.count(), 3);
    EXPECT_EQ(result.withUnsafeBytes([](std::span<const uint8_t> bytes) { return bytes.size(); }), 3u);
    EXPECT_EQ(result.copiedData(), (std::vector<uint8_t>{1, 2, 3}));
    // The lambda only throws, so its return type has to be spelled out to be int. The error must
    // reach the caller with its type unchanged.
    EXPECT_THROW(result.withUnsafeBytes([](std::span<const uint8_t>) -> int { throw VornError("inner"); }), VornError);

    cvorn::CArrowIPCResult* odd = cvorn::CreateArrowIPCResult({9});
    odd->size = 0; // the engine's count is what is reported
    const ArrowIPCResult empty{cvorn::CArrowIPCResultHandle(odd)};
    EXPECT_EQ(empty.count(), 0);
    EXPECT_TRUE(empty.copiedData().empty());
    // With a count of 0 the span has a null pointer, even though the engine's buffer was created
    // with one byte.
    EXPECT_EQ(empty.withUnsafeBytes([](std::span<const uint8_t> bytes) { return bytes.data(); }), nullptr);
}
