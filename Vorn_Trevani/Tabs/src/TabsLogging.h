#pragma once
// The logging category of the tabs feature, "com.vorntrevani.macos.Tabs".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcTabs)
