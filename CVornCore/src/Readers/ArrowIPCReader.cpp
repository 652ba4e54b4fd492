#include "CVornCore/Readers/ArrowIPCReader.h"

#include "CVornCore/Sql/EngineFailure.h"

#include "FlatBufferReader.h"
#include "Support/Int128.h"
#include "Support/Utf8.h"

#include <lz4frame.h>
#include <zstd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cvorn {

namespace {

using fbread::malformed;
using fbread::Table;
using fbread::Bytes;

// --- Bytes.

EngineFailure changedWhileRead(const std::string& path)
{
    return EngineFailure(errorcode::fileReadFailed,
        "The file \"" + std::filesystem::path(path).filename().string() + "\" changed while it was read.",
        {{"path", path}});
}

// A file read with pread into buffers of its own: nothing points into the
// file, so one shortened meanwhile is a short read, not a fault.
class FileBytes final : public IPCBytes {
public:
    FileBytes(int descriptor, const struct ::stat& status, std::string path)
        : m_descriptor(descriptor)
        , m_status(status)
        , m_path(std::move(path))
    {
    }
    ~FileBytes() override { ::close(m_descriptor); }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    uint64_t size() const noexcept override { return uint64_t(m_status.st_size); }

    Piece read(uint64_t offset, uint64_t length) const override
    {
        if (length == 0)
            return {};
        // 8-byte aligned; filled by the read, never zeroed first.
        const size_t words = size_t((length + 7) / 8);
        const std::shared_ptr<uint64_t[]> storage(new uint64_t[words]);
        storage[words - 1] = 0;
        auto* target = reinterpret_cast<uint8_t*>(storage.get());
        for (uint64_t done = 0; done < length;) {
            const ssize_t got = ::pread(m_descriptor, target + done, size_t(length - done), off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                const int error = errno;
                throw EngineFailure(errorcode::fileUnreadable,
                    "The file \"" + m_path + "\" cannot be read: " + std::strerror(error), {{"path", m_path}});
            }
            if (got == 0)
                throw changedWhileRead(m_path);
            done += uint64_t(got);
        }
        return Piece{std::shared_ptr<const void>(storage), target, size_t(length)};
    }

    void checkUnchanged() const override
    {
        struct ::stat now {};
        if (::fstat(m_descriptor, &now) != 0 || now.st_size != m_status.st_size
            || now.st_mtim.tv_sec != m_status.st_mtim.tv_sec || now.st_mtim.tv_nsec != m_status.st_mtim.tv_nsec)
            throw changedWhileRead(m_path);
    }

private:
    int m_descriptor;
    struct ::stat m_status;
    std::string m_path;
};

class HeldBytes final : public IPCBytes {
public:
    explicit HeldBytes(std::vector<uint8_t> bytes)
        : m_bytes(std::make_shared<const std::vector<uint8_t>>(std::move(bytes)))
    {
    }
    uint64_t size() const noexcept override { return m_bytes->size(); }
    Piece read(uint64_t offset, uint64_t length) const override
    {
        return Piece{m_bytes, m_bytes->data() + offset, size_t(length)};
    }

private:
    std::shared_ptr<const std::vector<uint8_t>> m_bytes;
};

// --- The schema.

// How a field's values lie in the file's buffers. The layouts after
// `structure` are only read: their arrays are handed out in a layout DuckDB
// reads (see handedOut).
enum class Layout {
    null,
    bits,
    fixed,
    binary32,
    binary64,
    list32,
    list64,
    fixedList,
    structure,
    sparseUnion, // type ids, one child per member, each as long as the union
    view,        // 16-byte views into the data buffers → binary64
    listView32,  // offsets and sizes into the child → list32
    listView64,  // → list64
    runEnd,      // run ends and values → the values, decoded
    denseUnion,  // type ids, offsets into the members → sparseUnion
};

// How a fixed-width field's stored values become the values handed out
// (BatchDecoder::converted), where the two differ.
enum class Conversion {
    none,
    halfFloat,      // 16-bit floats as 32-bit ones, which hold each exactly
    dayTime,        // days and milliseconds as months, days and nanoseconds
    narrowDecimal,  // a 256-bit decimal of 38 digits or fewer in 128 bits
    duration,       // a duration of `unit` per second as months, days and nanoseconds
    floorDivided,   // divided by `unit`, rounding down (instants before 1970 too)
};

struct Field {
    std::string name;
    // Where the field sits, for messages: "address.city".
    std::string path;
    bool nullable = true;
    // The format its arrays are handed out with.
    std::string format;
    Layout layout = Layout::null;
    int64_t byteWidth = 0;   // fixed: bytes per value handed out
    int64_t storedWidth = 0; // fixed: bytes per value in the file
    int64_t listSize = 0;    // fixedList
    int32_t decimalDigits = 0; // a decimal's precision
    Conversion conversion = Conversion::none;
    int64_t unit = 0; // of the conversion
    // A nanosecond timestamp, whose most negative value reads as NULL.
    bool nanosecondInstants = false;
    bool utf8 = false;
    std::string metadata; // C data interface encoding of the key/value pairs
    std::vector<Field> children;
    // Unions: the type id of each child, in order.
    std::vector<int32_t> typeIds;
    // Dictionary encoding: this field's layout and format are the index's;
    // `values` describes the dictionary.
    std::optional<int64_t> dictionaryId;
    bool dictionaryOrdered = false;
    std::shared_ptr<const Field> values;
    // A dictionary-encoded field inside another, or one of nested values:
    // handed out decoded, as its values (see readField).
    bool decodedDictionary = false;
};

std::string timeUnitLetter(int16_t unit)
{
    switch (unit) {
    case 0:
        return "s";
    case 1:
        return "m";
    case 2:
        return "u";
    case 3:
        return "n";
    default:
        malformed("a column has an unknown time unit (" + std::to_string(unit) + ")");
    }
}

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
    field.byteWidth = bitWidth / 8;
    field.storedWidth = field.byteWidth;
}

[[noreturn]] void unsupported(const std::string& what)
{
    throw EngineFailure(errorcode::fileUnsupportedFormat, "The Arrow file holds " + what + ", which cannot be read");
}

// A column of a type that no column here can hold.
[[noreturn]] void unsupportedColumn(const Field& field, const std::string& type, const std::string& why)
{
    throw EngineFailure(errorcode::fileUnsupportedColumn,
        "The column \"" + field.path + "\" of the Arrow file has the type " + type + ", which cannot be read: " + why,
        {{"column", field.path}, {"type", type}, {"reason", why}});
}

// What a schema names as it is read: FlatBuffers lets many parents share
// one table, so a few bytes may name a field, or its name, any number of
// times; every time counts.
struct SchemaBudget {
    int64_t fields = 0;
    int64_t textBytes = 0;

    void count(const Field& field)
    {
        ++fields;
        textBytes += int64_t(field.name.size() + field.path.size() + field.metadata.size());
        if (fields > ArrowIPCReader::maximumSchemaFields)
            throw EngineFailure(errorcode::fileTooLarge,
                "The Arrow schema names more than " + std::to_string(ArrowIPCReader::maximumSchemaFields)
                    + " fields, more than can be read");
        if (textBytes > ArrowIPCReader::maximumSchemaText)
            throw EngineFailure(errorcode::fileTooLarge,
                "The Arrow schema's names take more than " + std::to_string(ArrowIPCReader::maximumSchemaText)
                    + " bytes, more than can be read");
    }
};

// Where a field sits as the schema is read: how deep, and the budget of the
// whole schema.
struct Level {
    int depth = 0;
    SchemaBudget& budget;

    [[nodiscard]] Level deeper() const { return Level{depth + 1, budget}; }
};

Field readField(const Table& table, const Level& level, const std::string& parent);

void readChildren(const Table& table, Field& field, const Level& level)
{
    const fbread::Vector children = table.vector(5, 4);
    for (uint32_t i = 0; i < children.count; ++i)
        field.children.push_back(readField(children.table(i), level.deeper(), field.path));
}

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
    field.format = std::move(format);
    field.layout = layout;
    readChildren(table, field, level);
    if (childCount && field.children.size() != childCount)
        malformed("a nested column has " + std::to_string(field.children.size()) + " children instead of "
            + std::to_string(childCount));
}

// A value of the type table's `slot`, or `fallback` without a type table.
template <class T>
T typeParameter(const std::optional<Table>& type, int slot, T fallback)
{
    return type ? type->template scalar<T>(slot, fallback) : fallback;
}

void readFloat(Field& field, int16_t precision)
{
    switch (precision) {
    case 0:
        setFixed(field, "f", 4);
        field.storedWidth = 2;
        field.conversion = Conversion::halfFloat;
        return;
    case 1:
        return setFixed(field, "f", 4);
    case 2:
        return setFixed(field, "g", 8);
    default:
        malformed("a floating-point column has an unknown precision");
    }
}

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
    if (precision > 38)
        unsupportedColumn(field, typeText, "a decimal holds at most 38 digits");
    if (scale < 0 || scale > precision)
        unsupportedColumn(field, typeText, "a decimal's scale lies between 0 and its digits");
    field.decimalDigits = precision;
    // A 256-bit decimal of 38 digits or fewer is handed out in 128 bits.
    const std::string format = "d:" + std::to_string(precision) + "," + std::to_string(scale);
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
    if ((unit <= 1 && bitWidth != 32) || (unit >= 2 && bitWidth != 64))
        malformed("a time column's width does not fit its unit");
    setFixed(field, "tt" + timeUnitLetter(unit), bitWidth / 8);
}

