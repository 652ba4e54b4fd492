#pragma once
// The names of the Arrow IPC format's FlatBuffers slots, union tags and enum
// values, as its schema files (Message.fbs, Schema.fbs, File.fbs) number
// them (private to the engine): the reader reads a table's fields by these
// names, never by bare numbers, and the writer and the tests' fixture share
// its tags.

#include <cstddef>
#include <cstdint>

namespace cvorn::arrowipc {

// Message.header's union: what a message holds.
enum class MessageHeader : uint8_t { schema = 1, dictionaryBatch = 2, recordBatch = 3, tensor = 4, sparseTensor = 5 };

// Schema.fbs's Type union: what a field's type table is.
enum class TypeTag : uint8_t {
    Null = 1,
    Int = 2,
    FloatingPoint = 3,
    Binary = 4,
    Utf8 = 5,
    Bool = 6,
    Decimal = 7,
    Date = 8,
    Time = 9,
    Timestamp = 10,
    Interval = 11,
    List = 12,
    Struct = 13,
    Union = 14,
    FixedSizeBinary = 15,
    FixedSizeList = 16,
    Map = 17,
    Duration = 18,
    LargeBinary = 19,
    LargeUtf8 = 20,
    LargeList = 21,
    RunEndEncoded = 22,
    BinaryView = 23,
    Utf8View = 24,
    ListView = 25,
    LargeListView = 26,
};

// The slot of each field of the tables the reader reads, by table.
namespace slot {
namespace message {
inline constexpr int version = 0, headerType = 1, header = 2, bodyLength = 3;
}
namespace footer {
inline constexpr int version = 0, schema = 1, dictionaries = 2, recordBatches = 3;
}
namespace schema {
inline constexpr int endianness = 0, fields = 1;
}
namespace field {
inline constexpr int name = 0, nullable = 1, typeType = 2, type = 3, dictionary = 4, children = 5, customMetadata = 6;
}
namespace keyValue {
inline constexpr int key = 0, value = 1;
}
namespace dictionaryEncoding {
inline constexpr int id = 0, indexType = 1, isOrdered = 2;
}
namespace recordBatch {
inline constexpr int length = 0, nodes = 1, buffers = 2, compression = 3, variadicBufferCounts = 4;
}
namespace bodyCompression {
inline constexpr int codec = 0, method = 1;
}
namespace dictionaryBatch {
inline constexpr int id = 0, data = 1, isDelta = 2;
}
// The type tables.
namespace intType {
inline constexpr int bitWidth = 0, isSigned = 1;
}
namespace floatingPoint {
inline constexpr int precision = 0;
}
namespace decimal {
inline constexpr int precision = 0, scale = 1, bitWidth = 2;
}
// Date, Interval and Duration: their unit alone.
namespace unitOnly {
inline constexpr int unit = 0;
}
namespace time {
inline constexpr int unit = 0, bitWidth = 1;
}
namespace timestamp {
inline constexpr int unit = 0, timezone = 1;
}
namespace unionType {
inline constexpr int mode = 0, typeIds = 1;
}
namespace fixedSizeBinary {
inline constexpr int byteWidth = 0;
}
namespace fixedSizeList {
inline constexpr int listSize = 0;
}
namespace map {
inline constexpr int keysSorted = 0;
}
} // namespace slot

// The sizes of the structs that vectors of the format hold.
inline constexpr size_t blockSize = 24;     // File.fbs Block: offset, metaDataLength (padded), bodyLength
inline constexpr size_t fieldNodeSize = 16; // FieldNode: length, null_count
inline constexpr size_t bufferSize = 16;    // Buffer: offset, length

// Body compression codecs; Union modes.
inline constexpr int8_t lz4Frame = 0, zstandard = 1;
inline constexpr int16_t sparseUnion = 0, denseUnion = 1;

// The values of the enums the tables hold.
namespace metadataVersion {
// Version 5 of the format writes 4: the enum counts from V1 = 0.
inline constexpr int16_t v5 = 4;
}
namespace endianness {
inline constexpr int16_t little = 0, big = 1;
}
namespace floatPrecision {
inline constexpr int16_t float16 = 0, float32 = 1, float64 = 2;
}
namespace timeUnit {
inline constexpr int16_t second = 0, millisecond = 1, microsecond = 2, nanosecond = 3;
}
namespace dateUnit {
inline constexpr int16_t day = 0, millisecond = 1;
}
namespace intervalUnit {
inline constexpr int16_t yearMonth = 0, dayTime = 1, monthDayNano = 2;
}

} // namespace cvorn::arrowipc
