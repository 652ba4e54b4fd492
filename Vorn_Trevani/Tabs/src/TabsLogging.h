#pragma once
// The logging category of the tabs feature, "com.vorntrevani.Tabs".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTabs)
