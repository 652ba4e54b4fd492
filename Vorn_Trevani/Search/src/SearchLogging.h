#pragma once
// The search's logging category, "com.vorntrevani.Search": index build
// and search times and sizes, at debug level (off unless the category is
// enabled: they would print on every keystroke).

#include "VornTrevani/Platform/Logging.h"

Q_DECLARE_LOGGING_CATEGORY(lcSearch)
