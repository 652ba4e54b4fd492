#pragma once
// The panels read element ids with the inspector kit's one reader (see
// VornTrevani/ChartInspector/ElementId.h), which the element kinds and the
// exploration's element edits share, so all of them read an id alike.

#include "VornTrevani/ChartInspector/ElementId.h"

namespace vorn::panels {

using inspector::ElementId;
using inspector::ElementIdKind;
using inspector::ElementPart;
using inspector::isAxisPart;
using inspector::isLegendPart;
using inspector::parseElementId;

} // namespace vorn::panels
