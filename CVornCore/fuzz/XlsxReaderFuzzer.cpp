// Any bytes as a workbook: the sheet list and every sheet read with and
// without the options that change how cells are read. A malformed workbook
// must end in EngineFailure, never a crash, a hang or unbounded memory.
//
// Two kinds of input. Bytes that begin with "VXLS" are the parts of a
// workbook as text (below), zipped here into a valid archive: mutations
// then change the XML the reader parses, which they seldom reach through a
// zip of their own (a changed byte of an entry fails its checksum before
// the entry is parsed). Any other bytes are read as the archive itself, so
// the zip layer is fuzzed as well.
//
//   VXLS
//   --- xl/workbook.xml
//   <workbook>…</workbook>
//   --- xl/worksheets/sheet1.xml
//   …
//
// The seeds (corpus/xlsx) hold both kinds: parts that exercise shared and
// inline texts, rich text, styles and date formats, many sheets and odd
// targets, cells far apart (A1 and XFD32768, the corners of 2^29 cells),
// cells given twice and row numbers too long to read, and uncompressed
// archives. Each sheet is also judged for a header row.

#include "CVornCore/Readers/XlsxWorkbook.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view partsMagic = "VXLS";
constexpr std::string_view partMarker = "\n--- ";

// The parts of a "VXLS" input: (name, content) in order.
std::vector<std::pair<std::string, std::string>> partsOf(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> parts;
    size_t at = text.find(partMarker);
    while (at != std::string_view::npos) {
        const size_t nameAt = at + partMarker.size();
        const size_t nameEnd = text.find('\n', nameAt);
        if (nameEnd == std::string_view::npos)
            break;
        const size_t next = text.find(partMarker, nameEnd);
        const size_t end = next == std::string_view::npos ? text.size() : next;
        parts.emplace_back(std::string(text.substr(nameAt, nameEnd - nameAt)), std::string(text.substr(nameEnd + 1, end - nameEnd - 1)));
        at = next;
    }
    return parts;
}

// The parts as the bytes of a zip archive (entries stored); empty when
// libzip refuses them (a name it cannot take).
std::vector<uint8_t> zipOf(const std::vector<std::pair<std::string, std::string>>& parts)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        return {};
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    std::vector<uint8_t> bytes;
    if (archive) {
        bool added = true;
        for (const auto& [name, content] : parts) {
            zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
            const zip_int64_t index = source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
            if (index < 0) {
                zip_source_free(source);
                added = false;
                break;
            }
            zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        if (added && zip_close(archive) == 0 && zip_source_open(buffer) == 0) {
            std::vector<uint8_t> chunk(1 << 16);
            zip_int64_t count = 0;
            while ((count = zip_source_read(buffer, chunk.data(), chunk.size())) > 0)
                bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + count);
            zip_source_close(buffer);
        } else if (!added) {
            zip_discard(archive);
        }
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}

void readWorkbook(std::vector<uint8_t> bytes)
{
    try {
        const cvorn::XlsxWorkbook workbook = cvorn::XlsxWorkbook::fromBytes(std::move(bytes), "fuzz.xlsx");
        for (const std::string& sheet : workbook.sheetNames()) {
            try {
                (void)cvorn::XlsxSheetReader::firstRowIsHeader(workbook, sheet);
            } catch (const cvorn::EngineFailure&) {
            }
            for (const bool lenient : {false, true}) {
                cvorn::CExcelSourceOption option;
                option.sheet = sheet;
                option.header = !lenient;
                option.ignoreErrors = lenient;
                option.stopAtEmpty = lenient;
                option.normalizeNames = lenient;
                option.allVarchar = lenient;
                try {
                    cvorn::XlsxSheetReader reader(workbook, option);
                    // A sheet spanning many cells is refused by its limit;
                    // here only the first rows are read to keep each run short.
                    std::vector<cvorn::XlsxValue> values;
                    for (int row = 0; row < 200 && reader.nextRow(values); ++row) {
                    }
                } catch (const cvorn::EngineFailure&) {
                }
            }
        }
    } catch (const cvorn::EngineFailure&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (text.starts_with(partsMagic)) {
        std::vector<uint8_t> bytes = zipOf(partsOf(text));
        if (!bytes.empty())
            readWorkbook(std::move(bytes));
        return 0;
    }
    readWorkbook(std::vector<uint8_t>(data, data + size));
    return 0;
}
