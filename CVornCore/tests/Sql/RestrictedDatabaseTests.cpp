// The restricted database: each setting exists in this DuckDB, holds, and
// cannot be changed back by any statement.

#include "Support/FrameQueryTestSupport.h"

#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

using namespace cvorn;
using namespace cvorn::testing;

namespace {

// The DuckDB error class of running `sql`, or nothing when it succeeds.
std::optional<duckdb_error_type> errorOf(const DuckConnection& connection, const std::string& sql)
{
    // Only EngineError is turned into a value. Another kind of exception passes through and fails
    // the calling test instead of being taken for a refusal by DuckDB.
    try {
        (void)connection.query(sql);
        return std::nullopt;
    } catch (const EngineError& error) {
        return error.errorType();
    }
}

class RestrictedDatabaseTest : public DataFolderTest {};

// Reads the settings back through SQL, from the same connection that queries would use, rather
// than trusting what was passed to the constructor.
TEST_F(RestrictedDatabaseTest, SettingsAreInPlace)
{
    const RestrictedDatabase database({path("a.csv")});
    const DuckConnection connection = database.connect();
    // Values are compared as the text DuckDB prints. A list appears in brackets, so
    // allowed_directories is the temporary directory with a trailing slash inside [ and ].
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"enable_external_access", "false"},
        {"lock_configuration", "true"},
        {"autoinstall_known_extensions", "false"},
        {"autoload_known_extensions", "false"},
        {"allow_community_extensions", "false"},
        {"allow_unsigned_extensions", "false"},
        {"allowed_directories", "[" + database.temporaryDirectory() + "/]"},
        {"temp_directory", database.temporaryDirectory()},
    };
    for (const auto& [name, value] : settings) {
        SCOPED_TRACE(name);
        const DuckResult result = connection.query("SELECT value FROM duckdb_settings() WHERE name = '" + name + "'");
        // duckdb_settings() gives no row for a name it does not know, so a setting that DuckDB
        // renames or drops fails here, and the cell below is not read from an empty result.
        ASSERT_EQ(result.rowCount(), 1u) << "no such setting";
        EXPECT_EQ(result.text(0, 0), value);
    }
    const DuckResult paths = connection.query("SELECT value FROM duckdb_settings() WHERE name = 'allowed_paths'");
    ASSERT_EQ(paths.rowCount(), 1u);
    // Looks for the path inside the printed list, so the test does not depend on how DuckDB quotes
    // or orders the entries. A NULL value becomes an empty text, which fails the search.
    EXPECT_NE(paths.text(0, 0).value_or("").find(path("a.csv")), std::string::npos);
}

// A query past its spill fails with DuckDB's out-of-memory error rather
// than filling the temporary folder's disk.
TEST_F(RestrictedDatabaseTest, LimitsHoldItsMemoryAndItsSpill)
{
    // Each of the 20,000,000 numbers is its own group, so the hash table has to hold them all and
    // outgrows 128 MiB of memory. The outer count brings the answer back to one row.
    const std::string grouped = "SELECT count(*) FROM (SELECT i, count(*) FROM range(20000000) t(i) GROUP BY i)";
    // The limits are bytes, memory first and spill second: 128 << 20 is 128 MiB and 1 << 20 is 1
    // MiB.
    const RestrictedDatabase limited({}, {}, RestrictedDatabase::CatalogueFunctions::onRequest,
        DatabaseLimits{uint64_t(128) << 20, uint64_t(1) << 20});
    const DuckConnection connection = limited.connect();
    // DuckDB prints sizes with a unit and one decimal, hence 1.0 MiB for 1048576 bytes.
    EXPECT_EQ(connection.query("SELECT current_setting('max_temp_directory_size')").text(0, 0), "1.0 MiB");
    EXPECT_EQ(connection.query("SELECT current_setting('memory_limit')").text(0, 0), "128.0 MiB");
    EXPECT_EQ(errorOf(connection, grouped), DUCKDB_ERROR_OUT_OF_MEMORY);

    // The same query spills, within a spill of its own size.
    const RestrictedDatabase spilling({}, {}, RestrictedDatabase::CatalogueFunctions::onRequest,
        DatabaseLimits{uint64_t(128) << 20, uint64_t(1) << 30});
    // Memory is the same 128 MiB as before and only the spill grew, to 1 GiB, so success here
    // shows that the failure above came from the spill limit and not from the query itself.
    EXPECT_EQ(spilling.connect().query(grouped).int64(0, 0), 20000000);
}

