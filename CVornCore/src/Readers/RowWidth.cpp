#include "Readers/RowWidth.h"

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Duck/DuckLogicalType.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/RestrictedDatabase.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "CVornCore/Support/OwnedDescriptor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cvorn {

namespace {

// The bytes one value of `type` takes in a row.
uint64_t valueBytes(duckdb_logical_type type)
{
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_BOOLEAN:
    case DUCKDB_TYPE_TINYINT:
    case DUCKDB_TYPE_UTINYINT:
        return 1;
    case DUCKDB_TYPE_SMALLINT:
    case DUCKDB_TYPE_USMALLINT:
        return 2;
    case DUCKDB_TYPE_INTEGER:
    case DUCKDB_TYPE_UINTEGER:
    case DUCKDB_TYPE_FLOAT:
    case DUCKDB_TYPE_DATE:
        return 4;
    case DUCKDB_TYPE_BIGINT:
    case DUCKDB_TYPE_UBIGINT:
    case DUCKDB_TYPE_DOUBLE:
    case DUCKDB_TYPE_TIME:
    case DUCKDB_TYPE_TIME_NS:
    case DUCKDB_TYPE_TIME_TZ:
    case DUCKDB_TYPE_TIMESTAMP:
    case DUCKDB_TYPE_TIMESTAMP_S:
    case DUCKDB_TYPE_TIMESTAMP_MS:
    case DUCKDB_TYPE_TIMESTAMP_NS:
    case DUCKDB_TYPE_TIMESTAMP_TZ:
        return 8;
    case DUCKDB_TYPE_DECIMAL:
        switch (duckdb_decimal_internal_type(type)) {
        case DUCKDB_TYPE_SMALLINT: return 2;
        case DUCKDB_TYPE_INTEGER: return 4;
        case DUCKDB_TYPE_BIGINT: return 8;
        default: return 16;
        }
    case DUCKDB_TYPE_ENUM:
        switch (duckdb_enum_internal_type(type)) {
        case DUCKDB_TYPE_UTINYINT: return 1;
        case DUCKDB_TYPE_USMALLINT: return 2;
        default: return 4;
        }
    case DUCKDB_TYPE_STRUCT: {
        uint64_t bytes = 0;
        for (idx_t i = 0; i < duckdb_struct_type_child_count(type); ++i) {
            const DuckLogicalType child(duckdb_struct_type_child_type(type, i));
            bytes += valueBytes(child.handle());
        }
        return bytes;
    }
    case DUCKDB_TYPE_UNION: {
        uint64_t bytes = 1; // the tag
        for (idx_t i = 0; i < duckdb_union_type_member_count(type); ++i) {
            const DuckLogicalType member(duckdb_union_type_member_type(type, i));
            bytes += valueBytes(member.handle());
        }
        return bytes;
    }
    case DUCKDB_TYPE_ARRAY: {
        const DuckLogicalType element(duckdb_array_type_child_type(type));
        return valueBytes(element.handle()) * duckdb_array_type_array_size(type);
    }
    default:
        // Texts, blobs, lists and maps keep 16 bytes in the row (their
        // values lie elsewhere), as do 128-bit numbers, intervals and UUIDs:
        // nothing takes more.
        return 16;
    }
}

