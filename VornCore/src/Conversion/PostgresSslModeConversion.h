#pragma once
// The one mapping of PostgreSQL SSL-mode texts onto the engine's mode, shared
// by PostgreSQL sources, credentials, catalog calls and the export
// destination.

#include "CVornCore/Records/PostgresSslMode.h"

#include <string_view>

namespace vorn {

// "disable", "allow", "prefer", "require", "verify-ca" or "verify-full", in
// any ASCII letter case. Any other text, the empty one included, throws
// VornError: a mistyped mode must not silently weaken the connection.
[[nodiscard]] cvorn::PostgresSslMode toCPostgresSslMode(std::string_view sslMode);

} // namespace vorn
