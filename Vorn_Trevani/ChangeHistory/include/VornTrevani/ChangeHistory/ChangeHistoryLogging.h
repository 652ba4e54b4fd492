#pragma once
// The change history's diagnostics ("com.vorntrevani.ChangeHistory"), for
// the page's logic and its views alike: one line each, "[ChangeHistory] …"
// when an action meets a node the live flow no longer has, "[SaveEdit] …"
// on the way of a saved step edit. Step and column names stay out of them.

#include "VornTrevani/Platform/Logging.h"

Q_DECLARE_LOGGING_CATEGORY(lcChangeHistory)
