#pragma once
// The database that runs frame queries and user SQL.
//
// An in-memory DuckDB database that can read exactly the listed files and
// nothing else: allowed_paths lists them, enable_external_access is off (no
// other file, no network, no ATTACH, no COPY to a file), the installation and
// automatic loading of extensions are off, and lock_configuration is on, so no
// statement run on it can change any of these settings back. A frame's
// record tree names the files it needs (frameSourcePaths); open one database
// per set of files.
//
// DuckDB lets a COPY statement write to an allowed file as well as read it,
// so nothing but SELECT statements may run here: run queries through
// prepareFrameQuery, which admits exactly one SELECT.
//
// Thread-safe as DuckDB's database is: open one connection per thread.

#include "CVornCore/DuckDB.h"

#include <string>
#include <vector>

namespace cvorn {

class RestrictedDatabase {
public:
    // Throws EngineFailure (error.internal.failed) when DuckDB refuses a
    // setting, or when a path holds a NUL byte.
    explicit RestrictedDatabase(std::vector<std::string> allowedFiles);

    RestrictedDatabase(RestrictedDatabase&&) noexcept = default;
    RestrictedDatabase& operator=(RestrictedDatabase&&) noexcept = default;
    RestrictedDatabase(const RestrictedDatabase&) = delete;
    RestrictedDatabase& operator=(const RestrictedDatabase&) = delete;

    [[nodiscard]] const DuckDatabase& database() const noexcept { return m_database; }
    [[nodiscard]] const std::vector<std::string>& allowedFiles() const noexcept { return m_allowedFiles; }
    // A new connection to this database; the caller owns it.
    [[nodiscard]] DuckConnection connect() const { return DuckConnection(m_database); }

private:
    DuckDatabase m_database;
    std::vector<std::string> m_allowedFiles;
};

} // namespace cvorn
