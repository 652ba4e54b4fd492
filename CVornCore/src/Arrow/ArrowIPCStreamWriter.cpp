/*
 * Turns schemas and arrays of the Arrow C data interface into the bytes of an Arrow IPC stream or
 * file. Construction copies the C schema into a tree of Field records, numbers the dictionaries
 * and writes the schema message. Writing a batch walks that tree beside the batch's arrays,
 * gathers the buffers into a Body, then emits the dictionaries it met and after them the record
 * batch. Output collects in one vector that the caller drains at will, while a count of the
 * drained bytes keeps the footer's offsets absolute. Finishing adds the end marker and, for a
 * file, the footer, after which further batches are refused.
 */
#include "CVornCore/Arrow/ArrowIPCStreamWriter.h"

#include "ArrowIPCFormat.h"
#include "FlatBufferBuilder.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace cvorn {

namespace fb = flatbuffers;

namespace {

using arrowipc::MessageHeader;
using arrowipc::TypeTag;
namespace slot = arrowipc::slot;
namespace dateUnit = arrowipc::dateUnit;
namespace floatPrecision = arrowipc::floatPrecision;
namespace intervalUnit = arrowipc::intervalUnit;
namespace timeUnit = arrowipc::timeUnit;

// How the values of a column lie in its buffers.
enum class Layout {
    null,      // no buffers
    bits,      // validity, bit-packed values
    fixed,     // validity, values of `byteWidth` bytes
    binary32,  // validity, 32-bit offsets, bytes
    binary64,  // validity, 64-bit offsets, bytes
    list32,    // validity, 32-bit offsets, one child
    list64,    // validity, 64-bit offsets, one child
    fixedList, // validity, one child of `listSize` per row
    structure, // validity, children
};

// The text must be digits from end to end: an empty text, a sign, a trailing character as in "12x"
// or a value beyond 32 bits throws. `format` is the whole column format and serves the message
// alone.
uint32_t parseUnsigned(std::string_view text, std::string_view format)
{
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw EngineError("Arrow IPC: unreadable number in the column format \"" + std::string(format) + "\"");
    return value;
}

// The values returned rise from coarse to fine (second 0, nanosecond 3), which temporalType relies
// on when it picks the width of a time.
int16_t timeUnitOfLetter(char letter, std::string_view format)
{
    switch (letter) {
    case 's':
        return timeUnit::second;
    case 'm':
        return timeUnit::millisecond;
    case 'u':
        return timeUnit::microsecond;
    case 'n':
        return timeUnit::nanosecond;
    default:
        throw EngineError("Arrow IPC: unknown time unit in the column format \"" + std::string(format) + "\"");
    }
}

// The key/value pairs of a C schema's metadata (int32 count, then for each
// pair an int32 length and the bytes of the key, then of the value).
std::vector<std::pair<std::string, std::string>> readMetadata(const char* metadata)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    // A null pointer means a column without metadata and is no error.
    if (!metadata)
        return pairs;
    // The lambda holds the caller's pointer by reference, so reading a number also moves the
    // cursor past it. memcpy is needed because a number may start at any address: after the count,
    // a key length and a 3-byte key, the value's length lies at byte 11.
    auto readInt = [&metadata]() {
        int32_t value = 0;
        std::memcpy(&value, metadata, 4);
        metadata += 4;
        // One check covers the count and both lengths, before they become a size_t, where a
        // negative number would turn into a huge one.
        if (value < 0)
            throw EngineError("Arrow IPC: malformed column metadata");
        return value;
    };
    const int32_t count = readInt();
    for (int32_t i = 0; i < count; ++i) {
        const int32_t keyLength = readInt();
        std::string key(metadata, size_t(keyLength));
        metadata += keyLength;
        const int32_t valueLength = readInt();
        std::string value(metadata, size_t(valueLength));
        metadata += valueLength;
        pairs.emplace_back(std::move(key), std::move(value));
    }
    return pairs;
}

} // namespace

// One column or nested child, copied out of the C schema so that nothing here points into the
// caller's ArrowSchema after construction. It serves twice: typeTable and fieldTable describe it
// in the metadata, and writeArray follows its layout to copy buffers.
struct ArrowIPCStreamWriter::Field {
    std::string name;
    bool nullable = true;
    std::vector<std::pair<std::string, std::string>> metadata;
    // The value type (unused for a dictionary-encoded column: its type is
    // that of dictionary->values, its layout that of the index).
    TypeTag tag = TypeTag::Null;
    Layout layout = Layout::null;
    int byteWidth = 0;       // fixed: bytes per value
    int32_t bitWidth = 0;    // Int, Decimal, Time
    bool isSigned = false;   // Int
    int16_t unit = 0;        // FloatingPoint precision, Date/Time/Timestamp/Duration/Interval unit
    int32_t precision = 0;   // Decimal
    int32_t scale = 0;       // Decimal
    int32_t size = 0;        // FixedSizeBinary width, FixedSizeList length
    bool keysSorted = false; // Map
    // Set when the format has text after the colon. Without it the timezone slot is left out of
    // the type table, which marks a timestamp without a zone.
    std::optional<std::string> timezone;
    // Empty for a dictionary-encoded column: the children of a nested value type hang under
    // dictionary->values.
    std::vector<Field> children;
    // Dictionary encoding: the index column's layout and the dictionary id.
    struct Dictionary {
        // Also the column's index in Impl::dictionaryFields, Impl::writtenDictionaries and
        // Body::dictionaries, so the ids must run from 0 without gaps.
        int64_t id = 0;
        int32_t indexBitWidth = 0;
        bool indexSigned = true;
        bool ordered = false;
        // Held by pointer because Field is still incomplete here and cannot contain itself by
        // value.
        std::unique_ptr<Field> values;
    };
    std::optional<Dictionary> dictionary;
};