void readInterval(Field& field, int16_t unit)
{
    switch (unit) {
    case 0:
        return setFixed(field, "tiM", 4);
    case 1:
        // Days and milliseconds are handed out as days and nanoseconds:
        // DuckDB's conversion of milliseconds overflows past 35 minutes.
        setFixed(field, "tin", 16);
        field.storedWidth = 8;
        field.conversion = Conversion::dayTime;
        return;
    case 2:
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
    if (unit == 0)
        return setFixed(field, "tdD", 4);
    setFixed(field, "tdD", 4);
    field.storedWidth = 8;
    field.conversion = Conversion::floorDivided;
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
    field.nanosecondInstants = letter == "n";
    if (letter == "n" && !zone.empty()) {
        setFixed(field, "tsu:" + zone, 8);
        field.conversion = Conversion::floorDivided;
        field.unit = 1000;
        return;
    }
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
    field.unit = letter == "s" ? 1 : letter == "m" ? 1000 : 1000000;
}

void readMap(const Table& table, Field& field, const Level& level)
{
    readNested(table, field, level, "+m", Layout::list32, 1);
    const Field& entries = field.children.front();
    if (entries.layout != Layout::structure || entries.children.size() != 2 || entries.dictionaryId)
        malformed("a map column's entries are not a struct of key and value");
}

void readUnion(const Table& table, const std::optional<Table>& type, Field& field, const Level& level)
{
    const bool dense = typeParameter(type, 0, int16_t(0)) == 1;
    field.layout = dense ? Layout::denseUnion : Layout::sparseUnion;
    readChildren(table, field, level);
    if (type) {
        const fbread::Vector ids = type->vector(1, 4);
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
    readNested(table, field, level, "", Layout::runEnd, 2);
    const Field& ends = field.children[0];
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
    const auto tag = table.scalar<uint8_t>(2, 0);
    const std::optional<Table> type = table.optionalTable(3);
    const auto param = [&]<class T>(int slot, T fallback) { return typeParameter(type, slot, fallback); };
    switch (tag) {
    case 1:
        field.format = "n";
        field.layout = Layout::null;
        return;
    case 2:
        return setInteger(field, param(0, int32_t(0)), param(1, uint8_t(0)) != 0);
    case 3:
        return readFloat(field, param(0, int16_t(0)));
    case 4:
        return setBinary(field, "z", Layout::binary32, false);
    case 5:
        return setBinary(field, "u", Layout::binary32, true);
    case 6:
        field.format = "b";
        field.layout = Layout::bits;
        return;
    case 7:
        return readDecimal(field, param(0, int32_t(0)), param(1, int32_t(0)), param(2, int32_t(128)));
    case 8:
        return readDate(field, param(0, int16_t(1)));
    case 9:
        return readTime(field, param(0, int16_t(1)), param(1, int32_t(32)));
    case 10:
        return readTimestamp(field, param(0, int16_t(0)), type ? std::string(type->string(1)) : std::string());
    case 11:
        return readInterval(field, param(0, int16_t(0)));
    case 12:
        return readNested(table, field, level, "+l", Layout::list32, 1);
    case 13:
        return readNested(table, field, level, "+s", Layout::structure, 0);
    case 14:
        return readUnion(table, type, field, level);
    case 15: {
        const int32_t width = param(0, int32_t(0));
        if (width <= 0)
            malformed("a fixed-size binary column has a width of " + std::to_string(width));
        return setFixed(field, "w:" + std::to_string(width), width);
    }
    case 16: {
        const int32_t size = param(0, int32_t(0));
        if (size < 0)
            malformed("a fixed-size list column has a negative size");
        readNested(table, field, level, "+w:" + std::to_string(size), Layout::fixedList, 1);
        field.listSize = size;
        return;
    }
    case 17:
        return readMap(table, field, level);
    case 18:
        return readDuration(field, param(0, int16_t(1)));
    case 19:
        return setBinary(field, "Z", Layout::binary64, false);
    case 20:
        return setBinary(field, "U", Layout::binary64, true);
    case 21:
        return readNested(table, field, level, "+L", Layout::list64, 1);
    case 22:
        return readRunEnd(table, field, level);
    case 23:
        return setBinary(field, "Z", Layout::view, false);
    case 24:
        return setBinary(field, "U", Layout::view, true);
    case 25:
        return readNested(table, field, level, "+l", Layout::listView32, 1);
    case 26:
        return readNested(table, field, level, "+L", Layout::listView64, 1);
    default:
        malformed("a column has an unknown type (" + std::to_string(tag) + ")");
    }
}

// Key/value metadata in the C data interface's encoding.
std::string readMetadata(const Table& table, int slot)
{
    const fbread::Vector pairs = table.vector(slot, 4);
    if (pairs.count == 0)
        return {};
    std::string out;
    const auto put = [&out](std::string_view text) {
        const auto length = static_cast<int32_t>(text.size());
        out.append(reinterpret_cast<const char*>(&length), 4);
        out.append(text);
    };
    const auto count = static_cast<int32_t>(pairs.count);
    out.append(reinterpret_cast<const char*>(&count), 4);
    for (uint32_t i = 0; i < pairs.count; ++i) {
        const Table pair = pairs.table(i);
        put(pair.string(0));
        put(pair.string(1));
    }
    return out;
}

Field readField(const Table& table, const Level& level, const std::string& parent)
{
    if (level.depth > 64)
        malformed("the schema nests more than 64 levels deep");
    Field field;
    field.name = std::string(table.string(0));
    field.path = parent.empty() ? field.name : parent + "." + field.name;
    field.nullable = table.scalar<uint8_t>(1, 0) != 0;
    field.metadata = readMetadata(table, 6);
    level.budget.count(field);
    if (const std::optional<Table> encoding = table.optionalTable(4)) {
        auto values = std::make_shared<Field>();
        values->name = field.name;
        values->path = field.path;
        values->nullable = true;
        readType(table, *values, level);
        if (values->layout == Layout::runEnd)
            malformed("the dictionary of column \"" + field.path + "\" is run-end encoded");
        // DuckDB takes a dictionary only as a column of its own, and of
        // values without children: its conversion of a dictionary of structs
        // or unions fails inside it.
        field.decodedDictionary = level.depth > 0 || !values->children.empty();
        field.values = std::move(values);
        field.dictionaryId = encoding->scalar<int64_t>(0, 0);
        field.dictionaryOrdered = encoding->scalar<uint8_t>(2, 0) != 0;
        if (const std::optional<Table> index = encoding->optionalTable(1))
            setInteger(field, index->scalar<int32_t>(0, 0), index->scalar<uint8_t>(1, 0) != 0);
        else
            setInteger(field, 32, true);
        return field;
    }
    readType(table, field, level);
    return field;
}

std::vector<Field> readSchema(const Table& schema)
{
    std::vector<Field> fields;
    SchemaBudget budget;
    const fbread::Vector list = schema.vector(1, 4);
    for (uint32_t i = 0; i < list.count; ++i)
        fields.push_back(readField(list.table(i), Level{0, budget}, ""));
    return fields;
}

// The schema's data is big-endian (its values are byte-swapped as they are read).
bool isBigEndian(const Table& schema)
{
    const auto endianness = schema.scalar<int16_t>(0, 0);
    if (endianness != 0 && endianness != 1)
        malformed("the schema names an unknown byte order");
    return endianness == 1;
}

// The field as its arrays are handed out: views as large binaries and
// texts, list views as lists, run-end encoded values decoded, dense unions
// as sparse ones, dictionaries inside other fields as their values.
Field handedOut(const Field& field)
{
    Field out;
    if (field.layout == Layout::runEnd)
        out = handedOut(field.children[1]);
    else if (field.decodedDictionary)
        out = handedOut(*field.values);
    if (field.layout == Layout::runEnd || field.decodedDictionary) {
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
    switch (field.layout) {
    case Layout::view: out.layout = Layout::binary64; break;
    case Layout::listView32: out.layout = Layout::list32; break;
    case Layout::listView64: out.layout = Layout::list64; break;
    case Layout::denseUnion: out.layout = Layout::sparseUnion; break;
    default: break;
    }
    return out;
}

// --- C schemas.

struct SchemaHolder {
    std::deque<ArrowSchema> schemas;
    std::deque<std::vector<ArrowSchema*>> childLists;
    std::deque<std::string> texts;
};

void releaseSchema(ArrowSchema* schema)
{
    if (schema->private_data)
        delete static_cast<SchemaHolder*>(schema->private_data);
    schema->release = nullptr;
}

void releaseChildSchema(ArrowSchema* schema) { schema->release = nullptr; }

ArrowSchema* buildSchema(SchemaHolder& holder, const Field& field)
{
    ArrowSchema& schema = holder.schemas.emplace_back();
    schema.format = holder.texts.emplace_back(field.format).c_str();
    schema.name = holder.texts.emplace_back(field.name).c_str();
    schema.metadata = field.metadata.empty() ? nullptr : holder.texts.emplace_back(field.metadata).data();
    schema.flags = field.nullable ? ARROW_FLAG_NULLABLE : 0;
    std::vector<ArrowSchema*>& children = holder.childLists.emplace_back();
    for (const Field& child : field.children)
        children.push_back(buildSchema(holder, child));
    schema.n_children = int64_t(children.size());
    schema.children = children.empty() ? nullptr : children.data();
    if (field.values) {
        schema.dictionary = buildSchema(holder, *field.values);
        if (field.dictionaryOrdered)
            schema.flags |= ARROW_FLAG_DICTIONARY_ORDERED;
    }
    schema.release = releaseChildSchema;
    return &schema;
}

// --- Record batches.

// Everything one decoded batch (or dictionary) points into.
struct BatchData {
    std::vector<std::shared_ptr<const void>> read; // the message bodies read, which buffers point into
    std::deque<std::unique_ptr<uint64_t[]>> owned; // inflated, realigned or made buffers, 8-byte aligned
    std::deque<ArrowArray> arrays;
    std::deque<std::vector<const void*>> bufferLists;
    std::deque<std::vector<ArrowArray*>> childLists;
    std::vector<std::shared_ptr<const BatchData>> dictionaries;
};

struct Dictionary {
    std::shared_ptr<const BatchData> data;
    const ArrowArray* values = nullptr;
    // The type the values were decoded as (typeSignature).
    std::string type;
};

// The type of a field's values as its readers lay them out: formats of the
// field and of its children, and of its dictionary's values. Columns that
// share one dictionary id must agree on it, or a reader of one would walk the
// other's buffers with the wrong widths.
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

// Stand-in for buffers of zero-length columns, which IPC may leave empty.
alignas(16) constexpr uint8_t zeros[16] = {};

void releaseChildArray(ArrowArray* array) { array->release = nullptr; }

struct BufferView {
    const uint8_t* data = nullptr;
    int64_t size = 0;
};

// What a whole read may make of the file's bytes: what its compressed
// buffers inflate to, and the cells its batches hold (ArrowIPCReader's
// bounds), each the total and what is left.
struct ReadBudget {
    int64_t inflation = 0;
    int64_t inflationLeft = 0;
    int64_t cells = 0;
    int64_t cellsLeft = 0;

    explicit ReadBudget(uint64_t fileSize)
    {
        const auto size = int64_t(std::min<uint64_t>(fileSize, uint64_t(1) << 50));
        inflation = std::max(ArrowIPCReader::inflationAllowance, size * ArrowIPCReader::maximumInflationRatio);
        inflationLeft = inflation;
        cells = ArrowIPCReader::cellAllowance + size * 8;
        cellsLeft = cells;
    }

    // Counts the cells of a batch of `rows` rows and `columns` columns.
    void countCells(int64_t rows, size_t columns)
    {
        const int64_t batchCells = rows * int64_t(std::max<size_t>(columns, 1));
        if (batchCells > cellsLeft)
            throw EngineFailure(errorcode::fileTooLarge,
                "The Arrow data holds more than " + std::to_string(cells)
                    + " values, far more than the file's size justifies");
        cellsLeft -= batchCells;
    }
};

// Decodes one RecordBatch table and its body.
class BatchDecoder {
public:
    // `version` is the message's metadata version (4 for the format's
    // version 5); `bigEndian` that of the schema.
    BatchDecoder(const Table& batch, const IPCBytes::Piece& body, const std::map<int64_t, Dictionary>& dictionaries,
        ReadBudget& budget, int16_t version, bool bigEndian)
        : m_nodes(batch.vector(1, 16))
        , m_buffers(batch.vector(2, 16))
        , m_variadic(batch.vector(4, 8))
        , m_body{body.data, body.size}
        , m_dictionaries(dictionaries)
        , m_budget(budget)
        , m_data(std::make_shared<BatchData>())
        , m_bigEndian(bigEndian)
        , m_version(version)
    {
        m_data->read.push_back(body.owner);
        m_length = batch.scalar<int64_t>(0, 0);
        if (m_length < 0 || m_length > std::numeric_limits<int32_t>::max())
            malformed("a record batch has " + std::to_string(m_length) + " rows");
        if (const std::optional<Table> compression = batch.optionalTable(3)) {
            m_codec = compression->scalar<int8_t>(0, 0);
            if (m_codec != 0 && m_codec != 1)
                malformed("a record batch names an unknown compression");
            if (compression->scalar<int8_t>(1, 0) != 0)
                malformed("a record batch names an unknown compression method");
        }
    }

    [[nodiscard]] int64_t length() const noexcept { return m_length; }

    // A struct array of `fields`, each `length()` rows long.
    std::shared_ptr<BatchData> decodeColumns(const std::vector<Field>& fields, ArrowArray** root)
    {
        std::vector<ArrowArray*>& columns = m_data->childLists.emplace_back();
        for (const Field& field : fields) {
            ArrowArray* column = decode(field, 0);
            if (column->length != m_length)
                malformed("column \"" + field.name + "\" has " + std::to_string(column->length) + " rows in a batch of "
                    + std::to_string(m_length));
            columns.push_back(column);
        }
        // Every node and buffer the batch lists belongs to a column.
        if (m_nodeIndex != m_nodes.count || m_bufferIndex != m_buffers.count || m_variadicIndex != m_variadic.count)
            malformed("a record batch lists more columns or buffers than its schema has");
        ArrowArray& top = m_data->arrays.emplace_back();
        top.length = m_length;
        top.n_buffers = 1;
        top.buffers = m_data->bufferLists.emplace_back(1, nullptr).data();
        top.n_children = int64_t(columns.size());
        top.children = columns.empty() ? nullptr : columns.data();
        top.release = releaseChildArray;
        *root = &top;
        return m_data;
    }

private:
    // Reads FieldNode and Buffer entries from the metadata.
    std::pair<int64_t, int64_t> nextNode()
    {
        if (m_nodeIndex >= m_nodes.count)
            malformed("a record batch lists fewer columns than its schema");
        const size_t at = m_nodes.element(m_nodeIndex++);
        const auto length = m_nodes.bytes.read<int64_t>(at);
        const auto nulls = m_nodes.bytes.read<int64_t>(at + 8);
        // No real column comes near 2^48 values; the limit keeps every size
        // computed from a length far from overflowing.
        if (length < 0 || nulls < 0 || nulls > length || length > (int64_t(1) << 48))
            malformed("a column declares " + std::to_string(length) + " rows with " + std::to_string(nulls) + " nulls");
        return {length, nulls};
    }

    BufferView nextBuffer(int64_t alignment)
    {
        if (m_bufferIndex >= m_buffers.count)
            malformed("a record batch lists fewer buffers than its columns need");
        const size_t at = m_buffers.element(m_bufferIndex++);
        const auto offset = m_buffers.bytes.read<int64_t>(at);
        const auto length = m_buffers.bytes.read<int64_t>(at + 8);
        if (offset < 0 || length < 0 || uint64_t(offset) > m_body.size || uint64_t(length) > m_body.size - uint64_t(offset))
            malformed("a buffer lies outside its message body");
        BufferView view{m_body.data + offset, length};
        if (length == 0)
            return {};
        if (m_codec >= 0)
            view = inflate(view);
        if (reinterpret_cast<uintptr_t>(view.data) % uintptr_t(alignment) != 0)
            view = ownCopy(view.data, size_t(view.size));
        return view;
    }

    // Room for `size` bytes, 8-byte aligned, its last word zeroed; the rest
    // is left for the caller to fill (a buffer declared large is never
    // zero-filled before its data is there).
    uint8_t* room(size_t size)
    {
        const size_t words = (size + 7) / 8 + 1;
        std::unique_ptr<uint64_t[]>& storage = m_data->owned.emplace_back(new uint64_t[words]);
        storage[words - 1] = 0;
        if (words >= 2)
            storage[words - 2] = 0;
        return reinterpret_cast<uint8_t*>(storage.get());
    }

    BufferView ownCopy(const uint8_t* data, size_t size)
    {
        uint8_t* copy = room(size);
        std::memcpy(copy, data, size);
        return {copy, int64_t(size)};
    }

    // A compressed buffer: its inflated length, then an LZ4 frame or a
    // Zstandard frame (or, with the length -1, the bytes as they are).
    BufferView inflate(BufferView compressed)
    {
        if (compressed.size < 8)
            malformed("a compressed buffer lacks its length");
        int64_t expected = 0;
        std::memcpy(&expected, compressed.data, 8);
        const uint8_t* source = compressed.data + 8;
        const auto sourceSize = size_t(compressed.size - 8);
        if (expected == -1)
            return {source, int64_t(sourceSize)};
        if (expected < 0 || expected > ArrowIPCReader::maximumInflatedBatch)
            malformed("a compressed buffer declares " + std::to_string(expected) + " bytes");
        if (expected == 0)
            return {};
        countInflated(expected);
        auto* target = m_codec == 1 ? inflateZstandard(source, sourceSize, expected) : inflateLz4(source, sourceSize, expected);
        return {target, expected};
    }

    // The bound of what the batch and the whole file inflate to, before room
    // is made for it.
    void countInflated(int64_t bytes)
    {
        if (bytes > ArrowIPCReader::maximumInflatedBatch - m_inflated)
            throw EngineFailure(errorcode::fileTooLarge,
                "The Arrow data's compressed buffers inflate past "
                    + std::to_string(ArrowIPCReader::maximumInflatedBatch) + " bytes in one batch, more than can be read");
        if (bytes > m_budget.inflationLeft)
            throw EngineFailure(errorcode::fileTooLarge,
                "The Arrow data's compressed buffers inflate past " + std::to_string(m_budget.inflation)
                    + " bytes, far more than the file's size justifies");
        m_inflated += bytes;
        m_budget.inflationLeft -= bytes;
    }

    uint8_t* inflateZstandard(const uint8_t* source, size_t sourceSize, int64_t expected)
    {
        // What the first frame says it holds, where it says so, before room
        // is made: more than declared, or, as the buffer's only frame, any
        // other size, is refused at once.
        const unsigned long long content = ZSTD_getFrameContentSize(source, sourceSize);
        const bool onlyFrame = ZSTD_findFrameCompressedSize(source, sourceSize) == sourceSize;
        if (content == ZSTD_CONTENTSIZE_ERROR
            || (content != ZSTD_CONTENTSIZE_UNKNOWN
                && (content > uint64_t(expected) || (onlyFrame && content != uint64_t(expected)))))
            malformed("a Zstandard buffer does not inflate to its declared size");
        uint8_t* target = room(size_t(expected));
        const size_t produced = ZSTD_decompress(target, size_t(expected), source, sourceSize);
        if (ZSTD_isError(produced) || produced != size_t(expected))
            malformed("a Zstandard buffer does not inflate to its declared size");
        return target;
    }

    uint8_t* inflateLz4(const uint8_t* source, size_t sourceSize, int64_t expected)
    {
        LZ4F_dctx* context = nullptr;
        if (LZ4F_isError(LZ4F_createDecompressionContext(&context, LZ4F_VERSION)))
            throw EngineFailure(errorcode::internalError, "LZ4 cannot be started");
        const std::unique_ptr<LZ4F_dctx, decltype(&LZ4F_freeDecompressionContext)> owner(
            context, LZ4F_freeDecompressionContext);
        // The frame's header, which may say what the frame holds.
        LZ4F_frameInfo_t info{};
        size_t consumed = sourceSize;
        size_t status = LZ4F_getFrameInfo(context, &info, source, &consumed);
        if (LZ4F_isError(status) || (info.contentSize != 0 && info.contentSize != uint64_t(expected)))
            malformed("an LZ4 buffer does not inflate to its declared size");
        uint8_t* target = room(size_t(expected));
        size_t produced = 0;
        while (status != 0 && consumed < sourceSize && produced < size_t(expected)) {
            size_t out = size_t(expected) - produced;
            size_t in = sourceSize - consumed;
            status = LZ4F_decompress(context, target + produced, &out, source + consumed, &in, nullptr);
            if (LZ4F_isError(status))
                break;
            produced += out;
            consumed += in;
            if (out == 0 && in == 0)
                break;
        }
        if (LZ4F_isError(status) || produced != size_t(expected))
            malformed("an LZ4 buffer does not inflate to its declared size");
        return target;
    }

    static int64_t bitmapBytes(int64_t length) { return (length + 7) / 8; }

    const void* validity(const BufferView& view, int64_t length, int64_t nulls, const std::string& name)
    {
        if (!view.data) {
            if (nulls != 0)
                malformed("column \"" + name + "\" has nulls but no validity bitmap");
            return nullptr;
        }
        if (view.size < bitmapBytes(length))
            malformed("the validity bitmap of column \"" + name + "\" is too short");
        return view.data;
    }

    static bool isValid(const void* bitmap, int64_t row)
    {
        return !bitmap || (static_cast<const uint8_t*>(bitmap)[row / 8] >> (row % 8) & 1) != 0;
    }

    // Checks the offsets of `length` rows; returns the last one.
    template <class Offset>
    int64_t checkOffsets(const BufferView& view, int64_t length, const std::string& name)
    {
        if (length == 0 && !view.data)
            return 0;
        if (view.size / int64_t(sizeof(Offset)) < length + 1)
            malformed("the offsets of column \"" + name + "\" are too short");
        const auto* offsets = reinterpret_cast<const Offset*>(view.data);
        if (offsets[0] < 0)
            malformed("the offsets of column \"" + name + "\" start below zero");
        for (int64_t i = 0; i < length; ++i) {
            if (offsets[i + 1] < offsets[i])
                malformed("the offsets of column \"" + name + "\" run backwards");
        }
        return int64_t(offsets[length]);
    }

    template <class Offset>
    void checkTexts(const BufferView& offsetsView, const BufferView& data, const void* bitmap, int64_t length,
        const std::string& name)
    {
        if (length == 0)
            return;
        const auto* offsets = reinterpret_cast<const Offset*>(offsetsView.data);
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const auto begin = size_t(offsets[i]);
            const auto end = size_t(offsets[i + 1]);
            if (!utf8::isValid(std::string_view(reinterpret_cast<const char*>(data.data) + begin, end - begin)))
                malformed("column \"" + name + "\" holds text that is not UTF-8 (row " + std::to_string(i + 1) + ")");
        }
    }

    // Every decimal must fit its precision: DuckDB takes the column as a
    // DECIMAL of that width and cannot write, compare or sum a wider value
    // (HUGEINT's smallest value written as a 38-digit decimal is one).
    void checkDecimals(const BufferView& values, const void* bitmap, int64_t length, const Field& field)
    {
        UInt128 limit = 1;
        for (int32_t i = 0; i < field.decimalDigits; ++i)
            limit *= 10;
        const int64_t width = field.storedWidth;
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const uint8_t* stored = values.data + i * width;
            Int128 value = 0;
            switch (width) {
            case 4: value = readLittle<int32_t>(stored); break;
            case 8: value = readLittle<int64_t>(stored); break;
            default: {
                std::memcpy(&value, stored, 16);
                // A 256-bit value past 128 bits is wider than any precision held.
                const uint8_t sign = value < 0 ? 0xFF : 0x00;
                if (width == 32 && std::any_of(stored + 16, stored + 32, [&](uint8_t byte) { return byte != sign; }))
                    malformed("column \"" + field.path + "\" holds a value wider than its "
                        + std::to_string(field.decimalDigits) + " digits (row " + std::to_string(i + 1) + ")");
                break;
            }
            }
            const UInt128 magnitude = value < 0 ? UInt128(0) - UInt128(value) : UInt128(value);
            if (magnitude >= limit)
                malformed("column \"" + field.path + "\" holds the value " + decimalText(value, 0)
                    + " (unscaled), wider than its " + std::to_string(field.decimalDigits) + " digits (row "
                    + std::to_string(i + 1) + ")");
        }
    }

    template <class T>
    static T readLittle(const uint8_t* at)
    {
        T value;
        std::memcpy(&value, at, sizeof(T));
        return value;
    }

    // A time of day lies within its day (24:00:00 included, as DuckDB allows).
    void checkTimes(const BufferView& values, const void* bitmap, int64_t length, const Field& field)
    {
        const char unit = field.format.size() == 3 ? field.format[2] : 0;
        const int64_t perSecond = unit == 's' ? 1 : unit == 'm' ? 1000 : unit == 'u' ? 1000000 : 1000000000;
        const int64_t day = 86400 * perSecond;
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const int64_t value = field.byteWidth == 4 ? readLittle<int32_t>(values.data + i * 4)
                                                      : readLittle<int64_t>(values.data + i * 8);
            if (value < 0 || value > day)
                malformed("column \"" + field.path + "\" holds a time of day outside its day (row "
                    + std::to_string(i + 1) + ")");
        }
    }

    ArrowArray& newArray(int64_t length, int64_t nulls, std::vector<const void*> buffers)
    {
        ArrowArray& array = m_data->arrays.emplace_back();
        array.length = length;
        array.null_count = nulls;
        std::vector<const void*>& list = m_data->bufferLists.emplace_back(std::move(buffers));
        array.n_buffers = int64_t(list.size());
        array.buffers = list.empty() ? nullptr : list.data();
        array.release = releaseChildArray;
        return array;
    }

    void setChildren(ArrowArray& array, std::vector<ArrowArray*> children)
    {
        std::vector<ArrowArray*>& list = m_data->childLists.emplace_back(std::move(children));
        array.n_children = int64_t(list.size());
        array.children = list.empty() ? nullptr : list.data();
    }

    // --- Buffers the reader writes itself.

    // Room for `bytes` bytes (zeroed, 8-byte aligned), counted against what
    // one batch may grow to: views, list views and run ends may name the
    // same values many times over, and the bytes must justify what is made.
    uint8_t* owned(int64_t bytes)
    {
        spend(bytes);
        const size_t words = size_t(bytes + 7) / 8 + 1;
        std::unique_ptr<uint64_t[]>& storage = m_data->owned.emplace_back(new uint64_t[words]());
        return reinterpret_cast<uint8_t*>(storage.get());
    }

    // A copy of `view` with the bytes of each value reversed, the values'
    // parts being `groups` bytes long in turn (an interval's two or three
    // numbers): big-endian numbers as this machine reads them.
    BufferView swapped(const BufferView& view, const std::vector<int>& groups)
    {
        if (!view.data || !m_bigEndian)
            return view;
        uint8_t* out = owned(view.size);
        std::memcpy(out, view.data, size_t(view.size));
        size_t group = 0;
        for (int64_t at = 0; at < view.size;) {
            const int size = groups[group];
            if (at + size > view.size)
                break;
            std::reverse(out + at, out + at + size);
            at += size;
            group = (group + 1) % groups.size();
        }
        return {out, view.size};
    }

    // How the numbers of one value of a fixed-width field are laid out, for
    // swapping; empty for bytes that are no numbers.
    static std::vector<int> numberGroups(const Field& field)
    {
        if (field.conversion == Conversion::dayTime)
            return {4, 4};
        if (field.format == "tin" && field.conversion == Conversion::none)
            return {4, 4, 8};
        if (field.format.starts_with("w:") || field.storedWidth <= 1)
            return {};
        return {int(field.storedWidth)};
    }

    // The 1-bit validity of `length` values, all set except where `isNull`.
    template <class IsNull>
    const void* bitmapOf(int64_t length, IsNull isNull, int64_t& nulls)
    {
        uint8_t* bits = owned(bitmapBytes(length));
        nulls = 0;
        for (int64_t i = 0; i < length; ++i) {
            if (isNull(i))
                ++nulls;
            else
                bits[i / 8] = uint8_t(bits[i / 8] | (1 << (i % 8)));
        }
        return bits;
    }

    // --- Gathering: the values of a handed-out array at chosen positions.

    // The values of `source` (handed out as `field`) at `positions`, a
    // position below zero giving NULL. All positions lie inside `source`.
    // The rows a gather picks: a position in the source each, or -1 for NULL.
    struct Picked {
        const std::vector<int64_t>& positions;
        const void* sourceBits;

        [[nodiscard]] int64_t length() const { return int64_t(positions.size()); }
        [[nodiscard]] int64_t at(int64_t i) const { return positions[size_t(i)]; }
        [[nodiscard]] bool isNull(int64_t i) const { return at(i) < 0 || !isValid(sourceBits, at(i)); }
    };

    ArrowArray* take(const Field& field, const ArrowArray& source, const std::vector<int64_t>& positions, int depth)
    {
        if (depth > 64)
            malformed("a record batch nests more than 64 levels deep");
        const Picked picked{positions, source.n_buffers > 0 ? source.buffers[0] : nullptr};
        switch (field.layout) {
        case Layout::null:
            return &newArray(picked.length(), picked.length(), {});
        case Layout::bits:
        case Layout::fixed:
            return takeFixed(field, source, picked);
        case Layout::binary32:
        case Layout::binary64:
            return takeBinary(field.layout == Layout::binary64, source, picked);
        case Layout::list32:
        case Layout::list64:
            return takeList(field, source, picked, depth);
        case Layout::fixedList:
            return takeFixedList(field, source, picked, depth);
        case Layout::structure:
            return takeStruct(field, source, picked, depth);
        case Layout::sparseUnion:
            return takeSparseUnion(field, source, picked, depth);
        default:
            break;
        }
        malformed("a column has an unknown layout");
    }

    const void* bitmapOf(const Picked& picked, int64_t& nulls)
    {
        return bitmapOf(picked.length(), [&picked](int64_t i) { return picked.isNull(i); }, nulls);
    }

    ArrowArray* takeFixed(const Field& field, const ArrowArray& source, const Picked& picked)
    {
        const int64_t length = picked.length();
        int64_t nulls = 0;
        const void* bits = bitmapOf(picked, nulls);
        const auto* from = static_cast<const uint8_t*>(source.buffers[1]);
        uint8_t* values = nullptr;
        if (field.layout == Layout::bits) {
            values = owned(bitmapBytes(length));
            for (int64_t i = 0; i < length; ++i)
                if (!picked.isNull(i) && isValid(from, picked.at(i)))
                    values[i / 8] = uint8_t(values[i / 8] | (1 << (i % 8)));
        } else {
            values = owned(length * field.byteWidth);
            for (int64_t i = 0; i < length; ++i)
                if (picked.at(i) >= 0)
                    std::memcpy(values + i * field.byteWidth, from + picked.at(i) * field.byteWidth,
                        size_t(field.byteWidth));
        }
        ArrowArray& array = newArray(length, nulls, {bits, values});
        array.dictionary = source.dictionary;
        return &array;
    }

    // The offset of element `i` in a source's 32- or 64-bit offsets.
    static int64_t offsetIn(const ArrowArray& source, bool wide, int64_t i)
    {
        return wide ? static_cast<const int64_t*>(source.buffers[1])[i]
                    : int64_t(static_cast<const int32_t*>(source.buffers[1])[i]);
    }

    ArrowArray* takeBinary(bool wide, const ArrowArray& source, const Picked& picked)
    {
        const int64_t length = picked.length();
        int64_t total = 0;
        for (int64_t i = 0; i < length; ++i)
            if (!picked.isNull(i))
                total += offsetIn(source, wide, picked.at(i) + 1) - offsetIn(source, wide, picked.at(i));
        if (!wide && total > std::numeric_limits<int32_t>::max())
            throw EngineFailure(errorcode::fileTooLarge, "The Arrow data's texts expand past 2 GB in one column");
        int64_t nulls = 0;
        const void* bits = bitmapOf(picked, nulls);
        uint8_t* offsets = owned((length + 1) * (wide ? 8 : 4));
        uint8_t* data = owned(total);
        int64_t at = 0;
        for (int64_t i = 0; i <= length; ++i) {
            if (wide)
                reinterpret_cast<int64_t*>(offsets)[i] = at;
            else
                reinterpret_cast<int32_t*>(offsets)[i] = int32_t(at);
            if (i == length || picked.isNull(i))
                continue;
            const int64_t begin = offsetIn(source, wide, picked.at(i));
            const int64_t size = offsetIn(source, wide, picked.at(i) + 1) - begin;
            std::memcpy(data + at, static_cast<const uint8_t*>(source.buffers[2]) + begin, size_t(size));
            at += size;
        }
        return &newArray(length, nulls, {bits, offsets, data});
    }

    ArrowArray* takeList(const Field& field, const ArrowArray& source, const Picked& picked, int depth)
    {
        const bool wide = field.layout == Layout::list64;
        int64_t nulls = 0;
        const void* bits = bitmapOf(picked, nulls);
        const auto [offsets, elements] =
            gatheredLists(picked.length(), wide, [&](int64_t i) -> std::optional<std::pair<int64_t, int64_t>> {
                if (picked.isNull(i))
                    return std::nullopt;
                return std::pair{offsetIn(source, wide, picked.at(i)), offsetIn(source, wide, picked.at(i) + 1)};
            });
        ArrowArray& array = newArray(picked.length(), nulls, {bits, offsets});
        setChildren(array, {take(field.children.front(), *source.children[0], elements, depth + 1)});
        return &array;
    }

    ArrowArray* takeFixedList(const Field& field, const ArrowArray& source, const Picked& picked, int depth)
    {
        std::vector<int64_t> elements;
        for (int64_t i = 0; i < picked.length(); ++i) {
            charge(field.listSize);
            for (int64_t e = 0; e < field.listSize; ++e)
                elements.push_back(picked.at(i) < 0 ? -1 : picked.at(i) * field.listSize + e);
        }
        int64_t nulls = 0;
        const void* bits = bitmapOf(picked, nulls);
        ArrowArray& array = newArray(picked.length(), nulls, {bits});
        setChildren(array, {take(field.children.front(), *source.children[0], elements, depth + 1)});
        return &array;
    }

    ArrowArray* takeStruct(const Field& field, const ArrowArray& source, const Picked& picked, int depth)
    {
        int64_t nulls = 0;
        const void* bits = bitmapOf(picked, nulls);
        std::vector<ArrowArray*> children;
        for (size_t c = 0; c < field.children.size(); ++c)
            children.push_back(take(field.children[c], *source.children[c], picked.positions, depth + 1));
        ArrowArray& array = newArray(picked.length(), nulls, {bits});
        setChildren(array, std::move(children));
        return &array;
    }

    // A union has no validity of its own: NULL is a member's NULL.
    ArrowArray* takeSparseUnion(const Field& field, const ArrowArray& source, const Picked& picked, int depth)
    {
        uint8_t* types = owned(picked.length());
        const auto* from = static_cast<const uint8_t*>(source.buffers[0]);
        for (int64_t i = 0; i < picked.length(); ++i)
            types[i] = picked.at(i) < 0 ? 0 : from[picked.at(i)];
        std::vector<ArrowArray*> children;
        for (size_t c = 0; c < field.children.size(); ++c)
            children.push_back(take(field.children[c], *source.children[c], picked.positions, depth + 1));
        ArrowArray& array = newArray(picked.length(), 0, {types});
        setChildren(array, std::move(children));
        return &array;
    }

    // Lists made anew of the element ranges [begin, end) that `rangeOf` gives
    // each of `length` rows (nothing for a row without elements): their
    // offsets, 64-bit when `wide`, and the positions of their elements in turn.
    template <class RangeOf>
    std::pair<const uint8_t*, std::vector<int64_t>> gatheredLists(int64_t length, bool wide, RangeOf rangeOf)
    {
        std::vector<int64_t> elements;
        uint8_t* offsets = owned((length + 1) * (wide ? 8 : 4));
        for (int64_t i = 0; i <= length; ++i) {
            const auto at = int64_t(elements.size());
            if (!wide && at > std::numeric_limits<int32_t>::max())
                throw EngineFailure(errorcode::fileTooLarge, "The Arrow data's lists expand past 2^31 values in one column");
            if (wide)
                reinterpret_cast<int64_t*>(offsets)[i] = at;
            else
                reinterpret_cast<int32_t*>(offsets)[i] = int32_t(at);
            if (i == length)
                break;
            const std::optional<std::pair<int64_t, int64_t>> range = rangeOf(i);
            if (!range)
                continue;
            charge(range->second - range->first);
            for (int64_t e = range->first; e < range->second; ++e)
                elements.push_back(e);
        }
        return {offsets, std::move(elements)};
    }

    // Counts the positions a gathering lists (`values` more) against the
    // batch's bound.
    void charge(int64_t values)
    {
        if (values > ArrowIPCReader::maximumExpandedBatch / 8)
            spend(ArrowIPCReader::maximumExpandedBatch);
        spend(values * 8);
    }

    void spend(int64_t bytes)
    {
        if (bytes < 0 || bytes > ArrowIPCReader::maximumExpandedBatch - m_made)
            throw EngineFailure(errorcode::fileTooLarge,
                "The Arrow data expands past " + std::to_string(ArrowIPCReader::maximumExpandedBatch)
                    + " bytes in one batch as it is read, more than can be read");
        m_made += bytes;
    }

    // --- Decoding.

    ArrowArray* decode(const Field& field, int depth)
    {
        if (depth > 64)
            malformed("a record batch nests more than 64 levels deep");
        const auto [length, nulls] = nextNode();
        switch (field.layout) {
        case Layout::null:
            return &newArray(length, length, {});
        case Layout::bits:
        case Layout::fixed:
            return decodeFixed(field, length, nulls, depth);
        case Layout::binary32:
        case Layout::binary64:
            return decodeBinary(field, length, nulls);
        case Layout::view:
            return decodeViews(field, length, nulls);
        case Layout::list32:
        case Layout::list64:
            return decodeList(field, length, nulls, depth);
        case Layout::listView32:
        case Layout::listView64:
            return decodeListViews(field, length, nulls, depth);
        case Layout::fixedList:
            return decodeFixedList(field, length, nulls, depth);
        case Layout::structure:
            return decodeStruct(field, length, nulls, depth);
        case Layout::sparseUnion:
        case Layout::denseUnion:
            return decodeUnion(field, length, depth);
        case Layout::runEnd:
            return decodeRunEnds(field, length, nulls, depth);
        }
        malformed("a column has an unknown layout");
    }

    // Bits and fixed-width values, checked, byte-swapped and widened to the
    // width they are handed out with; a dictionary's indices inside another
    // field become the dictionary's values.
    ArrowArray* decodeFixed(const Field& field, int64_t length, int64_t nulls, int depth)
    {
        const std::string& name = field.path;
        const void* bitmap = validity(nextBuffer(1), length, nulls, name);
        const int64_t stored = field.layout == Layout::bits ? 0 : field.storedWidth;
        BufferView values = nextBuffer(field.layout == Layout::bits ? 1 : std::min<int64_t>(stored, 8));
        int64_t needed = bitmapBytes(length);
        if (field.layout == Layout::fixed && __builtin_mul_overflow(length, stored, &needed))
            malformed("the values of column \"" + name + "\" would exceed any file");
        if (needed > 0 && values.size < needed)
            malformed("the values of column \"" + name + "\" are too short");
        if (field.layout == Layout::fixed && needed > 0) {
            if (const std::vector<int> groups = numberGroups(field); !groups.empty())
                values = swapped(values, groups);
        }
        if (field.decimalDigits > 0)
            checkDecimals(values, bitmap, length, field);
        if (field.format.starts_with("tt"))
            checkTimes(values, bitmap, length, field);
        if (field.nanosecondInstants && needed > 0)
            bitmap = withoutNotATime(values, bitmap, length, nulls);
        if (field.conversion != Conversion::none && needed > 0)
            values = converted(values, bitmap, length, field);
        ArrowArray& array = newArray(length, nulls, {bitmap, values.data ? values.data : zeros});
        if (!field.dictionaryId)
            return &array;
        const Dictionary& dictionary = attachDictionary(array, field, bitmap);
        if (!field.decodedDictionary)
            return &array;
        // Inside another field a dictionary is handed out as its values.
        charge(length);
        std::vector<int64_t> positions(size_t(length), -1);
        for (int64_t i = 0; i < length; ++i)
            if (isValid(bitmap, i))
                positions[size_t(i)] = indexAt(array, field, i);
        return take(handedOut(*field.values), *dictionary.values, positions, depth + 1);
    }

    ArrowArray* decodeBinary(const Field& field, int64_t length, int64_t nulls)
    {
        const std::string& name = field.path;
        const bool wide = field.layout == Layout::binary64;
        const void* bitmap = validity(nextBuffer(1), length, nulls, name);
        const BufferView offsets = swapped(nextBuffer(wide ? 8 : 4), {wide ? 8 : 4});
        const BufferView data = nextBuffer(1);
        const int64_t end = wide ? checkOffsets<int64_t>(offsets, length, name) : checkOffsets<int32_t>(offsets, length, name);
        if (end > data.size)
            malformed("the offsets of column \"" + name + "\" point past its data");
        if (field.utf8)
            wide ? checkTexts<int64_t>(offsets, data, bitmap, length, name)
                 : checkTexts<int32_t>(offsets, data, bitmap, length, name);
        return &newArray(length, nulls, {bitmap, offsets.data ? offsets.data : zeros, data.data ? data.data : zeros});
    }

    ArrowArray* decodeList(const Field& field, int64_t length, int64_t nulls, int depth)
    {
        const std::string& name = field.path;
        const bool wide = field.layout == Layout::list64;
        const void* bitmap = validity(nextBuffer(1), length, nulls, name);
        const BufferView offsets = swapped(nextBuffer(wide ? 8 : 4), {wide ? 8 : 4});
        const int64_t end = wide ? checkOffsets<int64_t>(offsets, length, name) : checkOffsets<int32_t>(offsets, length, name);
        ArrowArray* child = decode(field.children.front(), depth + 1);
        if (end > child->length)
            malformed("the offsets of column \"" + name + "\" point past its values");
        if (field.format == "+m")
            checkMapEntries(*child, offsets, bitmap, length, field);
        ArrowArray& array = newArray(length, nulls, {bitmap, offsets.data ? offsets.data : zeros});
        setChildren(array, {child});
        return &array;
    }

    ArrowArray* decodeFixedList(const Field& field, int64_t length, int64_t nulls, int depth)
    {
        const void* bitmap = validity(nextBuffer(1), length, nulls, field.path);
        ArrowArray* child = decode(field.children.front(), depth + 1);
        if (field.listSize > 0 && child->length / field.listSize < length)
            malformed("column \"" + field.path + "\" has fewer values than its lists need");
        ArrowArray& array = newArray(length, nulls, {bitmap});
        setChildren(array, {child});
        return &array;
    }

    ArrowArray* decodeStruct(const Field& field, int64_t length, int64_t nulls, int depth)
    {
        const void* bitmap = validity(nextBuffer(1), length, nulls, field.path);
        std::vector<ArrowArray*> children;
        for (const Field& childField : field.children) {
            ArrowArray* child = decode(childField, depth + 1);
            if (child->length < length)
                malformed("a field of column \"" + field.path + "\" is shorter than the column");
            children.push_back(child);
        }
        ArrowArray& array = newArray(length, nulls, {bitmap});
        setChildren(array, std::move(children));
        return &array;
    }

    // The most negative value of a nanosecond timestamp, which DuckDB cannot
    // hold and which stands for "not a time", as NULL: the validity of
    // `length` values with those cleared (`nulls` counting them too).
    const void* withoutNotATime(const BufferView& values, const void* bitmap, int64_t length, int64_t& nulls)
    {
        uint8_t* bits = nullptr;
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i) || readLittle<int64_t>(values.data + i * 8) != std::numeric_limits<int64_t>::min())
                continue;
            if (!bits) {
                bits = owned(bitmapBytes(length));
                if (bitmap)
                    std::memcpy(bits, bitmap, size_t(bitmapBytes(length)));
                else
                    std::memset(bits, 0xFF, size_t(bitmapBytes(length)));
            }
            bits[i / 8] = uint8_t(bits[i / 8] & ~(1 << (i % 8)));
            ++nulls;
        }
        return bits ? bits : bitmap;
    }

    // The values of a fixed-width field as they are handed out (Conversion).
    BufferView converted(const BufferView& values, const void* bitmap, int64_t length, const Field& field)
    {
        uint8_t* out = owned(length * field.byteWidth);
        for (int64_t i = 0; i < length; ++i) {
            const uint8_t* from = values.data + i * field.storedWidth;
            uint8_t* to = out + i * field.byteWidth;
            switch (field.conversion) {
            case Conversion::halfFloat: {
                const float value = halfToFloat(readLittle<uint16_t>(from));
                std::memcpy(to, &value, 4);
                break;
            }
            case Conversion::dayTime: {
                const int32_t days = readLittle<int32_t>(from);
                const int64_t nanoseconds = int64_t(readLittle<int32_t>(from + 4)) * 1000000;
                std::memcpy(to + 4, &days, 4);
                std::memcpy(to + 8, &nanoseconds, 8);
                break;
            }
            case Conversion::duration:
                if (isValid(bitmap, i))
                    writeDuration(readLittle<int64_t>(from), field, i, to);
                break;
            case Conversion::floorDivided: {
                const int64_t stored = readLittle<int64_t>(from);
                const int64_t value = stored / field.unit - (stored % field.unit < 0 ? 1 : 0);
                if (field.byteWidth == 8) {
                    std::memcpy(to, &value, 8);
                } else if (isValid(bitmap, i)) {
                    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
                        unsupportedColumn(field, "date64", "its value " + std::to_string(stored) + " (row "
                            + std::to_string(i + 1) + ") lies millions of years away, further than a date reaches");
                    const auto days = int32_t(value);
                    std::memcpy(to, &days, 4);
                }
                break;
            }
            case Conversion::narrowDecimal:
            case Conversion::none:
                std::memcpy(to, from, size_t(field.byteWidth));
                break;
            }
        }
        return {out, length * field.byteWidth};
    }

    // A duration of `value` units as an interval of days and nanoseconds:
    // nanoseconds alone where they hold it (292 years each way), which
    // DuckDB writes as hours, else whole days and the rest, both of the
    // duration's sign. Past what 32-bit days hold (5.8 million years) the
    // column cannot be read.
    static void writeDuration(int64_t value, const Field& field, int64_t row, uint8_t* to)
    {
        const int64_t perDay = 86400 * field.unit;
        const int64_t nanosecondsPerUnit = 1000000000 / field.unit;
        int64_t days = 0;
        int64_t nanoseconds = 0;
        if (__builtin_mul_overflow(value, nanosecondsPerUnit, &nanoseconds)) {
            days = value / perDay;
            nanoseconds = (value % perDay) * nanosecondsPerUnit;
        }
        if (days < std::numeric_limits<int32_t>::min() || days > std::numeric_limits<int32_t>::max()) {
            const std::string unit = field.unit == 1 ? "s" : field.unit == 1000 ? "ms" : "us";
            unsupportedColumn(field, "duration[" + unit + "]", "its value " + std::to_string(value) + " (row "
                + std::to_string(row + 1) + ") is longer than an interval holds (5.8 million years)");
        }
        const auto wholeDays = int32_t(days);
        std::memcpy(to + 4, &wholeDays, 4);
        std::memcpy(to + 8, &nanoseconds, 8);
    }

    static float halfToFloat(uint16_t half)
    {
        const uint32_t sign = uint32_t(half >> 15) << 31;
        const uint32_t exponent = (half >> 10) & 0x1F;
        uint32_t mantissa = half & 0x3FF;
        uint32_t bits = 0;
        if (exponent == 0x1F) {
            bits = sign | 0x7F800000u | (mantissa << 13); // infinity, NaN
        } else if (exponent != 0) {
            bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
        } else if (mantissa != 0) {
            // A subnormal half is a normal float.
            int shift = 0;
            while (!(mantissa & 0x400)) {
                mantissa <<= 1;
                ++shift;
            }
            bits = sign | (uint32_t(113 - shift) << 23) | ((mantissa & 0x3FF) << 13);
        } else {
            bits = sign;
        }
        float value = 0;
        std::memcpy(&value, &bits, 4);
        return value;
    }

    // Binary and text views: 16 bytes per value, its length and either the
    // bytes themselves (up to 12) or their first four, a data buffer and an
    // offset in it. Handed out as a large binary or text.
    ArrowArray* decodeViews(const Field& field, int64_t length, int64_t nulls)
    {
        const std::string& name = field.path;
        const void* bitmap = validity(nextBuffer(1), length, nulls, name);
        const BufferView views = nextBuffer(8);
        if (views.size / 16 < length)
            malformed("the views of column \"" + name + "\" are too short");
        if (m_variadicIndex >= m_variadic.count)
            malformed("a record batch does not say how many data buffers the views of column \"" + name + "\" have");
        const auto dataCount = m_variadic.bytes.read<int64_t>(m_variadic.element(m_variadicIndex++));
        if (dataCount < 0 || dataCount > int64_t(m_buffers.count))
            malformed("column \"" + name + "\" names " + std::to_string(dataCount) + " data buffers");
        std::vector<BufferView> data;
        for (int64_t i = 0; i < dataCount; ++i)
            data.push_back(nextBuffer(1));
        const auto number = [&](const uint8_t* at) {
            int32_t value = readLittle<int32_t>(at);
            if (m_bigEndian)
                value = int32_t(__builtin_bswap32(uint32_t(value)));
            return value;
        };
        // Where each value's bytes are, checked, before anything is copied.
        std::vector<std::pair<const uint8_t*, int32_t>> values(size_t(length), {nullptr, 0});
        int64_t total = 0;
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const uint8_t* view = views.data + i * 16;
            const int32_t size = number(view);
            if (size < 0)
                malformed("column \"" + name + "\" holds a value of negative length (row " + std::to_string(i + 1) + ")");
            if (size <= 12) {
                values[size_t(i)] = {view + 4, size};
            } else {
                const int32_t buffer = number(view + 8);
                const int32_t offset = number(view + 12);
                if (buffer < 0 || buffer >= dataCount || offset < 0 || int64_t(offset) + size > data[size_t(buffer)].size)
                    malformed("a view of column \"" + name + "\" points outside its data (row " + std::to_string(i + 1) + ")");
                const uint8_t* bytes = data[size_t(buffer)].data + offset;
                if (std::memcmp(bytes, view + 4, 4) != 0)
                    malformed("a view of column \"" + name + "\" does not begin as its value does (row "
                        + std::to_string(i + 1) + ")");
                values[size_t(i)] = {bytes, size};
            }
            total += size;
        }
        // Bounded before any text is checked: many views may name one long
        // value, and checking each would take as long as copying them all.
        auto* offsets = reinterpret_cast<int64_t*>(owned((length + 1) * 8));
        uint8_t* bytes = owned(total);
        int64_t at = 0;
        for (int64_t i = 0; i < length; ++i) {
            offsets[i] = at;
            const auto [value, size] = values[size_t(i)];
            if (field.utf8 && !utf8::isValid(std::string_view(reinterpret_cast<const char*>(value), size_t(size))))
                malformed("column \"" + name + "\" holds text that is not UTF-8 (row " + std::to_string(i + 1) + ")");
            if (size > 0)
                std::memcpy(bytes + at, value, size_t(size));
            at += size;
        }
        offsets[length] = at;
        return &newArray(length, nulls, {bitmap, offsets, bytes});
    }

    // List views: an offset and a size per list, into the child, in any
    // order and overlapping. Handed out as lists of their elements in turn.
    ArrowArray* decodeListViews(const Field& field, int64_t length, int64_t nulls, int depth)
    {
        const std::string& name = field.path;
        const bool wide = field.layout == Layout::listView64;
        const void* bitmap = validity(nextBuffer(1), length, nulls, name);
        const BufferView offsets = swapped(nextBuffer(wide ? 8 : 4), {wide ? 8 : 4});
        const BufferView sizes = swapped(nextBuffer(wide ? 8 : 4), {wide ? 8 : 4});
        const int64_t width = wide ? 8 : 4;
        if (length > 0 && (offsets.size / width < length || sizes.size / width < length))
            malformed("the offsets or sizes of column \"" + name + "\" are too short");
        ArrowArray* child = decode(field.children.front(), depth + 1);
        const auto at = [&](const BufferView& view, int64_t i) {
            return wide ? readLittle<int64_t>(view.data + i * 8) : int64_t(readLittle<int32_t>(view.data + i * 4));
        };
        const Field list = handedOut(field);
        const auto [out, elements] = gatheredLists(length, wide, [&](int64_t i) -> std::optional<std::pair<int64_t, int64_t>> {
            if (!isValid(bitmap, i))
                return std::nullopt;
            const int64_t offset = at(offsets, i);
            const int64_t size = at(sizes, i);
            if (offset < 0 || size < 0 || size > child->length - offset)
                malformed("a list of column \"" + name + "\" lies outside its values (row " + std::to_string(i + 1) + ")");
            return std::pair{offset, offset + size};
        });
        ArrowArray& array = newArray(length, nulls, {bitmap, out});
        setChildren(array, {take(list.children.front(), *child, elements, depth + 1)});
        return &array;
    }

    // Run-end encoding: the end of each run and its value. Handed out as
    // the values, one per row.
    ArrowArray* decodeRunEnds(const Field& field, int64_t length, int64_t nulls, int depth)
    {
        const std::string& name = field.path;
        if (nulls != 0)
            malformed("the run-end encoded column \"" + name + "\" counts nulls of its own");
        ArrowArray* ends = decode(field.children[0], depth + 1);
        ArrowArray* values = decode(field.children[1], depth + 1);
        if (ends->null_count != 0 || (ends->buffers[0] && !allSet(ends->buffers[0], ends->length)))
            malformed("the run ends of column \"" + name + "\" hold nulls");
        if (ends->length != values->length)
            malformed("column \"" + name + "\" has " + std::to_string(ends->length) + " run ends for "
                + std::to_string(values->length) + " values");
        const Field& endField = field.children[0];
        const auto endAt = [&](int64_t i) -> int64_t {
            const auto* data = static_cast<const uint8_t*>(ends->buffers[1]);
            if (endField.byteWidth == 2)
                return readLittle<int16_t>(data + i * 2);
            if (endField.byteWidth == 4)
                return readLittle<int32_t>(data + i * 4);
            return readLittle<int64_t>(data + i * 8);
        };
        charge(length);
        std::vector<int64_t> positions;
        positions.reserve(size_t(length));
        int64_t previous = 0;
        for (int64_t run = 0; run < ends->length && int64_t(positions.size()) < length; ++run) {
            const int64_t end = endAt(run);
            if (end <= previous)
                malformed("the run ends of column \"" + name + "\" do not increase (run " + std::to_string(run + 1) + ")");
            for (int64_t row = previous; row < end && row < length; ++row)
                positions.push_back(run);
            previous = end;
        }
        if (int64_t(positions.size()) < length)
            malformed("the runs of column \"" + name + "\" end before its " + std::to_string(length) + " rows do");
        return take(handedOut(field.children[1]), *values, positions, depth + 1);
    }

    static bool allSet(const void* bitmap, int64_t length)
    {
        for (int64_t i = 0; i < length; ++i)
            if (!isValid(bitmap, i))
                return false;
        return true;
    }

    // Unions: a type id per row naming the member that holds its value;
    // a dense union's members hold only their own values, at the offsets it
    // gives. Handed out as a sparse union whose type ids are the members'
    // places (DuckDB's union numbers its members so).
    ArrowArray* decodeUnion(const Field& field, int64_t length, int depth)
    {
        const std::string& name = field.path;
        const bool dense = field.layout == Layout::denseUnion;
        // Before version 5 of the format a union had a validity buffer too.
        if (m_version < 4)
            (void)nextBuffer(1);
        const BufferView types = nextBuffer(1);
        const BufferView offsets = dense ? swapped(nextBuffer(4), {4}) : BufferView{};
        if (length > 0 && (types.size < length || (dense && offsets.size / 4 < length)))
            malformed("the type ids or offsets of column \"" + name + "\" are too short");
        std::vector<ArrowArray*> members;
        for (const Field& member : field.children) {
            ArrowArray* child = decode(member, depth + 1);
            if (!dense && child->length < length)
                malformed("a member of column \"" + name + "\" is shorter than the column");
            members.push_back(child);
        }
        uint8_t* places = owned(length);
        for (int64_t i = 0; i < length; ++i) {
            const auto id = int32_t(int8_t(types.data[i]));
            const auto found = std::find(field.typeIds.begin(), field.typeIds.end(), id);
            if (found == field.typeIds.end())
                malformed("column \"" + name + "\" names a union member that does not exist (row " + std::to_string(i + 1) + ")");
            places[i] = uint8_t(found - field.typeIds.begin());
            if (dense) {
                const int32_t offset = readLittle<int32_t>(offsets.data + i * 4);
                if (offset < 0 || offset >= members[places[i]]->length)
                    malformed("column \"" + name + "\" points past the values of a union member (row "
                        + std::to_string(i + 1) + ")");
            }
        }
        if (dense) {
            const Field shown = handedOut(field);
            for (size_t m = 0; m < members.size(); ++m) {
                charge(length);
                std::vector<int64_t> positions(size_t(length), -1);
                for (int64_t i = 0; i < length; ++i)
                    if (places[i] == m)
                        positions[size_t(i)] = readLittle<int32_t>(offsets.data + i * 4);
                members[m] = take(shown.children[m], *members[m], positions, depth + 1);
            }
        }
        ArrowArray& array = newArray(length, 0, {places});
        setChildren(array, std::move(members));
        return &array;
    }

    // A map's keys are never NULL, nor are its entries.
    void checkMapEntries(const ArrowArray& entries, const BufferView& offsets, const void* bitmap, int64_t length,
        const Field& field)
    {
        const ArrowArray& keys = *entries.children[0];
        const void* entryBits = entries.buffers[0];
        const void* keyBits = keys.n_buffers > 0 ? keys.buffers[0] : nullptr;
        const bool wide = field.layout == Layout::list64;
        for (int64_t i = 0; i < length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const int64_t begin = wide ? readLittle<int64_t>(offsets.data + i * 8) : readLittle<int32_t>(offsets.data + i * 4);
            const int64_t end = wide ? readLittle<int64_t>(offsets.data + (i + 1) * 8)
                                     : readLittle<int32_t>(offsets.data + (i + 1) * 4);
            for (int64_t e = begin; e < end; ++e) {
                if (!isValid(entryBits, e) || (keys.n_buffers == 0) || !isValid(keyBits, e))
                    malformed("the map column \"" + field.path + "\" has an entry without a key (row "
                        + std::to_string(i + 1) + ")");
            }
        }
    }

    // Every index names a value of the dictionary, compared in its own type:
    // an unsigned 64-bit index of 2^63 or more is no negative number.
    template <class Index>
    void checkIndices(const ArrowArray& array, const void* bitmap, int64_t dictionaryLength, const std::string& name)
    {
        const auto* indices = static_cast<const Index*>(array.buffers[1]);
        for (int64_t i = 0; i < array.length; ++i) {
            if (!isValid(bitmap, i))
                continue;
            const Index index = indices[i];
            bool inside = false;
            if constexpr (std::is_signed_v<Index>)
                inside = index >= 0 && int64_t(index) < dictionaryLength;
            else
                inside = uint64_t(index) < uint64_t(dictionaryLength);
            if (!inside)
                malformed("column \"" + name + "\" refers to dictionary value " + std::to_string(index) + " of "
                    + std::to_string(dictionaryLength) + " (row " + std::to_string(i + 1) + ")");
        }
    }

    // The dictionary index at row `i` (checked by attachDictionary).
    static int64_t indexAt(const ArrowArray& array, const Field& field, int64_t i)
    {
        const auto* data = static_cast<const uint8_t*>(array.buffers[1]);
        const bool isSigned = field.format == "c" || field.format == "s" || field.format == "i" || field.format == "l";
        switch (field.byteWidth) {
        case 1: return isSigned ? int64_t(readLittle<int8_t>(data + i)) : int64_t(readLittle<uint8_t>(data + i));
        case 2: return isSigned ? int64_t(readLittle<int16_t>(data + i * 2)) : int64_t(readLittle<uint16_t>(data + i * 2));
        case 4: return isSigned ? int64_t(readLittle<int32_t>(data + i * 4)) : int64_t(readLittle<uint32_t>(data + i * 4));
        default: return int64_t(readLittle<uint64_t>(data + i * 8));
        }
    }

    const Dictionary& attachDictionary(ArrowArray& array, const Field& field, const void* bitmap)
    {
        const auto found = m_dictionaries.find(*field.dictionaryId);
        if (found == m_dictionaries.end())
            malformed("column \"" + field.path + "\" uses a dictionary the file never sent");
        if (!field.values || typeSignature(*field.values) != found->second.type)
            malformed("column \"" + field.path + "\" shares dictionary " + std::to_string(*field.dictionaryId)
                + " with a column of another type");
        const int64_t size = found->second.values->length;
        switch (field.byteWidth) {
        case 1:
            field.format == "c" ? checkIndices<int8_t>(array, bitmap, size, field.path)
                                : checkIndices<uint8_t>(array, bitmap, size, field.path);
            break;
        case 2:
            field.format == "s" ? checkIndices<int16_t>(array, bitmap, size, field.path)
                                : checkIndices<uint16_t>(array, bitmap, size, field.path);
            break;
        case 4:
            field.format == "i" ? checkIndices<int32_t>(array, bitmap, size, field.path)
                                : checkIndices<uint32_t>(array, bitmap, size, field.path);
            break;
        default:
            field.format == "l" ? checkIndices<int64_t>(array, bitmap, size, field.path)
                                : checkIndices<uint64_t>(array, bitmap, size, field.path);
            break;
        }
        array.dictionary = const_cast<ArrowArray*>(found->second.values);
        m_data->dictionaries.push_back(found->second.data);
        return found->second;
    }

    fbread::Vector m_nodes;
    fbread::Vector m_buffers;
    fbread::Vector m_variadic;
    Bytes m_body;
    const std::map<int64_t, Dictionary>& m_dictionaries;
    ReadBudget& m_budget;
    std::shared_ptr<BatchData> m_data;
    int64_t m_length = 0;
    int8_t m_codec = -1;
    bool m_bigEndian = false;
    int16_t m_version = 4;
    uint32_t m_nodeIndex = 0;
    uint32_t m_bufferIndex = 0;
    uint32_t m_variadicIndex = 0;
    int64_t m_made = 0;
    int64_t m_inflated = 0;
};

