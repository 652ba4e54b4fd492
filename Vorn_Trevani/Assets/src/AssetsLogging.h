#pragma once
// The logging category of the assets feature, "com.vorntrevani.Assets".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAssets)
