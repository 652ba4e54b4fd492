/*
 * Gives an icon button's brightness shift and opacity; only a pressed button shifts, and a dark
 * appearance then outranks the active state.
 */
#include "VornTrevani/Controls/IconButtonStyle.h"

namespace vorn {

double iconButtonBrightness(bool isPressed, bool isDark, bool isActive)
{
    if (!isPressed)
        return 0;
    if (isDark)
        return 0.5;
    return isActive ? -0.25 : -0.75;
}

double iconButtonOpacity(bool windowIsActive)
{
    return windowIsActive ? 1.0 : 0.5;
}

} // namespace vorn
