#pragma once
// The SSL mode of a PostgreSQL connection, as the engine numbers it. Shared
// by PostgreSQL sources, credentials keys, catalog calls and exports.

#include <cstdint>
#include <optional>
#include <string_view>

namespace cvorn {

enum class PostgresSslMode : int32_t {
    // A text that names no mode: a connection made with it fails, naming the
    // modes it accepts (never a silent "prefer").
    unknown = -1,
    disable = 0,
    allow = 1,
    prefer = 2,
    require = 3,
    verifyCa = 4,
    verifyFull = 5,
};

// The mode named by one of "disable", "allow", "prefer", "require",
// "verify-ca", "verify-full", in any ASCII letter case; nothing for any other
// text, the empty text included. Callers report an unknown mode as an error
// rather than weaken the connection to a default.
[[nodiscard]] std::optional<PostgresSslMode> postgresSslModeFromText(std::string_view text) noexcept;

// The mode a connection uses for `text`: the named mode (in any ASCII letter
// case), "prefer" for the empty text, and `unknown` for any other text, which
// fails that connection alone when it is made.
[[nodiscard]] PostgresSslMode postgresSslModeForConnection(std::string_view text) noexcept;

// The canonical lower-case text of a mode ("verify-ca"); empty for `unknown`
// and any value outside the table.
[[nodiscard]] std::string_view text(PostgresSslMode mode) noexcept;

} // namespace cvorn
