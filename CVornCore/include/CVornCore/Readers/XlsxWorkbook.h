#pragma once
// Reads Excel workbooks (.xlsx, Office Open XML) without Excel: the sheet
// list, and a sheet's cells row by row with the seven import options
// (CExcelSourceOption).
//
// A workbook is outside input. Its parts are read through limits (an XML
// part the reader holds may inflate to at most `maximumPartBytes`, the shared
// texts together to at most `maximumSharedTextBytes`, a sheet streamed to at
// most `maximumSheetBytes`), cell references must lie inside Excel's grid
// (16,384 columns, 1,048,576 rows), a cell is given once, and a sheet may
// hold at most `maximumCells` cells with a value, which may span at most
// `maximumCells` cells of the columns that hold them: reading a sheet costs
// what its values cost, not the rectangle it spans (two cells, A1 and
// XFD32768, are a table of 16,384 columns whose empty ones are never
// written out cell by cell: nextCells()). A cell names its shared
// text rather than holding a copy, but the rows read out hold texts: the
// cells of a sheet may name shared texts of at most
// `maximumSharedTextUseBytes` together, a text counted once for every cell
// that names it (a small workbook whose cells all name one long text would
// otherwise expand to gigabytes). Anything else is refused
// with EngineFailure naming the workbook and what is wrong
// (error.file.parse_failed, error.file.too_large); a cell that holds a
// formula error ("#DIV/0!") fails the read unless the options ignore errors.
//
// How a sheet becomes a table: the table starts at the first row that holds
// a value and spans the columns between the leftmost and rightmost used
// cell; rows after the last one that holds a value are dropped, and with
// stopAtEmpty the table ends before the first empty row. With header, the
// first row names the columns (an empty or repeated name is replaced: a
// column's letter, a suffix "_1", "_2"…); without, the columns are named by
// their letters ("A", "B", …). normalizeNames lower-cases the names and
// turns every run of other characters than letters and digits into "_".
// A column's type comes from all its values: only booleans give BOOLEAN,
// only whole numbers BIGINT, other numbers DOUBLE, only dates (numbers in a
// date format, ISO date cells) DATE or TIMESTAMP (when one has a time of
// day), only ISO cells holding a time without a day TIME, anything mixed
// VARCHAR; empty cells are NULL and count for no type, and a column without
// any value is DOUBLE, or VARCHAR with emptyAsVarchar.
// allVarchar reads every value as its text. A cell whose value cannot be
// read (an ISO date that is no date, a number that is no number) counts as
// an error cell: it fails the read naming the cell, or is empty when the
// options ignore errors.
//
// Cells follow the format's own addressing: a cell without a reference is
// the one after the previous cell of its row, a row without a number the one
// after the previous row. An inline string's value is the text of its <is>
// (runs joined, phonetic runs left out), whatever else the cell holds. The
// workbook part is the one the package's relationships (_rels/.rels) name,
// wherever it sits, so macro-enabled workbooks (.xlsm) read as any other:
// their macros are never run, nor kept.
//
// One thread at a time.

#include "CVornCore/Records/CExcelSourceOption.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace cvorn {

class XlsxWorkbook {
public:
    static constexpr uint64_t maximumPartBytes = uint64_t(256) << 20;
    static constexpr uint64_t maximumSharedTextBytes = uint64_t(1) << 30;
    static constexpr uint64_t maximumSharedTextUseBytes = uint64_t(1) << 30;
    static constexpr uint64_t maximumSheetBytes = uint64_t(16) << 30;
    static constexpr uint64_t maximumCells = uint64_t(1) << 29;

    // Throws EngineFailure (error.file.not_found, error.file.unreadable,
    // error.file.parse_failed, error.file.too_large).
    static XlsxWorkbook open(const std::string& path);
    // The workbook held in `bytes`; `displayName` names it in errors.
    static XlsxWorkbook fromBytes(std::vector<uint8_t> bytes, const std::string& displayName);

    XlsxWorkbook(XlsxWorkbook&&) noexcept;
    XlsxWorkbook& operator=(XlsxWorkbook&&) noexcept;
    ~XlsxWorkbook();

    // The worksheets' names in workbook order.
    [[nodiscard]] std::vector<std::string> sheetNames() const;

    struct Impl;

private:
    explicit XlsxWorkbook(std::unique_ptr<Impl> impl);
    friend class XlsxSheetReader;
    std::unique_ptr<Impl> m_impl;
};

enum class XlsxColumnType { boolean, bigint, double_, date, timestamp, time, varchar };

struct XlsxColumn {
    std::string name;
    XlsxColumnType type = XlsxColumnType::varchar;
};

// One cell of a row as the column's type holds it.
struct XlsxValue {
    bool isNull = true;
    bool boolean = false;
    int64_t integer = 0;  // bigint; date: days since 1970-01-01; timestamp: microseconds since then;
                          // time: microseconds since midnight
    double number = 0.0;  // double
    std::string text;     // varchar
};

// A cell of a row that holds a value, with its column's index in columns().
struct XlsxCell {
    size_t column = 0;
    XlsxValue value;
};

// The table of one sheet. Reads the sheet once to find its shape and types
// (in the constructor) and a second time as nextRow() is called.
class XlsxSheetReader {
public:
    // `option.sheet` names the sheet; an empty name reads the first one.
    // Throws EngineFailure (a sheet that does not exist:
    // error.file.parse_failed naming the sheets there are).
    XlsxSheetReader(const XlsxWorkbook& workbook, const CExcelSourceOption& option);
    ~XlsxSheetReader();
    XlsxSheetReader(const XlsxSheetReader&) = delete;
    XlsxSheetReader& operator=(const XlsxSheetReader&) = delete;

    [[nodiscard]] const std::vector<XlsxColumn>& columns() const;
    [[nodiscard]] uint64_t rowCount() const;
    // Whether column `index` holds a value in any row (its name aside).
    [[nodiscard]] bool holdsValues(size_t index) const;
    // The next row's values, one per column; false after the last.
    bool nextRow(std::vector<XlsxValue>& values);
    // The next row's cells that hold a value, in column order (every other
    // cell of the row is NULL); false after the last row.
    bool nextCells(std::vector<XlsxCell>& cells);

    // Whether the first row of `sheet` that holds a value names the
    // columns, judged as CSV discovery judges a CSV file's first line: the
    // columns are typed from the rows after it (at most
    // `headerSampleRows`, as the engine's CSV sniffer samples; from the row
    // itself when it is the only one), and the row is a header when every
    // column is text, or when a value of the row does not read as its
    // column's type (a text in a column of numbers). Throws EngineFailure as
    // the constructor does.
    [[nodiscard]] static bool firstRowIsHeader(const XlsxWorkbook& workbook, const std::string& sheet);
    static constexpr uint64_t headerSampleRows = 20480;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace cvorn