// A message: its header table (in `metadata`), type and body.
struct Message {
    int16_t version = 4;
    uint8_t headerType = 0;
    IPCBytes::Piece metadata;
    std::optional<Table> header;
    IPCBytes::Piece body;
};

void releaseBatch(ArrowArray* array)
{
    delete static_cast<std::shared_ptr<const BatchData>*>(array->private_data);
    array->release = nullptr;
}

void exportBatch(std::shared_ptr<const BatchData> data, const ArrowArray& root, ArrowArray* out)
{
    *out = root;
    out->private_data = new std::shared_ptr<const BatchData>(std::move(data));
    out->release = releaseBatch;
}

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

} // namespace

// --- IPCBytes.

std::shared_ptr<const IPCBytes> IPCBytes::openFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        throw EngineFailure(error == ENOENT ? errorcode::fileNotFound : errorcode::fileUnreadable,
            "The file \"" + path + "\" cannot be read: " + std::strerror(error), {{"path", path}});
    }
    struct ::stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        throw EngineFailure(errorcode::fileUnreadable, "\"" + path + "\" is not a file", {{"path", path}});
    }
    return std::make_shared<FileBytes>(descriptor, status, path);
}

std::shared_ptr<const IPCBytes> IPCBytes::hold(std::vector<uint8_t> bytes)
{
    return std::make_shared<HeldBytes>(std::move(bytes));
}

