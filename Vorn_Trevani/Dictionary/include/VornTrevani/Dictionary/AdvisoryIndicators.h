#pragma once
// What the window's advisory indicators show and do: the number of a
// category's advisories that concern an item the user can see (an item of
// the document that is not hidden; advisories of hidden or removed frames do
// not count), and the click that brings the project sidebar up on its
// issues section.
//
// Main thread only.

#include <VornCore/Preview/Advisory.h>

#include <vector>

#include <QStringList>

namespace vorn {

class Document;

[[nodiscard]] int visibleAdvisoryCount(const Document& document, const std::vector<Advisory>& advisories,
                                       AdvisoryCategory category);
// What those advisories say, one line each ("orders: 3 lines were not read.
// Lines 8, 1008 …"), the first `limit` of them: the indicator's tool tip, so
// that what an advisory reports can be read where it is counted.
[[nodiscard]] QStringList visibleAdvisorySummaries(const Document& document, const std::vector<Advisory>& advisories,
                                                   AdvisoryCategory category, qsizetype limit = 10);

// Expands the sidebar (animated) when it is collapsed, switches it to the
// advisory section and records "Show Project Issues". Without the window's
// sidebar the section still switches and the event is recorded.
void showProjectIssues(Document& document);

} // namespace vorn
