#pragma once
// The database that runs frame queries and user SQL.
//
// An in-memory DuckDB database that can read exactly the listed files and
// nothing else: allowed_paths lists them, enable_external_access is off (no
// other file, no network, no ATTACH, no COPY to a file), the installation and
// automatic loading of extensions are off, and lock_configuration is on, so no
// statement run on it can change any of these settings back. The lock does
// not reach table functions (logging, checkpoints): text a user wrote passes
// the engine's list of refused functions first (Sql/RefusedFunctions.h). A frame's
// record tree names the files it needs (frameSourcePaths); open one database
// per set of files. Every database has the editors' catalogue functions
// (Language/CatalogueFunctions.h), so custom columns, filters and user
// queries call them alike; defining them costs more than opening the
// database, so one that mostly runs queries the engine wrote itself may
// define them only when text written by a user is about to run.
//
// DuckDB allows its temporary directory (where large sorts and joins spill)
// next to the files; each database gets a private one, made when it opens
// and removed with it, so no query reads what another database spilled.
// A process that ends without destroying its databases (killed, or leaving
// through exit() with one still open) leaves its directories behind: the
// next process to open a database removes them.
//
// DuckDB lets a COPY statement write to an allowed file as well as read it,
// so nothing but SELECT statements may run here: run queries through
// prepareFrameQuery, which admits exactly one SELECT.
//
// Thread-safe as DuckDB's database is: open one connection per thread.

#include "CVornCore/Duck/DuckDB.h"

#include <filesystem>
#include <mutex>
#include <cstdint>
#include <string>
#include <vector>

namespace cvorn {

// What the queries of one database may take (0: DuckDB's own default).
struct DatabaseLimits {
    // DuckDB's memory_limit: a query whose operators need more fails with
    // DuckDB's out-of-memory error (or spills to the private directory)
    // instead of taking the machine's memory. DuckDB's default is most of it.
    uint64_t memoryBytes = 0;
    // DuckDB's max_temp_directory_size: what its queries may spill to the
    // private directory, past which they fail with DuckDB's out-of-memory
    // error. DuckDB's default is 90 % of the free space of that disk.
    uint64_t spillBytes = 0;
};

class RestrictedDatabase {
private:
    // Owns a directory: made by the constructor, removed with its content
    // by the destructor.
    struct TemporaryDirectory {
        TemporaryDirectory();
        ~TemporaryDirectory();
        TemporaryDirectory(TemporaryDirectory&& other) noexcept;
        TemporaryDirectory& operator=(TemporaryDirectory&&) = delete;
        void remove() noexcept;
        std::string path;
    };

public:
    // When the catalogue's functions are defined.
    enum class CatalogueFunctions {
        atOpening,
        // By defineCatalogueFunctions(), before text written by a user runs.
        onRequest,
    };

    // A database opened before the files and folders it will be restricted
    // to are known, with its private directory: DuckDB starts its threads
    // as a database opens, which after a large query takes a third of a
    // second, and that can be done ahead. It offers no connection and runs
    // nothing: only the RestrictedDatabase made of it, restricted first.
    class Opened {
    public:
        // Throws EngineFailure (error.internal.failed) as the constructors
        // below do.
        Opened();
        Opened(Opened&&) noexcept = default;
        Opened& operator=(Opened&&) = delete;

    private:
        friend class RestrictedDatabase;
        // Declared first: made before the database opens, removed after it closes.
        TemporaryDirectory m_temporaryDirectory;
        DuckDatabase m_database;
    };

    // Throws EngineFailure (error.internal.failed) when DuckDB refuses a
    // setting or the temporary directory cannot be made,
    // (error.query.invalid_step) when a path holds a NUL byte, or
    // (error.file.unreadable) for a file DuckDB cannot name (quoteFilePath).
    explicit RestrictedDatabase(const std::vector<std::string>& allowedFiles);
    // The same, and also able to write (and read) inside each of
    // `allowedDirectories`: a COPY of an export or a source copy writes its
    // output there, and nowhere else; its queries held to `limits`.
    RestrictedDatabase(const std::vector<std::string>& allowedFiles, const std::vector<std::string>& allowedDirectories,
        CatalogueFunctions functions = CatalogueFunctions::atOpening, DatabaseLimits limits = {});
    // The same made of `opened`: restricted as the one above before anything
    // can run on it.
    RestrictedDatabase(Opened opened, const std::vector<std::string>& allowedFiles,
        const std::vector<std::string>& allowedDirectories, CatalogueFunctions functions, DatabaseLimits limits);
    ~RestrictedDatabase();

    // Moves the database and its directory; only a database no thread uses.
    RestrictedDatabase(RestrictedDatabase&& other) noexcept;
    // Member-wise assignment would remove the directory before the database
    // that spills into it closes.
    RestrictedDatabase& operator=(RestrictedDatabase&&) = delete;
    RestrictedDatabase(const RestrictedDatabase&) = delete;
    RestrictedDatabase& operator=(const RestrictedDatabase&) = delete;

    [[nodiscard]] const DuckDatabase& database() const noexcept { return m_database; }
    // The private directory DuckDB spills to; empty once moved from.
    [[nodiscard]] const std::string& temporaryDirectory() const noexcept { return m_temporaryDirectory.path; }
    // A new connection to this database; the caller owns it.
    [[nodiscard]] DuckConnection connect() const { return DuckConnection(m_database); }
    // Defines the catalogue's functions unless they are already; any thread.
    // Throws EngineFailure (error.internal.failed) when DuckDB refuses one
    // (a later call tries again).
    void defineCatalogueFunctions() const;

private:
    void restrict(const std::vector<std::string>& allowedFiles, const std::vector<std::string>& allowedDirectories,
        DatabaseLimits limits);

    // Declared first: made before the database opens, removed after it closes.
    TemporaryDirectory m_temporaryDirectory;
    DuckDatabase m_database;
    mutable std::mutex m_functionsMutex;
    mutable bool m_functionsDefined = false;
};

// Removes the databases' directories in `base` ("vorn-query-<pid>-…") of
// this user whose process has ended. A directory of a running process, or
// of another user, and any other name are left alone. The first database a
// process opens calls it on the system's temporary folder.
void removeQueryDirectoriesOfEndedProcesses(const std::filesystem::path& base) noexcept;

} // namespace cvorn
