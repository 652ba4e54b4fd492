/*
 * Reads Arrow streams and batches through ArrowStreamResult and RecordBatch and compares cells
 * with values worked out from the row number or laid out by hand. With streamOf and readAll the
 * data comes from the engine; OneColumn builds a batch from raw buffers, so formats and bad bytes
 * can be chosen freely. An Arrow array does not carry its own format, so formats, nested schemas
 * and dictionary index formats are handed to the batch. Typed getters give nothing for a NULL and
 * for an unreadable cell alike; isNull and getText tell the two apart.
 */
#include "VornCore/Errors/VornError.h"
#include "VornCore/Preview/ArrowStreamResult.h"

#include "CVornCore/Preview/CPreviewEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace vorn;
using RecordBatch = ArrowStreamResult::RecordBatch;

namespace {

// A stream of `sql`'s rows straight from the engine.
std::unique_ptr<ArrowStreamResult> streamOf(const std::string& sql, int64_t limit = 1000000)
{
    // One engine serves all calls and stays alive while the tests read their streams.
    static cvorn::CPreviewEngine engine("", "");
    auto outcome = engine.previewQueryAsArrow({"", sql, {}}, 0, limit);
    EXPECT_TRUE(outcome.isSuccess()) << cvorn::GetOutcomeError(outcome).message;
    return std::make_unique<ArrowStreamResult>(outcome.getValue());
}

// Holds a drained stream. The shared pointers keep the batches alive, so a pointer returned by
// at() is good only as long as this object is.
struct Batches {
    std::vector<ArrowStreamResult::ColumnDescriptor> columns;
    std::vector<std::shared_ptr<const RecordBatch>> batches;

    // The batch holding `row` and the row inside it.
    std::pair<const RecordBatch*, int64_t> at(int64_t row) const
    {
        // Takes off the rows of each batch passed until the rest falls inside one. With a first
        // batch of 2048 rows, row 2049 becomes row 1 of the second batch. A row past the end gives
        // a null batch, which the caller has to check.
        for (const auto& batch : batches) {
            if (row < batch->rowCount())
                return {batch.get(), row};
            row -= batch->rowCount();
        }
        return {nullptr, 0};
    }
};

// Drains the stream until it gives no more batches. The formats are taken from the schema first
// because nextBatch needs them for reading the buffers; without withSchemas the nested nodes are
// left out.
Batches readAll(ArrowStreamResult& stream, bool withSchemas = true)
{
    Batches out;
    out.columns = stream.schema();
    std::vector<std::string> formats;
    for (const auto& column : out.columns)
        formats.push_back(column.format);
    const auto nodes = stream.schemaNodes();
    while (auto batch = withSchemas ? stream.nextBatch(formats, nodes) : stream.nextBatch(formats))
        out.batches.push_back(batch);
    return out;
}

} // namespace

TEST(ArrowStreamResult, ReadsEveryCellAcrossBatchBoundaries)
{
    // Each column is a formula of the row number i, so the expected cell can be worked out again
    // in the loop below. The divisors 5, 7, 3 and 2 make the NULLs and empty lists fall on
    // different rows.
    auto stream = streamOf(R"(
        SELECT i AS n,
               CASE WHEN i % 5 = 0 THEN NULL ELSE 'ß→' || i END AS label,
               (i * 1.25 - 100)::DECIMAL(12,2) AS amount,
               TIMESTAMP '2024-03-01 12:00:00' + to_microseconds(i * 1500000) AS at,
               TIMESTAMPTZ '2024-03-01 12:00:00+00' AS zoned,
               DATE '2024-03-01' + (i % 10)::INTEGER AS day,
               CASE WHEN i % 7 = 0 THEN NULL WHEN i % 7 = 1 THEN [] ELSE [i, NULL, i + 1] END AS list,
               CASE WHEN i % 3 = 0 THEN [] ELSE ['a', NULL] END AS words,
               {'id': i::INTEGER, 'tag': CASE WHEN i % 2 = 0 THEN NULL ELSE 'odd' END} AS record,
               MAP {'a': i, 'b': NULL} AS map,
               i % 2 = 0 AS even,
               i::DOUBLE / 4 AS quarter
        FROM range(5000) t(i) ORDER BY i)");
    const Batches all = readAll(*stream);
    ASSERT_EQ(all.columns.size(), 12u);
    EXPECT_EQ(all.columns[0].typeName(), "Int64");
    EXPECT_EQ(all.columns[1].typeName(), "String");
    EXPECT_EQ(all.columns[2].typeName(), "Decimal");
    EXPECT_EQ(all.columns[3].format, "tsu:");
    // Only the start is compared, because the zone that follows the colon depends on the engine's
    // session.
    EXPECT_TRUE(all.columns[4].format.starts_with("tsu:")) << all.columns[4].format;
    EXPECT_EQ(all.columns[6].typeName(), "List");
    EXPECT_EQ(all.columns[8].typeName(), "Struct");
    EXPECT_EQ(all.columns[9].typeName(), "Map");
    // Boundaries are the point of this test, so the 5000 rows must be spread over several batches;
    // the view of the second batch further down needs this as well.
    ASSERT_GE(all.batches.size(), 3u);

    int64_t total = 0;
    for (const auto& batch : all.batches) {
        EXPECT_EQ(batch->columnCount(), 12);
        total += batch->rowCount();
    }
    // Asserted because the rows looked up next go as far as 4999.
    ASSERT_EQ(total, 5000);

    // Rows on both sides of each boundary and at the ends.
    for (int64_t row : {int64_t(0), int64_t(1), int64_t(2047), int64_t(2048), int64_t(2049), int64_t(4095), int64_t(4096),
             int64_t(4999)}) {
        SCOPED_TRACE("row " + std::to_string(row));
        const auto [batch, r] = all.at(row);
        ASSERT_NE(batch, nullptr);
        // The first column is the row number itself, which proves that at() found the right row
        // before the other cells are compared.
        EXPECT_EQ(batch->getInt64(0, r), row);
        if (row % 5 == 0) {
            EXPECT_TRUE(batch->isNull(1, r));
            EXPECT_EQ(batch->getString(1, r), std::nullopt);
        } else {
            EXPECT_EQ(batch->getString(1, r), "ß→" + std::to_string(row));
        }
        // The amount in hundredths: row 1 gives 125 - 10000 = -9875, written as -98.75. The sign
        // is put in front by hand because the integer division would lose it for amounts between
        // -1 and 0, and the extra zero covers remainders under 10.
        const int64_t cents = row * 125 - 10000;
        const std::string amount = (cents < 0 ? "-" : "") + std::to_string(std::abs(cents) / 100) + "."
            + (std::abs(cents) % 100 < 10 ? "0" : "") + std::to_string(std::abs(cents) % 100);
        EXPECT_EQ(batch->getDecimal(2, r), amount);
        // 1709294400 is 2024-03-01 12:00 UTC in seconds, and each row adds 1.5 seconds.
        const double at = 1709294400.0 + double(row) * 1.5;
        ASSERT_TRUE(batch->getTimestamp(3, r).has_value());
        EXPECT_DOUBLE_EQ(batch->getTimestamp(3, r)->secondsSince1970(), at);
        EXPECT_DOUBLE_EQ(batch->getTimestamp(4, r)->secondsSince1970(), 1709294400.0);
        // 19783 is the number of days from 1970-01-01 to 2024-03-01.
        EXPECT_DOUBLE_EQ(batch->getDate(5, r)->secondsSince1970(), (19783.0 + double(row % 10)) * 86400.0);
        // Empty text stands for a NULL list here. It cannot be confused with an empty list, whose
        // text is [].
        const std::string list = row % 7 == 0 ? "" : row % 7 == 1 ? "[]"
            : "[" + std::to_string(row) + ", NULL, " + std::to_string(row + 1) + "]";
        EXPECT_EQ(batch->getList(6, r).value_or(""), list);
        EXPECT_EQ(batch->getList(7, r), row % 3 == 0 ? "[]" : "[a, NULL]");
        EXPECT_EQ(batch->getStruct(8, r),
            "{'id': " + std::to_string(row) + ", 'tag': " + (row % 2 == 0 ? "NULL" : "odd") + "}");
        EXPECT_EQ(batch->getMap(9, r), "{a=" + std::to_string(row) + ", b=NULL}");
        EXPECT_EQ(batch->getBool(10, r), row % 2 == 0);
        EXPECT_EQ(batch->getDouble(11, r), double(row) / 4);
    }

    // Whole-column views see the raw values of one batch.
    const auto view = all.batches[1]->getInt64Buffer(0);
    ASSERT_TRUE(view.has_value());
    EXPECT_EQ(int64_t(view->size()), all.batches[1]->rowCount());
    // Column 0 counts from 0 without a gap, so the first value of the second batch equals the
    // number of rows in the first.
    EXPECT_EQ((*view)[0], all.batches[0]->rowCount());

    // The stream stays exhausted.
    EXPECT_EQ(stream->nextBatch({}), nullptr);
}

