#pragma once
// The table of one sheet of an Excel workbook as a RowSource (private to the
// engine).

#include "CVornCore/Records/CExcelSourceOption.h"

#include "RowSource.h"

#include <memory>
#include <string>

namespace cvorn {

// Opens the workbook and reads the sheet's shape and types; throws
// EngineFailure (XlsxWorkbook, XlsxSheetReader).
[[nodiscard]] std::unique_ptr<RowSource> openXlsxRowSource(const std::string& path, const CExcelSourceOption& option);

} // namespace cvorn