// --- The reader.

struct ArrowIPCReader::Impl {
    std::shared_ptr<const IPCBytes> bytes;
    uint64_t size = 0;
    ReadBudget budget{0};
    std::vector<Field> fields;
    // The fields as their arrays are handed out (handedOut).
    std::vector<Field> shown;
    bool bigEndian = false;
    std::map<int64_t, Dictionary> dictionaries;
    // File: the record batch blocks (offset, metadata length, body length).
    bool isFile = false;
    std::vector<std::tuple<int64_t, int32_t, int64_t>> batchBlocks;
    size_t nextBlock = 0;
    // Stream: where the next message begins; at the end once the marker is read.
    uint64_t position = 0;
    bool ended = false;

    // The message whose prefix begins at `at`, with a body of `bodyLength`
    // bytes (or as the message says when negative), all before `limit`;
    // `next` gets the position after its body. Nothing for the
    // end-of-stream marker.
    std::optional<Message> readMessage(uint64_t at, uint64_t limit, int64_t bodyLength, uint64_t* next)
    {
        if (limit < at + 4)
            malformed("a message's length runs past the end of the file");
        const IPCBytes::Piece head = bytes->read(at, std::min<uint64_t>(8, limit - at));
        const Bytes prefixBytes{head.data, head.size};
        auto length = prefixBytes.read<int32_t>(0);
        uint64_t prefix = 4;
        if (uint32_t(length) == 0xFFFFFFFFu) {
            length = prefixBytes.read<int32_t>(4);
            prefix = 8;
        }
        if (length == 0)
            return std::nullopt;
        if (length < 0 || uint64_t(length) > limit - at - prefix)
            malformed("a message's metadata runs past the end of the file");
        const uint64_t metadataAt = at + prefix;
        Message out;
        out.metadata = bytes->read(metadataAt, uint64_t(length));
        const Table message = Table::root(Bytes{out.metadata.data, out.metadata.size});
        out.version = message.scalar<int16_t>(0, 0);
        out.headerType = message.scalar<uint8_t>(1, 0);
        out.header = message.optionalTable(2);
        const int64_t declared = message.scalar<int64_t>(3, 0);
        const int64_t body = bodyLength >= 0 ? bodyLength : declared;
        const uint64_t bodyAt = metadataAt + uint64_t(length);
        if (body < 0 || uint64_t(body) > limit - bodyAt)
            malformed("a message's body runs past the end of the file");
        out.body = bytes->read(bodyAt, uint64_t(body));
        *next = bodyAt + uint64_t(body);
        return out;
    }

