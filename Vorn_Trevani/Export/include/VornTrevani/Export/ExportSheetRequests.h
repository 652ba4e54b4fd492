#pragma once
// The request for the export sheet (the choice of destination). The File
// menu and the tab menu post it through the document's DocumentSheetsManager
// after its open-sheet check (isPresentingSheet); the view that presents it
// registers a dialog with the window's sheet presenter. Until the sheet is
// built, nothing presents it and the entries that would post it stay disabled
// (DocumentSheetsManager::canPresent).

#include "VornTrevani/Document/SheetRequests.h"
#include "VornTrevani/Export/RemoteTableNames.h"

#include <VornCore/Foundation/Uuid.h>

#include <optional>

namespace vorn {

struct ExportItem final : SheetRequest {
    ExportItem() = default;
    explicit ExportItem(std::optional<Uuid> frameId);
    ExportItem(const ExportItem&) = default;
    ExportItem(ExportItem&&) = default;
    ExportItem& operator=(const ExportItem&) = default;
    ExportItem& operator=(ExportItem&&) = default;
    ~ExportItem() override;

    // The frame to export: the tab's for its "Export...", else the frame of
    // the moment (Tabs' frameOfTheMoment); none: there is no frame, every
    // destination is offered and the next sheet finds nothing to export.
    std::optional<Uuid> frameId;
};

// The sheet of a database destination (PostgreSQL, ClickHouse), for one
// frame: posted by the export sheet once it has closed.
struct ExportToDatabaseItem final : SheetRequest {
    ExportToDatabaseItem(DatabaseDestination destination, std::optional<Uuid> frameId)
        : destination(destination)
        , frameId(std::move(frameId))
    {
    }

    DatabaseDestination destination;
    std::optional<Uuid> frameId;
};

// The sheet of a cloud destination (Athena, BigQuery), for one frame:
// posted by the export sheet once it has closed.
enum class CloudDestination { athena, bigQuery };
struct ExportToCloudItem final : SheetRequest {
    ExportToCloudItem(CloudDestination destination, std::optional<Uuid> frameId)
        : destination(destination)
        , frameId(std::move(frameId))
    {
    }

    CloudDestination destination;
    std::optional<Uuid> frameId;
};

} // namespace vorn
