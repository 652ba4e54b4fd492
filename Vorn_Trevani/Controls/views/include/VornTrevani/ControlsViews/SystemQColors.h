#pragma once
// The system colours (Controls/SystemColors.h) as the views paint them, so
// that a view's "system blue" is the blue the controls offer.

#include "VornTrevani/Controls/SystemColors.h"

#include <QColor>

namespace vorn {

[[nodiscard]] inline QColor paintColor(const chart::Color& color)
{
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
}

} // namespace vorn
