#pragma once
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFeedback)
// The transport: uploads by file name and host only, never a token or a whole upload URL.
Q_DECLARE_LOGGING_CATEGORY(lcFeedbackAPI)
