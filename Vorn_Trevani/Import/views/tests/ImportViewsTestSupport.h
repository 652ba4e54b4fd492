#pragma once
// What the import's widget tests share: pictures for a person to look at,
// and the walk of a sheet as the keyboard and assistive technology meet it.

#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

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

// Every control of `sheet` a person reaches by the keyboard has a human
// name, and no key does two things in it.
inline void expectWalkable(QWidget& sheet)
{
    EXPECT_EQ(controlsWithoutHumanNames({&sheet}), QStringList()) << sheet.metaObject()->className();
    EXPECT_EQ(shortcutsBoundTwice(&sheet), QStringList()) << sheet.metaObject()->className();
}

} // namespace vorn::test
