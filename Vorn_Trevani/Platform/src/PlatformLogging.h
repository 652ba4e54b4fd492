#pragma once
// The platform layer's logging categories: "com.vorntrevani.macos.Platform",
// and "com.vorntrevani.macos.Check" for failed soft assertions (VORN_CHECK).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcCheck)
