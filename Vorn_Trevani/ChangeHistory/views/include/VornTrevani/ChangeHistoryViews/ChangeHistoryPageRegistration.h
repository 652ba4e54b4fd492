#pragma once
// The change history's tab page: a frame's ChangeHistoryView, shown for the
// tab whose id is derived from the frame's with "ChangeHistory". Registered
// once by the application. Main thread only.

namespace vorn {

class DocumentPageRegistry;

void registerChangeHistoryPage(DocumentPageRegistry& pages);

} // namespace vorn