namespace {

using Field = ArrowIPCStreamWriter::Field;

} // namespace

struct ArrowIPCStreamWriter::Impl {
    std::vector<Field> fields;
    // Entry n is the column whose dictionary has id n. The pointers lead into `fields` and into
    // the value fields below it, so that tree must stay put once they are collected.
    std::vector<const Field*> dictionaryFields; // in id order
    int64_t nextDictionaryId = 0;
    // Bytes produced and not yet taken by the caller.
    std::vector<uint8_t> out;
    bool finished = false;
    // File framing: bytes already taken, where each message began, and the
    // bodies of the dictionaries written (by id).
    Framing framing = Framing::stream;
    // The position in the whole output of the first byte of `out`.
    int64_t taken = 0;
    // Where one message lies, as the footer lists it. The offset counts from the first byte of the
    // file, and the metadata length includes the 8-byte prefix.
    struct Block {
        int64_t offset;
        int32_t metadataLength;
        int64_t bodyLength;
    };
    std::vector<Block> dictionaryBlocks;
    std::vector<Block> batchBlocks;
    // Filled in file framing alone. The whole body is kept, not a hash, so a later dictionary can
    // be compared byte by byte, at the cost of holding it in memory until the writer goes.
    std::vector<std::optional<std::vector<uint8_t>>> writtenDictionaries;

    // --- Reading the C schema.

    Field readField(const ArrowSchema& schema, int depth)
    {
        // Bounds the recursion through children and dictionary values, both of which add a level:
        // 0 to 64 pass, 65 throws.
        if (depth > 64)
            throw EngineError("Arrow IPC: the schema nests too deeply");
        if (!schema.format)
            throw EngineError("Arrow IPC: a column has no format");
        Field field;
        field.name = schema.name ? schema.name : "";
        field.nullable = (schema.flags & ARROW_FLAG_NULLABLE) != 0;
        field.metadata = readMetadata(schema.metadata);

        if (schema.dictionary) {
            // The format names the index type; the value type is the dictionary's.
            Field index = readType(schema.format, schema, depth);
            // The check rests on the tag, so signed and unsigned integers of 8 to 64 bits pass,
            // while a float or string index is refused.
            if (index.tag != TypeTag::Int)
                throw EngineError("Arrow IPC: a dictionary index must be an integer");
            Field::Dictionary dictionary;
            // The id is drawn before the values are read, so an outer dictionary gets a lower id
            // than one nested in its values. Drawing it after the recursion would give the inner
            // one 0 and the outer one 1, and dictionaryFields would then look up the wrong
            // columns.
            dictionary.id = nextDictionaryId++; // pre-order, as registerDictionaries walks
            dictionary.indexBitWidth = index.bitWidth;
            dictionary.indexSigned = index.isSigned;
            dictionary.ordered = (schema.flags & ARROW_FLAG_DICTIONARY_ORDERED) != 0;
            dictionary.values = std::make_unique<Field>(readField(*schema.dictionary, depth + 1));
            // The column's buffers are the index's; its type is the values'
            // (fieldTable reads it there).
            field.byteWidth = index.byteWidth;
            // writeArray sees plain integers of the index's width here, and copies them like any
            // other fixed-width column.
            field.layout = Layout::fixed;
            field.dictionary = std::move(dictionary);
            return field;
        }
        // readType knows the type alone and returns a new Field, so the name, nullability and
        // metadata read above are moved onto it.
        Field typed = readType(schema.format, schema, depth);
        typed.name = std::move(field.name);
        typed.nullable = field.nullable;
        typed.metadata = std::move(field.metadata);
        return typed;
    }

    // Visits the fields in the order in which readField drew the ids: a column, then its
    // dictionary's values, then its children. With a plain column, a dictionary of structs holding
    // a dictionary-encoded child, and another dictionary column, the entries 0, 1 and 2 are the
    // second column, that child and the third column.
    void registerDictionaries(const Field& field)
    {
        if (field.dictionary) {
            dictionaryFields.push_back(&field);
            registerDictionaries(*field.dictionary->values);
        }
        for (const Field& child : field.children)
            registerDictionaries(child);
    }

    // The type a C format names: a primitive, a decimal, a date or time, or
    // a nested type with its children.
    Field readType(std::string_view format, const ArrowSchema& schema, int depth)
    {
        // One-letter formats are settled first, so the prefix tests below see at least two
        // characters. The helpers return nothing for a format they don't know, which ends in the
        // error below, while an unreadable number or time unit throws inside them with its own
        // message.
        std::optional<Field> field;
        if (format.size() == 1)
            field = oneLetterType(format[0]);
        else if (format.starts_with("d:"))
            field = decimalType(format);
        else if (format.starts_with("w:"))
            field = fixedType(TypeTag::FixedSizeBinary, int32_t(parseUnsigned(format.substr(2), format)));
        else if (format.starts_with("t"))
            field = temporalType(format);
        else if (format.starts_with("+"))
            field = nestedType(format, schema, depth);
        if (!field)
            throw EngineError("Arrow IPC: the column format \"" + std::string(format) + "\" is not supported");
        return std::move(*field);
    }

