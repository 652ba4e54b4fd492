#pragma once
// What the import's widget tests share: pictures for a person to look at.

#include "VornTrevani/TestSupport/TestSupport.h"

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace vorn::test {

// Saved as screenshots/<name>.png in the build folder.
inline void saveScreenshot(QWidget& widget, const QString& name)
{
    const QString folder = QStringLiteral(VORN_SCREENSHOTS);
    QDir().mkpath(folder);
    drainEvents();
    EXPECT_TRUE(widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

} // namespace vorn::test
