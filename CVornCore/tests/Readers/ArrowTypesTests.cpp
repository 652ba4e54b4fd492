// Arrow files of every type DuckDB can hold, read through the preview engine
// as the application reads them; what none can hold refused naming the
// column and its type; damaged batches refused by the reader before DuckDB
// sees them.

#include "ArrowFileTest.h"
#include "ArrowHostileFiles.h"
#include "ArrowIpcFixture.h"

#include "CVornCore/Readers/ArrowIPCReader.h"

#include "Readers/ArrowRowSource.h"
#include "Support/PreviewTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

using namespace cvorn;
using cvorn::testing::Table;
namespace ipc = cvorn::testing::ipc;

namespace {

using ipc::Batch;
using ipc::bits;
using ipc::bytes;

using ArrowTypes = cvorn::testing::ArrowFileTest;

// A 16-byte view: inline up to 12 bytes, else the prefix, buffer and offset.
std::string view(const std::string& value, int32_t buffer = 0, int32_t offset = 0)
{
    // Sixteen zero bytes to start from, so an inline value shorter than twelve bytes keeps the
    // zero padding the format asks for after its text. The value "abc" becomes its length 3 in
    // four bytes, the three letters, then nine zeros.
    std::string out(16, '\0');
    const auto size = int32_t(value.size());
    std::memcpy(out.data(), &size, 4);
    // The two forms share the leading length, and that length alone tells a reader which one
    // follows. Twelve bytes still fit inline; a value of thirteen takes the second form.
    if (value.size() <= 12) {
        std::memcpy(out.data() + 4, value.data(), value.size());
    } else {
        // The first four bytes of the value are repeated in the view, and the reader holds them
        // against the data the view points to. The damaged case "ViewOfAnotherBeginning" passes a
        // different value here to make the two disagree.
        std::memcpy(out.data() + 4, value.data(), 4);
        // `value` itself is not stored in this form: the caller must put its bytes into data
        // buffer `buffer` at `offset`. view(longText, 0, 2), for one, needs two bytes of filler
        // before the text.
        std::memcpy(out.data() + 8, &buffer, 4);
        std::memcpy(out.data() + 12, &offset, 4);
    }
    return out;
}

// The bytes of each value reversed: what a big-endian writer stores.
template <class T>
std::string bigEndian(const std::vector<T>& values)
{
    std::string out;
    for (T value : values) {
        // Each value is reversed by itself, so the values keep their order. The reversal gives
        // big-endian bytes on a little-endian host: the int32_t -258 lies in memory as FE FE FF FF
        // and goes out as FF FF FE FE.
        std::string one = bytes(std::vector<T>{value});
        std::reverse(one.begin(), one.end());
        out += one;
    }
    return out;
}

// A 128-bit decimal's value as a big-endian writer stores it.
std::string bigEndianDecimal(int64_t value)
{
    // The high word comes first and carries the sign, -1 for a negative value and 0 otherwise. So
    // 150 is fifteen zero bytes and 0x96, which reads as 1.50 at scale 2, and -1 is sixteen bytes
    // of 0xFF, read as -0.01.
    return bigEndian(std::vector<int64_t>{value < 0 ? -1 : 0}) + bigEndian(std::vector<int64_t>{value});
}

// Fourteen bytes, past the twelve a view holds inline, so a view of it has to point into a data
// buffer. Shortening it to twelve or fewer would turn the out-of-line cases into inline ones.
const std::string longText = "a longer text!";

// One stream and what reading it must give: `rows` holds the column names and then the cells as
// text, NULL included, and `types` the DuckDB type of each column. Two parameterized tests run
// over these cases, one comparing with the expected cells, the other comparing whole and windowed
// readings.
struct TypeCase {
    // Serves as the test's name as well as the file's, so it must be unique among the cases and
    // made of letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::string stream;
    Table rows;
    std::vector<std::string> types;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TypeCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const TypeCase& c, std::ostream* out) { *out << c.name; }

class ArrowTypesRead : public ArrowTypes, public ::testing::WithParamInterface<TypeCase> {};

// One column of three rows, the second NULL where the layout has validity.
std::string oneColumn(const ipc::Field& field, std::vector<ipc::Node> nodes, std::vector<std::string> buffers,
    int64_t length = 3, std::vector<int64_t> variadic = {})
{
    // Nodes and buffers go in as given, so they must follow the format's order, a parent before
    // its children. `length` is the batch's own row count and is not derived from the nodes: a
    // case of other than three rows has to pass it, as "Decimal256" passes 2.
    return ipc::stream({ipc::schema({field}), ipc::recordBatch(Batch{length, std::move(nodes), std::move(buffers), std::move(variadic)})});
}

// As a bitmap this is the single byte 0x05: the lowest bit stands for the first row.
const std::vector<bool> middleNull = {true, false, true};

ipc::Field timestamp(std::string name, int16_t unit, std::string zone = {})
{
    // The captures are copies because the function runs later, when fieldTable builds the type's
    // table, after this call's arguments are gone. Slot 0 takes the unit and slot 1 the zone.
    // Leaving the zone out is what makes DuckDB read the column as TIMESTAMP_NS instead of
    // TIMESTAMP WITH TIME ZONE.
    return ipc::field(std::move(name), ipc::Timestamp, [=](ipc::fb::Table& t) {
        t.scalar<int16_t>(0, unit);
        if (!zone.empty())
            t.offset(1, std::make_unique<ipc::fb::String>(zone));
    });
}

// Reads as NULL in a nanosecond timestamp column, but is an ordinary, far too distant value in a
// date64 column, which is refused for it.
constexpr int64_t mostNegative = std::numeric_limits<int64_t>::min();
constexpr int64_t mostPositive = std::numeric_limits<int64_t>::max();

// Eleven rows of booleans, texts, lists, fixed-size lists, structs, maps
// and dictionary-coded texts, NULLs among them, whose bitmaps cross a byte:
// what windows of their rows must hand out alike, whichever row they start at.
TypeCase manyRowsOfEachLayout()
{
    using namespace ipc;
    // More than eight rows, so the validity bitmaps need a second byte. AlikeInWindowsOfOneRow
    // expects this same number of windows; change the two together.
    constexpr int32_t rows = 11;
    std::vector<bool> booleans, booleansValid, textValid, listValid, structValid, codeValid;
    // The offset lists begin with 0 because n rows need n + 1 offsets: value r lies between
    // offsets r and r + 1.
    std::vector<int32_t> textOffsets{0}, listOffsets{0}, items, pairs, structValues, mapOffsets{0}, keys, values, codes;
    std::string texts;
    Table expected{{"b", "s", "l", "f", "st", "m", "d"}, {}};
    // Each pass adds one row to the Arrow vectors and the same row, as text, to `expected`. The
    // NULLs fall by different rules in different columns, and the null counts in the batch's nodes
    // below are worked out from these rules, so a change to one needs a change to the other.
    for (int32_t r = 0; r < rows; ++r) {
        cvorn::testing::Row row;
        booleans.push_back(r % 2 == 0);
        // NULL in rows 1, 4, 7 and 10, hence the count of 4. The value bit is set independently:
        // row 4 holds true behind its NULL, which must not show.
        booleansValid.push_back(r % 3 != 1);
        row.push_back(r % 3 == 1 ? "NULL" : r % 2 == 0 ? "true" : "false");
        textValid.push_back(r % 4 != 2);
        const std::string word = "t" + std::to_string(r);
        // The word is stored even when the row is NULL, and the offsets move on past it. Row 2 is
        // NULL yet owns bytes 4 to 6, "t2", so a reader that lost its place in the bitmap would
        // show text that is not expected.
        texts += word;
        textOffsets.push_back(int32_t(texts.size()));
        row.push_back(r % 4 == 2 ? "NULL" : word);
        listValid.push_back(r != 5);
        std::string list = "[";
        // Lists of none, one or two items in turn: row 3 is empty, row 4 is [40]. Row 5 is NULL
        // but still owns 50 and 51, so the items after it do not start where a count of the
        // visible values would put them.
        for (int32_t k = 0; k < r % 3; ++k) {
            items.push_back(r * 10 + k);
            list += (k ? ", " : "") + std::to_string(r * 10 + k);
        }
        listOffsets.push_back(int32_t(items.size()));
        row.push_back(r == 5 ? "NULL" : list + "]");
        // A fixed-size list has no offsets: row r owns items 2r and 2r + 1. Two values must be
        // added per row, matching the list size of 2 set in the field below.
        pairs.push_back(r);
        pairs.push_back(-r);
        row.push_back("[" + std::to_string(r) + ", " + std::to_string(-r) + "]");
        // The struct is NULL in rows 4 and 9 while its child stores a value there with no null of
        // its own, 8 in row 4. The NULL has to come from the parent's bitmap.
        structValid.push_back(r % 5 != 4);
        structValues.push_back(r * 2);
        row.push_back(r % 5 == 4 ? "NULL" : "{'x': " + std::to_string(r * 2) + "}");
        keys.push_back(r);
        values.push_back(r + 1);
        // One entry in each map, so the offsets run 0, 1, 2 and so on up to 11.
        mapOffsets.push_back(r + 1);
        row.push_back("{" + std::to_string(r) + "=" + std::to_string(r + 1) + "}");
        codeValid.push_back(r != 7);
        // Codes cycle through 0, 1 and 2, which the dictionary below turns into a, b and c: row 4
        // has code 1 and reads "b". Row 7 also has a valid code, hidden by its NULL.
        codes.push_back(r % 3);
        row.push_back(r == 7 ? "NULL" : std::string(1, char('a' + r % 3)));
        expected.rows.push_back(row);
    }
    // Slot 0 of this type's table is the number of items in each list.
    Field fixedList = field("f", FixedSizeList, [](fb::Table& t) { t.scalar<int32_t>(0, 2); }, {integer("item")});
    Field map = field("m", Map, {}, {field("entries", Struct, {}, {integer("key"), integer("value")})});
    // The format allows no NULL among a map's keys or its entries, so both fields say so; the
    // map's values stay nullable.
    map.children[0].children[0].nullable = false;
    map.children[0].nullable = false;
    Field coded = text("d");
    // Ties the column to the dictionary batch with the same id. The index type stays at the
    // default of signed 32 bits, which is why `codes` is a vector of int32_t.
    coded.dictionary = 3;
    // Three texts of one byte each: offsets 0, 1, 2, 3 cut "abc" into a, b and c.
    const std::string dictionary = dictionaryBatch(3, Batch{3, {{3, 0}}, {"", bytes(std::vector<int32_t>{0, 1, 2, 3}), "abc"}});
    // Thirteen nodes, depth first: b, s, l and its item, f and its item, st and x, m with entries,
    // key and value, then d. The 24 buffers follow the same walk: a fixed-size list and a struct
    // have a validity buffer alone, lists and maps add offsets, and text has validity, offsets and
    // bytes. A buffer missing or out of place shifts all those after it.
    const std::string batch = recordBatch(Batch{rows,
        {{rows, 4}, {rows, 3}, {rows, 1}, {int64_t(items.size()), 0}, {rows, 0}, {rows * 2, 0}, {rows, 2}, {rows, 0},
            {rows, 0}, {rows, 0}, {rows, 0}, {rows, 0}, {rows, 1}},
        {bits(booleansValid), bits(booleans), bits(textValid), bytes(textOffsets), texts, bits(listValid), bytes(listOffsets),
            "", bytes(items), "", "", bytes(pairs), bits(structValid), "", bytes(structValues), "", bytes(mapOffsets), "",
            "", bytes(keys), "", bytes(values), bits(codeValid), bytes(codes)}});
    // The dictionary's message goes before the batch whose codes refer to it.
    return {"ManyRowsOfEachLayout",
        stream({schema({field("b", Bool), text("s"), field("l", List, {}, {integer("item")}), fixedList,
                    field("st", Struct, {}, {integer("x")}), map, coded}),
            dictionary, batch}),
        expected, {"BOOLEAN", "VARCHAR", "INTEGER[]", "INTEGER[]", "STRUCT(\"x\" INTEGER)", "MAP(INTEGER, INTEGER)", "VARCHAR"}};
}

std::vector<TypeCase> typeCases()
{
    using namespace ipc;
    const Field item = integer("item");
    // Some of the values traced: in "ListViews", offsets 2, 0, 0 with sizes 2, 0, 3 over the items
    // 1, 2, 3, 4 give [3, 4], the NULL and [1, 2, 3]. In "RunEndEncoded", ends 2 and 3 mean that
    // the first value fills rows 1 and 2 and the second, a NULL, row 3. In "DenseUnion", type ids
    // 0, 1, 0 with offsets 0, 0, 1 pick 10 from the integers, "y" from the texts and 20 from the
    // integers.
    std::vector<TypeCase> cases = {
        {"TextViews",
            oneColumn(field("s", Utf8View), {{3, 1}}, {bits(middleNull), view("abc") + view("") + view(longText, 0, 2), "xx" + longText},
                3, {1}),
            Table{{"s"}, {{"abc"}, {"NULL"}, {longText}}}, {"VARCHAR"}},
        {"BinaryViews", oneColumn(field("b", BinaryView), {{3, 0}}, {"", view("hi") + view("") + view(longText), longText}, 3, {1}),
            Table{{"b"}, {{"hi"}, {""}, {longText}}}, {"BLOB"}},
        // Offsets and sizes in any order, overlapping.
        {"ListViews",
            oneColumn(field("l", ListView, {}, {item}), {{3, 1}, {4, 0}},
                {bits(middleNull), bytes(std::vector<int32_t>{2, 0, 0}), bytes(std::vector<int32_t>{2, 0, 3}), "",
                    bytes(std::vector<int32_t>{1, 2, 3, 4})}),
            Table{{"l"}, {{"[3, 4]"}, {"NULL"}, {"[1, 2, 3]"}}}, {"INTEGER[]"}},
        {"RunEndEncoded",
            oneColumn(field("r", RunEndEncoded, {}, {integer("run_ends"), text("values")}), {{3, 0}, {2, 0}, {2, 1}},
                {"", bytes(std::vector<int32_t>{2, 3}), bits({true, false}), bytes(std::vector<int32_t>{0, 1, 1}), "x"}),
            Table{{"r"}, {{"x"}, {"x"}, {"NULL"}}}, {"VARCHAR"}},
        {"Decimal32", oneColumn(decimal("d", 5, 2, 32), {{3, 1}}, {bits(middleNull), bytes(std::vector<int32_t>{12345, 0, -5})}),
            Table{{"d"}, {{"123.45"}, {"NULL"}, {"-0.05"}}}, {"DECIMAL(5,2)"}},
        {"Decimal64",
            oneColumn(decimal("d", 15, 3, 64), {{3, 0}}, {"", bytes(std::vector<int64_t>{123456789012345, 0, -1})}),
            Table{{"d"}, {{"123456789012.345"}, {"0.000"}, {"-0.001"}}}, {"DECIMAL(15,3)"}},
        // 38 digits or fewer in 256 bits.
        {"Decimal256",
            oneColumn(decimal("d", 20, 2, 256), {{2, 0}},
                {"", bytes(std::vector<int64_t>{5, 0, 0, 0, -12345, -1, -1, -1})}, 2),
            Table{{"d"}, {{"0.05"}, {"-123.45"}}}, {"DECIMAL(20,2)"}},
        {"HalfFloats",
            oneColumn(withUnit("h", FloatingPoint, 0), {{3, 0}}, {"", bytes(std::vector<uint16_t>{0x3C00, 0xC100, 0x3555})}),
            Table{{"h"}, {{"1.0"}, {"-2.5"}, {"0.33325195"}}}, {"FLOAT"}},
        {"Durations",
            ipc::stream({ipc::schema({withUnit("s", Duration, 0), withUnit("n", Duration, 3)}),
                ipc::recordBatch(Batch{1, {{1, 0}, {1, 0}}, {"", bytes(std::vector<int64_t>{90}), "", bytes(std::vector<int64_t>{1500})}})}),
            Table{{"s", "n"}, {{"00:01:30", "00:00:00.000001"}}}, {"INTERVAL", "INTERVAL"}},
        // Longer than DuckDB's microseconds hold, or than its interval text
        // reads back past (245,000 years): days and the rest, each of the
        // duration's sign; a negative one within 292 years as hours.
        {"DurationsPastMicroseconds",
            ipc::stream({ipc::schema({withUnit("s", Duration, 0), withUnit("ms", Duration, 1), withUnit("us", Duration, 2)}),
                ipc::recordBatch(Batch{2, {{2, 0}, {2, 0}, {2, 0}},
                    {"", bytes(std::vector<int64_t>{10000000000000, -90061}), "",
                        bytes(std::vector<int64_t>{-9200000000000000, 1}), "", bytes(std::vector<int64_t>{mostPositive, -1})}})}),
            Table{{"s", "ms", "us"},
                {{"115740740 days 17:46:40", "-106481481 days -11:33:20", "106751991 days 04:00:54.775807"},
                    {"-25:01:01", "00:00:00.001", "-00:00:00.000001"}}},
            {"INTERVAL", "INTERVAL", "INTERVAL"}},
        // Rounded down to DuckDB's microseconds, also before 1970; the most
        // negative nanosecond value (\"not a time\") is NULL, zoned or not.
        {"ZonedNanosecondsRoundDown",
            oneColumn(timestamp("t", 3, "UTC"), {{4, 0}}, {"", bytes(std::vector<int64_t>{-1, -1500, mostNegative, 1500})}, 4),
            Table{{"t"},
                {{"1969-12-31 23:59:59.999999+00"}, {"1969-12-31 23:59:59.999998+00"}, {"NULL"},
                    {"1970-01-01 00:00:00.000001+00"}}},
            {"TIMESTAMP WITH TIME ZONE"}},
        {"TheMostNegativeNanosecondIsNull",
            oneColumn(timestamp("t", 3), {{2, 0}}, {"", bytes(std::vector<int64_t>{-1, mostNegative})}, 2),
            Table{{"t"}, {{"1969-12-31 23:59:59.999999999"}, {"NULL"}}}, {"TIMESTAMP_NS"}},
        // Milliseconds rounded down to their day, before 1970 too.
        {"Date64RoundsDown",
            oneColumn(withUnit("d", Date, 1), {{3, 0}}, {"", bytes(std::vector<int64_t>{-1, -86400001, 86399999})}),
            Table{{"d"}, {{"1969-12-31"}, {"1969-12-30"}, {"1970-01-01"}}}, {"DATE"}},
        {"Intervals",
            ipc::stream({ipc::schema({withUnit("ym", Interval, 0), withUnit("dt", Interval, 1), withUnit("mdn", Interval, 2)}),
                ipc::recordBatch(Batch{1, {{1, 0}, {1, 0}, {1, 0}},
                    {"", bytes(std::vector<int32_t>{13}), "", bytes(std::vector<int32_t>{1, 3600000}), "",
                        bytes(std::vector<int32_t>{1, 2}) + bytes(std::vector<int64_t>{3000000000})}})}),
            Table{{"ym", "dt", "mdn"}, {{"1 year 1 month", "1 day 01:00:00", "1 month 2 days 00:00:03"}}},
            {"INTERVAL", "INTERVAL", "INTERVAL"}},
        // Type ids that are not the members' places.
        {"SparseUnion",
            oneColumn(unionOf("u", 0, {5, 7}, {integer("i"), text("s")}), {{2, 0}, {2, 0}, {2, 0}},
                {bytes(std::vector<int8_t>{5, 7}), "", bytes(std::vector<int32_t>{1, 0}), "", bytes(std::vector<int32_t>{0, 0, 1}), "x"},
                2),
            Table{{"u"}, {{"1"}, {"x"}}}, {"UNION(\"i\" INTEGER, \"s\" VARCHAR)"}},
        {"DenseUnion",
            oneColumn(unionOf("u", 1, {0, 1}, {integer("i"), text("s")}), {{3, 0}, {2, 0}, {1, 0}},
                {bytes(std::vector<int8_t>{0, 1, 0}), bytes(std::vector<int32_t>{0, 0, 1}), "", bytes(std::vector<int32_t>{10, 20}),
                    "", bytes(std::vector<int32_t>{0, 1}), "y"}),
            Table{{"u"}, {{"10"}, {"y"}, {"20"}}}, {"UNION(\"i\" INTEGER, \"s\" VARCHAR)"}},
    };
    // Dictionaries inside a list and a struct, the same one.
    Field coded = integer("item");
    coded.tag = Utf8;
    // The integer's function has to go along with its tag, or it would write a bit width and a
    // sign into the table of a text type.
    coded.type = {};
    // An id of 0 still counts as a dictionary: fieldTable asks whether the optional is set, not
    // whether its value is nonzero.
    coded.dictionary = 0;
    // The copy keeps id 0, so one dictionary batch serves both columns.
    Field member = coded;
    member.name = "tag";
    const std::string dictionary = dictionaryBatch(0, Batch{2, {{2, 0}}, {"", bytes(std::vector<int32_t>{0, 1, 2}), "ab"}});
    // With the dictionary a, b: list offsets 0, 2, 3 split the codes 1, NULL, 1 into [b, NULL] and
    // [b], and the struct's codes 1, 0 read b, then a. In the record batch a coded field takes the
    // node and buffers of its indices, not those of its text.
    cases.push_back({"NestedDictionaries",
        ipc::stream({ipc::schema({field("l", List, {}, {coded}), field("s", Struct, {}, {member})}), dictionary,
            recordBatch(Batch{2, {{2, 0}, {3, 1}, {2, 0}, {2, 0}},
                {"", bytes(std::vector<int32_t>{0, 2, 3}), bits({true, false, true}), bytes(std::vector<int32_t>{1, 0, 1}), "", "",
                    bytes(std::vector<int32_t>{1, 0})}})}),
        Table{{"l", "s"}, {{"[b, NULL]", "{'tag': b}"}, {"[b]", "{'tag': a}"}}}, {"VARCHAR[]", "STRUCT(\"tag\" VARCHAR)"}});
    // A dictionary of structs, which DuckDB's conversion cannot take.
    Field records = field("d", Struct, {}, {text("s")});
    records.dictionary = 1;
    // The dictionary batch carries the struct's node and its text child's; the record batch has a
    // single node, since its column there is just the indices. Codes 1 and 0 give y before x.
    cases.push_back({"DictionaryOfStructs",
        ipc::stream({ipc::schema({records}),
            dictionaryBatch(1, Batch{2, {{2, 0}, {2, 0}}, {"", "", bytes(std::vector<int32_t>{0, 1, 2}), "xy"}}),
            recordBatch(Batch{2, {{2, 0}}, {"", bytes(std::vector<int32_t>{1, 0})}})}),
        Table{{"d"}, {{"{'s': y}"}, {"{'s': x}"}}}, {"STRUCT(\"s\" VARCHAR)"}});
    // Every number byte-swapped: integers, offsets, decimals, floats, times.
    cases.push_back({"BigEndian",
        ipc::stream({ipc::schema({integer("i"), text("s"), decimal("d", 5, 2, 128), withUnit("f", FloatingPoint, 2),
                         field("t", Time, [](fb::Table& t) { t.scalar<int16_t>(0, 1).scalar<int32_t>(1, 32); })},
                        true),
            recordBatch(Batch{2, {{2, 0}, {2, 0}, {2, 0}, {2, 0}, {2, 0}},
                {"", bigEndian(std::vector<int32_t>{1, -258}), "", bigEndian(std::vector<int32_t>{0, 1, 3}), "abc", "",
                    bigEndianDecimal(150) + bigEndianDecimal(-1), "", bigEndian(std::vector<double>{1.5, -0.25}), "",
                    bigEndian(std::vector<int32_t>{3723000, 0})}})}),
        Table{{"i", "s", "d", "f", "t"}, {{"1", "a", "1.50", "1.5", "01:02:03"}, {"-258", "bc", "-0.01", "-0.25", "00:00:00"}}},
        {"INTEGER", "VARCHAR", "DECIMAL(5,2)", "DOUBLE", "TIME"}});
    // A null the bitmap shows behind a count of none, holding what no set
    // value may (an index past the dictionary, text that is no UTF-8): a
    // null, as the bitmap says.
    cases.push_back({"NullBehindACountOfNoneInADictionary",
        cvorn::testing::hostile::dictionaryIndices(32, true, std::numeric_limits<uint64_t>::max(), true),
        Table{{"d"}, {{"b"}, {"NULL"}}}, {"VARCHAR"}});
    // Offsets 0, 1, 3, 4 give the NULL row the bytes FF FE, while the node claims no nulls. The
    // "b" is joined on separately because a hexadecimal escape takes in every hex digit after it,
    // and b is one.
    cases.push_back({"NullBehindACountOfNoneInText",
        oneColumn(text("s"), {{3, 0}}, {bits(middleNull), bytes(std::vector<int32_t>{0, 1, 3, 4}), std::string("a\xff\xfe") + "b"}),
        Table{{"s"}, {{"a"}, {"NULL"}, {"b"}}}, {"VARCHAR"}});
    // AlikeInWindowsOfOneRow picks this case out by its name to check the number of windows.
    cases.push_back(manyRowsOfEachLayout());
    return cases;
}

} // namespace

