#pragma once
// The accounts' logging category, "com.vorntrevani.Accounts": the
// listing runs' progress lines and the connections' outcomes (never a
// secret).

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAccounts)
