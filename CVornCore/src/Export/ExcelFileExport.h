#pragma once
// A frame's rows written as an Excel workbook with libxlsxwriter (private to
// the engine).

#include "CVornCore/Preview/CFrameWrite.h"

#include <string>

namespace cvorn {

// Writes one sheet named after the frame (`sheetTitle`, cut to what a sheet
// name may hold) at `path`, in libxlsxwriter's constant-memory mode: rows
// stream from the frame to the file. Numbers, booleans, dates, times and
// timestamps keep their kind (timestamps with a zone in UTC); every other
// type is written as its text. Throws EngineFailure: error.export.too_many_rows
// or error.export.too_many_columns before anything is written,
// error.export.value_too_long for a text over 32,767 characters,
// error.file.write_failed.
void writeExcelFile(const CFrameWrite& rows, const std::string& path, bool header, const std::string& sheetTitle);

} // namespace cvorn