TEST_P(ArrowTypesRead, AsTheirColumnsHoldThem)
{
    std::string failure;
    const auto [rows, types] = read(GetParam().name, GetParam().stream, &failure);
    // Stops here on a failed read, so the report shows the reader's message and not a mismatch of
    // rows that were never read.
    ASSERT_EQ(failure, "");
    EXPECT_EQ(rows, GetParam().rows);
    EXPECT_EQ(types, GetParam().types);
}

namespace {

// The rows of `stream` as DuckDB reads them through the row source (every
// cell cast to text), its batches handed out in windows sized to read
// `window` bytes; and how many windows the reader handed out.
std::pair<Table, int> readInWindows(const std::string& stream, int64_t window)
{
    // The stream is read twice, first by a bare reader that counts the windows and then by the row
    // source, so each gets bytes of its own.
    const auto file = [&] { return IPCBytes::hold(std::vector<uint8_t>(stream.begin(), stream.end())); };
    int windows = 0;
    ArrowIPCReader reader(file(), window);
    // The count rises once for each batch handed out; the call that returns false at the end of
    // the stream adds nothing.
    for (ArrowArrayOwner batch; reader.next(batch.resetAndGet()); batch = ArrowArrayOwner())
        ++windows;
    const DuckDatabase database;
    const DuckConnection connection(database);
    const DuckConnection helper(database);
    // Registered below by reference, so it must live until the query's rows have been collected.
    // Being declared after the connections, it is also destroyed before them.
    const std::unique_ptr<RowSource> rows = openArrowRowSource(file(), "windows.arrows", window);
    rows->useConnection(helper);
    registerRowSource(connection, "windowed_rows", *rows);
    return {cvorn::testing::tableOf(connection.query("SELECT COLUMNS(*)::VARCHAR FROM windowed_rows()")), windows};
}

} // namespace