TEST(ArrowStreamResult, BatchesWithoutSchemasRenderNoNestedValues)
{
    // The nested columns need a schema to know the type of their elements; the plain integer
    // beside them is read from its format alone.
    auto stream = streamOf("SELECT [1, 2] AS l, {'a': 1} AS s, MAP {'k': 1} AS m, 7 AS n");
    const Batches all = readAll(*stream, false);
    ASSERT_EQ(all.batches.size(), 1u);
    const RecordBatch& batch = *all.batches[0];
    EXPECT_EQ(batch.getList(0, 0), std::nullopt);
    EXPECT_EQ(batch.getStruct(1, 0), std::nullopt);
    EXPECT_EQ(batch.getMap(2, 0), std::nullopt);
    EXPECT_EQ(batch.getInt32(3, 0), 7);
}

TEST(ArrowStreamResult, AnEmptyResultHasItsColumnsAndNoBatch)
{
    // No row passes the filter, but the schema is known before reading, so a table without rows
    // can still show its columns.
    auto stream = streamOf("SELECT 1 AS a, 'x' AS b WHERE false");
    EXPECT_TRUE(stream->isValid());
    EXPECT_EQ(stream->schema().size(), 2u);
    EXPECT_EQ(stream->nextBatch({"i", "u"}), nullptr);
}

TEST(ArrowStreamResult, StreamFailuresThrowTheirErrorCode)
{
    // A C stream whose calls fail by returning a non-zero code. Its last error is null, so the
    // message has to be made from the code itself. The lambdas capture nothing, which is what lets
    // them become C function pointers.
    ArrowArrayStream failing{};
    failing.get_schema = [](ArrowArrayStream*, ArrowSchema*) { return 22; };
    failing.get_next = [](ArrowArrayStream*, ArrowArray*) { return 5; };
    failing.get_last_error = [](ArrowArrayStream*) -> const char* { return nullptr; };
    // By the Arrow convention a released struct is marked by a null release, so even a callback
    // that frees nothing has to set it.
    failing.release = [](ArrowArrayStream* self) { self->release = nullptr; };
    ArrowStreamResult stream(cvorn::CArrowStreamResultHandle(cvorn::CreateArrowStreamResult(&failing)));
    try {
        (void)stream.schema();
        // Reached only if nothing was thrown; without it a missing exception would let the test
        // pass.
        FAIL() << "no error";
    } catch (const VornError& error) {
        EXPECT_EQ(error.message(), "Failed to read Arrow schema (error code 22)");
        EXPECT_FALSE(error.isStructured());
    }
    try {
        (void)stream.nextBatch({});
        FAIL() << "no error";
    } catch (const VornError& error) {
        EXPECT_EQ(error.message(), "Failed to fetch next Arrow batch (error code 5)");
    }
    // An empty handle is no error: it reports itself as not valid and answers with no columns and
    // no batch, where the failing stream above throws.
    ArrowStreamResult none{cvorn::CArrowStreamResultHandle()};
    EXPECT_FALSE(none.isValid());
    EXPECT_TRUE(none.schema().empty());
    EXPECT_EQ(none.nextBatch({}), nullptr);
}

