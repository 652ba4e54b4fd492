// Any bytes as a workbook: the sheet list and every sheet read with and
// without the options that change how cells are read. A malformed workbook
// must end in EngineFailure, never a crash, a hang or unbounded memory.

#include "CVornCore/Readers/XlsxWorkbook.h"
#include "CVornCore/Sql/EngineFailure.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const cvorn::XlsxWorkbook workbook
            = cvorn::XlsxWorkbook::fromBytes(std::vector<uint8_t>(data, data + size), "fuzz.xlsx");
        for (const std::string& sheet : workbook.sheetNames()) {
            for (const bool lenient : {false, true}) {
                cvorn::CExcelSourceOption option;
                option.sheet = sheet;
                option.header = !lenient;
                option.ignoreErrors = lenient;
                option.stopAtEmpty = lenient;
                option.normalizeNames = lenient;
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
    return 0;
}
