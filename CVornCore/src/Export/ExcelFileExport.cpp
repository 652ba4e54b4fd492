#include "ExcelFileExport.h"

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Export/CExportEngine.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlQuoting.h"
#include "CVornCore/Support/OwnedDescriptor.h"

#include "ExportDestination.h"
#include "Duck/VectorCells.h"
#include "Support/CalendarDays.h"

#include <xlsxwriter.h>

#include <zip.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace cvorn {

namespace {

// How a column reaches the sheet; the frame's query is wrapped so that every
// column arrives as one of these DuckDB types.
enum class CellWriter { boolean, integer, unsignedInteger, real, date, timestamp, time, text };

struct ColumnPlan {
    std::string select;
    CellWriter writer;
};

ColumnPlan planOf(const std::string& name, const std::string& type)
{
    const std::string column = quoteIdentifier(name);
    static const char* const integers[] = {"TINYINT", "SMALLINT", "INTEGER", "BIGINT"};
    static const char* const unsignedIntegers[] = {"UTINYINT", "USMALLINT", "UINTEGER", "UBIGINT"};
    for (const char* integer : integers) {
        if (type == integer)
            return {column + "::BIGINT", CellWriter::integer};
    }
    for (const char* integer : unsignedIntegers) {
        if (type == integer)
            return {column + "::UBIGINT", CellWriter::unsignedInteger};
    }
    if (type == "BOOLEAN")
        return {column, CellWriter::boolean};
    if (type == "FLOAT" || type == "DOUBLE" || type == "HUGEINT" || type == "UHUGEINT" || type.starts_with("DECIMAL"))
        return {column + "::DOUBLE", CellWriter::real};
    if (type == "DATE")
        return {column, CellWriter::date};
    if (type == "TIMESTAMP WITH TIME ZONE")
        return {"timezone('UTC', " + column + ")", CellWriter::timestamp};
    if (type.starts_with("TIMESTAMP"))
        return {column + "::TIMESTAMP", CellWriter::timestamp};
    if (type == "TIME")
        return {column, CellWriter::time};
    return {column + "::VARCHAR", CellWriter::text};
}

std::string sheetNameOf(const std::string& title)
{
    std::string name;
    size_t characters = 0;
    for (size_t i = 0; i < title.size() && characters < 31;) {
        const auto lead = static_cast<unsigned char>(title[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string piece = title.substr(i, length);
        i += length;
        if (piece.size() == 1 && std::strchr("[]:*?/\\", piece[0]))
            continue;
        name += piece;
        ++characters;
    }
    while (!name.empty() && name.front() == '\'')
        name.erase(name.begin());
    while (!name.empty() && name.back() == '\'')
        name.pop_back();
    return name.empty() ? "Sheet1" : name;
}

std::string columnLetters(uint64_t column)
{
    std::string letters;
    for (uint64_t n = column + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

[[noreturn]] void writeFailed(const std::string& path, const std::string& reason)
{
    throw EngineFailure(errorcode::fileWriteFailed, "Writing \"" + path + "\" failed: " + reason + ".",
        {{"path", path}, {"reason", reason}});
}

// libxlsxwriter keeps no error number: a failure that the system reported
// (a full disk, a file size limit) is said in its words, anything else in
// the library's.
[[noreturn]] void writeFailed(const std::string& path, lxw_error error)
{
    const int errorNumber = errno;
    const bool system = errorNumber == ENOSPC || errorNumber == EDQUOT || errorNumber == EFBIG || errorNumber == EIO;
    writeFailed(path, system ? writeFailureReason(errorNumber) : std::string(lxw_strerror(error)));
}

// In constant memory the sheet's rows go to a temporary file inside the
// export's private folder, whose write failures libxlsxwriter does not
// check: a full disk would end in a workbook that silently lacks rows.
// Returns the bytes of rows the file holds.
int64_t requireRowsWritten(lxw_worksheet* sheet, const std::string& path)
{
    FILE* rows = sheet->optimize_tmpfile;
    if (!rows)
        return 0;
    errno = 0;
    if (std::fflush(rows) != 0 || std::ferror(rows))
        writeFailed(path, errno ? writeFailureReason(errno) : std::string("the sheet's rows could not be stored"));
    return std::ftell(rows);
}

// The finished workbook holds its sheet whole: libxlsxwriter copies the rows
// into the sheet's part without checking that copy either, so the part must
// be no shorter than the rows were.
void requireSheetComplete(const std::string& path, int64_t rowBytes)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    zip_stat_t sheet;
    zip_stat_init(&sheet);
    const bool complete = archive && zip_stat(archive, "xl/worksheets/sheet1.xml", 0, &sheet) == 0
        && (sheet.valid & ZIP_STAT_SIZE) && int64_t(sheet.size) >= rowBytes;
    if (archive)
        zip_discard(archive);
    if (!complete)
        writeFailed(path, "the sheet was not written whole (the disk may be full)");
}

// libxlsxwriter leaves the temporary files of a workbook it failed to close
// open (and their room on the disk taken) for as long as the process runs:
// every file still open inside the export's private folder is one of those.
void closeFilesLeftOpenIn(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.starts_with(folder + "/")) {
            int descriptor = -1;
            const std::string name = entry.path().filename().string();
            if (std::from_chars(name.data(), name.data() + name.size(), descriptor).ec == std::errc())
                (void)closeDescriptor(descriptor);
        }
    }
}

// Owns a workbook until it is closed. One that is given up (a failure, a
// cancel) is freed without being written, its sheet's row file closed first:
// libxlsxwriter closes that file only when it writes the sheet.
struct Workbook {
    lxw_workbook* handle = nullptr;
    lxw_worksheet* sheet = nullptr;
    ~Workbook()
    {
        if (!handle)
            return;
        if (sheet && sheet->optimize_tmpfile) {
            std::fclose(sheet->optimize_tmpfile);
            sheet->optimize_tmpfile = nullptr;
        }
        lxw_workbook_free(handle);
    }
};

} // namespace

namespace {

// A frame larger than a sheet is refused before anything is written.
void checkFitsOneSheet(size_t columns, int64_t rows, bool header)
{
    if (int64_t(columns) > CExportEngine::maximumSheetColumns)
        throw EngineFailure(errorcode::exportTooManyColumns,
            "A sheet holds at most 16,384 columns; the frame has " + std::to_string(columns) + ".",
            {{"columns", std::to_string(columns)}});
    if (rows + (header ? 1 : 0) > CExportEngine::maximumSheetRows)
        throw EngineFailure(errorcode::exportTooManyRows,
            "A sheet holds at most 1,048,576 rows" + std::string(header ? " (with its header row)" : "")
                + "; the frame has " + std::to_string(rows) + ".",
            {{"rows", std::to_string(rows)}});
}

// Writes the cells of one sheet row by row, each value by its column's
// plan, and turns the library's errors into the export's.
class SheetWriter {
public:
    SheetWriter(lxw_workbook* workbook, lxw_worksheet* sheet, const std::vector<std::string>& columns,
        const std::string& path)
        : m_sheet(sheet)
        , m_columns(columns)
        , m_path(path)
        , m_date(numberFormat(workbook, "yyyy-mm-dd"))
        , m_timestamp(numberFormat(workbook, "yyyy-mm-dd hh:mm:ss"))
        , m_time(numberFormat(workbook, "hh:mm:ss"))
    {
    }

