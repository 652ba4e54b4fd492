#pragma once
// The document's own pointer to a frame: the cards' menus hold it while
// their steps run. A frame outside any document (widget tests) is held
// without ownership.

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"

namespace vorn {

inline DataFramePtr sharedFrame(DataFrame& frame)
{
    if (Document* document = frame.document())
        for (const DocumentItemPtr& item : document->items())
            if (item.get() == &frame)
                return std::static_pointer_cast<DataFrame>(item);
    return DataFramePtr(&frame, [](DataFrame*) {});
}

} // namespace vorn
