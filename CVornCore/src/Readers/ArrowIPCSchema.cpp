/*
 * Turns the FlatBuffers schema of an Arrow IPC file into a tree of Field values and exports such a
 * tree through the Arrow C data interface. readSchema calls readField for each top-level column;
 * readField, readType and readChildren then call one another down the nesting, sharing one budget
 * that limits fields and text. A Field keeps two views of a column: the layout and stored width in
 * the file, and the format it is handed out in. handedOut reduces the tree to the second view, and
 * exportStructSchema writes formats as it finds them. checkDictionaries and findDictionaryField
 * link columns to dictionaries by id. Bad input ends in an exception, not in a partial result.
 */
#include "ArrowIPCSchema.h"

#include "Arrow/ArrowIPCFormat.h"

#include "CVornCore/Readers/ArrowIPCReader.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string_view>

namespace cvorn::arrowipc {

using fbread::malformed;
using fbread::Table;

[[noreturn]] void unsupported(const std::string& what)
{
    throw EngineFailure(errorcode::fileUnsupportedFormat, "The Arrow file holds " + what + ", which cannot be read");
}

// The field's path must be set before this is called, since it names the column in both the text
// and the parameters. readField therefore fills in the path before it calls readType.
[[noreturn]] void unsupportedColumn(const Field& field, const std::string& type, const std::string& why)
{
    throw EngineFailure(errorcode::fileUnsupportedColumn,
        "The column \"" + field.path + "\" of the Arrow file has the type " + type + ", which cannot be read: " + why,
        {{"column", field.path}, {"type", type}, {"reason", why}});
}

namespace {

// Gives the unit's letter as the C data interface's format strings spell it, so "tt" plus "m" is a
// time in milliseconds. It also serves as the check of the unit: readTime, readTimestamp and
// readDuration rely on it to throw for a number outside the four.
std::string timeUnitLetter(int16_t unit)
{
    switch (unit) {
    case timeUnit::second:
        return "s";
    case timeUnit::millisecond:
        return "m";
    case timeUnit::microsecond:
        return "u";
    case timeUnit::nanosecond:
        return "n";
    default:
        malformed("a column has an unknown time unit (" + std::to_string(unit) + ")");
    }
}

// Signed integers take the lower-case letter and unsigned ones the upper-case letter, so 16 bits
// unsigned gives "S" and 2 bytes. readField also calls this for the indices of a dictionary
// column.
void setInteger(Field& field, int32_t bitWidth, bool isSigned)
{
    field.layout = Layout::fixed;
    switch (bitWidth) {
    case 8:
        field.format = isSigned ? "c" : "C";
        break;
    case 16:
        field.format = isSigned ? "s" : "S";
        break;
    case 32:
        field.format = isSigned ? "i" : "I";
        break;
    case 64:
        field.format = isSigned ? "l" : "L";
        break;
    default:
        malformed("an integer column has a width of " + std::to_string(bitWidth) + " bits");
    }
    // The switch has let through just 8, 16, 32 and 64, so the division leaves no remainder.
    field.byteWidth = bitWidth / 8;
    field.storedWidth = field.byteWidth;
}

// What a schema names as it is read: FlatBuffers lets many parents share
// one table, so a few bytes may name a field, its name or its metadata any
// number of times; every time counts, before its text is copied.
struct SchemaBudget {
    int64_t fields = 0;
    int64_t textBytes = 0;

    void countField()
    {
        // Counted before the comparison, so a schema with exactly the maximum number of fields
        // passes and the next one throws.
        if (++fields > ArrowIPCReader::maximumSchemaFields)
            throw EngineFailure(errorcode::fileTooLarge,
                "The Arrow schema names more than " + std::to_string(ArrowIPCReader::maximumSchemaFields)
                    + " fields, more than can be read");
    }

