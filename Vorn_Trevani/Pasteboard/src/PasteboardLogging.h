#pragma once
// The logging category of the pasteboard feature, "com.vorntrevani.Pasteboard".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPasteboard)
