#include "Conversion/PostgresSslModeConversion.h"

#include "VornCore/Errors/VornError.h"

#include <string>

namespace vorn {

cvorn::PostgresSslMode toCPostgresSslMode(std::string_view sslMode)
{
    if (const auto mode = cvorn::postgresSslModeFromText(sslMode))
        return *mode;
    throw VornError("Unknown PostgreSQL SSL mode \"" + std::string(sslMode)
        + "\". Use disable, allow, prefer, require, verify-ca or verify-full.");
}

} // namespace vorn
