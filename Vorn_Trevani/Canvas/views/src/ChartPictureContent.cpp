#include "VornTrevani/CanvasViews/ChartPictureContent.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Charts/DataChart.h"

namespace vorn {

std::string chartPictureContent(const DataChart& chart)
{
    Json record = chart.toJson();
    if (record.is_object()) {
        record.erase("links");
        record.erase("name");
        // Each edit in the export sheet stores its settings; the card draws
        // none of them.
        record.erase("chartExportSettings");
    }
    return record.dump();
}

} // namespace vorn
