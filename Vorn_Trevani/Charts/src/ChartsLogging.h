#pragma once
// The logging category of the charts feature, "com.vorntrevani.macos.Charts".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCharts)
