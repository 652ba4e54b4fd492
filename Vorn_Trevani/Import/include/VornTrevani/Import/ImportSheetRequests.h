#pragma once
// The requests for the import sheets: the source picker, the open panel of a
// file import, the table-import sheet of workbooks, the table chooser of a
// remote service and the discovery of a CSV file's settings. The File menu,
// the toolbar, the empty tab page, the empty canvas, dropped and opened
// workbooks and a frame's error card post them through the document's
// DocumentSheetsManager; the import views register a dialog per type with
// the window's sheet presenter (ImportViews/ImportSheets.h). An entry whose
// request no dialog presents stays disabled (DocumentSheetsManager::canPresent).

#include "VornTrevani/Document/SheetRequests.h"
#include "VornTrevani/Import/SourceCategory.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Foundation/Uuid.h>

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

// The open panel that imports a file or a folder. A panel, not a sheet: it
// does not keep the export commands from opening theirs.
struct ImportFileItem final : SheetRequest {
    ImportFileItem() = default;
    explicit ImportFileItem(ImportExportToFileSheetState location)
        : location(location)
    {
    }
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

// The table chooser of one remote service: Athena, BigQuery, ClickHouse,
// MotherDuck or Postgres (isRemoteTableCategory).
struct RemoteTableImportItem final : SheetRequest {
    RemoteTableImportItem() = default;
    explicit RemoteTableImportItem(SourceCategory category)
        : category(category)
    {
    }

    SourceCategory category = SourceCategory::postgres;
};

// The discovery of how to read the CSV or TSV file of a frame that failed
// to load with `error` (importDiscoveryCandidate accepted it).
struct ImportDiscoveryItem final : SheetRequest {
    Uuid frameId;
    QString path;
    VornError error{std::string()};
};

// The next sheet of a category chosen in the source picker: the file panel
// for Local (local disk) and Amazon S3 (the mounted S3 folder), a service's
// table chooser for Athena, BigQuery, ClickHouse, MotherDuck and Postgres,
// none for Google Cloud Storage and Snowflake.
[[nodiscard]] SheetRequestPtr importRequestFor(SourceCategory category);
[[nodiscard]] bool isRemoteTableCategory(SourceCategory category);

} // namespace vorn