// The number of schema elements a Parquet footer begins with, when it
// begins as every writer writes it: its version (field 1, an i32) and then
// its schema (field 2, a list), in Thrift's compact encoding.
std::optional<uint64_t> schemaElementCount(const uint8_t* footer, size_t size)
{
    size_t at = 0;
    const auto varint = [&]() -> std::optional<uint64_t> {
        uint64_t value = 0;
        for (int shift = 0; shift < 64 && at < size; shift += 7) {
            const uint8_t byte = footer[at++];
            value |= uint64_t(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return value;
        }
        return std::nullopt;
    };
    if (at >= size || footer[at++] != 0x15 || !varint()) // field 1, an i32
        return std::nullopt;
    if (at >= size || footer[at++] != 0x19) // field 2, a list
        return std::nullopt;
    if (at >= size)
        return std::nullopt;
    const uint8_t header = footer[at++];
    if ((header & 0x0F) != 12) // of structs
        return std::nullopt;
    if ((header >> 4) != 0x0F)
        return uint64_t(header >> 4);
    return varint();
}

// At most what a row of a Parquet file of `elements` schema elements takes:
// 16 bytes and a validity bit for each, 8 bytes, and 8 for a row number.
constexpr uint64_t widestRowOf(uint64_t elements) { return elements * 16 + (elements + 7) / 8 + 16; }

// Whether the Parquet file at `path` may describe rows wider than the
// engine reads: false only when its footer shows it cannot.
bool mayBeTooWide(const std::string& path)
{
    const OwnedDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    const int descriptor = file.get();
    if (descriptor < 0)
        return false; // the query says why it cannot be read
    struct ::stat status {};
    uint8_t tail[8] = {};
    uint8_t head[16] = {};
    bool wide = true;
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size >= 12
        && ::pread(descriptor, tail, 8, status.st_size - 8) == 8 && std::memcmp(tail + 4, "PAR1", 4) == 0) {
        uint32_t footerLength = 0;
        std::memcpy(&footerLength, tail, 4);
        const off_t footerAt = status.st_size - 8 - off_t(footerLength);
        const ssize_t read = footerAt >= 4 ? ::pread(descriptor, head, sizeof head, footerAt) : -1;
        const std::optional<uint64_t> elements = read > 0 ? schemaElementCount(head, size_t(read)) : std::nullopt;
        wide = !elements || widestRowOf(*elements) > widestReadableRow;
    } else {
        wide = false; // not Parquet: DuckDB's own failure says so
    }
    return wide;
}

// One element of a Parquet schema as DuckDB's parquet_schema lists it.
struct SchemaElement {
    int64_t children = 0; // a group's
    bool repeated = false;
    bool list = false; // a list or map (annotated so)
    std::string duckType; // a leaf's type as DuckDB reads it
};

// The bytes a leaf of DuckDB's type `type` takes in a row (valueBytes, by
// the type's text).
uint64_t leafBytes(const std::string& type)
{
    static const std::pair<const char*, uint64_t> sizes[] = {{"BOOLEAN", 1}, {"TINYINT", 1}, {"UTINYINT", 1},
        {"SMALLINT", 2}, {"USMALLINT", 2}, {"INTEGER", 4}, {"UINTEGER", 4}, {"FLOAT", 4}, {"DATE", 4}, {"BIGINT", 8},
        {"UBIGINT", 8}, {"DOUBLE", 8}, {"TIME", 8}, {"TIME_NS", 8}, {"TIME WITH TIME ZONE", 8}, {"TIMESTAMP", 8},
        {"TIMESTAMP_S", 8}, {"TIMESTAMP_MS", 8}, {"TIMESTAMP_NS", 8}, {"TIMESTAMP WITH TIME ZONE", 8}};
    for (const auto& [name, bytes] : sizes) {
        if (type == name)
            return bytes;
    }
    if (type.starts_with("DECIMAL(")) {
        const int digits = std::atoi(type.c_str() + 8);
        return digits <= 4 ? 2 : digits <= 9 ? 4 : digits <= 18 ? 8 : 16;
    }
    return 16; // texts, blobs, 128-bit numbers, intervals, UUIDs
}

// The bytes the element at `at` (and the elements below it, which it
// passes) takes in a row: a list 16 (its entries lie elsewhere), a struct
// its fields', a leaf its type's.
uint64_t elementBytes(const std::vector<SchemaElement>& elements, size_t& at, int depth)
{
    const SchemaElement& element = elements[at++];
    const auto skipChildren = [&] {
        for (int64_t remaining = element.children; remaining > 0 && at < elements.size(); --remaining) {
            remaining += elements[at].children;
            ++at;
        }
    };
    if (element.list || element.repeated || depth > 64) {
        skipChildren();
        return 16;
    }
    if (element.children == 0)
        return leafBytes(element.duckType);
    uint64_t bytes = 0;
    for (int64_t child = 0; child < element.children && at < elements.size(); ++child)
        bytes += elementBytes(elements, at, depth + 1);
    return bytes;
}

