#pragma once
// Upgrading stored chart specifications to the current format (version 2).
//
// The migration works on the generic JSON tree, not on the typed model, so
// it can rewrite first-format shapes that the typed readers refuse. The
// version is the top-level "version" when it is a JSON number (a boolean does
// not count); anything else counts as 1. Newer versions are refused; each
// older whole version is upgraded one step at a time. The only step, 1 to 2,
// rewrites the items: bars and cells get a corner-radii object for a number
// or a missing radius; bars, lines and areas an empty "series" for a missing
// one; points a constant shape binding for a bare shape name or a missing
// shape; annotations without "kind" move their flat line style and
// interaction flags into "line" and "interaction" objects.

#include "ChartSpec/Codec/CodecFwd.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vorn::chart {

class ChartSpecMigrationError : public std::runtime_error {
public:
    enum class Case { newerThanSupported, noMigrationPath, notAnObject };

    // "ChartSpecMigration: spec version <v> is newer than this build supports (<n>)"
    static ChartSpecMigrationError newerThanSupported(double version, int64_t supported);
    // "ChartSpecMigration: no migration from version <v>"
    static ChartSpecMigrationError noMigrationPath(double from);
    // "ChartSpecMigration: expected an object"
    static ChartSpecMigrationError notAnObject();

    [[nodiscard]] Case errorCase() const noexcept { return m_case; }
    // The version refused (newerThanSupported, noMigrationPath); 0 otherwise.
    [[nodiscard]] double version() const noexcept { return m_version; }
    // The newest version this build reads (newerThanSupported); 0 otherwise.
    [[nodiscard]] int64_t supported() const noexcept { return m_supported; }

    friend bool operator==(const ChartSpecMigrationError& a, const ChartSpecMigrationError& b)
    {
        return a.m_case == b.m_case && a.m_version == b.m_version && a.m_supported == b.m_supported;
    }

private:
    ChartSpecMigrationError(Case errorCase, double version, int64_t supported, const std::string& message);

    Case m_case;
    double m_version;
    int64_t m_supported;
};

namespace ChartSpecMigration {

inline constexpr int64_t currentVersion = 2;

// The object upgraded to the current version, with "version" set to the
// integer 2. Throws ChartSpecMigrationError (newerThanSupported,
// noMigrationPath); the caller's tree is never half-changed.
Json migrate(Json object);

} // namespace ChartSpecMigration

} // namespace vorn::chart
