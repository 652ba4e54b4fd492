#include "EditorLogging.h"

// Debug lines off unless asked for, as the application's other components.
Q_LOGGING_CATEGORY(lcEditor, "com.vorntrevani.Editor", QtInfoMsg)