    // `byteWidth` steers the copying of values and `size` goes into the schema, so "w:16" sets
    // both to 16. The unit slot also takes a float's precision.
    static Field fixedType(TypeTag tag, int bytes, std::optional<int16_t> unit = std::nullopt)
    {
        Field field;
        field.tag = tag;
        field.layout = Layout::fixed;
        field.byteWidth = bytes;
        if (tag == TypeTag::FixedSizeBinary)
            field.size = bytes;
        if (unit)
            field.unit = *unit;
        return field;
    }

    // For types whose rows have no whole-byte width of their own: byteWidth stays 0, and
    // writeArray must not reach its fixed case with them.
    static Field laidOut(TypeTag tag, Layout layout)
    {
        Field field;
        field.tag = tag;
        field.layout = layout;
        return field;
    }

    // The width is kept twice, in bits for the schema and in bytes for copying, so `bits` must be
    // a multiple of 8.
    static Field integerType(int bits, bool isSigned)
    {
        Field field = fixedType(TypeTag::Int, bits / 8);
        field.bitWidth = bits;
        field.isSigned = isSigned;
        return field;
    }

    // The case of the letter carries meaning: for integers a capital is unsigned, for binary and
    // text it means 64-bit offsets.
    static std::optional<Field> oneLetterType(char letter)
    {
        switch (letter) {
        case 'n':
            return laidOut(TypeTag::Null, Layout::null);
        case 'b':
            return laidOut(TypeTag::Bool, Layout::bits);
        case 'c':
        case 'C':
            return integerType(8, letter == 'c');
        case 's':
        case 'S':
            return integerType(16, letter == 's');
        case 'i':
        case 'I':
            return integerType(32, letter == 'i');
        case 'l':
        case 'L':
            return integerType(64, letter == 'l');
        case 'e':
            return fixedType(TypeTag::FloatingPoint, 2, floatPrecision::float16);
        case 'f':
            return fixedType(TypeTag::FloatingPoint, 4, floatPrecision::float32);
        case 'g':
            return fixedType(TypeTag::FloatingPoint, 8, floatPrecision::float64);
        case 'z':
            return laidOut(TypeTag::Binary, Layout::binary32);
        case 'Z':
            return laidOut(TypeTag::LargeBinary, Layout::binary64);
        case 'u':
            return laidOut(TypeTag::Utf8, Layout::binary32);
        case 'U':
            return laidOut(TypeTag::LargeUtf8, Layout::binary64);
        default:
            return std::nullopt;
        }
    }

    // d:precision,scale[,bitWidth]
    static std::optional<Field> decimalType(std::string_view format)
    {
        // "d:10,2" gives precision 10, scale 2 and the default 128 bits, thus 16 bytes per value;
        // "d:10,2,256" gives 32 bytes.
        const std::string_view rest = format.substr(2);
        const size_t comma = rest.find(',');
        if (comma == std::string_view::npos)
            return std::nullopt;
        const std::string_view afterPrecision = rest.substr(comma + 1);
        const size_t comma2 = afterPrecision.find(',');
        const auto precision = static_cast<int32_t>(parseUnsigned(rest.substr(0, comma), format));
        // Without a second comma comma2 is npos, and substr then takes all that remains.
        const std::string_view scaleText = afterPrecision.substr(0, comma2);
        int32_t scale = 0;
        // The scale is read as a signed number because Arrow allows negative scales, which
        // parseUnsigned would refuse.
        const auto [end, error] = std::from_chars(scaleText.data(), scaleText.data() + scaleText.size(), scale);
        if (error != std::errc() || end != scaleText.data() + scaleText.size())
            return std::nullopt;
        const int32_t bitWidth = comma2 == std::string_view::npos
            ? 128
            : static_cast<int32_t>(parseUnsigned(afterPrecision.substr(comma2 + 1), format));
        // Other widths are turned down here, before the division by 8 below, which must come out
        // even.
        if (bitWidth != 32 && bitWidth != 64 && bitWidth != 128 && bitWidth != 256)
            return std::nullopt;
        Field field = fixedType(TypeTag::Decimal, bitWidth / 8);
        field.precision = precision;
        field.scale = scale;
        field.bitWidth = bitWidth;
        return field;
    }

    // Dates, times, timestamps, durations and intervals ("t…").
    static std::optional<Field> temporalType(std::string_view format)
    {
        if (format == "tdD")
            return fixedType(TypeTag::Date, 4, dateUnit::day);
        if (format == "tdm")
            return fixedType(TypeTag::Date, 8, dateUnit::millisecond);
        if (format == "tiM")
            return fixedType(TypeTag::Interval, 4, intervalUnit::yearMonth);
        if (format == "tiD")
            return fixedType(TypeTag::Interval, 8, intervalUnit::dayTime);
        if (format == "tin")
            return fixedType(TypeTag::Interval, 16, intervalUnit::monthDayNano);
        if (format.size() == 3 && format.starts_with("tt")) {
            const int16_t unit = timeUnitOfLetter(format[2], format);
            // Arrow stores times in seconds or milliseconds in 32 bits and finer ones in 64. The
            // comparison works because second is 0 and millisecond 1: "ttm" takes 4 bytes, "ttu"
            // takes 8.
            const bool narrow = unit <= timeUnit::millisecond;
            Field field = fixedType(TypeTag::Time, narrow ? 4 : 8, unit);
            field.bitWidth = narrow ? 32 : 64;
            return field;
        }
        // The colon is required even without a zone: "tsu:" is a microsecond timestamp with no
        // zone, "tsu:UTC" one whose zone is the text from position 4 on.
        if (format.size() >= 4 && format.starts_with("ts") && format[3] == ':') {
            Field field = fixedType(TypeTag::Timestamp, 8, timeUnitOfLetter(format[2], format));
            if (format.size() > 4)
                field.timezone = std::string(format.substr(4));
            return field;
        }
        if (format.size() == 3 && format.starts_with("tD"))
            return fixedType(TypeTag::Duration, 8, timeUnitOfLetter(format[2], format));
        return std::nullopt;
    }