    void loadDictionary(const Message& message)
    {
        if (!message.header)
            malformed("a dictionary message has no header");
        const Table& batch = *message.header;
        const int64_t id = batch.scalar<int64_t>(0, 0);
        if (batch.scalar<uint8_t>(2, 0) != 0)
            unsupported("a delta dictionary");
        const Field* field = findDictionaryField(fields, id);
        if (!field)
            malformed("a dictionary names no column of the schema (id " + std::to_string(id) + ")");
        const std::optional<Table> data = batch.optionalTable(1);
        if (!data)
            malformed("a dictionary message holds no values");
        BatchDecoder decoder(*data, message.body, dictionaries, budget, message.version, bigEndian);
        ArrowArray* root = nullptr;
        const std::vector<Field> single{*field->values};
        std::shared_ptr<BatchData> decoded = decoder.decodeColumns(single, &root);
        dictionaries[id] = Dictionary{decoded, root->children[0], typeSignature(*field->values)};
    }

    bool decodeBatch(const Message& message, ArrowArray* out)
    {
        if (!message.header)
            malformed("a record batch message has no header");
        BatchDecoder decoder(*message.header, message.body, dictionaries, budget, message.version, bigEndian);
        budget.countCells(decoder.length(), fields.size());
        ArrowArray* root = nullptr;
        std::shared_ptr<BatchData> data = decoder.decodeColumns(fields, &root);
        exportBatch(std::move(data), *root, out);
        return true;
    }

