/*
 * Hands the SSL-mode text to the engine's own parser and returns its answer unchanged.
 */
#include "Conversion/PostgresSslModeConversion.h"

namespace vorn {

cvorn::PostgresSslMode toCPostgresSslMode(std::string_view sslMode) noexcept
{
    return cvorn::postgresSslModeForConnection(sslMode);
}

} // namespace vorn
