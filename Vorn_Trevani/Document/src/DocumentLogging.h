#pragma once
// The document model's logging category, "com.vorntrevani.Document".

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDocument)
