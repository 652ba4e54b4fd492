#pragma once
// A preview that left the engine as an Arrow C stream, read batch by batch,
// and its batches, read cell by cell straight out of the Arrow buffers.
//
// ArrowStreamResult owns one reference on the engine's stream handle and
// gives it back when destroyed. The stream is read forward by one thread at
// a time (the owner serialises its calls). A RecordBatch owns its Arrow
// array, is independent of the stream once fetched, never changes, and may
// be read from any thread.
//
// Cell getters never throw and never read outside the batch: a NULL cell,
// an absent column array, a column or row out of range, a format the getter
// does not accept (a fixed-width getter accepts only formats of its own
// width), unparsable format parameters or invalid UTF-8 all give nothing.
// The formats a batch is read by must be the stream's (schema(),
// schemaNodes()). Instants are Date values (seconds since 1970 as a double
// inside).
//
// A cell's text (getText, and the getters of each kind) is the engine's own
// text of the value, so that the grid, the previews and the text exports
// show one value alike: floats as their shortest round-trip text ("19.0",
// "14998.95"), times and intervals in their short form with one sign in
// front of a time ("-00:00:00.25", "1 day -01:00:00"), a zoned timestamp as
// the wall-clock time in its format's zone with the offset
// ("2024-03-01 13:55:03+09"), a union as its member's value.
//
// Lists, fixed-size lists, structs and maps write their elements as text
// ("[1, NULL]", "{'id': 7}", "{a=1}"), every element as a column of its type
// shows it, at any depth; an element's text that would read as something
// else there is quoted ("['a, b', c, NULL, 'NULL', '']"), and so is a
// field's name ("{'it\'s': 1}"); a struct whose first field has no name is
// unnamed, as the engine counts it, and writes its values alone
// ("(1, NULL)"); "NULL" only for a NULL element, and an element no reader
// here reads says so, as a cell does (getText).
//
// Dictionary-encoded columns (DuckDB's ENUMs) read as their values: the
// stream describes such a column by the format of its values (an ENUM is a
// "u" column of texts), and each cell is looked up in the dictionary by its
// index, whose integer type the stream hands every batch.

#include "VornCore/Values/Date.h"

#include "CVornCore/Arrow/ArrowCData.h"
#include "CVornCore/Preview/CArrowStreamResult.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class ArrowStreamResult {
public:
    struct ColumnDescriptor {
        std::string name;
        // The column's Arrow format string ("u", "tsu:UTC", "d:18,3", "+l").
        std::string format;
        // A readable name of the format ("String", "Timestamp", "List", …).
        [[nodiscard]] std::string typeName() const;
    };

    struct SchemaNode {
        SchemaNode(std::string name, std::string format, std::vector<SchemaNode> children = {},
            std::string indexFormat = {})
            : name(std::move(name))
            , format(std::move(format))
            , children(std::move(children))
            , indexFormat(std::move(indexFormat))
        {
        }
        std::string name;
        // The format of the values (of the dictionary's values, for a
        // dictionary-encoded column).
        std::string format;
        std::vector<SchemaNode> children;
        // The integer format of a dictionary-encoded column's indexes ("C"
        // for an ENUM of up to 256 values); empty for any other column.
        std::string indexFormat;
    };

    class RecordBatch;

    // Keeps `handle`'s reference on the engine's stream; a null handle gives
    // a stream that reads as invalid and empty.
    explicit ArrowStreamResult(cvorn::CArrowStreamResultHandle handle) noexcept;
    ArrowStreamResult(const ArrowStreamResult&) = delete;
    ArrowStreamResult& operator=(const ArrowStreamResult&) = delete;

    // The engine's validity flag of the handle.
    [[nodiscard]] bool isValid() const noexcept;
    // The handle's stream, for code that hands it on; null without a handle.
    [[nodiscard]] ArrowArrayStream* streamPointer() const noexcept;
    // How many rows the stream holds, when the engine said so as it made it
    // (rows it had read already); none when only reading to the end tells.
    [[nodiscard]] std::optional<int64_t> rowCount() const noexcept;

    // The top-level columns. Throws VornError "Failed to read Arrow schema
    // (error code N)" when the stream refuses.
    [[nodiscard]] std::vector<ColumnDescriptor> schema() const;
    // The top-level columns with all their nested children.
    [[nodiscard]] std::vector<SchemaNode> schemaNodes() const;

    // The next batch, or nothing once the stream is exhausted. The formats
    // (and schemas) are stored in the batch as given, with the stream's own
    // index formats of its dictionary-encoded columns. Throws VornError
    // "Failed to fetch next Arrow batch (error code N)".
    [[nodiscard]] std::shared_ptr<const RecordBatch> nextBatch(std::vector<std::string> columnFormats) const;
    [[nodiscard]] std::shared_ptr<const RecordBatch> nextBatch(std::vector<std::string> columnFormats,
        std::vector<SchemaNode> columnSchemas) const;

