#pragma once
// The import's logging category, "com.vorntrevani.Import": the
// PostgreSQL sheet's account of how it grouped its listing (debug lines),
// failed reads of listings and workbooks.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcImport)
