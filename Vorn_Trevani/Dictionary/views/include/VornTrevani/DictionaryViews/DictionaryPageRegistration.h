#pragma once
// The data dictionary's tab page: a frame's DictionaryPageView, shown for
// the tab whose id is derived from the frame's with "Dictionary". Registered
// once by the application. Main thread only.

namespace vorn {

class DocumentPageRegistry;

void registerDictionaryPage(DocumentPageRegistry& pages);

} // namespace vorn
