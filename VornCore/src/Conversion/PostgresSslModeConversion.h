#pragma once
// The one mapping of PostgreSQL SSL-mode texts onto the engine's mode, shared
// by PostgreSQL sources, credentials, catalog calls and the export
// destination.

#include "CVornCore/Records/PostgresSslMode.h"

#include <string_view>

namespace vorn {

// "disable", "allow", "prefer", "require", "verify-ca" or "verify-full", in
// any ASCII letter case, and the empty text as "prefer". Any other text
// converts to cvorn::PostgresSslMode::unknown, which fails the connection
// that uses it (naming the accepted modes) when that connection is made: a
// mistyped mode never silently weakens a connection, and it stops nothing
// but that connection. Never throws.
[[nodiscard]] cvorn::PostgresSslMode toCPostgresSslMode(std::string_view sslMode) noexcept;

} // namespace vorn
