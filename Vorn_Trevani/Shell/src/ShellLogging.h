#pragma once
// The logging category of the application shell, "com.vorntrevani.Shell".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcShell)