namespace {

// One hand-made batch of one column holding `buffers` (validity first) and
// optional children; the batch owns nothing (release does nothing).
struct OneColumn {
    // The vector owns the pointers but not the data behind them, so the arrays a test passes in
    // must outlive this object and the batch made from it.
    std::vector<const void*> buffers;
    std::vector<ArrowArray*> grandChildren;
    ArrowArray column{};
    // The batch points at this member, which in turn points at column. The object must therefore
    // not be copied or moved: the copy would still refer to the old one. A test can set the entry
    // to null for an absent column.
    ArrowArray* children[1] = {&column};
    ArrowArray batch{};

    OneColumn(int64_t length, std::vector<const void*> columnBuffers, std::vector<ArrowArray*> nested = {})
        : buffers(std::move(columnBuffers))
        , grandChildren(std::move(nested))
    {
        // The null count is given as 0 even when the bitmap marks NULL rows, so a reader that
        // trusted the count and skipped the bitmap would fail these tests.
        column = ArrowArray{length, 0, 0, int64_t(buffers.size()), int64_t(grandChildren.size()), buffers.data(),
            grandChildren.empty() ? nullptr : grandChildren.data(), nullptr, nullptr, nullptr};
        batch = ArrowArray{length, 0, 0, 1, 1, nullptr, children, nullptr, [](ArrowArray* self) { self->release = nullptr; },
            nullptr};
    }

    // Hands the batch over and clears the release left behind, so it works once per object; a
    // second call would pass on an already released array, which reads as empty. The result still
    // points into this object's buffers.
    RecordBatch make(const std::string& format, std::vector<ArrowStreamResult::SchemaNode> schemas = {})
    {
        ArrowArray moved = batch;
        batch.release = nullptr;
        return RecordBatch(&moved, {format}, std::move(schemas));
    }
};

} // namespace

TEST(ArrowStreamResultRecordBatch, GettersAcceptOnlyTheirFormats)
{
    const int32_t values[2] = {42, -7};
    // The lowest bit belongs to row 0, so row 0 is valid and row 1 is NULL although its slot holds
    // -7.
    const uint8_t validity[1] = {0b01};
    OneColumn input(2, {validity, values});
    const RecordBatch batch = input.make("i");
    EXPECT_EQ(batch.getInt32(0, 0), 42);
    // A getter of another kind gives nothing; it does not turn 42 into text.
    EXPECT_EQ(batch.getString(0, 0), std::nullopt);
    EXPECT_EQ(batch.getDecimal(0, 0), std::nullopt);
    EXPECT_TRUE(batch.isNull(0, 1));
    EXPECT_EQ(batch.getInt32(0, 1), std::nullopt);
    // Outside the batch: nothing, and no read outside the buffers.
    EXPECT_TRUE(batch.isNull(0, 2));
    // A column that does not exist also counts as null, the same answer as for a row past the end.
    EXPECT_TRUE(batch.isNull(1, 0));
    EXPECT_EQ(batch.getInt32(0, -1), std::nullopt);
    EXPECT_EQ(batch.getInt32(3, 0), std::nullopt);
    ASSERT_TRUE(batch.validityBitmap(0).has_value());
    EXPECT_EQ(batch.validityBitmap(0)->offset, 0);
}

TEST(ArrowStreamResultRecordBatch, AnAbsentColumnArrayIsNullAndAColumnWithoutBitmapHasNoNulls)
{
    const int64_t values[1] = {5};
    OneColumn input(1, {nullptr, values});
    // The batch still claims one column, but its entry is null, so the getters have to check the
    // pointer before they touch its buffers.
    input.children[0] = nullptr;
    const RecordBatch absent = input.make("l");
    EXPECT_TRUE(absent.isNull(0, 0));
    EXPECT_EQ(absent.getInt64(0, 0), std::nullopt);
    EXPECT_EQ(absent.getInt64Buffer(0), std::nullopt);

    OneColumn plain(1, {nullptr, values});
    const RecordBatch batch = plain.make("l");
    EXPECT_FALSE(batch.isNull(0, 0));
    // No bitmap means that no row is NULL, so callers have to read this empty answer as
    // "everything valid".
    EXPECT_EQ(batch.validityBitmap(0), std::nullopt);
}

TEST(ArrowStreamResultRecordBatch, TimestampsFollowTheirUnitAndIgnoreTheZone)
{
    // In milliseconds 1500 is 1.5 seconds, with or without a zone after the colon.
    const int64_t values[1] = {1500};
    for (const char* format : {"tsm:UTC", "tsm:"}) {
        OneColumn input(1, {nullptr, values});
        const RecordBatch batch = input.make(format);
        ASSERT_TRUE(batch.getTimestamp(0, 0).has_value()) << format;
        EXPECT_DOUBLE_EQ(batch.getTimestamp(0, 0)->secondsSince1970(), 1.5);
    }
    // x names no unit, and in the case after it the colon is missing; in both the number cannot be
    // scaled, so there is no timestamp.
    OneColumn unknown(1, {nullptr, values});
    EXPECT_EQ(unknown.make("tsx:").getTimestamp(0, 0), std::nullopt);
    OneColumn tooShort(1, {nullptr, values});
    EXPECT_EQ(tooShort.make("tsm").getTimestamp(0, 0), std::nullopt);
}