    void openFile()
    {
        if (size < 22)
            malformed("the file does not end with the Arrow file marker");
        const IPCBytes::Piece end = bytes->read(size - 10, 10);
        if (std::memcmp(end.data + 4, "ARROW1", 6) != 0)
            malformed("the file does not end with the Arrow file marker");
        const auto footerLength = Bytes{end.data, end.size}.read<int32_t>(0);
        if (footerLength <= 0 || uint64_t(footerLength) > size - 18)
            malformed("the file's footer has a length of " + std::to_string(footerLength));
        const uint64_t footerAt = size - 10 - uint64_t(footerLength);
        const IPCBytes::Piece footerBytes = bytes->read(footerAt, uint64_t(footerLength));
        const Table footer = Table::root(Bytes{footerBytes.data, footerBytes.size});
        const std::optional<Table> schema = footer.optionalTable(1);
        if (!schema)
            malformed("the file's footer holds no schema");
        fields = readSchema(*schema);
        bigEndian = isBigEndian(*schema);
        showFields();
        const auto readBlocks = [&](int slot) {
            std::vector<std::tuple<int64_t, int32_t, int64_t>> blocks;
            const fbread::Vector list = footer.vector(slot, 24);
            for (uint32_t i = 0; i < list.count; ++i) {
                const size_t at = list.element(i);
                const auto offset = list.bytes.read<int64_t>(at);
                const auto metadataLength = list.bytes.read<int32_t>(at + 8);
                const auto bodyLength = list.bytes.read<int64_t>(at + 16);
                if (offset < 8 || uint64_t(offset) >= footerAt || metadataLength <= 0 || bodyLength < 0
                    || uint64_t(metadataLength) > footerAt - uint64_t(offset)
                    || uint64_t(bodyLength) > footerAt - uint64_t(offset) - uint64_t(metadataLength))
                    malformed("a block of the file lies outside its data");
                blocks.emplace_back(offset, metadataLength, bodyLength);
            }
            return blocks;
        };
        const auto dictionaryBlocks = readBlocks(2);
        batchBlocks = readBlocks(3);
        checkBlocksApart(dictionaryBlocks, batchBlocks);
        for (const auto& [offset, metadataLength, bodyLength] : dictionaryBlocks) {
            uint64_t next = 0;
            const std::optional<Message> message = readMessage(
                uint64_t(offset), uint64_t(offset) + uint64_t(metadataLength) + uint64_t(bodyLength), bodyLength, &next);
            if (!message || message->headerType != 2)
                malformed("a dictionary block holds no dictionary");
            if (message->header && dictionaries.contains(message->header->scalar<int64_t>(0, 0)))
                unsupported("a dictionary that changes between batches");
            loadDictionary(*message);
        }
    }