    // Lists, maps, fixed-size lists and structs ("+…"), with their children.
    std::optional<Field> nestedType(std::string_view format, const ArrowSchema& schema, int depth)
    {
        // Maps and fixed-size lists count as lists here because they share the rule of exactly one
        // child, checked below.
        const bool list = format == "+l" || format == "+L" || format == "+m" || format.starts_with("+w:");
        if (!list && format != "+s")
            return std::nullopt;
        Field field;
        if (schema.n_children < 0 || (schema.n_children > 0 && !schema.children))
            throw EngineError("Arrow IPC: a nested column lists no children");
        // The children are read before the kind is settled, in schema order. That order fixes the
        // dictionary ids and must match the order in which writeArray takes the child arrays.
        for (int64_t i = 0; i < schema.n_children; ++i) {
            if (!schema.children[i])
                throw EngineError("Arrow IPC: a nested column has a missing child");
            field.children.push_back(readField(*schema.children[i], depth + 1));
        }
        // A struct returns before the one-child check, as it may have several children or none.
        if (format == "+s") {
            field.tag = TypeTag::Struct;
            field.layout = Layout::structure;
            return field;
        }
        if (field.children.size() != 1)
            throw EngineError("Arrow IPC: a list or map column must have exactly one child");
        if (format == "+l") {
            field.tag = TypeTag::List;
            field.layout = Layout::list32;
        } else if (format == "+L") {
            field.tag = TypeTag::LargeList;
            field.layout = Layout::list64;
        } else if (format == "+m") {
            field.tag = TypeTag::Map;
            field.layout = Layout::list32;
            field.keysSorted = (schema.flags & ARROW_FLAG_MAP_KEYS_SORTED) != 0;
            // A map is laid out as a list of entries, so its single child has to be the struct
            // that pairs key with value.
            if (field.children[0].tag != TypeTag::Struct || field.children[0].children.size() != 2)
                throw EngineError("Arrow IPC: a map's entries must be a struct of key and value");
        } else {
            field.tag = TypeTag::FixedSizeList;
            field.layout = Layout::fixedList;
            field.size = static_cast<int32_t>(parseUnsigned(format.substr(3), format));
        }
        return field;
    }

    // --- Writing metadata.

    static fb::NodePtr typeTable(const Field& field)
    {
        // Types without parameters still get a table, an empty one, so that the type slot is
        // filled whenever the type tag is.
        auto table = std::make_unique<fb::Table>();
        switch (field.tag) {
        case TypeTag::Int:
            table->scalar<int32_t>(slot::intType::bitWidth, field.bitWidth)
                .scalar<uint8_t>(slot::intType::isSigned, field.isSigned ? 1 : 0);
            break;
        case TypeTag::FloatingPoint: // `unit` holds the precision
            table->scalar<int16_t>(slot::floatingPoint::precision, field.unit);
            break;
        case TypeTag::Date:
        case TypeTag::Duration:
        case TypeTag::Interval:
            table->scalar<int16_t>(slot::unitOnly::unit, field.unit);
            break;
        case TypeTag::Decimal:
            table->scalar<int32_t>(slot::decimal::precision, field.precision)
                .scalar<int32_t>(slot::decimal::scale, field.scale)
                .scalar<int32_t>(slot::decimal::bitWidth, field.bitWidth);
            break;
        case TypeTag::Time:
            table->scalar<int16_t>(slot::time::unit, field.unit).scalar<int32_t>(slot::time::bitWidth, field.bitWidth);
            break;
        case TypeTag::Timestamp:
            table->scalar<int16_t>(slot::timestamp::unit, field.unit);
            if (field.timezone)
                table->offset(slot::timestamp::timezone, std::make_unique<fb::String>(*field.timezone));
            break;
        case TypeTag::FixedSizeBinary:
            table->scalar<int32_t>(slot::fixedSizeBinary::byteWidth, field.size);
            break;
        case TypeTag::FixedSizeList:
            table->scalar<int32_t>(slot::fixedSizeList::listSize, field.size);
            break;
        case TypeTag::Map:
            table->scalar<uint8_t>(slot::map::keysSorted, field.keysSorted ? 1 : 0);
            break;
        default:
            break; // Null, Binary, Utf8, Bool, List, Struct and the large kinds carry nothing.
        }
        return table;
    }

    // The pairs stay a list rather than a map, which keeps their order and repeated keys.
    static fb::NodePtr keyValues(const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        auto vector = std::make_unique<fb::Vector>();
        for (const auto& [key, value] : pairs) {
            auto pair = std::make_unique<fb::Table>();
            pair->offset(slot::keyValue::key, std::make_unique<fb::String>(key));
            pair->offset(slot::keyValue::value, std::make_unique<fb::String>(value));
            vector->add(std::move(pair));
        }
        return vector;
    }