TEST(ArrowStreamResultRecordBatch, DecimalsRenderTheirScaleAndRange)
{
    struct Case {
        const char* format;
        int64_t low;
        std::optional<std::string> text;
    };
    for (const Case& c : {Case{"d:5,2", 5, "0.05"}, Case{"d:5,2", -12345, "-123.45"}, Case{"d:38,0", 42, "42"},
             Case{"d:x,2", 5, std::nullopt}}) {
        SCOPED_TRACE(c.format);
        // A 128-bit value as two words, the low one first. A negative number needs its sign
        // carried into the high word: -12345 is stored as -12345 and -1. With scale 2 it reads
        // -123.45.
        const int64_t value[2] = {c.low, c.low < 0 ? -1 : 0};
        OneColumn input(1, {nullptr, value});
        EXPECT_EQ(input.make(c.format).getDecimal(0, 0), c.text);
    }
    // 256 bits: only values inside the 128-bit range.
    const uint64_t inside[4] = {uint64_t(-5), ~uint64_t(0), ~uint64_t(0), ~uint64_t(0)};
    OneColumn small(1, {nullptr, inside});
    EXPECT_EQ(small.make("d:40,2,256").getDecimal(0, 0), "-0.05");
    // The third word is set, which makes the value 2^128 + 1. It gives nothing, because cutting it
    // to 128 bits would show a wrong 0.01.
    const uint64_t outside[4] = {1, 0, 1, 0};
    OneColumn large(1, {nullptr, outside});
    EXPECT_EQ(large.make("d:40,2,256").getDecimal(0, 0), std::nullopt);
}

TEST(ArrowStreamResultRecordBatch, DecimalTextHelpers)
{
    // The high word comes first, then the low word, then the scale: 12345 with scale 2 is 123.45,
    // and 5 is padded to 0.05.
    EXPECT_EQ(RecordBatch::formatDecimal128(0, 12345, 2), "123.45");
    EXPECT_EQ(RecordBatch::formatDecimal128(0, 5, 2), "0.05");
    EXPECT_EQ(RecordBatch::formatDecimal128(0, 0, 2), "0.00");
    EXPECT_EQ(RecordBatch::formatDecimal128(~uint64_t(0), uint64_t(-5), 2), "-0.05");
    EXPECT_EQ(RecordBatch::formatDecimal128(0, 42, 0), "42");
    // The smallest 128-bit number has no positive counterpart in that type, so taking its absolute
    // value as a signed number would overflow.
    EXPECT_EQ(RecordBatch::formatDecimal128(0x8000000000000000ULL, 0, 0), "-170141183460469231731687303715884105728");
    // The width is 128 unless a readable third part says otherwise, so "zz" falls back to 128. A
    // negative scale is accepted, while a missing scale makes the whole format unreadable.
    EXPECT_EQ(RecordBatch::parseDecimalFormat("d:10,2"), (RecordBatch::DecimalFormat{10, 2, 128}));
    EXPECT_EQ(RecordBatch::parseDecimalFormat("d:10,-2,256"), (RecordBatch::DecimalFormat{10, -2, 256}));
    EXPECT_EQ(RecordBatch::parseDecimalFormat("d:10,2,zz"), (RecordBatch::DecimalFormat{10, 2, 128}));
    EXPECT_EQ(RecordBatch::parseDecimalFormat("d:10"), std::nullopt);
    EXPECT_EQ(RecordBatch::parseDecimalFormat("x:10,2"), std::nullopt);
}

// Times and intervals read as the engine writes them: the fraction of a
// second in its short form, one sign in front of a time, each part of an
// interval with its own sign, a part of one singular either way.
TEST(ArrowStreamResultRecordBatch, TimesAndIntervalsReadAsText)
{
    // 47109 seconds are 13 hours (46800), 5 minutes (300) and 9 seconds.
    EXPECT_EQ(RecordBatch::formatMicrosAsTime(47109000000), "13:05:09");
    EXPECT_EQ(RecordBatch::formatMicrosAsTime(47109000250), "13:05:09.00025");
    EXPECT_EQ(RecordBatch::formatMicrosAsTime(-58877173000), "-16:21:17.173");
    EXPECT_EQ(RecordBatch::formatMicrosAsTime(-250000), "-00:00:00.25");
    // Hours do not wrap at 24; they go on counting.
    EXPECT_EQ(RecordBatch::formatMicrosAsTime(3600000000LL * 1000000), "1000000:00:00");
    // This value cannot be negated in 64 bits, so the sign has to be split off without
    // overflowing.
    EXPECT_EQ(RecordBatch::formatMicrosAsTime(std::numeric_limits<int64_t>::min()), "-2562047788:00:54.775808");
    EXPECT_EQ(RecordBatch::formatDayTimeInterval(1, 3600000), "1 day 01:00:00");
    EXPECT_EQ(RecordBatch::formatDayTimeInterval(0, 61500), "00:01:01.5");
    EXPECT_EQ(RecordBatch::formatDayTimeInterval(3, 0), "3 days");
    EXPECT_EQ(RecordBatch::formatDayTimeInterval(-1, -1000), "-1 day -00:00:01");
    // 14 months are split into 1 year and 2 months; days are kept apart and not folded into
    // months.
    EXPECT_EQ(RecordBatch::formatMonthDayNanoInterval(14, 3, 4 * 3600000000000LL), "1 year 2 months 3 days 04:00:00");
    // 500 nanoseconds are less than a microsecond and are dropped. With no part left the text is a
    // zero time, not empty.
    EXPECT_EQ(RecordBatch::formatMonthDayNanoInterval(0, 0, 500), "00:00:00");
    EXPECT_EQ(RecordBatch::formatMonthDayNanoInterval(0, 2, 0), "2 days");
    EXPECT_EQ(RecordBatch::formatMonthDayNanoInterval(-13, 0, 0), "-1 year -1 month");
    EXPECT_EQ(RecordBatch::formatMonthDayNanoInterval(0, 1, -3600000000000LL), "1 day -01:00:00");
    EXPECT_EQ(RecordBatch::formatMonthDayNanoInterval(0, 0, -1000), "-00:00:00.000001");

    const int64_t nanos[1] = {1};
    // A single nanosecond disappears in the same way when it is read through a ttn column.
    OneColumn ttn(1, {nullptr, nanos});
    EXPECT_EQ(ttn.make("ttn").getTime(0, 0), "00:00:00");
    const int64_t micros[1] = {3723000001};
    OneColumn ttu(1, {nullptr, micros});
    EXPECT_EQ(ttu.make("ttu").getTime(0, 0), "01:02:03.000001");
    // Times in milliseconds take 32 bits per value, where those in microseconds and nanoseconds
    // take 64.
    const int32_t millis[1] = {58562592};
    OneColumn ttm(1, {nullptr, millis});
    EXPECT_EQ(ttm.make("ttm").getTime(0, 0), "16:16:02.592");

    struct Case {
        int32_t months;
        const char* text;
    };
    // The singular goes with 1 and -1 alike, years appear from 12 months on, and zero months still
    // give a text.
    for (const Case& c : {Case{-1, "-1 month"}, Case{-2, "-2 months"}, Case{0, "00:00:00"}, Case{1, "1 month"},
             Case{13, "1 year 1 month"}, Case{24, "2 years"}, Case{-12, "-1 year"}}) {
        const int32_t value[1] = {c.months};
        OneColumn input(1, {nullptr, value});
        EXPECT_EQ(input.make("tiM").getInterval(0, 0), c.text) << c.months;
    }
    // One tiD value is a pair of 32-bit numbers, days and then milliseconds, so these two entries
    // make up a single row.
    const int32_t dayTime[2] = {1, 3600000};
    OneColumn tiD(1, {nullptr, dayTime});
    EXPECT_EQ(tiD.make("tiD").getInterval(0, 0), "1 day 01:00:00");
    // Follows the layout of a tin value: 4 + 4 + 8 bytes without padding. Changing the order or
    // the widths would shift what the reader finds.
    struct MonthDayNano {
        int32_t months;
        int32_t days;
        int64_t nanoseconds;
    };
    const MonthDayNano tinValue[1] = {{0, 0, 500}};
    OneColumn tin(1, {nullptr, tinValue});
    EXPECT_EQ(tin.make("tin").getInterval(0, 0), "00:00:00");
}