private:
    // The index format of each top-level column ("" unless it is
    // dictionary-encoded), read from the stream once, when a batch first
    // holds a dictionary.
    [[nodiscard]] const std::vector<std::string>& indexFormats() const;

    cvorn::CArrowStreamResultHandle m_handle;
    mutable std::optional<std::vector<std::string>> m_indexFormats;
};

class ArrowStreamResult::RecordBatch {
public:
    // Takes over `array` (left released); an already released array gives
    // an empty batch. `indexFormats` name the index type of each
    // dictionary-encoded column ("" for the others; a column's schema node
    // may name it instead); a dictionary of unknown index type reads as
    // nothing.
    RecordBatch(ArrowArray* array, std::vector<std::string> columnFormats, std::vector<SchemaNode> columnSchemas,
        std::vector<std::string> indexFormats = {});
    RecordBatch(const RecordBatch&) = delete;
    RecordBatch& operator=(const RecordBatch&) = delete;

    [[nodiscard]] int64_t rowCount() const noexcept { return m_array->length; }
    [[nodiscard]] int64_t columnCount() const noexcept { return m_array->n_children; }
    [[nodiscard]] const std::vector<std::string>& columnFormats() const noexcept { return m_formats; }
    [[nodiscard]] const std::vector<SchemaNode>& columnSchemas() const noexcept { return m_schemas; }

    struct ValidityBitmap {
        const uint8_t* bitmap;
        int64_t offset;
    };
    [[nodiscard]] std::optional<ValidityBitmap> validityBitmap(int64_t column) const;
    // True also for an absent column array (and out of range); a union's
    // cell is NULL when its member's value is. A value that is there but
    // cannot be read (an index outside its dictionary, a type id no member
    // has, a union fetched without its schema) is no NULL.
    [[nodiscard]] bool isNull(int64_t column, int64_t row) const;