    // Describes a column and, by recursion, its children. The name, nullability and metadata come
    // from the column itself, the type and children from `type`, which differs from it when the
    // column is dictionary-encoded.
    static fb::NodePtr fieldTable(const Field& field)
    {
        auto table = std::make_unique<fb::Table>();
        table->offset(slot::field::name, std::make_unique<fb::String>(field.name));
        table->scalar<uint8_t>(slot::field::nullable, field.nullable ? 1 : 0);
        // A dictionary-encoded column has the type of its values.
        const Field& type = field.dictionary ? *field.dictionary->values : field;
        table->scalar<uint8_t>(slot::field::typeType, static_cast<uint8_t>(type.tag));
        table->offset(slot::field::type, typeTable(type));
        if (field.dictionary) {
            auto encoding = std::make_unique<fb::Table>();
            encoding->scalar<int64_t>(slot::dictionaryEncoding::id, field.dictionary->id);
            auto index = std::make_unique<fb::Table>();
            index->scalar<int32_t>(slot::intType::bitWidth, field.dictionary->indexBitWidth)
                .scalar<uint8_t>(slot::intType::isSigned, field.dictionary->indexSigned ? 1 : 0);
            encoding->offset(slot::dictionaryEncoding::indexType, std::move(index));
            encoding->scalar<uint8_t>(slot::dictionaryEncoding::isOrdered, field.dictionary->ordered ? 1 : 0);
            table->offset(slot::field::dictionary, std::move(encoding));
        }
        // The vector is written even when there are no children, so the slot is present for flat
        // columns too.
        auto childVector = std::make_unique<fb::Vector>();
        for (const Field& child : type.children)
            childVector->add(fieldTable(child));
        table->offset(slot::field::children, std::move(childVector));
        if (!field.metadata.empty())
            table->offset(slot::field::customMetadata, keyValues(field.metadata));
        return table;
    }

    // Appends one framed message: the continuation marker, the padded metadata length, the
    // metadata, then the body. Bodies come from Body::addBuffer, which pads to 8 bytes, so the
    // next message starts aligned as well.
    void writeMessage(MessageHeader headerType, fb::NodePtr header, const std::vector<uint8_t>& body)
    {
        // Must be taken before anything is appended. Adding `taken` keeps it absolute after the
        // caller has drained `out`.
        const int64_t offset = taken + int64_t(out.size());
        fb::Table message;
        message.scalar<int16_t>(slot::message::version, arrowipc::metadataVersion::v5);
        message.scalar<uint8_t>(slot::message::headerType, static_cast<uint8_t>(headerType));
        message.offset(slot::message::header, std::move(header));
        message.scalar<int64_t>(slot::message::bodyLength, static_cast<int64_t>(body.size()));
        std::vector<uint8_t> metadata = fb::finish(message);
        // The 8-byte prefix plus the metadata end on an 8-byte boundary.
        while (metadata.size() % 8 != 0)
            metadata.push_back(0);
        const uint32_t continuation = 0xFFFFFFFFu;
        // The padding counts as metadata: 130 bytes grow to 136 and 136 is written, which lets a
        // reader find the body right behind.
        const auto length = static_cast<int32_t>(metadata.size());
        appendRaw(&continuation, 4);
        appendRaw(&length, 4);
        out.insert(out.end(), metadata.begin(), metadata.end());
        out.insert(out.end(), body.begin(), body.end());
        // The footer's length also covers the marker and the length field, so the 136 above
        // becomes 144 and the body starts at offset + 144. The schema message gets no block
        // because the footer repeats the schema itself.
        const Block block{offset, length + 8, int64_t(body.size())};
        if (headerType == MessageHeader::dictionaryBatch)
            dictionaryBlocks.push_back(block);
        else if (headerType == MessageHeader::recordBatch)
            batchBlocks.push_back(block);
    }

