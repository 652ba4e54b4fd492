#include "VornTrevani/Dictionary/AdvisoryIndicators.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"

#include <algorithm>

namespace vorn {

int visibleAdvisoryCount(const Document& document, const std::vector<Advisory>& advisories, AdvisoryCategory category)
{
    return static_cast<int>(std::count_if(advisories.begin(), advisories.end(), [&](const Advisory& advisory) {
        if (advisory.category() != category)
            return false;
        const DocumentItemPtr item = document.item(advisory.frameId());
        return item && !item->isHidden();
    }));
}

void showProjectIssues(Document& document)
{
    if (DocumentLayoutManager* layout = document.layoutManager()) {
        layout->expandSidebar(true);
        layout->setSidebarSection(SidebarSectionType::advisory);
    }
    document.services().track(QStringLiteral("Show Project Issues"));
}

} // namespace vorn
