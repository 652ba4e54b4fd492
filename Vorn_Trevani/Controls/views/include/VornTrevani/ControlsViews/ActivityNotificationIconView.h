#pragma once
// An icon view that an activity notification card can hand its image to.
// The image is a symbol name of the application's icon set (SymbolIcons.h);
// each icon view shows it as it sees fit (or ignores it).
//
// Main thread only.

#include <QString>

namespace vorn {

class ActivityNotificationIconView {
public:
    virtual ~ActivityNotificationIconView() = default;
    virtual void setIcon(const QString& symbol) = 0;
};

} // namespace vorn