// A batch handed out a row at a time (windows sized to read one byte) reads
// as it does whole: every layout starting at any row, its bitmaps moved to
// the window's first bit, its offsets to the window's first value.
TEST_P(ArrowTypesRead, AlikeInWindowsOfOneRow)
{
    // The default window is the yardstick. The check that it gave exactly one window shows that
    // `whole` really is a reading in one piece; a case too large for that would compare two
    // windowed readings.
    const auto [whole, once] = readInWindows(GetParam().stream, ArrowIPCReader::windowBytes);
    const auto [windowed, windows] = readInWindows(GetParam().stream, 1);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(windowed, whole);
    // Guards against both readings losing the same rows, which the comparison above could not
    // tell.
    EXPECT_EQ(whole.rows.size(), GetParam().rows.rows.size());
    // The number of windows is pinned for this case alone, one for each of its eleven rows. The
    // other cases have to agree in their rows, however many windows they took.
    if (std::string_view(GetParam().name) == "ManyRowsOfEachLayout")
        EXPECT_EQ(windows, 11) << "a window of each row";
}

INSTANTIATE_TEST_SUITE_P(Types, ArrowTypesRead, ::testing::ValuesIn(typeCases()),
    [](const auto& row) { return std::string(row.param.name); });

// Dictionary indices of every width, signed and unsigned, read as their
// values; one past the dictionary refused in its own type (an unsigned
// 64-bit index of 2^63 or more is no negative number: DuckDB followed one).
struct IndexCase {
    const char* name;
    int32_t bits;
    bool isSigned;
    // The index as a pattern of 64 bits, taken at the case's own width and sign: all bits set is
    // -1 in a signed 8-bit column and 255 in an unsigned one. It is the index of the second row,
    // which is why the refusals speak of row 2.
    uint64_t index;
    const char* refusal; // empty: the rows b, a
};

