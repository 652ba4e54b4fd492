#pragma once
// The profile's tab page: a frame's ProfilePageView over the document's
// profile controller, shown for the tab whose id is derived from the frame's
// with "Profile" (no page in a document without the controller). Registered
// once by the application. Main thread only.

namespace vorn {

class DocumentPageRegistry;

void registerProfilePage(DocumentPageRegistry& pages);

} // namespace vorn
