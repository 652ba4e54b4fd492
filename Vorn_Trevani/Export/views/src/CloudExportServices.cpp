/*
 * Makes the function that creates a cloud destination's sheet: Athena gets its own, any other
 * destination gets the BigQuery one. The services are captured by copy, so they outlive this call.
 */
#include "VornTrevani/ExportViews/CloudExportServices.h"

#include "VornTrevani/ExportViews/AthenaExportSheet.h"
#include "VornTrevani/ExportViews/BigQueryExportSheet.h"

namespace vorn {

std::function<QDialog*(const ExportToCloudItem&, Document&, QWidget*)> cloudExportSheetFactory(
    CloudExportServices services)
{
    return [services](const ExportToCloudItem& request, Document& document, QWidget* window) -> QDialog* {
        if (request.destination == CloudDestination::athena)
            return new AthenaExportSheet(request, document, services, window);
        return new BigQueryExportSheet(request, document, services, window);
    };
}

} // namespace vorn
