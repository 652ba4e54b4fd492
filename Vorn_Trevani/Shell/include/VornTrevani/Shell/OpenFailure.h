#pragma once
// Why a file could not be opened or a project could not be made, as the
// document controller reports it to its caller and, through presentError, to
// the user.

#include <QString>

namespace vorn {

struct OpenFailure {
    // The application's own domain, for files it will not open.
    static constexpr const char* applicationDomain = "com.vorn-trevani";

    QString domain;
    int code = 0;
    QString message; // what the user reads
    // The user has been told already (for example the newer-format alert):
    // nothing more is shown.
    bool userCancelled = false;

    // "Unsupported file type" (domain "com.vorn-trevani", code -1).
    static OpenFailure unsupportedFileType();
};

} // namespace vorn