TEST(ArrowStreamResultRecordBatch, BinaryValuesAsBytesHexAndUuid)
{
    // Value i runs from offset i up to offset i + 1, so one row needs two offsets: bytes 0 and 1.
    const int32_t offsets[2] = {0, 2};
    const uint8_t bytes[2] = {0x01, 0xAB};
    OneColumn binary(1, {nullptr, offsets, bytes});
    const RecordBatch batch = binary.make("z");
    EXPECT_EQ(batch.getBinary(0, 0), (std::vector<uint8_t>{0x01, 0xAB}));
    EXPECT_EQ(batch.getBinaryHex(0, 0), "\\x01\\xAB");
    // Binary bytes are not offered as text, even where they might happen to be readable.
    EXPECT_EQ(batch.getString(0, 0), std::nullopt);

    const uint8_t uuid[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    OneColumn sixteen(1, {nullptr, uuid});
    // Sixteen bytes in stored order, with dashes after bytes 4, 6, 8 and 10.
    EXPECT_EQ(sixteen.make("w:16").getUUID(0, 0), "00112233-4455-6677-8899-aabbccddeeff");
    OneColumn eight(1, {nullptr, uuid});
    const RecordBatch shorter = eight.make("w:8");
    EXPECT_EQ(shorter.getUUID(0, 0), std::nullopt);
    // Each byte takes four characters, such as \x00, so 8 bytes give 32; the width 8 has to be
    // taken from the format.
    EXPECT_EQ(shorter.getBinaryHex(0, 0)->size(), 32u);

    // Invalid UTF-8 reads as nothing.
    const int32_t textOffsets[2] = {0, 2};
    // C3 opens a two-byte sequence, but 28 is not a continuation byte, so the text is not valid
    // UTF-8.
    const char invalid[2] = {'\xC3', '\x28'};
    OneColumn text(1, {nullptr, textOffsets, invalid});
    EXPECT_EQ(text.make("u").getString(0, 0), std::nullopt);
}

TEST(ArrowStreamResultRecordBatch, LargeListsAndNestedGettersWithoutTheirSchemaGiveNothing)
{
    using Node = ArrowStreamResult::SchemaNode;
    auto stream = streamOf("SELECT [1, 2] AS l, {'a': 1} AS s");
    ArrowArray array{};
    // Fetches the raw array directly from the C stream, so that it can be wrapped under other
    // formats than its own.
    ASSERT_EQ(stream->streamPointer()->get_next(stream->streamPointer(), &array), 0);
    // The same buffers under the large-list format, and a struct whose schema lacks its fields.
    const RecordBatch relabelled(&array, {"+L", "+s"}, {Node("l", "+L", {Node("", "l")}), Node("s", "+s")});
    EXPECT_EQ(array.release, nullptr); // taken over
    EXPECT_EQ(relabelled.getList(0, 0), std::nullopt);
    EXPECT_EQ(relabelled.getStruct(1, 0), std::nullopt);
    const RecordBatch proper(&array, {}, {});
    EXPECT_EQ(proper.rowCount(), 0); // a released array reads as empty
}

TEST(ArrowStreamResultColumnDescriptor, NamesTheFormats)
{
    struct Case {
        const char* format;
        const char* name;
    };
    // A format without a name of its own is returned unchanged, as tdm, +L and +ud:0 show. What
    // follows the colon matters for w alone: 16 bytes are a UUID, 4 are just a fixed-size binary.
    for (const Case& c : {Case{"b", "Bool"}, Case{"c", "Int8"}, Case{"C", "UInt8"}, Case{"S", "UInt16"}, Case{"L", "UInt64"},
             Case{"g", "Double"}, Case{"U", "LargeString"}, Case{"tdD", "Date"}, Case{"tdm", "tdm"}, Case{"Z", "LargeBinary"},
             Case{"tsn:Europe/Paris", "Timestamp"}, Case{"ttu", "Time"}, Case{"d:10,2", "Decimal"}, Case{"w:16", "UUID"},
             Case{"w:4", "FixedSizeBinary"}, Case{"tin", "Interval"}, Case{"+l", "List"}, Case{"+L", "+L"},
             Case{"+w:3", "FixedSizeList"}, Case{"+s", "Struct"}, Case{"+m", "Map"}, Case{"+ud:0", "+ud:0"}}) {
        EXPECT_EQ((ArrowStreamResult::ColumnDescriptor{"x", c.format}.typeName()), c.name) << c.format;
    }
}

TEST(ArrowStreamResultRecordBatch, FixedWidthGettersReadOnlyColumnsOfTheirWidth)
{
    // Eight one-byte values: a getter of any other width must not read them
    // (an eight-byte read of row 7 would end 56 bytes past the buffer).
    const int8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, -8};
    struct Case {
        const char* format;
        // Says whether the getter returned a value at all; the test does not care which one.
        std::function<bool(const RecordBatch&)> reads;
    };
    // Covers narrow columns read wide, wide ones read narrow (tsm: as 32 bits), packed bits read
    // as bytes, offsets read as values, and the whole-column views, which need the same check.
    const std::vector<Case> wrongWidth = {
        {"c", [](const RecordBatch& b) { return b.getInt64(0, 7).has_value(); }},
        {"c", [](const RecordBatch& b) { return b.getUInt64(0, 7).has_value(); }},
        {"c", [](const RecordBatch& b) { return b.getDouble(0, 7).has_value(); }},
        {"c", [](const RecordBatch& b) { return b.getRawTimestamp(0, 7).has_value(); }},
        {"C", [](const RecordBatch& b) { return b.getInt32(0, 7).has_value(); }},
        {"C", [](const RecordBatch& b) { return b.getFloat(0, 7).has_value(); }},
        {"C", [](const RecordBatch& b) { return b.getRawDate32(0, 7).has_value(); }},
        {"C", [](const RecordBatch& b) { return b.getDate(0, 7).has_value(); }},
        {"c", [](const RecordBatch& b) { return b.getInt16(0, 7).has_value(); }},
        {"c", [](const RecordBatch& b) { return b.getBool(0, 7).has_value(); }},
        {"b", [](const RecordBatch& b) { return b.getInt8(0, 7).has_value(); }},
        {"u", [](const RecordBatch& b) { return b.getInt32(0, 1).has_value(); }},
        {"+l", [](const RecordBatch& b) { return b.getInt32(0, 1).has_value(); }},
        {"tsm:", [](const RecordBatch& b) { return b.getInt32(0, 0).has_value(); }},
        {"tts", [](const RecordBatch& b) { return b.getInt64(0, 0).has_value(); }},
        {"c", [](const RecordBatch& b) { return b.getInt64Buffer(0).has_value(); }},
        {"c", [](const RecordBatch& b) { return b.getDoubleBuffer(0).has_value(); }},
        {"s", [](const RecordBatch& b) { return b.getInt32Buffer(0).has_value(); }},
    };
    for (const Case& c : wrongWidth) {
        // A new input for each case, since make() gives its batch away.
        OneColumn input(8, {nullptr, bytes});
        EXPECT_FALSE(c.reads(input.make(c.format))) << c.format << " read at another width";
    }

    // Same width, any signedness or kind: the bytes as the getter's type.
    OneColumn int8(8, {nullptr, bytes});
    const RecordBatch small = int8.make("c");
    EXPECT_EQ(small.getInt8(0, 7), -8);
    // The byte of -8 read without a sign is 256 - 8 = 248.
    EXPECT_EQ(small.getUInt8(0, 7), 248);
    ASSERT_TRUE(small.getInt8Buffer(0).has_value());
    EXPECT_EQ(small.getInt8Buffer(0)->size(), 8u);
    const int64_t wide[1] = {1500};
    // These formats all store 8 bytes per value, so the raw number can be had from numbers, dates,
    // times and timestamps alike.
    for (const char* format : {"l", "L", "g", "tsm:", "tdm", "ttu"}) {
        OneColumn input(1, {nullptr, wide});
        EXPECT_TRUE(input.make(format).getInt64(0, 0).has_value()) << format;
    }
    // Booleans are packed one per bit from the lowest upwards, so 0b10 makes row 1 true.
    const uint8_t bits[1] = {0b10};
    OneColumn flags(2, {nullptr, bits});
    EXPECT_EQ(flags.make("b").getBool(0, 1), true);
}