    // Each block of the footer is a message of its own: one listed twice, or
    // two that share bytes, would have the same bytes read as many batches
    // as the footer cares to list (a small file copied without end), so the
    // blocks together hold at most the file.
    static void checkBlocksApart(const std::vector<std::tuple<int64_t, int32_t, int64_t>>& dictionaryBlocks,
        const std::vector<std::tuple<int64_t, int32_t, int64_t>>& recordBlocks)
    {
        std::vector<std::pair<uint64_t, uint64_t>> ranges;
        for (const auto* list : {&dictionaryBlocks, &recordBlocks})
            for (const auto& [offset, metadataLength, bodyLength] : *list)
                ranges.emplace_back(uint64_t(offset), uint64_t(offset) + uint64_t(metadataLength) + uint64_t(bodyLength));
        std::sort(ranges.begin(), ranges.end());
        for (size_t i = 1; i < ranges.size(); ++i) {
            if (ranges[i].first == ranges[i - 1].first)
                malformed("the file's footer lists the block at byte " + std::to_string(ranges[i].first) + " twice");
            if (ranges[i].first < ranges[i - 1].second)
                malformed("the file's footer lists blocks that overlap (at byte " + std::to_string(ranges[i].first) + ")");
        }
    }

    void openStream()
    {
        uint64_t next = 0;
        const std::optional<Message> message = readMessage(0, size, -1, &next);
        if (!message || message->headerType != 1 || !message->header)
            malformed("the stream does not begin with a schema");
        fields = readSchema(*message->header);
        bigEndian = isBigEndian(*message->header);
        showFields();
        position = next;
    }

