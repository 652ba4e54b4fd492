/*
 * Narrows a list of advisories to those of one category whose frame is in the document and not
 * hidden. The count and the summary lines share that one test, so they differ only where the
 * summaries stop at their limit. A separate entry point opens the sidebar at its advisory section.
 */
#include "VornTrevani/Dictionary/AdvisoryIndicators.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"

#include <algorithm>

namespace vorn {

namespace {

bool isVisible(const Document& document, const Advisory& advisory, AdvisoryCategory category)
{
    if (advisory.category() != category)
        return false;
    const DocumentItemPtr item = document.item(advisory.frameId());
    return item && !item->isHidden();
}

} // namespace

int visibleAdvisoryCount(const Document& document, const std::vector<Advisory>& advisories, AdvisoryCategory category)
{
    return static_cast<int>(std::count_if(advisories.begin(), advisories.end(),
        [&](const Advisory& advisory) { return isVisible(document, advisory, category); }));
}

QStringList visibleAdvisorySummaries(const Document& document, const std::vector<Advisory>& advisories,
                                     AdvisoryCategory category, qsizetype limit)
{
    QStringList lines;
    for (const Advisory& advisory : advisories) {
        // Only appended lines count towards the limit, not skipped advisories; a limit of zero or
        // less gives an empty list.
        if (lines.size() >= limit)
            break;
        if (!isVisible(document, advisory, category))
            continue;
        // Not null here: isVisible has just found this item by the same id.
        const DocumentItemPtr item = document.item(advisory.frameId());
        QString line = QString::fromStdString(item->name()) + QStringLiteral(": ")
            + QString::fromStdString(advisory.title());
        if (const std::string description = advisory.description(); !description.empty())
            line += QLatin1Char(' ') + QString::fromStdString(description);
        lines.append(line);
    }
    return lines;
}

void showProjectIssues(Document& document)
{
    // Without a layout manager nothing opens, but the event below is still tracked.
    if (DocumentLayoutManager* layout = document.layoutManager()) {
        layout->expandSidebar(true);
        layout->setSidebarSection(SidebarSectionType::advisory);
    }
    document.services().track(QStringLiteral("Show Project Issues"));
}

} // namespace vorn
