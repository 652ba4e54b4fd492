#pragma once
// The editor widgets' log, "com.vorntrevani.Editor": what a host handed
// them that they could not use (a diagnostic outside the text, …).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcEditor)