    bool next(ArrowArray* out)
    {
        if (isFile) {
            if (nextBlock >= batchBlocks.size())
                return false;
            const auto [offset, metadataLength, bodyLength] = batchBlocks[nextBlock++];
            uint64_t after = 0;
            const std::optional<Message> message = readMessage(
                uint64_t(offset), uint64_t(offset) + uint64_t(metadataLength) + uint64_t(bodyLength), bodyLength, &after);
            if (!message || message->headerType != 3)
                malformed("a record batch block holds no record batch");
            return decodeBatch(*message, out);
        }
        while (!ended) {
            if (position >= size) {
                ended = true; // a stream may end without its marker
                break;
            }
            uint64_t after = 0;
            const std::optional<Message> message = readMessage(position, size, -1, &after);
            if (!message) {
                ended = true;
                break;
            }
            position = after;
            switch (message->headerType) {
            case 2:
                loadDictionary(*message);
                break;
            case 3:
                return decodeBatch(*message, out);
            case 1:
                malformed("the stream holds a second schema");
            default:
                unsupported("a tensor message");
            }
        }
        return false;
    }

    void showFields()
    {
        std::map<int64_t, std::string> dictionaryTypes;
        checkDictionaries(fields, dictionaryTypes);
        for (const Field& field : fields)
            shown.push_back(handedOut(field));
    }

    // Fields that share a dictionary id must agree on its values' type, or
    // a reader of one would walk the other's buffers with the wrong widths.
    static void checkDictionaries(const std::vector<Field>& list, std::map<int64_t, std::string>& types)
    {
        for (const Field& field : list) {
            if (field.dictionaryId && field.values) {
                const auto [at, added] = types.emplace(*field.dictionaryId, typeSignature(*field.values));
                if (!added && at->second != typeSignature(*field.values))
                    malformed("column \"" + field.path + "\" shares dictionary " + std::to_string(*field.dictionaryId)
                        + " with a column of another type");
                checkDictionaries(field.values->children, types);
            }
            checkDictionaries(field.children, types);
        }
    }

    // Zero-length arrays of `field` (as it is handed out).
    ArrowArray* emptyArray(BatchData& data, const Field& field) const
    {
        ArrowArray& array = data.arrays.emplace_back();
        size_t buffers = 0;
        switch (field.layout) {
        case Layout::null:
            buffers = 0;
            break;
        case Layout::bits:
        case Layout::fixed:
        case Layout::list32:
        case Layout::list64:
            buffers = 2;
            break;
        case Layout::binary32:
        case Layout::binary64:
            buffers = 3;
            break;
        case Layout::fixedList:
        case Layout::structure:
            buffers = 1;
            break;
        case Layout::sparseUnion:
            buffers = 1; // the type ids; a union has no validity
            break;
        default:
            malformed("a column has an unknown layout");
        }
        std::vector<const void*>& list = data.bufferLists.emplace_back(buffers, zeros);
        if (!list.empty() && field.layout != Layout::sparseUnion)
            list[0] = nullptr;
        array.n_buffers = int64_t(list.size());
        array.buffers = list.empty() ? nullptr : list.data();
        std::vector<ArrowArray*>& children = data.childLists.emplace_back();
        for (const Field& child : field.children)
            children.push_back(emptyArray(data, child));
        array.n_children = int64_t(children.size());
        array.children = children.empty() ? nullptr : children.data();
        if (field.values)
            array.dictionary = emptyArray(data, *field.values);
        array.release = releaseChildArray;
        return &array;
    }
};

ArrowIPCReader::ArrowIPCReader(std::shared_ptr<const IPCBytes> bytes)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->bytes = std::move(bytes);
    m_impl->size = m_impl->bytes->size();
    m_impl->budget = ReadBudget(m_impl->size);
    const IPCBytes::Piece head = m_impl->bytes->read(0, std::min<uint64_t>(8, m_impl->size));
    if (head.size >= 4 && std::memcmp(head.data, "FEA1", 4) == 0)
        unsupported("Feather version 1 data (save it again as Feather version 2)");
    if (head.size < 8)
        malformed("the file is too short to hold Arrow data");
    m_impl->isFile = std::memcmp(head.data, "ARROW1", 6) == 0;
    if (m_impl->isFile)
        m_impl->openFile();
    else
        m_impl->openStream();
}

ArrowIPCReader::~ArrowIPCReader() = default;

void ArrowIPCReader::exportSchema(ArrowSchema* out) const
{
    auto* holder = new SchemaHolder();
    Field root;
    root.format = "+s";
    root.nullable = false;
    root.children = m_impl->shown;
    ArrowSchema* schema = buildSchema(*holder, root);
    *out = *schema;
    out->private_data = holder;
    out->release = releaseSchema;
}

bool ArrowIPCReader::next(ArrowArray* out)
{
    if (m_impl->next(out))
        return true;
    // Every batch was read from the bytes as first opened, or the read fails.
    m_impl->bytes->checkUnchanged();
    return false;
}

void ArrowIPCReader::exportEmptyBatch(ArrowArray* out) const
{
    auto data = std::make_shared<BatchData>();
    Field root;
    root.format = "+s";
    root.layout = Layout::structure;
    root.children = m_impl->shown;
    ArrowArray* array = m_impl->emptyArray(*data, root);
    exportBatch(std::move(data), *array, out);
}

} // namespace cvorn