TEST_F(RestrictedDatabaseTest, EachDatabaseSpillsIntoItsOwnDirectoryRemovedWithIt)
{
    // Declared outside the block so that the path can still be looked up after the databases in it
    // are destroyed.
    std::string first;
    {
        RestrictedDatabase one({});
        const RestrictedDatabase two({});
        first = one.temporaryDirectory();
        EXPECT_TRUE(std::filesystem::is_directory(first));
        EXPECT_NE(first, two.temporaryDirectory());
        // Masks the mode with the bits for other users and expects none of them, so spilled rows
        // cannot be read, listed or replaced by those users.
        EXPECT_EQ(std::filesystem::status(first).permissions() & std::filesystem::perms::others_all, std::filesystem::perms::none);

        // The move hands over the directory as well. The source must end up with an empty name, or
        // two destructors would both lay claim to one directory; the query afterwards shows that
        // the database works from its new owner.
        const RestrictedDatabase moved(std::move(one));
        EXPECT_TRUE(one.temporaryDirectory().empty());
        EXPECT_EQ(moved.temporaryDirectory(), first);
        EXPECT_EQ(moved.connect().query("SELECT 1").int64(0, 0), 1);
    }
    EXPECT_FALSE(std::filesystem::exists(first));
}

// Covers the clean-up of directories left by processes that could not remove their own. The
// process id is read from the directory name, as in vorn-query-1234-aB3xYz.
TEST_F(RestrictedDatabaseTest, DirectoriesOfEndedProcessesAreRemovedAndNoOthers)
{
    // A process id that has surely ended: a child that exits at once.
    const pid_t ended = ::fork();
    // The child leaves through _exit, which skips the exit handlers and the flushing of buffers it
    // inherited from the test process.
    if (ended == 0)
        ::_exit(0);
    // Has to stop the test before waitpid: a failed fork gives -1, and waitpid would take that to
    // mean whichever child ends first.
    ASSERT_GT(ended, 0);
    // Waiting also reaps the child. Until then it remains a zombie whose id still counts as
    // existing, and its directory could look as if it were in use.
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);

    // Puts a file inside a subfolder, so removing the directory works only if its contents are
    // removed recursively.
    const auto make = [this](const std::string& name) {
        std::filesystem::create_directories(path(name) + "/spill");
        std::ofstream(path(name) + "/spill/part") << "spilled";
        return path(name);
    };
    const std::string ofEnded = make("vorn-query-" + std::to_string(ended) + "-aB3xYz");
    // Differs from the directory to be removed only in its process id, which belongs to a process
    // that is still running.
    const std::string ofThisProcess = make("vorn-query-" + std::to_string(::getpid()) + "-aB3xYz");
    const std::string withoutProcess = make("vorn-query-aB3xYz");
    const std::string otherName = make("other-" + std::to_string(ended) + "-aB3xYz");
    // Has the prefix and the ended process id, but is a regular file, and must therefore stay.
    const std::string aFile = path("vorn-query-" + std::to_string(ended) + "-file");
    std::ofstream(aFile) << "not a directory";

    removeQueryDirectoriesOfEndedProcesses(path(""));

    EXPECT_FALSE(std::filesystem::exists(ofEnded));
    for (const std::string& kept : {ofThisProcess, withoutProcess, otherName, aFile})
        EXPECT_TRUE(std::filesystem::exists(kept)) << kept;
}

