#pragma once
// The schema of an Arrow IPC file or stream (private to the engine): its
// Field tables read into Fields, every offset checked and what they name
// counted as it is read (ArrowIPCReader.h's bounds); the fields as their
// arrays are handed out, and their C data interface schema.

#include "CVornCore/Arrow/ArrowCData.h"

#include "FlatBufferReader.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cvorn::arrowipc {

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
// (ArrowIPCDecoding), where the two differ.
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
    // A dictionary-encoded field inside another, or one of values with
    // children: handed out decoded, as its values (DuckDB takes neither).
    bool decodedDictionary = false;
};

// Refusals of what the file holds: a kind of data the reader does not read
// (error.file.unsupported_format), and a column of a type that no column
// here can hold, by its path and type (error.file.unsupported_column).
[[noreturn]] void unsupported(const std::string& what);
[[noreturn]] void unsupportedColumn(const Field& field, const std::string& type, const std::string& why);

// The fields of a Schema table. Throws EngineFailure.
[[nodiscard]] std::vector<Field> readSchema(const fbread::Table& schema);
// Whether the schema's data is big-endian (its numbers are then swapped as
// they are read).
[[nodiscard]] bool isBigEndian(const fbread::Table& schema);

// The field as its arrays are handed out: views as large binaries and
// texts, list views as lists, run-end encoded values decoded, dense unions
// as sparse ones, dictionaries inside other fields as their values.
[[nodiscard]] Field handedOut(const Field& field);

// The type of a field's values as its readers lay them out: formats and
// stored widths of the field and of its children, and of its dictionary's
// values. Fields that share one dictionary id must agree on it, or a reader
// of one would walk the other's buffers with the wrong widths.
[[nodiscard]] std::string typeSignature(const Field& field);
// Refuses fields of `fields` (and nested in them) that share a dictionary id
// and disagree on its type.
void checkDictionaries(const std::vector<Field>& fields);
// The field (nested ones too) that is coded by dictionary `id`, if any.
[[nodiscard]] const Field* findDictionaryField(const std::vector<Field>& fields, int64_t id);

// The C schema of a struct whose children are `fields` (as handed out);
// `out` owns it.
void exportStructSchema(const std::vector<Field>& fields, ArrowSchema* out);

} // namespace cvorn::arrowipc