TEST(ArrowStreamResult, EnumColumnsReadAsTheirValues)
{
    // Lists in SQL count from 1, hence the + 1: rows 0 to 2 give low, mid and high, and row 3 is
    // NULL.
    auto stream = streamOf(R"(
        SELECT CASE WHEN i = 3 THEN NULL ELSE (['low', 'mid', 'high'])[i % 3 + 1] END::ENUM('low', 'mid', 'high') AS level,
               [(['low', 'high'])[i % 2 + 1]::ENUM('low', 'mid', 'high')] AS levels,
               {'level': 'mid'::ENUM('low', 'mid', 'high'), 'n': i} AS record
        FROM range(4) t(i) ORDER BY i)");
    const Batches all = readAll(*stream);
    ASSERT_EQ(all.columns.size(), 3u);
    // The schema shows the format of the enum's values, while the column's own buffer holds index
    // numbers. Readers have to go through the dictionary.
    EXPECT_EQ(all.columns[0].format, "u");
    EXPECT_EQ(all.columns[0].typeName(), "String");
    ASSERT_EQ(all.batches.size(), 1u);
    const RecordBatch& batch = *all.batches[0];
    EXPECT_EQ(batch.getString(0, 0), "low");
    EXPECT_EQ(batch.getString(0, 1), "mid");
    EXPECT_EQ(batch.getString(0, 2), "high");
    EXPECT_TRUE(batch.isNull(0, 3));
    EXPECT_EQ(batch.getString(0, 3), std::nullopt);
    EXPECT_EQ(batch.getStringBuffer(0, 2), "high");
    // Never the index numbers, and no view of them as the column's values.
    EXPECT_EQ(batch.getUInt8(0, 1), std::nullopt);
    EXPECT_EQ(batch.getUInt8Buffer(0), std::nullopt);
    // Nested enums too.
    EXPECT_EQ(batch.getList(1, 0), "[low]");
    // Row 1 picks the second entry of ['low', 'high'], whose index in the enum is 2; a reader that
    // mixed up the two positions would show mid.
    EXPECT_EQ(batch.getList(1, 1), "[high]");
    EXPECT_EQ(batch.getStruct(2, 1), "{'level': mid, 'n': 1}");
}

