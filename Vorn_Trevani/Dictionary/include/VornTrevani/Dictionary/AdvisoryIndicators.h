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

namespace vorn {

class Document;

[[nodiscard]] int visibleAdvisoryCount(const Document& document, const std::vector<Advisory>& advisories,
                                       AdvisoryCategory category);

// Expands the sidebar (animated) when it is collapsed, switches it to the
// advisory section and records "Show Project Issues". Without the window's
// sidebar the section still switches and the event is recorded.
void showProjectIssues(Document& document);

} // namespace vorn