    void appendRaw(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + size);
    }

    // Built anew at each call, since the nodes move into their parent table. A file needs it
    // twice, in the schema message and in the footer.
    fb::NodePtr schemaTable() const
    {
        auto schema = std::make_unique<fb::Table>();
        schema->scalar<int16_t>(slot::schema::endianness, arrowipc::endianness::little);
        auto fieldVector = std::make_unique<fb::Vector>();
        for (const Field& field : fields)
            fieldVector->add(fieldTable(field));
        schema->offset(slot::schema::fields, std::move(fieldVector));
        return schema;
    }

    void writeSchema() { writeMessage(MessageHeader::schema, schemaTable(), {}); }

    static fb::NodePtr blockVector(const std::vector<Block>& blocks)
    {
        // A block takes 24 bytes: the offset at 0, the metadata length at 8 and the body length at
        // 16. Bytes 12 to 15 are padding that aligns the last number and stay zero from the
        // initial fill.
        std::vector<uint8_t> bytes(blocks.size() * 24, 0);
        for (size_t i = 0; i < blocks.size(); ++i) {
            std::memcpy(bytes.data() + i * 24, &blocks[i].offset, 8);
            std::memcpy(bytes.data() + i * 24 + 8, &blocks[i].metadataLength, 4);
            std::memcpy(bytes.data() + i * 24 + 16, &blocks[i].bodyLength, 8);
        }
        return std::make_unique<fb::StructVector>(std::move(bytes), blocks.size(), 8);
    }

    // The file's footer, its length and the closing marker.
    void writeFooter()
    {
        fb::Table footer;
        footer.scalar<int16_t>(slot::footer::version, arrowipc::metadataVersion::v5);
        footer.offset(slot::footer::schema, schemaTable());
        footer.offset(slot::footer::dictionaries, blockVector(dictionaryBlocks));
        footer.offset(slot::footer::recordBatches, blockVector(batchBlocks));
        const std::vector<uint8_t> bytes = fb::finish(footer);
        out.insert(out.end(), bytes.begin(), bytes.end());
        // A reader of a file starts at its end: the last 6 bytes are the marker, the 4 before them
        // this length, and from these it finds where the footer begins.
        const auto length = static_cast<int32_t>(bytes.size());
        appendRaw(&length, 4);
        appendRaw("ARROW1", 6);
    }

    // --- Writing bodies.

    struct Body {
        std::vector<uint8_t> bytes;
        // In pre-order, a column before its children, which is how a reader matches nodes to the
        // schema's fields.
        std::vector<int64_t> nodes;   // length, null count, …
        std::vector<int64_t> buffers; // offset, length, …
        // Null where a dictionary id was not met. The arrays still belong to the batch, so the
        // Body must not outlive it.
        std::vector<const ArrowArray*> dictionaries; // by dictionary id, the arrays met

        void addBuffer(const uint8_t* data, size_t size)
        {
            // The start is aligned because the previous call padded, and the length recorded
            // leaves out the padding. After a 5-byte buffer at 0, recorded as (0, 5), the next one
            // starts at 8. An empty buffer adds an entry but no bytes.
            buffers.push_back(static_cast<int64_t>(bytes.size()));
            buffers.push_back(static_cast<int64_t>(size));
            if (size)
                bytes.insert(bytes.end(), data, data + size);
            while (bytes.size() % 8 != 0)
                bytes.push_back(0);
        }
        void addBuffer(const std::vector<uint8_t>& data) { addBuffer(data.data(), data.size()); }
    };

    static const uint8_t* buffer(const ArrowArray& array, int64_t index)
    {
        if (index >= array.n_buffers || !array.buffers)
            return nullptr;
        return static_cast<const uint8_t*>(array.buffers[index]);
    }

    // An empty column may come without the buffer, so null is returned when `length` is 0. Callers
    // test for it before doing pointer arithmetic.
    static const uint8_t* requiredBuffer(const ArrowArray& array, int64_t index, int64_t length)
    {
        const uint8_t* data = buffer(array, index);
        if (!data && length > 0)
            throw EngineError("Arrow IPC: a column lacks a data buffer");
        return data;
    }

    // Bits [start, start + length) of `bits` as a new bitmap starting at bit 0.
    static std::vector<uint8_t> copyBits(const uint8_t* bits, int64_t start, int64_t length)
    {
        // Arrow numbers bits from the lowest of each byte. With start 16 and length 10, bytes 2
        // and 3 are copied whole and the second is masked with 3, which keeps its lowest two bits.
        // With start 3 and length 10, the bits move one by one: bit 3 becomes bit 0 and bit 12
        // becomes bit 9.
        std::vector<uint8_t> out(size_t((length + 7) / 8), 0);
        if (start % 8 == 0) {
            if (!out.empty())
                std::memcpy(out.data(), bits + start / 8, out.size());
            // Clear bits past the end so padding bits are zero.
            if (length % 8 != 0)
                out.back() &= static_cast<uint8_t>((1u << (length % 8)) - 1);
            return out;
        }
        for (int64_t i = 0; i < length; ++i) {
            const int64_t bit = start + i;
            if (bits[bit / 8] & (1u << (bit % 8)))
                out[size_t(i / 8)] |= static_cast<uint8_t>(1u << (i % 8));
        }
        return out;
    }

    // Writes the validity buffer of rows [start, start + length) and returns the null count.
    static int64_t writeValidity(Body& body, const ArrowArray& array, int64_t start, int64_t length)
    {
        const uint8_t* bits = buffer(array, 0);
        // A missing bitmap means that no row is null. A null count of -1 stands for "not computed"
        // in Arrow and must go on to the counting below.
        if (!bits || array.null_count == 0 || length == 0) {
            // The empty buffer still has to be listed, as readers find buffers by position:
            // leaving it out would make the values pass for the validity.
            body.addBuffer(nullptr, 0);
            return 0;
        }
        std::vector<uint8_t> copy = copyBits(bits, start, length);
        // Counted over the copied rows, since the array's own count covers the whole array and not
        // a slice. Whole bytes can be counted because copyBits leaves the bits past the end at
        // zero.
        int64_t valid = 0;
        for (uint8_t byte : copy)
            valid += std::popcount(byte);
        body.addBuffer(copy);
        return length - valid;
    }

    // Writes the offsets shifted to begin at 0 and returns where the data starts and how much
    // there is, so that the caller copies that range alone. The offsets 5, 7, 7, 12 of three rows
    // become 0, 2, 2, 7, and the result is {5, 7}.
    template <class Offset>
    static std::pair<int64_t, int64_t> writeOffsets(Body& body, const ArrowArray& array, int64_t start, int64_t length)
    {
        // Asked for with length 1 and not `length`, because n rows have n + 1 offsets and one is
        // read even for zero rows.
        const auto* raw = requiredBuffer(array, 1, 1);
        std::vector<Offset> offsets(size_t(length) + 1);
        std::memcpy(offsets.data(), raw + start * int64_t(sizeof(Offset)), offsets.size() * sizeof(Offset));
        const Offset first = offsets.front();
        const Offset last = offsets.back();
        // The difference becomes the size of a copy or the number of child rows, so it must not be
        // negative.
        if (last < first)
            throw EngineError("Arrow IPC: offsets run backwards");
        for (Offset& offset : offsets)
            offset -= first;
        body.addBuffer(reinterpret_cast<const uint8_t*>(offsets.data()), offsets.size() * sizeof(Offset));
        return {int64_t(first), int64_t(last - first)};
    }

    // Writes rows [start, start + length) of one array and, by recursion, of its children. `start`
    // counts from the beginning of the buffers: the caller has already added the array's own
    // offset, which isn't read here.
    static void writeArray(Body& body, const Field& field, const ArrowArray& array, int64_t start, int64_t length,
        int depth)
    {
        if (depth > 64)
            throw EngineError("Arrow IPC: the batch nests too deeply");
        // An index and not a reference, because the children push onto the same vector and may
        // move it. The length goes in now to keep the node ahead of its children's, while the null
        // count is filled in at the end.
        const size_t nodeAt = body.nodes.size();
        body.nodes.push_back(length);
        body.nodes.push_back(0);

        if (field.dictionary) {
            if (!array.dictionary)
                throw EngineError("Arrow IPC: a dictionary-encoded column arrived without its dictionary");
            const auto id = size_t(field.dictionary->id);
            // Grows to hold this id and leaves the ids skipped over null: meeting id 2 first gives
            // three entries, of which the first two are null.
            if (body.dictionaries.size() <= id)
                body.dictionaries.resize(id + 1, nullptr);
            // The dictionary is just noted here. writeBatch and writeDictionary emit it before
            // their own message, once the walk is over.
            body.dictionaries[id] = array.dictionary;
        }

        int64_t nulls = 0;
        switch (field.layout) {
        case Layout::null:
            // This type has neither bitmap nor values, so the node alone tells a reader that all
            // its rows are null.
            nulls = length;
            break;
        case Layout::bits: {
            nulls = writeValidity(body, array, start, length);
            body.addBuffer(copyBits(requiredBuffer(array, 1, length), start, length));
            break;
        }
        case Layout::fixed: {
            nulls = writeValidity(body, array, start, length);
            const uint8_t* data = requiredBuffer(array, 1, length);
            // With start 3 and 4-byte values the copy begins 12 bytes in. Slots of null rows are
            // copied as they are.
            body.addBuffer(data ? data + start * field.byteWidth : nullptr, size_t(length * field.byteWidth));
            break;
        }
        case Layout::binary32:
        case Layout::binary64: {
            nulls = writeValidity(body, array, start, length);
            // For binary data `first` and `size` are bytes in the data buffer; in the list case
            // below the same pair counts rows of the child.
            const auto [first, size] = field.layout == Layout::binary32
                ? writeOffsets<int32_t>(body, array, start, length)
                : writeOffsets<int64_t>(body, array, start, length);
            const uint8_t* data = requiredBuffer(array, 2, size);
            body.addBuffer(data ? data + first : nullptr, size_t(size));
            break;
        }
        case Layout::list32:
        case Layout::list64: {
            nulls = writeValidity(body, array, start, length);
            const auto [first, size] = field.layout == Layout::list32
                ? writeOffsets<int32_t>(body, array, start, length)
                : writeOffsets<int64_t>(body, array, start, length);
            const ArrowArray& child = childOf(array, 0);
            // The offsets count from the child's logical start, so the child's own offset is added
            // to reach its buffers.
            writeArray(body, field.children[0], child, child.offset + first, size, depth + 1);
            break;
        }
        case Layout::fixedList: {
            nulls = writeValidity(body, array, start, length);
            const ArrowArray& child = childOf(array, 0);
            // No offsets buffer exists here, the position is computed: rows 2 to 4 of lists of 4
            // are the child's 12 rows from 8 on.
            writeArray(body, field.children[0], child, child.offset + start * field.size, length * field.size, depth + 1);
            break;
        }
        case Layout::structure: {
            nulls = writeValidity(body, array, start, length);
            for (size_t i = 0; i < field.children.size(); ++i) {
                const ArrowArray& child = childOf(array, int64_t(i));
                // A struct's children share its row numbers, and `start` already holds the
                // struct's offset, so a sliced struct shifts its children too.
                writeArray(body, field.children[i], child, child.offset + start, length, depth + 1);
            }
            break;
        }
        }
        body.nodes[nodeAt + 1] = nulls;
    }

    static const ArrowArray& childOf(const ArrowArray& array, int64_t index)
    {
        if (index >= array.n_children || !array.children || !array.children[index])
            throw EngineError("Arrow IPC: a nested column lacks a child array");
        return *array.children[index];
    }

    static fb::NodePtr recordBatchTable(int64_t length, const Body& body)
    {
        auto table = std::make_unique<fb::Table>();
        table->scalar<int64_t>(slot::recordBatch::length, length);
        // Two 8-byte numbers per node (length, nulls) and per buffer (offset, length).
        auto structs = [](const std::vector<int64_t>& values) {
            // The numbers lie in pairs in the vector, which is the 16-byte layout of both structs,
            // so one memcpy will do and the element count is half the number of values.
            std::vector<uint8_t> bytes(values.size() * 8);
            if (!values.empty())
                std::memcpy(bytes.data(), values.data(), bytes.size());
            return std::make_unique<fb::StructVector>(std::move(bytes), values.size() / 2, 8);
        };
        table->offset(slot::recordBatch::nodes, structs(body.nodes));
        table->offset(slot::recordBatch::buffers, structs(body.buffers));
        return table;
    }

    void writeDictionary(const Field& field, const ArrowArray& dictionary)
    {
        // A dictionary batch is a record batch of one column: the values.
        Body body;
        const Field& values = *field.dictionary->values;
        // Walks the values first, since this is what finds any dictionaries nested in them. The
        // dictionary array may be a slice, hence its offset as the start.
        writeArray(body, values, dictionary, dictionary.offset, dictionary.length, 0);
        // Inner dictionaries go out before the one whose values refer to them, so that a reader
        // can resolve them on arrival.
        for (size_t id = 0; id < body.dictionaries.size(); ++id) {
            if (body.dictionaries[id])
                writeDictionary(*dictionaryFields[id], *body.dictionaries[id]);
        }
        // In stream framing this is skipped and the dictionary is sent again with each batch that
        // uses it: three batches with the same dictionary give three dictionary messages in a
        // stream but one in a file.
        if (framing == Framing::file) {
            // A file holds one dictionary per column: write an unchanged one
            // once, refuse one that changes.
            const auto id = size_t(field.dictionary->id);
            if (writtenDictionaries.size() <= id)
                writtenDictionaries.resize(id + 1);
            if (writtenDictionaries[id]) {
                // Compares the written form and not the array's address, so an equal dictionary
                // held in other memory, or a slice with the same values, counts as unchanged.
                if (*writtenDictionaries[id] == body.bytes)
                    return;
                throw EngineError("Arrow IPC: a dictionary changes between batches, which an Arrow file cannot hold");
            }
            writtenDictionaries[id] = body.bytes;
        }
        auto batch = std::make_unique<fb::Table>();
        batch->scalar<int64_t>(slot::dictionaryBatch::id, field.dictionary->id);
        batch->offset(slot::dictionaryBatch::data, recordBatchTable(dictionary.length, body));
        batch->scalar<uint8_t>(slot::dictionaryBatch::isDelta, 0); // a replacement, not a delta
        writeMessage(MessageHeader::dictionaryBatch, std::move(batch), body.bytes);
    }

    void writeBatch(const ArrowArray& batch)
    {
        // Both numbers enter the pointer arithmetic and sizes of writeArray.
        if (batch.length < 0 || batch.offset < 0)
            throw EngineError("Arrow IPC: a batch has a negative length or offset");
        if (batch.n_children != static_cast<int64_t>(fields.size()))
            throw EngineError("Arrow IPC: a batch's columns do not match the schema");
        Body body;
        for (size_t i = 0; i < fields.size(); ++i) {
            const ArrowArray& column = childOf(batch, int64_t(i));
            // The batch is itself a struct array whose offset applies to its columns: a batch
            // offset of 2 and a column offset of 3 start at 5. A column that writeArray refuses
            // throws here, before the batch has put bytes into `out`.
            writeArray(body, fields[i], column, column.offset + batch.offset, batch.length, 0);
        }
        // Dictionaries precede the batch that refers to them.
        for (size_t id = 0; id < body.dictionaries.size(); ++id) {
            if (body.dictionaries[id])
                writeDictionary(*dictionaryFields[id], *body.dictionaries[id]);
        }
        writeMessage(MessageHeader::recordBatch, recordBatchTable(batch.length, body), body.bytes);
    }
};

