#pragma once
// The platform layer's logging categories: "com.vorntrevani.Platform",
// and "com.vorntrevani.Check" for failed soft assertions (VORN_CHECK).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcCheck)
