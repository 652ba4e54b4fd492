#pragma once
// The export's sheets, registered with a document window's sheet presenter:
// the destinations (ExportItem), the database destinations (ExportToDatabaseItem)
// and the cloud destinations (ExportToCloudItem), over what the application
// gives them: the mounted S3 folder, the stored accounts and the accounts'
// cached table listings. Main thread only.

#include "VornTrevani/ExportViews/DatabaseExportSheet.h"
#include "VornTrevani/ExportViews/ExportSheet.h"

namespace vorn {

class SheetPresenter;

struct ExportSheetsServices {
    ExportSheetServices destinations;
    CachedTablesReader readTables;
};

void registerExportSheets(SheetPresenter& presenter, const ExportSheetsServices& services);

} // namespace vorn