    // The cell as the grid shows it (see above), whatever its format;
    // nothing only for a NULL cell. A value no reader here can read is
    // never shown as NULL: its text says so ("(cannot be shown: its type is
    // not read here)", "(cannot be shown: its bytes cannot be read)").
    [[nodiscard]] std::optional<std::string> getText(int64_t column, int64_t row) const;
    // Texts and bytes.
    [[nodiscard]] std::optional<std::string> getString(int64_t column, int64_t row) const;
    // The cell's bytes in place (valid as long as the batch), no copy.
    [[nodiscard]] std::optional<std::string_view> getStringBuffer(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<std::vector<uint8_t>> getBinary(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<std::string> getBinaryHex(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<std::string> getDecimal(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<std::string> getTime(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<std::string> getInterval(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<std::string> getUUID(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<std::string> getList(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<std::string> getFixedSizeList(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<std::string> getStruct(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<std::string> getMap(int64_t column, int64_t row) const;

    // Fixed-width values: only from a column whose format stores values of
    // the getter's width (any signedness or kind: getInt64 reads "l", "L",
    // "g", timestamps, …; getBool reads "b" only); any other gives nothing.
    [[nodiscard]] std::optional<bool> getBool(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<int8_t> getInt8(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<uint8_t> getUInt8(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<int16_t> getInt16(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<uint16_t> getUInt16(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<int32_t> getInt32(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<uint32_t> getUInt32(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<int64_t> getInt64(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<uint64_t> getUInt64(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<float> getFloat(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<double> getDouble(int64_t column, int64_t row) const;
    // Day count d → the instant d × 86,400 seconds after the epoch.
    [[nodiscard]] std::optional<Date> getDate(int64_t column, int64_t row) const;
    // By the format's unit ("tss", "tsm", "tsu", "tsn"); the zone is ignored.
    [[nodiscard]] std::optional<Date> getTimestamp(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<int64_t> getRawTimestamp(int64_t column, int64_t row) const;
    [[nodiscard]] std::optional<int32_t> getRawDate32(int64_t column, int64_t row) const;

    // Whole-column views of buffer 1 (raw: validity not applied), for a
    // column of the view's width that is not dictionary-encoded.
    [[nodiscard]] std::optional<std::span<const int8_t>> getInt8Buffer(int64_t column) const;
    [[nodiscard]] std::optional<std::span<const uint8_t>> getUInt8Buffer(int64_t column) const;
    [[nodiscard]] std::optional<std::span<const int16_t>> getInt16Buffer(int64_t column) const;
    [[nodiscard]] std::optional<std::span<const uint16_t>> getUInt16Buffer(int64_t column) const;
    [[nodiscard]] std::optional<std::span<const int32_t>> getInt32Buffer(int64_t column) const;
    [[nodiscard]] std::optional<std::span<const uint32_t>> getUInt32Buffer(int64_t column) const;
    [[nodiscard]] std::optional<std::span<const int64_t>> getInt64Buffer(int64_t column) const;
    [[nodiscard]] std::optional<std::span<const uint64_t>> getUInt64Buffer(int64_t column) const;
    [[nodiscard]] std::optional<std::span<const float>> getFloatBuffer(int64_t column) const;
    [[nodiscard]] std::optional<std::span<const double>> getDoubleBuffer(int64_t column) const;

    // Text helpers, usable without a batch.
    struct DecimalFormat {
        int precision;
        int scale;
        int bitWidth;
        friend bool operator==(const DecimalFormat&, const DecimalFormat&) = default;
    };
    [[nodiscard]] static std::optional<DecimalFormat> parseDecimalFormat(std::string_view format);
    [[nodiscard]] static std::string formatDecimal128(uint64_t high, uint64_t low, int scale);
    [[nodiscard]] static std::string formatMicrosAsTime(int64_t microseconds);
    [[nodiscard]] static std::string formatDayTimeInterval(int32_t days, int32_t milliseconds);
    [[nodiscard]] static std::string formatMonthDayNanoInterval(int32_t months, int32_t days, int64_t nanoseconds);

private:
    // Where a value lives: `index` is a logical position in `array` (the
    // column's array, or the dictionary its index points into).
    struct Slot {
        const ArrowArray* array;
        int64_t index;
        [[nodiscard]] int64_t position() const noexcept { return index + array->offset; }
    };

    // The column's array when (column, row) lies inside the batch, else null.
    [[nodiscard]] const ArrowArray* cell(int64_t column, int64_t row) const;
    [[nodiscard]] const ArrowArray* columnArray(int64_t column) const;
    [[nodiscard]] const std::string* formatOf(int64_t column) const;
    [[nodiscard]] const SchemaNode* schemaOf(int64_t column) const;
    [[nodiscard]] std::string_view indexFormatOf(int64_t column) const;
    // The non-NULL value of (column, row), or nothing.
    [[nodiscard]] std::optional<Slot> valueAt(int64_t column, int64_t row) const;
    template <class T>
    [[nodiscard]] std::optional<T> fixed(int64_t column, int64_t row) const;
    template <class T>
    [[nodiscard]] std::optional<std::span<const T>> view(int64_t column) const;

    cvorn::ArrowArrayOwner m_array;
    std::vector<std::string> m_formats;
    std::vector<SchemaNode> m_schemas;
    std::vector<std::string> m_indexFormats;
};

} // namespace vorn
