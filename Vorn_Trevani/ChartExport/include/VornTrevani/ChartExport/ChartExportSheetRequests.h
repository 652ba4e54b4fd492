#pragma once
// The request for a chart's export sheet: File › Export… on a chart tab
// whose chart has a specification posts it through the document's sheets
// manager; the window presents the sheet the export's views registered.

#include "VornTrevani/Document/SheetRequests.h"

#include <VornCore/Foundation/Uuid.h>

namespace vorn {

struct ChartExportItem final : SheetRequest {
    explicit ChartExportItem(Uuid chartId)
        : chartId(chartId)
    {
    }

    Uuid chartId;
};

} // namespace vorn