TEST(ArrowStreamResultRecordBatch, ADictionaryIndexOutsideItsValuesIsUnreadableNeverNull)
{
    // Offsets 0, 1 and 3 cut the letters into the values "a" and "bc".
    const int32_t offsets[3] = {0, 1, 3};
    const char letters[3] = {'a', 'b', 'c'};
    const void* valueBuffers[3] = {nullptr, offsets, letters};
    ArrowArray values{2, 0, 0, 3, 0, valueBuffers, nullptr, nullptr, nullptr, nullptr};
    // Row 0 picks value 1, row 1 picks value 0, and row 2 asks for value 200 of two.
    const uint8_t indexes[3] = {1, 0, 200};
    OneColumn input(3, {nullptr, indexes});
    input.column.dictionary = &values;
    ArrowArray moved = input.batch;
    input.batch.release = nullptr;
    // Built without make() because the index format goes in as a fourth argument. C is an unsigned
    // byte, so the last index reads as 200 and not as a negative number.
    const RecordBatch batch(&moved, {"u"}, {}, {"C"});
    EXPECT_EQ(batch.getString(0, 0), "bc");
    EXPECT_EQ(batch.getString(0, 1), "a");
    EXPECT_EQ(batch.getString(0, 2), std::nullopt);
    // The cell holds a value no reader finds: it says so, and is no NULL.
    EXPECT_EQ(batch.getText(0, 2), "(cannot be shown: its dictionary does not hold it)");
    EXPECT_FALSE(batch.isNull(0, 2));

    // Without the index type a dictionary cannot be read at all.
    ArrowArray again = input.batch;
    // The batch's release was cleared when it was handed over, so the copy gets a new one; without
    // it the array would count as released and read as empty.
    again.release = [](ArrowArray* self) { self->release = nullptr; };
    const RecordBatch unknown(&again, {"u"}, {});
    // Row 0 has a good index, yet it cannot be read either: the width of the indexes is unknown,
    // so no row can be looked up.
    EXPECT_EQ(unknown.getString(0, 0), std::nullopt);
    EXPECT_EQ(unknown.getText(0, 0), "(cannot be shown: its dictionary does not hold it)");
    EXPECT_FALSE(unknown.isNull(0, 0));
}

// A union's cell is its member's value, read as any cell of the member's
// type; NULL only where the member's value is.
TEST(ArrowStreamResult, UnionColumnsReadAsTheirMembersValues)
{
    // Each row uses another state of the union: a number, a text, a NULL text and a date. The
    // listed value is the four-letter text 'NULL', not a missing one.
    auto stream = streamOf(R"(
        SELECT (CASE i WHEN 0 THEN 19::DOUBLE::UNION(n DOUBLE, s VARCHAR, d DATE)
                       WHEN 1 THEN 'a, b'::VARCHAR::UNION(n DOUBLE, s VARCHAR, d DATE)
                       WHEN 2 THEN NULL::VARCHAR::UNION(n DOUBLE, s VARCHAR, d DATE)
                       ELSE DATE '2024-03-01'::UNION(n DOUBLE, s VARCHAR, d DATE) END) AS u,
               ['NULL'::VARCHAR::UNION(n DOUBLE, s VARCHAR)] AS listed
        FROM range(4) t(i) ORDER BY i)");
    const Batches all = readAll(*stream);
    ASSERT_EQ(all.batches.size(), 1u);
    const RecordBatch& batch = *all.batches[0];
    EXPECT_TRUE(all.columns[0].format.starts_with("+us:")) << all.columns[0].format;
    // The number is written as a DOUBLE column would write it, with ".0".
    EXPECT_EQ(batch.getText(0, 0), "19.0");
    EXPECT_EQ(batch.getText(0, 1), "a, b");
    EXPECT_FALSE(batch.isNull(0, 1));
    EXPECT_EQ(batch.getText(0, 2), std::nullopt);
    EXPECT_TRUE(batch.isNull(0, 2));
    EXPECT_EQ(batch.getText(0, 3), "2024-03-01");
    // Inside a nested value a union is its member's text as it stands, as
    // the engine writes it.
    EXPECT_EQ(batch.getText(1, 0), "[NULL]");
}

TEST(ArrowStreamResultRecordBatch, DenseUnionsFollowTheirOffsetsAndTypeIds)
{
    using Node = ArrowStreamResult::SchemaNode;
    const int32_t numbers[2] = {7, 8};
    const void* numberBuffers[2] = {nullptr, numbers};
    ArrowArray numberMember{2, 0, 0, 2, 0, numberBuffers, nullptr, nullptr, nullptr, nullptr};
    // Only the first text is valid; the second, an empty range in the offsets, is NULL.
    const uint8_t textValidity[1] = {0b01};
    const int32_t textOffsets[3] = {0, 4, 4};
    const char letters[4] = {'N', 'U', 'L', 'L'};
    const void* textBuffers[3] = {textValidity, textOffsets, letters};
    ArrowArray textMember{2, 0, 0, 3, 0, textBuffers, nullptr, nullptr, nullptr, nullptr};
    // Type ids 5 (numbers) and 9 (texts); the last row names an id no member has.
    const int8_t typeIds[5] = {5, 9, 5, 9, 3};
    // Each row has a type id and a place inside that member. Row 0 has id 5 and place 1, which is
    // the number 8; row 1 has id 9 and place 0, the text "NULL"; row 3 has id 9 and place 1, a
    // real NULL.
    const int32_t offsets[5] = {1, 0, 0, 1, 0};
    // A union has no validity buffer: its first buffer holds the type ids and its second the
    // offsets.
    OneColumn input(5, {typeIds, offsets}, {&numberMember, &textMember});
    // The ids in the format belong to the children in order, 5 to the numbers and 9 to the texts.
    // An id is therefore not an index into the children.
    const RecordBatch batch = input.make("+ud:5,9", {Node("u", "+ud:5,9", {Node("n", "i"), Node("s", "u")})});
    EXPECT_EQ(batch.getText(0, 0), "8");
    EXPECT_EQ(batch.getText(0, 1), "NULL");
    EXPECT_EQ(batch.getText(0, 2), "7");
    EXPECT_EQ(batch.getText(0, 3), std::nullopt);
    EXPECT_TRUE(batch.isNull(0, 3));
    // An id no member has is a value that cannot be read, not a NULL.
    EXPECT_EQ(batch.getText(0, 4), "(cannot be shown: its union's member cannot be read)");
    EXPECT_FALSE(batch.isNull(0, 4));
    // The type ids are no validity bitmap: an id whose bits read as "not
    // valid" does not make the row NULL.
    EXPECT_FALSE(batch.isNull(0, 2));

    // Without its schema the members cannot be read: said so, never NULL.
    OneColumn bare(5, {typeIds, offsets}, {&numberMember, &textMember});
    const RecordBatch unread = bare.make("+ud:5,9");
    EXPECT_EQ(unread.getText(0, 0), "(cannot be shown: its union's member cannot be read)");
    EXPECT_FALSE(unread.isNull(0, 0));
}

