#pragma once
// The source picker's tile icon of each source kind: the kind's logo (the
// shared logos of the controls, ServiceLogos.h, which the sheets' header
// logos use too), the application's symbols for the rest.
//
// A logo is drawn into a square clipped to a rounded rectangle; Local is
// the drive symbol; a kind without a logo (Google Cloud Storage, Snowflake)
// the folder symbol.
//
// Main thread only (GUI).

#include "VornTrevani/Import/SourceCategory.h"

#include <QColor>
#include <QPixmap>
#include <QString>

namespace vorn {

// The tile icon of a kind: `size` points square, corners rounded by a
// tenth and a half of the size (6 of 64), tinted `symbolColor` where it is a
// symbol.
[[nodiscard]] QPixmap sourceCategoryIcon(SourceCategory category, int size, const QColor& symbolColor, qreal dpr = 1.0);
// The logo's name of a kind ("Athena" for Athena, …); empty without one.
[[nodiscard]] QString logoName(SourceCategory category);

} // namespace vorn
