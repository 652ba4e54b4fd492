#pragma once
// The requests for the import sheets: the source picker, the open panel of a
// file import and the table-import sheet. The File menu, the toolbar, the
// empty tab page, dropped and opened workbooks post them through the
// document's DocumentSheetsManager; the views that present them register a
// dialog per type with the window's sheet presenter. Until a sheet is built,
// nothing presents its request and the entries that would post it stay
// disabled (DocumentSheetsManager::canPresent).

#include "VornTrevani/Document/SheetRequests.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace vorn {

// The source picker: where a new frame comes from.
struct SourceImportItem final : SheetRequest {};

// Whether a file panel reads or writes the local disk or S3.
enum class ImportExportToFileSheetState { local, s3 };

// The open panel that imports a file. A panel, not a sheet: it does not keep
// the export commands from opening theirs.
struct ImportFileItem final : SheetRequest {
    [[nodiscard]] bool countsAsOpenSheet() const override;

    ImportExportToFileSheetState location = ImportExportToFileSheetState::local;
};

enum class ImportTablesItemSource { Excel, Athena, BigQuery };

struct ImportTablesExcelData {
    QString path; // the workbook
    std::vector<std::string> sheets;
};

// The tables (or a workbook's sheets) to import.
struct ImportTablesItem final : SheetRequest {
    ImportTablesItemSource source = ImportTablesItemSource::Excel;
    std::optional<QPointF> location; // where imported frames go on the canvas
    std::vector<ImportTablesExcelData> excelItems;
};

} // namespace vorn
