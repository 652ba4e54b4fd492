#pragma once
// The logging category of the charts feature, "com.vorntrevani.Charts".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCharts)
