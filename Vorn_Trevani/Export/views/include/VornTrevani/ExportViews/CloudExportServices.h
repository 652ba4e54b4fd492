#pragma once
// What the cloud destination sheets (AthenaExportSheet, BigQueryExportSheet)
// need of the application, and the sheet presenter's factory of both.
//
// Main thread only.

#include "VornTrevani/Export/ExportSheetRequests.h"
#include "VornTrevani/ExportViews/DatabaseExportSheet.h"

#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace vorn {

class Document;

struct CloudExportServices {
    CachedTablesReader readTables;
    // The mounted S3 folder; none while nothing is mounted.
    std::function<std::optional<QString>()> s3Folder;
    // A folder the user picks, starting in `start`; empty when cancelled.
    // Qt's folder dialog when not given.
    std::function<QString(QWidget* parent, const QString& title, const QString& start)> chooseFolder;
};

// The sheet presenter's factory for ExportToCloudItem requests.
[[nodiscard]] std::function<QDialog*(const ExportToCloudItem&, Document&, QWidget*)> cloudExportSheetFactory(
    CloudExportServices services);

} // namespace vorn