void PrintTo(const IndexCase& c, std::ostream* out) { *out << c.name; }

class DictionaryIndices : public ArrowTypes, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(DictionaryIndices, NameAValueOfTheirDictionary)
{
    const IndexCase& c = GetParam();
    std::string failure;
    const auto [rows, types] = read(c.name, cvorn::testing::hostile::dictionaryIndices(c.bits, c.isSigned, c.index), &failure);
    if (*c.refusal == '\0') {
        ASSERT_EQ(failure, "");
        EXPECT_EQ(rows, (Table{{"d"}, {{"b"}, {"a"}}}));
        // A case that must read ends here; the checks below would fail on it, as it has no failure
        // to search.
        return;
    }
    // The first check fixes the kind of error, the second the index as it was understood. A wrong
    // width or sign would still be refused, but with another number in the message.
    EXPECT_TRUE(failure.starts_with("error.file.parse_failed: The Arrow data is malformed")) << failure;
    EXPECT_NE(failure.find(c.refusal), std::string::npos) << failure;
}

constexpr uint64_t allBits = std::numeric_limits<uint64_t>::max();

// The dictionary has two values, so 2 is the first index past it ("Signed32Past"), and 0 is
// accepted at each width and sign. The 64-bit cases of 2^63 differ by sign alone: the same bits
// must be reported as -9223372036854775808 or as 9223372036854775808.
INSTANTIATE_TEST_SUITE_P(Widths, DictionaryIndices,
    ::testing::Values(IndexCase{"Signed8", 8, true, 0, ""}, IndexCase{"Unsigned8", 8, false, 0, ""},
        IndexCase{"Signed16", 16, true, 0, ""}, IndexCase{"Unsigned16", 16, false, 0, ""},
        IndexCase{"Signed32", 32, true, 0, ""}, IndexCase{"Unsigned32", 32, false, 0, ""},
        IndexCase{"Signed64", 64, true, 0, ""}, IndexCase{"Unsigned64", 64, false, 0, ""},
        IndexCase{"Signed8Negative", 8, true, allBits, "refers to dictionary value -1 of 2 (row 2)"},
        IndexCase{"Unsigned8Largest", 8, false, allBits, "refers to dictionary value 255 of 2 (row 2)"},
        IndexCase{"Signed16Negative", 16, true, allBits, "refers to dictionary value -1 of 2"},
        IndexCase{"Unsigned16Largest", 16, false, allBits, "refers to dictionary value 65535 of 2"},
        IndexCase{"Signed32Past", 32, true, 2, "refers to dictionary value 2 of 2"},
        IndexCase{"Unsigned32Largest", 32, false, allBits, "refers to dictionary value 4294967295 of 2"},
        IndexCase{"Signed64Smallest", 64, true, uint64_t(1) << 63, "refers to dictionary value -9223372036854775808 of 2"},
        IndexCase{"Unsigned64HalfWay", 64, false, uint64_t(1) << 63, "refers to dictionary value 9223372036854775808 of 2"},
        IndexCase{"Unsigned64Largest", 64, false, allBits, "refers to dictionary value 18446744073709551615 of 2"}),
    [](const auto& row) { return std::string(row.param.name); });