// A value the grid cannot read (a type it does not know, bytes it cannot
// read as their type) is shown as such and is no NULL, alone or inside a
// nested value (each read as NULL before); a NULL beside it stays NULL.
TEST(ArrowStreamResultRecordBatch, AValueNoReaderReadsIsNeverShownAsNull)
{
    // Shared by the cases below: row 0 is valid and row 1 is NULL, so each case checks an
    // unreadable value beside a real NULL.
    const uint8_t secondNull[1] = {0b01};
    const int64_t durations[2] = {90, 0};
    // 0x3C00 is 1.0 as a half float: a perfectly good value whose type has no reader here.
    const uint16_t halves[2] = {0x3C00, 0};
    const int32_t textOffsets[3] = {0, 2, 2};
    const char notUtf8[2] = {'\xC3', '\x28'};
    // Four words per row. Row 0 is 2^128 + 1, too large for 128 bits; row 1 is covered by the
    // bitmap.
    const uint64_t wideDecimals[8] = {1, 0, 1, 0, 0, 0, 0, 0};
    struct Case {
        const char* name;
        const char* format;
        std::vector<const void*> buffers;
        const char* text;
    };
    // The two messages keep two causes apart: a type without a reader, and a known type whose
    // bytes do not make a value.
    const std::vector<Case> cases = {
        {"Duration", "tDs", {secondNull, durations}, "(cannot be shown: its type is not read here)"},
        {"HalfFloat", "e", {secondNull, halves}, "(cannot be shown: its type is not read here)"},
        {"TextNotUtf8", "u", {secondNull, textOffsets, notUtf8}, "(cannot be shown: its bytes cannot be read)"},
        {"DecimalPast128Bits", "d:40,2,256", {secondNull, wideDecimals}, "(cannot be shown: its bytes cannot be read)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneColumn input(2, c.buffers);
        const RecordBatch batch = input.make(c.format);
        EXPECT_EQ(batch.getText(0, 0), c.text);
        EXPECT_FALSE(batch.isNull(0, 0));
        EXPECT_EQ(batch.getText(0, 1), std::nullopt) << "a NULL is NULL";
        EXPECT_TRUE(batch.isNull(0, 1));
    }
    // Inside a list: the element says so, and NULL elements stay NULL.
    using Node = ArrowStreamResult::SchemaNode;
    // Elements 0 and 2 are valid and element 1 is NULL, so the list has to show both kinds side by
    // side.
    const uint8_t elementValidity[1] = {0b101};
    const int64_t elementDurations[3] = {1, 0, 2};
    const void* elementBuffers[2] = {elementValidity, elementDurations};
    ArrowArray elements{3, 1, 0, 2, 0, elementBuffers, nullptr, nullptr, nullptr, nullptr};
    const int32_t listOffsets[2] = {0, 3};
    OneColumn list(1, {nullptr, listOffsets}, {&elements});
    // The element type comes from the child node. The list itself stays readable; just the
    // elements that no reader knows are replaced by the message.
    EXPECT_EQ(list.make("+l", {Node("l", "+l", {Node("", "tDs")})}).getText(0, 0),
        "[(cannot be shown: its type is not read here), NULL, (cannot be shown: its type is not read here)]");
}

// A zoned timestamp's text is the wall-clock time in the zone its format
// names, with the zone's offset; a timestamp without a zone reads in UTC.
TEST(ArrowStreamResultRecordBatch, ZonedTimestampsReadInTheirFormatsZone)
{
    struct Case {
        const char* format;
        // Counted in the unit of the format, so the same number means different instants under
        // tss, tsm, tsu and tsn.
        int64_t value;
        const char* text;
    };
    // The first instant is 2024-03-01 04:55:03.5 in UTC, five hours earlier in New York and so
    // still the 29th of February; in July the same zone is at -04. Half a second before 1970 must
    // round down to 23:59:59 and not towards zero. An unknown zone reads in UTC with +00, and an
    // infinite value gets no offset.
    for (const Case& c : {Case{"tsu:America/New_York", 1709268903500000, "2024-02-29 23:55:03.5-05"},
             Case{"tsu:America/New_York", 1719835200000000, "2024-07-01 08:00:00-04"},
             Case{"tsu:Asia/Kolkata", 0, "1970-01-01 05:30:00+05:30"}, Case{"tsu:+05:30", 0, "1970-01-01 05:30:00+05:30"},
             Case{"tsm:UTC", -500, "1969-12-31 23:59:59.5+00"}, Case{"tsn:Europe/Paris", 1, "1970-01-01 01:00:00.000000001+01"},
             Case{"tss:Nowhere/Unknown", 60, "1970-01-01 00:01:00+00"}, Case{"tsu:", 1500000, "1970-01-01 00:00:01.5"},
             Case{"tsu:Asia/Tokyo", std::numeric_limits<int64_t>::max(), "infinity"}}) {
        const int64_t values[1] = {c.value};
        OneColumn input(1, {nullptr, values});
        EXPECT_EQ(input.make(c.format).getText(0, 0), c.text) << c.format << " " << c.value;
    }
}