ArrowIPCStreamWriter::ArrowIPCStreamWriter(const ArrowSchema& schema, Framing framing)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->framing = framing;
    // The marker must come before the schema message. Its two zero bytes pad it to 8, so the first
    // message starts aligned, at offset 8.
    if (framing == Framing::file)
        m_impl->appendRaw("ARROW1\0\0", 8);
    // The C interface passes a record batch as a struct whose children are the columns, so another
    // top-level type has no columns to offer.
    if (!schema.format || std::string_view(schema.format) != "+s")
        throw EngineError("Arrow IPC: a record batch schema must be a struct");
    if (schema.n_children < 0 || (schema.n_children > 0 && !schema.children))
        throw EngineError("Arrow IPC: the schema lists no columns");
    for (int64_t i = 0; i < schema.n_children; ++i) {
        if (!schema.children[i])
            throw EngineError("Arrow IPC: the schema has a missing column");
        m_impl->fields.push_back(m_impl->readField(*schema.children[i], 0));
    }
    // Pointers into `fields` stay valid: it is not resized after this point.
    for (const Field& field : m_impl->fields)
        m_impl->registerDictionaries(field);
    // Written at once, so output without batches still carries its schema, and last, because the
    // fields must hold their dictionary ids by now.
    m_impl->writeSchema();
}