    // `bytes` more of the schema's texts, which `what` names ("names take").
    void countText(size_t bytes, std::string_view what)
    {
        // The size is cut to one past the limit before it becomes signed. A huge size_t can then
        // neither turn negative nor overflow the sum, yet still puts the total over the limit.
        textBytes += int64_t(std::min<size_t>(bytes, size_t(ArrowIPCReader::maximumSchemaText) + 1));
        if (textBytes > ArrowIPCReader::maximumSchemaText)
            throw EngineFailure(errorcode::fileTooLarge,
                "The Arrow schema's " + std::string(what) + " more than "
                    + std::to_string(ArrowIPCReader::maximumSchemaText) + " bytes, more than can be read");
    }
};

// Where a field sits as the schema is read: how deep, and the budget of the
// whole schema.
struct Level {
    int depth = 0;
    SchemaBudget& budget;

    // The budget is passed on by reference, so siblings and their descendants add to the same
    // totals while the depth is counted separately along each branch.
    [[nodiscard]] Level deeper() const { return Level{depth + 1, budget}; }
};

// Declared ahead because the calls form a ring: readField calls readType, which for nested types
// reaches readChildren, which calls readField again.
Field readField(const Table& table, const Level& level, const std::string& parent);

// Children are appended in schema order, which callers rely on when they address them by place,
// such as run ends at 0 and values at 1. The field's path must already be set, as it becomes the
// start of each child's path.
void readChildren(const Table& table, Field& field, const Level& level)
{
    const fbread::Vector children = table.vector(slot::field::children, 4);
    for (uint32_t i = 0; i < children.count; ++i)
        field.children.push_back(readField(children.table(i), level.deeper(), field.path));
}

// Sets the handed-out and the stored width to the same value. A caller whose file width differs
// must overwrite storedWidth after this call, or the change is lost.
void setFixed(Field& field, std::string format, int64_t width)
{
    field.format = std::move(format);
    field.layout = Layout::fixed;
    field.byteWidth = width;
    field.storedWidth = width;
}

void setBinary(Field& field, std::string format, Layout layout, bool utf8)
{
    field.format = std::move(format);
    field.layout = layout;
    field.utf8 = utf8;
}

// A nested column's format and layout with its children; `childCount` of
// them when it is not 0.
void readNested(const Table& table, Field& field, const Level& level, std::string format, Layout layout, size_t childCount)
{
    // The format is the one handed out and the layout the one in the file, so they may disagree: a
    // list view arrives here with "+l" and listView32.
    field.format = std::move(format);
    field.layout = layout;
    readChildren(table, field, level);
    if (childCount && field.children.size() != childCount)
        malformed("a nested column has " + std::to_string(field.children.size()) + " children instead of "
            + std::to_string(childCount));
}

// A value of the type table's `slot`, or `fallback` without a type table.
template <class T>
T typeParameter(const std::optional<Table>& type, int at, T fallback)
{
    return type ? type->template scalar<T>(at, fallback) : fallback;
}

void readFloat(Field& field, int16_t precision)
{
    switch (precision) {
    case floatPrecision::float16:
        // A half float takes 2 bytes in the file but is handed out as a 4-byte float, so the
        // stored width is set apart and a conversion is noted.
        setFixed(field, "f", 4);
        field.storedWidth = 2;
        field.conversion = Conversion::halfFloat;
        return;
    case floatPrecision::float32:
        return setFixed(field, "f", 4);
    case floatPrecision::float64:
        return setFixed(field, "g", 8);
    default:
        malformed("a floating-point column has an unknown precision");
    }
}

// Tells apart two kinds of failure: digits that cannot fit the width mean a broken file, while a
// sound decimal that cannot be represented is reported as an unsupported column. As an example,
// decimal(10, 2) in 64 bits gives "d:10,2,64" with 8 bytes, and in 256 bits gives "d:10,2" with 16
// bytes handed out, 32 stored and narrowDecimal.
void readDecimal(Field& field, int32_t precision, int32_t scale, int32_t bitWidth)
{
    const std::string typeText = "decimal(" + std::to_string(precision) + ", " + std::to_string(scale) + ")";
    // The digits each width holds.
    const int32_t widest = bitWidth == 32 ? 9 : bitWidth == 64 ? 18 : bitWidth == 128 ? 38 : bitWidth == 256 ? 76 : 0;
    if (widest == 0)
        malformed("a decimal column has a width of " + std::to_string(bitWidth) + " bits");
    if (precision < 1 || precision > widest)
        malformed("the decimal column \"" + field.path + "\" has " + std::to_string(precision) + " digits in "
            + std::to_string(bitWidth) + " bits");
    // Just the 256-bit width gets this far with more than 38 digits, because the narrower ones
    // have failed the check above.
    if (precision > 38)
        unsupportedColumn(field, typeText, "a decimal holds at most 38 digits");
    if (scale < 0 || scale > precision)
        unsupportedColumn(field, typeText, "a decimal's scale lies between 0 and its digits");
    field.decimalDigits = precision;
    // A 256-bit decimal of 38 digits or fewer is handed out in 128 bits.
    const std::string format = "d:" + std::to_string(precision) + "," + std::to_string(scale);
    // The C data interface takes 128 bits for granted when a decimal's format names no width, so
    // the 32- and 64-bit forms must add theirs as a third number.
    if (bitWidth == 32 || bitWidth == 64)
        setFixed(field, format + "," + std::to_string(bitWidth), bitWidth / 8);
    else
        setFixed(field, format, 16);
    field.storedWidth = bitWidth / 8;
    if (bitWidth == 256)
        field.conversion = Conversion::narrowDecimal;
}

void readTime(Field& field, int16_t unit, int32_t bitWidth)
{
    // Seconds and milliseconds are stored in 32 bits, microseconds and nanoseconds in 64. The
    // comparisons depend on the unit numbers rising from coarse to fine; a number outside the
    // range can pass here and is then refused by timeUnitLetter.
    if ((unit <= timeUnit::millisecond && bitWidth != 32) || (unit >= timeUnit::microsecond && bitWidth != 64))
        malformed("a time column's width does not fit its unit");
    setFixed(field, "tt" + timeUnitLetter(unit), bitWidth / 8);
}

void readInterval(Field& field, int16_t unit)
{
    switch (unit) {
    case intervalUnit::yearMonth:
        return setFixed(field, "tiM", 4);
    case intervalUnit::dayTime:
        // Days and milliseconds are handed out as days and nanoseconds:
        // DuckDB's conversion of milliseconds overflows past 35 minutes.
        setFixed(field, "tin", 16);
        field.storedWidth = 8;
        field.conversion = Conversion::dayTime;
        return;
    case intervalUnit::monthDayNano:
        return setFixed(field, "tin", 16);
    default:
        malformed("an interval column has an unknown unit");
    }
}

// Dates in days, or in milliseconds (date64), which are handed out as days,
// rounded down: DuckDB's conversion truncates, so a time of day before 1970
// showed the next day.
void readDate(Field& field, int16_t unit)
{
    if (unit == dateUnit::day)
        return setFixed(field, "tdD", 4);
    setFixed(field, "tdD", 4);
    field.storedWidth = 8;
    field.conversion = Conversion::floorDivided;
    // Milliseconds in a day, the divisor for the rounding down. One millisecond before 1970 is -1,
    // which floors to day -1 (1969-12-31), where truncation would give day 0.
    field.unit = 86400000;
}

// A zoned timestamp in nanoseconds is handed out in microseconds, rounded
// down, as DuckDB holds it (its conversion truncates: instants before 1970
// came out a microsecond late). The most negative nanosecond value, which
// DuckDB cannot hold without a zone and which pandas and NumPy write for
// "not a time", reads as NULL with a zone or without one.
void readTimestamp(Field& field, int16_t unit, const std::string& zone)
{
    const std::string letter = timeUnitLetter(unit);
    // Set ahead of the zone's branch so that it holds for nanosecond columns with a zone and
    // without one.
    field.nanosecondInstants = letter == "n";
    if (letter == "n" && !zone.empty()) {
        setFixed(field, "tsu:" + zone, 8);
        field.conversion = Conversion::floorDivided;
        // Nanoseconds in a microsecond: -1500 floors to -2, where truncation would give -1.
        field.unit = 1000;
        return;
    }
    // The colon stays even when the zone is empty, because the format string requires it: "tsm:"
    // is a timestamp in milliseconds without a zone.
    setFixed(field, "ts" + letter + ":" + zone, 8);
}

// Durations in seconds, milliseconds and microseconds are handed out as
// intervals of days and nanoseconds: DuckDB's conversion to microseconds
// overflows past 292,000 years, and its interval text past 245,000 years
// cannot be read back. Nanoseconds keep their own format.
void readDuration(Field& field, int16_t unit)
{
    const std::string letter = timeUnitLetter(unit);
    if (letter == "n")
        return setFixed(field, "tDn", 8);
    setFixed(field, "tin", 16);
    field.storedWidth = 8;
    field.conversion = Conversion::duration;
    // How many of the stored units make one second. Nanoseconds returned earlier, so the last case
    // is microseconds.
    field.unit = letter == "s" ? 1 : letter == "m" ? 1000 : 1000000;
}

void readMap(const Table& table, Field& field, const Level& level)
{
    // A map is stored as a list with one child, its entries. readNested has made sure of that
    // child, so front() below is valid.
    readNested(table, field, level, "+m", Layout::list32, 1);
    const Field& entries = field.children.front();
    if (entries.layout != Layout::structure || entries.children.size() != 2 || entries.dictionaryId)
        malformed("a map column's entries are not a struct of key and value");
}

void readUnion(const Table& table, const std::optional<Table>& type, Field& field, const Level& level)
{
    const bool dense = typeParameter(type, slot::unionType::mode, sparseUnion) == denseUnion;
    field.layout = dense ? Layout::denseUnion : Layout::sparseUnion;
    readChildren(table, field, level);
    // The type ids are optional. Without them a member's id is its place, so three members get 0,
    // 1 and 2.
    if (type) {
        const fbread::Vector ids = type->vector(slot::unionType::typeIds, 4);
        for (uint32_t i = 0; i < ids.count; ++i)
            field.typeIds.push_back(ids.bytes.read<int32_t>(ids.element(i)));
    }
    if (field.typeIds.empty())
        for (size_t i = 0; i < field.children.size(); ++i)
            field.typeIds.push_back(int32_t(i));
    if (field.typeIds.size() != field.children.size())
        malformed("the union column \"" + field.path + "\" names " + std::to_string(field.typeIds.size())
            + " type ids for " + std::to_string(field.children.size()) + " members");
    for (size_t i = 0; i < field.typeIds.size(); ++i) {
        // Type ids are stored in the data as signed bytes, hence the upper bound of 127. The
        // search covers just the ids before this one, and a result other than its own place means
        // a repeat, which would leave a value's member ambiguous. With 128 possible ids the loop
        // must throw by the 129th, so a long list cannot make the search slow.
        if (field.typeIds[i] < 0 || field.typeIds[i] > 127
            || std::find(field.typeIds.begin(), field.typeIds.begin() + long(i), field.typeIds[i])
                != field.typeIds.begin() + long(i))
            malformed("the union column \"" + field.path + "\" has a type id that is out of range or repeated");
    }
    if (field.children.empty())
        malformed("the union column \"" + field.path + "\" has no members");
    // Handed out as a sparse union whose type ids are the members' places.
    field.format = "+us:";
    for (size_t i = 0; i < field.children.size(); ++i)
        field.format += (i ? "," : "") + std::to_string(i);
}

void readRunEnd(const Table& table, Field& field, const Level& level)
{
    // The format is left empty because the column is never handed out in this form; handedOut puts
    // its values in its place.
    readNested(table, field, level, "", Layout::runEnd, 2);
    const Field& ends = field.children[0];
    // The format alone is not enough: a dictionary column with 32-bit indices also reads as fixed
    // and "i", so dictionaryId has to be ruled out as well.
    if (ends.layout != Layout::fixed || (ends.format != "s" && ends.format != "i" && ends.format != "l")
        || ends.dictionaryId)
        malformed("the run ends of column \"" + field.path + "\" are not 16-, 32- or 64-bit integers");
    if (field.children[1].layout == Layout::runEnd)
        malformed("the values of the run-end encoded column \"" + field.path + "\" are run-end encoded too");
}

// The type of `table` (a Field) into `field`: format, layout and children.
// The tags are those of the format's Type union.
void readType(const Table& table, Field& field, const Level& level)
{
    const auto tag = TypeTag(table.scalar<uint8_t>(slot::field::typeType, 0));
    const std::optional<Table> type = table.optionalTable(slot::field::type);
    // The fallback's type decides how many bytes are read, so the casts on the constants below
    // matter: int32_t(0) reads four bytes and uint8_t(0) one.
    const auto param = [&]<class T>(int at, T fallback) { return typeParameter(type, at, fallback); };
    switch (tag) {
    case TypeTag::Null:
        field.format = "n";
        field.layout = Layout::null;
        return;
    case TypeTag::Int:
        return setInteger(field, param(slot::intType::bitWidth, int32_t(0)), param(slot::intType::isSigned, uint8_t(0)) != 0);
    case TypeTag::FloatingPoint:
        return readFloat(field, param(slot::floatingPoint::precision, floatPrecision::float16));
    case TypeTag::Binary:
        return setBinary(field, "z", Layout::binary32, false);
    case TypeTag::Utf8:
        return setBinary(field, "u", Layout::binary32, true);
    case TypeTag::Bool:
        field.format = "b";
        field.layout = Layout::bits;
        return;
    case TypeTag::Decimal:
        return readDecimal(field, param(slot::decimal::precision, int32_t(0)), param(slot::decimal::scale, int32_t(0)),
            param(slot::decimal::bitWidth, int32_t(128)));
    case TypeTag::Date:
        return readDate(field, param(slot::unitOnly::unit, dateUnit::millisecond));
    case TypeTag::Time:
        return readTime(field, param(slot::time::unit, timeUnit::millisecond), param(slot::time::bitWidth, int32_t(32)));
    case TypeTag::Timestamp:
        return readTimestamp(field, param(slot::timestamp::unit, timeUnit::second),
            type ? std::string(type->string(slot::timestamp::timezone)) : std::string());
    case TypeTag::Interval:
        return readInterval(field, param(slot::unitOnly::unit, intervalUnit::yearMonth));
    case TypeTag::List:
        return readNested(table, field, level, "+l", Layout::list32, 1);
    case TypeTag::Struct:
        return readNested(table, field, level, "+s", Layout::structure, 0);
    case TypeTag::Union:
        return readUnion(table, type, field, level);
    case TypeTag::FixedSizeBinary: {
        const int32_t width = param(slot::fixedSizeBinary::byteWidth, int32_t(0));
        // A width of 0 is refused here, while a fixed-size list below may have a size of 0.
        if (width <= 0)
            malformed("a fixed-size binary column has a width of " + std::to_string(width));
        return setFixed(field, "w:" + std::to_string(width), width);
    }
    case TypeTag::FixedSizeList: {
        const int32_t size = param(slot::fixedSizeList::listSize, int32_t(0));
        if (size < 0)
            malformed("a fixed-size list column has a negative size");
        readNested(table, field, level, "+w:" + std::to_string(size), Layout::fixedList, 1);
        field.listSize = size;
        return;
    }
    case TypeTag::Map:
        return readMap(table, field, level);
    case TypeTag::Duration:
        return readDuration(field, param(slot::unitOnly::unit, timeUnit::millisecond));
    case TypeTag::LargeBinary:
        return setBinary(field, "Z", Layout::binary64, false);
    case TypeTag::LargeUtf8:
        return setBinary(field, "U", Layout::binary64, true);
    case TypeTag::LargeList:
        return readNested(table, field, level, "+L", Layout::list64, 1);
    case TypeTag::RunEndEncoded:
        return readRunEnd(table, field, level);
    case TypeTag::BinaryView:
        return setBinary(field, "Z", Layout::view, false);
    case TypeTag::Utf8View:
        return setBinary(field, "U", Layout::view, true);
    case TypeTag::ListView:
        return readNested(table, field, level, "+l", Layout::listView32, 1);
    case TypeTag::LargeListView:
        return readNested(table, field, level, "+L", Layout::listView64, 1);
    }
    // Reached by tags without a case, including the 0 that stands in when the schema gives no
    // type.
    malformed("a column has an unknown type (" + std::to_string(int(tag)) + ")");
}

// Key/value metadata in the C data interface's encoding, each pair counted
// against the schema's texts before it is copied (a shared pair of a
// megabyte named thousands of times is a few bytes of the file).
std::string readMetadata(const Table& table, int at, SchemaBudget& budget)
{
    const fbread::Vector pairs = table.vector(at, 4);
    if (pairs.count == 0)
        return {};
    std::string out;
    const auto put = [&out](std::string_view text) {
        const auto length = static_cast<int32_t>(text.size());
        out.append(reinterpret_cast<const char*>(&length), 4);
        out.append(text);
    };
    const auto count = static_cast<int32_t>(pairs.count);
    budget.countText(4, "field metadata takes");
    out.append(reinterpret_cast<const char*>(&count), 4);
    for (uint32_t i = 0; i < pairs.count; ++i) {
        const Table pair = pairs.table(i);
        const std::string_view key = pair.string(slot::keyValue::key);
        const std::string_view value = pair.string(slot::keyValue::value);
        // The 8 stands for the two 4-byte lengths that put() writes in front of the key and the
        // value.
        budget.countText(8 + key.size() + value.size(), "field metadata takes");
        put(key);
        put(value);
    }
    return out;
}

// A dictionary column becomes two Fields: the outer one describes the indices, and `values`
// describes the type the schema gives the column. Other columns take their type directly.
Field readField(const Table& table, const Level& level, const std::string& parent)
{
    // Top-level columns have depth 0. The limit bounds the recursion here and in the later
    // functions that walk the finished tree.
    if (level.depth > 64)
        malformed("the schema nests more than 64 levels deep");
    Field field;
    const std::string_view name = table.string(slot::field::name);
    level.budget.countField();
    // Covers the name, and the path made of the parent, a dot and the name again. For "b" under
    // "a" that is 2 + 1 + 1 = 4 bytes, the length of "b" plus "a.b". The name is still a view at
    // this point, so nothing has been copied if this throws.
    level.budget.countText(2 * name.size() + parent.size() + 1, "names take");
    field.name = std::string(name);
    field.path = parent.empty() ? field.name : parent + "." + field.name;
    field.nullable = table.scalar<uint8_t>(slot::field::nullable, 0) != 0;
    field.metadata = readMetadata(table, slot::field::customMetadata, level.budget);
    if (const std::optional<Table> encoding = table.optionalTable(slot::field::dictionary)) {
        auto values = std::make_shared<Field>();
        values->name = field.name;
        values->path = field.path;
        // Nullable whatever the column itself says, so that the dictionary's entries may be null.
        values->nullable = true;
        // The type is read into the values, since in a dictionary column the field's type table
        // describes what the indices point to. Their children are counted against the same budget
        // and depth.
        readType(table, *values, level);
        if (values->layout == Layout::runEnd)
            malformed("the dictionary of column \"" + field.path + "\" is run-end encoded");
        // DuckDB takes a dictionary only as a column of its own, and of
        // values without children: its conversion of a dictionary of structs
        // or unions fails inside it.
        field.decodedDictionary = level.depth > 0 || !values->children.empty();
        // The children are looked at above because the move leaves `values` empty.
        field.values = std::move(values);
        field.dictionaryId = encoding->scalar<int64_t>(slot::dictionaryEncoding::id, 0);
        field.dictionaryOrdered = encoding->scalar<uint8_t>(slot::dictionaryEncoding::isOrdered, 0) != 0;
        // Without an index type the indices are signed 32-bit integers, as the Arrow format
        // defines.
        if (const std::optional<Table> index = encoding->optionalTable(slot::dictionaryEncoding::indexType))
            setInteger(field, index->scalar<int32_t>(slot::intType::bitWidth, 0),
                index->scalar<uint8_t>(slot::intType::isSigned, 0) != 0);
        else
            setInteger(field, 32, true);
        return field;
    }
    readType(table, field, level);
    return field;
}

} // namespace

std::vector<Field> readSchema(const Table& schema)
{
    std::vector<Field> fields;
    // One budget for the whole list, so that many small columns together are held to the same
    // limits as one large column. It must outlive the Levels, which keep a reference to it.
    SchemaBudget budget;
    const fbread::Vector list = schema.vector(slot::schema::fields, 4);
    for (uint32_t i = 0; i < list.count; ++i)
        fields.push_back(readField(list.table(i), Level{0, budget}, ""));
    return fields;
}

bool isBigEndian(const Table& schema)
{
    const auto order = schema.scalar<int16_t>(slot::schema::endianness, endianness::little);
    if (order != endianness::little && order != endianness::big)
        malformed("the schema names an unknown byte order");
    return order == endianness::big;
}

// Describes the column as the consumer sees it. Run-end encoded columns and dictionaries marked
// for decoding vanish and their values take their place, recursively, so run ends over a nested
// dictionary come out as the plain value type. Other columns keep their shape, with their children
// and dictionary values converted in turn.
Field handedOut(const Field& field)
{
    Field out;
    if (field.layout == Layout::runEnd)
        out = handedOut(field.children[1]);
    else if (field.decodedDictionary)
        out = handedOut(*field.values);
    if (field.layout == Layout::runEnd || field.decodedDictionary) {
        // The type comes from the inner field, but the identity stays that of the column: the
        // inner field may bear a name of its own, such as that of the values child.
        out.name = field.name;
        out.path = field.path;
        out.nullable = field.nullable;
        out.metadata = field.metadata;
        return out;
    }
    out = field;
    out.children.clear();
    for (const Field& child : field.children)
        out.children.push_back(handedOut(child));
    if (field.values)
        out.values = std::make_shared<Field>(handedOut(*field.values));
    // Just the layout changes, because readType has already written the format to match the
    // result.
    switch (field.layout) {
    case Layout::view: out.layout = Layout::binary64; break;
    case Layout::listView32: out.layout = Layout::list32; break;
    case Layout::listView64: out.layout = Layout::list64; break;
    case Layout::denseUnion: out.layout = Layout::sparseUnion; break;
    default: break;
    }
    return out;
}

// Builds a text for comparing types, leaving out names, nullability and metadata. A struct of a
// half float and a string gives "+s(f/2,u,)", and a dictionary column of strings with 32-bit
// indices gives "i/4{u}".
std::string typeSignature(const Field& field)
{
    // The stored width too: a half float and a float are both handed out as "f".
    std::string out = field.format + (field.layout == Layout::fixed ? "/" + std::to_string(field.storedWidth) : "");
    if (field.values)
        out += "{" + typeSignature(*field.values) + "}";
    if (!field.children.empty()) {
        out += "(";
        for (const Field& child : field.children)
            out += typeSignature(child) + ",";
        out += ")";
    }
    return out;
}

// Columns that share an id share one dictionary, so their value types must agree. Index types are
// not compared: one column may use 8-bit indices and another 32-bit ones.
void checkDictionaries(const std::vector<Field>& fields)
{
    std::map<int64_t, std::string> types;
    const std::function<void(const std::vector<Field>&)> check = [&](const std::vector<Field>& list) {
        for (const Field& field : list) {
            if (field.dictionaryId && field.values) {
                // emplace leaves an existing entry alone, so later columns are compared with the
                // first one that named the id.
                const auto [at, added] = types.emplace(*field.dictionaryId, typeSignature(*field.values));
                if (!added && at->second != typeSignature(*field.values))
                    malformed("column \"" + field.path + "\" shares dictionary " + std::to_string(*field.dictionaryId)
                        + " with a column of another type");
                // Dictionaries can also sit inside a dictionary's values, which the walk over the
                // children below would miss.
                check(field.values->children);
            }
            check(field.children);
        }
    };
    check(fields);
}

// Searches depth first and returns the first column with the id, or null if there is none. After
// checkDictionaries has passed, any column with that id would serve for the value type. The
// pointer leads into the caller's vector and holds as long as that is left unchanged.
const Field* findDictionaryField(const std::vector<Field>& fields, int64_t id)
{
    for (const Field& field : fields) {
        if (field.dictionaryId == id)
            return &field;
        if (field.values) {
            if (const Field* inner = findDictionaryField(field.values->children, id))
                return inner;
        }
        if (const Field* inner = findDictionaryField(field.children, id))
            return inner;
    }
    return nullptr;
}

namespace {

// Owns everything an exported schema points to. Deques are needed because appending to them does
// not move existing elements; in a vector, growth would move the ArrowSchemas and the short
// strings stored inside their objects, and leave pointers dangling.
struct SchemaHolder {
    std::deque<ArrowSchema> schemas;
    std::deque<std::vector<ArrowSchema*>> childLists;
    std::deque<std::string> texts;
};

void releaseSchema(ArrowSchema* schema)
{
    // The schema passed in is the caller's copy and not part of the holder, so it can still be
    // written to after the delete.
    if (schema->private_data)
        delete static_cast<SchemaHolder*>(schema->private_data);
    schema->release = nullptr;
}

// A child owns nothing: its memory belongs to the root's holder. A null release is how the C data
// interface marks a schema as released.
void releaseChildSchema(ArrowSchema* schema) { schema->release = nullptr; }

ArrowSchema* buildSchema(SchemaHolder& holder, const Field& field)
{
    // Value-initialised, so the members not set below, such as dictionary and private_data, are
    // null.
    ArrowSchema& schema = holder.schemas.emplace_back();
    schema.format = holder.texts.emplace_back(field.format).c_str();
    schema.name = holder.texts.emplace_back(field.name).c_str();
    // Metadata holds zero bytes and carries its own lengths, so it is passed as raw bytes and not
    // as a C string.
    schema.metadata = field.metadata.empty() ? nullptr : holder.texts.emplace_back(field.metadata).data();
    schema.flags = field.nullable ? ARROW_FLAG_NULLABLE : 0;
    std::vector<ArrowSchema*>& children = holder.childLists.emplace_back();
    for (const Field& child : field.children)
        children.push_back(buildSchema(holder, child));
    schema.n_children = int64_t(children.size());
    // Taken after the loop, since push_back may move the vector's storage. The reference itself
    // stays valid while the recursion appends further lists to the deque.
    schema.children = children.empty() ? nullptr : children.data();
    if (field.values) {
        schema.dictionary = buildSchema(holder, *field.values);
        if (field.dictionaryOrdered)
            schema.flags |= ARROW_FLAG_DICTIONARY_ORDERED;
    }
    schema.release = releaseChildSchema;
    return &schema;
}

} // namespace

// Wraps the columns in a struct that is not nullable, with one child per column. The fields should
// have gone through handedOut first: a run-end encoded one would be exported with an empty format.
// What `out` held before is overwritten without being released.
void exportStructSchema(const std::vector<Field>& fields, ArrowSchema* out)
{
    auto* holder = new SchemaHolder();
    Field root;
    root.format = "+s";
    root.nullable = false;
    root.children = fields;
    ArrowSchema* schema = buildSchema(*holder, root);
    *out = *schema;
    // Just the caller's copy gets the holder and the releasing function, so the memory has a
    // single owner and is freed once, when the consumer calls release.
    out->private_data = holder;
    out->release = releaseSchema;
}

} // namespace cvorn::arrowipc