    void writeHeader()
    {
        for (size_t c = 0; c < m_columns.size(); ++c)
            writeText(lxw_col_t(c), m_columns[c]);
        ++m_row;
    }

    void writeRows(duckdb_data_chunk chunk, const std::vector<ColumnPlan>& plans)
    {
        const idx_t size = duckdb_data_chunk_get_size(chunk);
        for (idx_t r = 0; r < size; ++r, ++m_row) {
            for (size_t c = 0; c < plans.size(); ++c) {
                duckdb_vector vector = duckdb_data_chunk_get_vector(chunk, c);
                if (isValidCell(vector, r))
                    writeCell(plans[c].writer, vector, r, lxw_col_t(c));
            }
        }
    }

private:
    static lxw_format* numberFormat(lxw_workbook* workbook, const char* pattern)
    {
        lxw_format* format = workbook_add_format(workbook);
        format_set_num_format(format, pattern);
        return format;
    }

    void check(lxw_error error, uint64_t column) const
    {
        if (error == LXW_NO_ERROR)
            return;
        if (error == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
            throw EngineFailure(errorcode::exportValueTooLong,
                "The cell " + columnLetters(column) + std::to_string(m_row + 1)
                    + " would hold more than 32,767 characters, more than a sheet's cell can hold.",
                {{"column", column < m_columns.size() ? m_columns[column] : std::string()},
                    {"row", std::to_string(m_row + 1)}});
        writeFailed(m_path, error);
    }

    void writeText(lxw_col_t column, const std::string& text)
    {
        check(worksheet_write_string(m_sheet, m_row, column, text.c_str(), nullptr), column);
    }

    void writeNumber(lxw_col_t column, double value, lxw_format* format = nullptr)
    {
        check(worksheet_write_number(m_sheet, m_row, column, value, format), column);
    }

    void writeCell(CellWriter writer, duckdb_vector vector, idx_t r, lxw_col_t column)
    {
        const void* data = duckdb_vector_get_data(vector);
        switch (writer) {
        case CellWriter::boolean:
            return check(worksheet_write_boolean(m_sheet, m_row, column, static_cast<const bool*>(data)[r], nullptr), column);
        case CellWriter::integer:
            return writeNumber(column, double(static_cast<const int64_t*>(data)[r]));
        case CellWriter::unsignedInteger:
            return writeNumber(column, double(static_cast<const uint64_t*>(data)[r]));
        case CellWriter::real: {
            const double value = static_cast<const double*>(data)[r];
            // A sheet has no infinities or NaN: they are written as the text DuckDB shows.
            if (std::isnan(value))
                return writeText(column, "NaN");
            if (std::isinf(value))
                return writeText(column, value > 0 ? "Infinity" : "-Infinity");
            return writeNumber(column, value);
        }
        case CellWriter::date:
        case CellWriter::timestamp: {
            const bool isDate = writer == CellWriter::date;
            const int64_t micros = isDate ? int64_t(static_cast<const int32_t*>(data)[r]) * microsPerDay
                                          : static_cast<const int64_t*>(data)[r];
            // Outside the years a sheet can show as dates: the ISO text.
            if (const std::optional<double> serial = excelSerialOf(micros))
                return writeNumber(column, *serial, isDate ? m_date : m_timestamp);
            return writeText(column, isDate ? isoDateText(micros) : isoDateTimeText(micros));
        }
        case CellWriter::time:
            return writeNumber(column, double(static_cast<const int64_t*>(data)[r]) / double(microsPerDay), m_time);
        case CellWriter::text:
            return writeText(column, std::string(textCell(vector, r)));
        }
    }

    lxw_worksheet* m_sheet;
    const std::vector<std::string>& m_columns;
    const std::string& m_path;
    lxw_format* m_date;
    lxw_format* m_timestamp;
    lxw_format* m_time;
    lxw_row_t m_row = 0;
};

} // namespace

void writeExcelFile(const CFrameWrite& rows, const std::string& path, bool header, const std::string& sheetTitle)
{
    const std::vector<std::string>& columns = rows.columns();
    checkFitsOneSheet(columns.size(), rows.rowCount(), header);

    const std::vector<std::string> types = rows.frameTypes();
    std::vector<ColumnPlan> plans;
    std::string select;
    for (size_t i = 0; i < columns.size(); ++i) {
        plans.push_back(planOf(columns[i], i < types.size() ? types[i] : "VARCHAR"));
        select += (i ? ", " : "") + plans.back().select;
    }
    if (select.empty())
        select = "*";

    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(rows.folder().c_str());
    Workbook workbook{workbook_new_opt(path.c_str(), &options)};
    if (!workbook.handle)
        writeFailed(path, LXW_ERROR_CREATING_XLSX_FILE);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.handle, sheetNameOf(sheetTitle).c_str());
    if (!sheet)
        sheet = workbook_add_worksheet(workbook.handle, nullptr);
    if (!sheet)
        writeFailed(path, std::string("the sheet cannot be made"));
    workbook.sheet = sheet;

    SheetWriter writer(workbook.handle, sheet, columns, path);
    if (header)
        writer.writeHeader();
    rows.stream(select, [&](duckdb_data_chunk chunk, duckdb_arrow_options) {
        writer.writeRows(chunk, plans);
        rows.checkCancelled();
    });
    const int64_t rowBytes = requireRowsWritten(sheet, path);
    lxw_workbook* handle = std::exchange(workbook.handle, nullptr);
    errno = 0;
    if (const lxw_error error = workbook_close(handle); error != LXW_NO_ERROR) {
        const int errorNumber = errno;
        closeFilesLeftOpenIn(rows.folder());
        errno = errorNumber;
        writeFailed(path, error);
    }
    requireSheetComplete(path, rowBytes);
}

} // namespace cvorn