// 16400 as "16,400".
std::string withDigitGroups(uint64_t value)
{
    const std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Throws when rows of `columns` columns and `width` bytes are wider than the
// engine reads.
void requireReadableWidth(uint64_t width, uint64_t columns, const std::string& path)
{
    if (width <= widestReadableRow)
        return;
    // How many columns like these fit.
    const auto fitting = uint64_t(double(columns) * double(widestReadableRow) / double(width));
    const std::string name = std::filesystem::path(path).filename().string();
    throw EngineFailure(errorcode::fileTooLarge,
        "The file \"" + name + "\" has " + withDigitGroups(columns) + " columns, more than can be read: a row of them takes "
            + withDigitGroups(width) + " bytes, and at most " + withDigitGroups(widestReadableRow)
            + " can be read (about " + withDigitGroups(fitting) + " columns like these). Save it with fewer columns, or split it.",
        {{"path", path}, {"columns", std::to_string(columns)}, {"row_bytes", std::to_string(width)}});
}

} // namespace

uint64_t joinRowWidth(const std::vector<duckdb_logical_type>& types)
{
    uint64_t bytes = 0;
    for (duckdb_logical_type type : types)
        bytes += valueBytes(type);
    return bytes + (types.size() + 7) / 8 + 8;
}

void requireReadableRows(const std::vector<duckdb_logical_type>& types, const std::string& path)
{
    requireReadableWidth(joinRowWidth(types), types.size(), path);
}

std::optional<RowShape> parquetRowShape(const std::string& path)
{
    // The file's schema as DuckDB reads it, element by element (binding a
    // query of all its columns takes seconds for tens of thousands).
    std::vector<SchemaElement> elements;
    try {
        const RestrictedDatabase database({path});
        const DuckConnection connection = database.connect();
        const DuckResult schema = connection.query(
            "SELECT num_children, repetition_type, converted_type, logical_type, duckdb_type FROM parquet_schema("
            + quoteFilePath(path) + ")");
        for (uint64_t row = 0; row < schema.rowCount(); ++row) {
            SchemaElement element;
            element.children = schema.isNull(0, row) ? 0 : std::max<int64_t>(schema.int64(0, row), 0);
            element.repeated = schema.text(1, row).value_or("") == "REPEATED";
            const std::string converted = schema.text(2, row).value_or("");
            const std::string logical = schema.text(3, row).value_or("");
            element.list = converted == "LIST" || converted == "MAP" || converted == "MAP_KEY_VALUE"
                || logical.starts_with("ListType") || logical.starts_with("MapType");
            element.duckType = schema.text(4, row).value_or("");
            elements.push_back(std::move(element));
        }
    } catch (const EngineError&) {
        return std::nullopt;
    } catch (const EngineFailure&) {
        return std::nullopt;
    }
    if (elements.empty())
        return std::nullopt;
    // The root's children are the columns.
    RowShape shape;
    size_t at = 1;
    for (; shape.columns < uint64_t(elements.front().children) && at < elements.size(); ++shape.columns)
        shape.bytes += elementBytes(elements, at, 0);
    shape.bytes += (shape.columns + 7) / 8 + 8;
    return shape;
}

void requireReadableParquetRows(const std::string& path)
{
    if (!mayBeTooWide(path))
        return;
    // A file DuckDB cannot read is left to the query that reads it, which says why.
    if (const std::optional<RowShape> shape = parquetRowShape(path))
        requireReadableWidth(shape->bytes, shape->columns, path);
}

} // namespace cvorn
