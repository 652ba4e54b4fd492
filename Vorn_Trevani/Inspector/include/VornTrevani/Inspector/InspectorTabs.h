#pragma once
// The inspector's three tabs, in display order (which differs from the
// declaration order of InspectorSectionType): the icon of each selected and
// not, its help text and its accessibility identifier.
//
// Pure; main thread (translation).

#include "VornTrevani/Document/DocumentLayoutManager.h"

#include <QString>

#include <vector>

namespace vorn {

struct InspectorTab {
    InspectorSectionType section;
    QString iconOn;
    QString iconOff;
    QString helpText;
    QString accessibilityIdentifier;
};

// Frame composition, Value information, Settings.
[[nodiscard]] std::vector<InspectorTab> inspectorTabs();

} // namespace vorn