// What no column here can hold is refused, naming the column and its type.
TEST_F(ArrowTypes, ATypeNoColumnHoldsIsRefusedByColumnAndType)
{
    struct Case {
        const char* name;
        std::string stream;
        // The whole message, compared for equality, so a change to the reader's wording has to be
        // made here too.
        const char* failure;
    };
    // The decimal's stored value is zero, which would fit: it is the declared precision of 40 that
    // is refused. The duration and the date are refused for a value instead, and the message
    // counts rows from 1, so the second duration is row 2.
    const std::vector<Case> cases = {
        {"Decimal", oneColumn(ipc::decimal("amount", 40, 2, 256), {{1, 0}}, {"", std::string(32, '\0')}, 1),
            "error.file.unsupported_column: The column \"amount\" of the Arrow file has the type decimal(40, 2), which "
            "cannot be read: a decimal holds at most 38 digits"},
        // A value no column can hold, and the rows before it: the column, by its type.
        {"Duration",
            oneColumn(ipc::withUnit("span", ipc::Duration, 0), {{2, 0}}, {"", bytes(std::vector<int64_t>{1, mostPositive})}, 2),
            "error.file.unsupported_column: The column \"span\" of the Arrow file has the type duration[s], which cannot "
            "be read: its value 9223372036854775807 (row 2) is longer than an interval holds (5.8 million years)"},
        {"Date64", oneColumn(ipc::withUnit("day", ipc::Date, 1), {{1, 0}}, {"", bytes(std::vector<int64_t>{mostNegative})}, 1),
            "error.file.unsupported_column: The column \"day\" of the Arrow file has the type date64, which cannot be "
            "read: its value -9223372036854775808 (row 1) lies millions of years away, further than a date reaches"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so a message from one case cannot stand in for the next.
        std::string failure;
        (void)read(c.name, c.stream, &failure);
        EXPECT_EQ(failure, c.failure);
    }
}

// A few bytes may name many values (a run of two billion rows), but what a
// batch expands to as it is read is bounded.
TEST_F(ArrowTypes, ExpansionPastItsBoundIsRefused)
{
    using namespace ipc;
    // The largest run end that 32 bits can hold. One end and one value, eight bytes in all, name
    // 2,147,483,647 integers, about 8 GiB if written out.
    const int64_t rows = std::numeric_limits<int32_t>::max();
    std::string failure;
    (void)read("runs",
        oneColumn(field("r", RunEndEncoded, {}, {integer("run_ends"), integer("values")}), {{rows, 0}, {1, 0}, {1, 0}},
            {"", bytes(std::vector<int32_t>{int32_t(rows)}), "", bytes(std::vector<int32_t>{7})}, rows),
        &failure);
    EXPECT_TRUE(failure.starts_with("error.file.too_large: The Arrow data expands past")) << failure;
}

// Batches that break the format's rules end in the reader's "damaged"
// error, naming what is wrong, before DuckDB converts anything.
TEST_F(ArrowTypes, DamagedBatchesAreRefusedByTheReader)
{
    using namespace ipc;
    const Field item = integer("item");
    struct Case {
        const char* name;
        std::string stream;
        // A part of the message that names the damage, searched for anywhere in it.
        const char* says;
    };
    // How some of them break: a view of 14 bytes from offset 4 ends at byte 18 of 14; "wrong
    // prefix.." has the length of the real text, so the beginning is what differs; a list of 2
    // from offset 1 needs three items where there are two; 90000 seconds exceed the 86400 of a
    // day; and the 256-bit decimal has its third 64-bit word set, which puts it past 128 bits.
    const std::vector<Case> cases = {
        {"ViewPastItsData", oneColumn(field("s", Utf8View), {{1, 0}}, {"", view(longText, 0, 4), longText}, 1, {1}),
            "points outside its data"},
        {"ViewOfAnotherBeginning", oneColumn(field("s", Utf8View), {{1, 0}}, {"", view("wrong prefix..", 0, 0), longText}, 1, {1}),
            "does not begin as its value does"},
        {"ViewWithoutDataBuffers", oneColumn(field("s", Utf8View), {{1, 0}}, {"", view(longText)}, 1), "data buffers"},
        {"ListViewPastItsValues",
            oneColumn(field("l", ListView, {}, {item}), {{1, 0}, {2, 0}},
                {"", bytes(std::vector<int32_t>{1}), bytes(std::vector<int32_t>{2}), "", bytes(std::vector<int32_t>{1, 2})}, 1),
            "lies outside its values"},
        {"RunEndsThatDoNotIncrease",
            oneColumn(field("r", RunEndEncoded, {}, {integer("run_ends"), integer("values")}), {{3, 0}, {2, 0}, {2, 0}},
                {"", bytes(std::vector<int32_t>{2, 2}), "", bytes(std::vector<int32_t>{7, 8})}),
            "do not increase"},
        {"RunsThatEndEarly",
            oneColumn(field("r", RunEndEncoded, {}, {integer("run_ends"), integer("values")}), {{3, 0}, {1, 0}, {1, 0}},
                {"", bytes(std::vector<int32_t>{2}), "", bytes(std::vector<int32_t>{7})}),
            "end before its 3 rows do"},
        {"UnionMemberThatDoesNotExist",
            oneColumn(unionOf("u", 0, {0}, {integer("i")}), {{1, 0}, {1, 0}}, {bytes(std::vector<int8_t>{3}), "", bytes(std::vector<int32_t>{1})}, 1),
            "names a union member that does not exist"},
        {"DenseUnionPastItsMember",
            oneColumn(unionOf("u", 1, {0}, {integer("i")}), {{1, 0}, {1, 0}},
                {bytes(std::vector<int8_t>{0}), bytes(std::vector<int32_t>{4}), "", bytes(std::vector<int32_t>{1})}, 1),
            "points past the values of a union member"},
        {"MapKeyThatIsNull",
            oneColumn(field("m", Map, {}, {field("entries", Struct, {}, {integer("key"), integer("value")})}),
                {{1, 0}, {1, 0}, {1, 1}, {1, 0}},
                {"", bytes(std::vector<int32_t>{0, 1}), "", bits({false}), bytes(std::vector<int32_t>{0}), "", bytes(std::vector<int32_t>{1})}, 1),
            "an entry without a key"},
        {"TimeOutsideItsDay",
            oneColumn(field("t", Time, [](fb::Table& t) { t.scalar<int16_t>(0, 0).scalar<int32_t>(1, 32); }), {{1, 0}},
                {"", bytes(std::vector<int32_t>{90000})}, 1),
            "a time of day outside its day"},
        {"BuffersNoColumnUses", oneColumn(integer("i"), {{1, 0}}, {"", bytes(std::vector<int32_t>{1}), "extra"}, 1),
            "more columns or buffers than its schema has"},
        {"DecimalPast128Bits",
            oneColumn(decimal("d", 20, 2, 256), {{1, 0}}, {"", bytes(std::vector<int64_t>{5, 0, 1, 0})}, 1),
            "holds a value wider than its 20 digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string failure;
        (void)read(c.name, c.stream, &failure);
        // The error's code and opening words show that the reader itself refused the batch; a
        // failure from DuckDB's conversion would not pass as one.
        EXPECT_TRUE(failure.starts_with("error.file.parse_failed: The Arrow data is malformed")) << failure;
        EXPECT_NE(failure.find(c.says), std::string::npos) << failure;
    }
    // A table has a column at least; DuckDB counts one without as its own fault.
    std::string failure;
    (void)read("nothing", stream({schema({}), recordBatch(Batch{1, {}, {}})}), &failure);
    // This message speaks of the file and not of malformed data, so the case stands apart from the
    // table above, whose checks expect the other opening.
    EXPECT_TRUE(failure.starts_with("error.file.parse_failed: The Arrow file")) << failure;
    EXPECT_NE(failure.find("holds no columns"), std::string::npos) << failure;
}
