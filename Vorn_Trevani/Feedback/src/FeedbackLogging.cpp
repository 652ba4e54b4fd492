/*
 * Defines the two logging categories under the names "Feedback" and "FeedbackAPI".
 */
#include "FeedbackLogging.h"

#include "VornTrevani/Platform/Logging.h"

VORN_LOGGING_CATEGORY(lcFeedback, "Feedback")
VORN_LOGGING_CATEGORY(lcFeedbackAPI, "FeedbackAPI")
