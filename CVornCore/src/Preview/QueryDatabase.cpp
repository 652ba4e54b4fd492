#include "EngineState.h"

#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/RestrictedDatabase.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <thread>

namespace cvorn {

namespace {

// The lowest priority Linux gives a thread.
constexpr int lowestNiceness = 19;

} // namespace

std::shared_ptr<const QueryDatabase> openQueryDatabase(const std::vector<std::string>& files,
    const std::vector<std::string>& writableFolders, const std::shared_ptr<RowBudgets>& budgets, DatabaseLimits limits,
    std::unique_ptr<RestrictedDatabase::Opened> opened)
{
    try {
        auto database = std::make_shared<QueryDatabase>();
        // Most frames are steps the engine compiles itself, which call none
        // of the catalogue's functions: their first look does without them.
        constexpr auto functions = RestrictedDatabase::CatalogueFunctions::onRequest;
        database->restricted = opened
            ? std::make_unique<RestrictedDatabase>(std::move(*opened), files, writableFolders, functions, limits)
            : std::make_unique<RestrictedDatabase>(files, writableFolders, functions, limits);
        database->remoteTables = std::make_shared<RemoteTableRegistry>();
        const DuckConnection connection = database->restricted->connect();
        registerRemoteTableFunction(connection, database->remoteTables);
        if (budgets)
            RowBudgets::define(connection, budgets);
        return database;
    } catch (const EngineError& error) {
        throw EngineFailure(errorcode::internalError, error.what());
    }
}

std::shared_ptr<const QueryDatabase> openBackgroundQueryDatabase(const std::vector<std::string>& files,
    const std::shared_ptr<RowBudgets>& budgets, DatabaseLimits limits)
{
    // Threads take their niceness from the thread that starts them, and a
    // thread may raise its own but never lower it again: the database opens
    // on a thread of its own that lowers its priority first.
    std::shared_ptr<const QueryDatabase> database;
    std::exception_ptr error;
    std::thread opener([&] {
        // On Linux the niceness of PRIO_PROCESS with a thread id is that
        // thread's alone. It is lowered from where the caller's is (an
        // application started with nice keeps its background below its
        // previews, and is never raised). Failing to lower it only costs
        // the previews speed.
        const auto thread = static_cast<id_t>(syscall(SYS_gettid));
        errno = 0;
        const int own = getpriority(PRIO_PROCESS, thread);
        if (errno == 0)
            (void)setpriority(PRIO_PROCESS, thread, std::min(own + backgroundNiceness, lowestNiceness));
        try {
            database = openQueryDatabase(files, {}, budgets, limits);
        } catch (...) {
            error = std::current_exception();
        }
    });
    opener.join();
    if (error)
        std::rethrow_exception(error);
    return database;
}

} // namespace cvorn
