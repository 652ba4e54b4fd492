#pragma once
#include <QLoggingCategory>

namespace vorn {
Q_DECLARE_LOGGING_CATEGORY(lcIntelligence)
// The model's download, and its install state.
Q_DECLARE_LOGGING_CATEGORY(lcModelDownload)
Q_DECLARE_LOGGING_CATEGORY(lcModelProvisioning)
}