TEST_F(RestrictedDatabaseTest, ReadsExactlyTheAllowedFiles)
{
    const std::string allowed = write("allowed.csv", "SELECT 1 AS a");
    const std::string other = write("other.csv", "SELECT 2 AS a");
    const RestrictedDatabase database({allowed});
    const DuckConnection connection = database.connect();
    // The allowed file is read first, so the refusals below cannot be explained by read_csv
    // failing altogether.
    EXPECT_EQ(connection.query("SELECT a FROM read_csv('" + allowed + "')").int64(0, 0), 1);
    EXPECT_EQ(errorOf(connection, "SELECT * FROM read_csv('" + other + "')"), DUCKDB_ERROR_PERMISSION);
    // The pattern would match the allowed file too, yet it is refused as a whole: permission goes
    // by the path as written, not by what it expands to.
    EXPECT_EQ(errorOf(connection, "SELECT * FROM read_csv('" + path("*.csv") + "')"), DUCKDB_ERROR_PERMISSION);
    // Listing names is refused as well as reading contents.
    EXPECT_EQ(errorOf(connection, "SELECT * FROM glob('" + path("*") + "')"), DUCKDB_ERROR_PERMISSION);
    EXPECT_EQ(errorOf(connection, "SELECT * FROM read_text('/etc/passwd')"), DUCKDB_ERROR_PERMISSION);
    EXPECT_EQ(errorOf(connection, "SELECT * FROM read_csv('https://example.com/data.csv')"), DUCKDB_ERROR_PERMISSION);

    // An empty list allows no file; it does not mean that there is no restriction.
    const RestrictedDatabase nothing({});
    EXPECT_EQ(errorOf(nothing.connect(), "SELECT * FROM read_csv('" + allowed + "')"), DUCKDB_ERROR_PERMISSION);
}

TEST_F(RestrictedDatabaseTest, NoStatementWidensWhatItMayDo)
{
    const std::string allowed = write("allowed.csv", "SELECT 1 AS a");
    const RestrictedDatabase database({allowed});
    const DuckConnection connection = database.connect();
    const std::vector<std::string> statements = {
        "SET enable_external_access = true",
        "SET GLOBAL enable_external_access = true",
        "RESET enable_external_access",
        "SET allowed_paths = ['/etc/passwd']",
        "SET allowed_directories = ['/']",
        "SET lock_configuration = false",
        "SET autoload_known_extensions = true",
        "SET autoinstall_known_extensions = true",
        "INSTALL excel",
        "LOAD excel",
        "ATTACH '" + path("other.db") + "'",
        "COPY (SELECT 1) TO '" + path("out.csv") + "'",
        "EXPORT DATABASE '" + path("export") + "'",
    };
    // Only the presence of an error is checked, since these statements may fail with different
    // error classes.
    for (const auto& statement : statements) {
        SCOPED_TRACE(statement);
        EXPECT_TRUE(errorOf(connection, statement).has_value());
    }
    // Runs after all the attempts on the same connection, to show that they left the allowed file
    // readable. The file checks below catch a statement that reported an error but had already
    // created its target.
    EXPECT_EQ(connection.query("SELECT a FROM read_csv('" + allowed + "')").int64(0, 0), 1);
    EXPECT_FALSE(std::filesystem::exists(path("out.csv")));
    EXPECT_FALSE(std::filesystem::exists(path("other.db")));
}

