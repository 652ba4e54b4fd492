#pragma once
// The logging category of the canvas feature, "com.vorntrevani.Canvas".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcCanvas)