// Defined here because destroying the unique_ptr needs the complete Impl.
ArrowIPCStreamWriter::~ArrowIPCStreamWriter() = default;

// The batch must have the columns of the schema given at construction, in the same order. Its
// buffers are copied into the output, so the caller may release it afterwards.
void ArrowIPCStreamWriter::writeBatch(const ArrowArray& batch)
{
    if (m_impl->finished)
        throw EngineError("Arrow IPC: the stream is already finished");
    m_impl->writeBatch(batch);
}

std::vector<uint8_t> ArrowIPCStreamWriter::takeBytes()
{
    std::vector<uint8_t> bytes = std::move(m_impl->out);
    // A vector that was moved from has no guaranteed content, so it is emptied explicitly before
    // the next message is appended.
    m_impl->out.clear();
    // Keeps the footer right however often the bytes are taken: after 1000 bytes have been handed
    // over, the next message starts at 0 in `out` but is recorded at 1000.
    m_impl->taken += int64_t(bytes.size());
    return bytes;
}

// Returns what hasn't been taken yet, not the whole output, so the caller appends it to the
// earlier pieces. A second call adds nothing and returns an empty vector.
std::vector<uint8_t> ArrowIPCStreamWriter::finish()
{
    if (!m_impl->finished) {
        // A marker followed by a length of zero is the format's end of stream. A file carries it
        // too, between the last message and the footer.
        const uint32_t continuation = 0xFFFFFFFFu;
        const uint32_t end = 0;
        m_impl->appendRaw(&continuation, 4);
        m_impl->appendRaw(&end, 4);
        if (m_impl->framing == Framing::file)
            m_impl->writeFooter();
        m_impl->finished = true;
    }
    return takeBytes();
}

} // namespace cvorn