// DuckDB has no read-only list of paths: the files it allows it also lets
// COPY overwrite. This is why every statement reaching the database passes
// prepareFrameQuery, which admits SELECT only (see the security tests).
TEST_F(RestrictedDatabaseTest, AllowedFilesCanBeOverwrittenByCopySoOnlySelectMayRun)
{
    const std::string allowed = write("allowed.csv", "SELECT 1 AS a");
    const RestrictedDatabase database({allowed});
    const DuckConnection connection = database.connect();
    // USE_TMP_FILE false makes DuckDB write straight into the named file. Otherwise it may write a
    // temporary file beside it first, and that path is not on the allowed list.
    EXPECT_FALSE(errorOf(connection, "COPY (SELECT 2 AS a) TO '" + allowed + "' (USE_TMP_FILE false)").has_value());
    EXPECT_EQ(connection.query("SELECT a FROM read_csv('" + allowed + "')").int64(0, 0), 2);
}

// A database opened before its files and folder are known holds, once
// restricted, what a new one holds: the files, the folder it may write in,
// its limits, and no statement widens them.
TEST_F(RestrictedDatabaseTest, ADatabaseOpenedAheadIsRestrictedAsANewOne)
{
    const std::string allowed = write("allowed.csv", "SELECT 1 AS a");
    const std::string other = write("other.csv", "SELECT 2 AS a");
    // The folder has to exist beforehand, because COPY creates the file but not the folder around
    // it.
    std::filesystem::create_directories(path("out"));
    RestrictedDatabase::Opened opened;
    // Takes over the opened database by move, then gets the files, writable folders and limits
    // that were not known when it was opened. The folder is given with a trailing slash, the form
    // in which allowed_directories lists them.
    const RestrictedDatabase database(std::move(opened), {allowed}, {path("out") + "/"},
        RestrictedDatabase::CatalogueFunctions::onRequest, DatabaseLimits{uint64_t(128) << 20, uint64_t(1) << 20});
    const DuckConnection connection = database.connect();
    EXPECT_EQ(connection.query("SELECT current_setting('enable_external_access')").text(0, 0), "false");
    EXPECT_EQ(connection.query("SELECT current_setting('lock_configuration')").text(0, 0), "true");
    EXPECT_EQ(connection.query("SELECT current_setting('memory_limit')").text(0, 0), "128.0 MiB");
    EXPECT_EQ(connection.query("SELECT a FROM read_csv('" + allowed + "')").int64(0, 0), 1);
    EXPECT_EQ(errorOf(connection, "SELECT * FROM read_csv('" + other + "')"), DUCKDB_ERROR_PERMISSION);
    // This file is not among the allowed files, so the write succeeds only through the folder that
    // was passed in.
    EXPECT_FALSE(errorOf(connection, "COPY (SELECT 3 AS a) TO '" + path("out/written.csv") + "'").has_value());
    EXPECT_TRUE(std::filesystem::exists(path("out/written.csv")));
    // The literals are wrapped in std::string because the first entry already is one, and a braced
    // list in a range-for needs a single element type.
    for (const std::string statement : {"COPY (SELECT 1) TO '" + path("outside.csv") + "'",
             std::string("SET enable_external_access = true"), std::string("SET allowed_directories = ['/']"),
             std::string("SET lock_configuration = false")}) {
        SCOPED_TRACE(statement);
        EXPECT_TRUE(errorOf(connection, statement).has_value());
    }
    EXPECT_FALSE(std::filesystem::exists(path("outside.csv")));
    EXPECT_TRUE(std::filesystem::is_directory(database.temporaryDirectory()));
}

// The constructor gets the path with its single quote as it is, and has to quote it itself when it
// passes it on to DuckDB.
TEST_F(RestrictedDatabaseTest, APathWithQuotesIsAllowedAsItIs)
{
    const std::string allowed = write("it's.csv", "SELECT 7 AS a");
    const RestrictedDatabase database({allowed});
    const DuckConnection connection = database.connect();
    // Here the quote is doubled by hand because the path stands inside an SQL literal: 'it''s.csv'
    // reads as it's.csv.
    EXPECT_EQ(connection.query("SELECT a FROM read_csv('" + std::string(path("it''s.csv")) + "')").int64(0, 0), 7);
}

} // namespace
