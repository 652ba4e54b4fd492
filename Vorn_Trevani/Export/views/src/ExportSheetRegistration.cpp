/*
 * Registers a sheet factory with the presenter for each of the three export request types, handing
 * each the services it needs.
 */
#include "VornTrevani/ExportViews/ExportSheetRegistration.h"

#include "VornTrevani/ExportViews/CloudExportServices.h"
#include "VornTrevani/SheetsViews/SheetPresenter.h"

#include <utility>

namespace vorn {

void registerExportSheets(SheetPresenter& presenter, const ExportSheetsServices& services)
{
    presenter.registerSheet<ExportItem>(exportSheetFactory(services.destinations));
    presenter.registerSheet<ExportToDatabaseItem>(databaseExportSheetFactory(services.readTables));
    // The cloud sheets read tables as the database sheets do, and find the S3 folder as the
    // destination sheet does.
    CloudExportServices cloud;
    cloud.readTables = services.readTables;
    cloud.s3Folder = services.destinations.s3Folder;
    presenter.registerSheet<ExportToCloudItem>(cloudExportSheetFactory(std::move(cloud)));
}

} // namespace vorn
