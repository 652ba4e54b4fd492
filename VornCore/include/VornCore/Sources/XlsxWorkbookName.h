#pragma once
// Which files are Excel workbooks: their sheet names are listed and the
// user picks the sheets to import, one frame each, instead of the file
// becoming one frame. Decided by the file's name alone, here only, for the
// engine's sheet listing and every road a file takes into a project (the
// file checks of drops and opens, the import panel, Open Quickly).

#include <string_view>

namespace vorn {

// True when `fileName` (a path's last component) ends in ".xlsx" or ".xlsm"
// in any letter case: "report.xlsx", "REPORT.XLSX" and "Macros.Xlsm" alike
// (a macro-enabled workbook is read for its sheets' data alone). A name
// that is only an extension (".xlsx") is a hidden file without one, and an
// old binary ".xls" workbook is no workbook here (no reader of ours reads it).
[[nodiscard]] bool isXlsxWorkbookName(std::string_view fileName);

} // namespace vorn
