#pragma once
// The split view lives with the shared controls, so that the frame views
// (which the window links) can use it too.
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
