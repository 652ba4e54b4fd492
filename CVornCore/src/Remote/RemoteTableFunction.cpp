/*
 * Serves remote tables to DuckDB as a table function whose callbacks run in the order bind, init,
 * localInit, scan. Bind finds the table under the id of the connection running the query, settles
 * the plan and declares the result columns; init turns the projected columns into either one
 * reader or a split scan. Each scan call then fills one chunk, and threads of a split scan share
 * only an atomic counter that deals out the parts. RemoteTableScope must have attached the
 * request's tables before bind runs, since the registry is the one place bind looks for them.
 * Exceptions in bind, init and scan are caught and handed over as DuckDB errors, because they must
 * not cross its C interface.
 */
#include "RemoteTableFunction.h"

#include "GroupedColumns.h"

#include "Sql/RemoteTableSql.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace cvorn {

namespace {

using ClientContextOwner = UniqueDuckHandle<duckdb_client_context, duckdb_destroy_client_context>;
using ValueOwner = UniqueDuckHandle<duckdb_value, duckdb_destroy_value>;

struct BindData {
    std::shared_ptr<RemoteTableBinding> binding;
    // What the service computes before the rows come (the call's "plan").
    RemotePlan plan;
    // Nothing downstream depends on the rows' order (the call's "any_order").
    bool anyOrder = false;
};

// A split scan reads at most this many parts at once: one a core, and no
// more than eight connections to the server for one scan, beside the one
// the table's binding keeps open (a server's default allows a hundred,
// shared by every user).
size_t splitBudget()
{
    constexpr size_t connectionBudget = 8;
    // hardware_concurrency() may return 0 when the count is unknown, hence the lower bound of 1.
    // With 4 cores the budget is 4, with 16 it is 8.
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, connectionBudget);
}

// Either one reader, read by one thread in the server's order, or a split
// scan whose parts the threads take one after another.
struct ScanState {
    // Keeps the binding (to which the readers give their service back and
    // report their failures) alive as long as they are.
    std::shared_ptr<RemoteTableBinding> binding;
    // After init exactly one of reader and split is set; scan chooses its path by testing split.
    std::unique_ptr<RemoteRowReader> reader;
    std::unique_ptr<RemoteSplitScan> split;
    // fetch_add gives each part to one thread without a lock. The counter runs past the number of
    // parts, as a thread learns that none is left by drawing a number too high.
    std::atomic<size_t> nextSplit{0};
};

// The part of a split scan one thread is reading.
struct ThreadState {
    // Empty until readSplits opens a part, and empty again between two parts; it stays empty when
    // the scan has a single reader.
    std::unique_ptr<RemoteRowReader> reader;
};

std::string messageOf(const std::exception& error) { return error.what(); }

constexpr const char* planParameter = "plan";

// A grouping's columns: its keys as the table has them, then its
// aggregates (RemotePlan.h), each of the type DuckDB gives it; false for a
// plan that names no such column, or a sum or average DuckDB would not take.
bool addGroupedColumns(duckdb_bind_info info, const RemoteGrouping& grouping, const std::vector<RemoteColumn>& columns)
{
    // Checked up front because the loop counts through names and uses the same index for keys and
    // aggregates: 2 keys and 1 aggregate need exactly 3 names.
    if (grouping.names.size() != grouping.keys.size() + grouping.aggregates.size())
        return false;
    const DuckLogicalType count(duckdb_create_logical_type(DUCKDB_TYPE_BIGINT));
    const DuckLogicalType average(duckdb_create_logical_type(DUCKDB_TYPE_DOUBLE));
    for (size_t i = 0; i < grouping.names.size(); ++i) {
        const size_t column = grouping.tableColumnOf(i);
        // The index comes from the plan, so it is checked before columns is read with it, whatever
        // type the column is to have.
        if (column >= columns.size())
            return false;
        const duckdb_logical_type own = columns[column].type.handle();
        // Declared outside the switch because type only borrows its handle, which must live until
        // the column has been added.
        DuckLogicalType sum;
        duckdb_logical_type type = own;
        switch (grouping.typeOf(i)) {
        case RemoteGrouping::Type::ofColumn: break;
        case RemoteGrouping::Type::bigint: type = count.handle(); break;
        case RemoteGrouping::Type::sum:
            sum = sumTypeOf(own);
            if (!sum.isValid())
                return false;
            type = sum.handle();
            break;
        case RemoteGrouping::Type::average:
            if (!averageArithmeticOf(own))
                return false;
            type = average.handle();
            break;
        }
        // A plan refused at a later column leaves the earlier ones declared, so the caller has to
        // end the bind with an error and cannot fall back to the table's own columns.
        duckdb_bind_add_result_column(info, grouping.names[i].c_str(), type);
    }
    return true;
}

void bind(duckdb_bind_info info)
{
    try {
        // The extra info is a pointer to the shared_ptr that registerRemoteTableFunction put on
        // the heap, so it is cast to that type first and only then opened.
        auto* registry = static_cast<RemoteTableRegistry*>(
            static_cast<std::shared_ptr<RemoteTableRegistry>*>(duckdb_bind_get_extra_info(info))->get());
        ClientContextOwner context;
        duckdb_table_function_get_client_context(info, context.out());
        const idx_t connectionId = duckdb_client_context_get_connection_id(context.get());
        const ValueOwner parameter(duckdb_bind_get_parameter(info, 0));
        char* text = parameter ? duckdb_get_varchar(parameter.get()) : nullptr;
        const std::string table = text ? text : "";
        // DuckDB allocated the text, so duckdb_free must release it, after the copy into table.
        duckdb_free(text);

        // Holding the shared_ptr keeps the set alive through the lookup even if the connection is
        // detached meanwhile. A connection without tables and an unknown table name end in the
        // same error.
        const std::shared_ptr<const RemoteTableSet> tables = registry->tablesOf(connectionId);
        std::shared_ptr<RemoteTableBinding> binding = tables ? tables->find(table) : nullptr;
        if (!binding) {
            const std::string message = "The remote table " + table + " is not available to this query ("
                + std::string(remoteTableFunctionName) + ")";
            duckdb_bind_set_error(info, message.c_str());
            return;
        }
        RemotePlan plan;
        // Without a plan argument the default-constructed RemotePlan stands. A number the binding
        // does not know is an error, since running without the plan could give other rows than the
        // query was compiled for.
        if (const ValueOwner number(duckdb_bind_get_named_parameter(info, planParameter)); number) {
            const std::optional<RemotePlan> found = binding->plan(duckdb_get_uint64(number.get()));
            if (!found) {
                duckdb_bind_set_error(info, ("The remote table " + table + " has no such plan").c_str());
                return;
            }
            plan = *found;
        }
        const std::vector<RemoteColumn>& columns = binding->columns();
        if (columns.empty()) {
            duckdb_bind_set_error(info, ("The remote table " + table + " has no columns").c_str());
            return;
        }
        if (plan.grouping && !addGroupedColumns(info, *plan.grouping, columns)) {
            duckdb_bind_set_error(info, ("The remote table " + table + " has no such plan").c_str());
            return;
        }
        // The order of declaration matters: init receives column indexes that count in this order,
        // over the grouping's names or over the table's columns.
        if (!plan.grouping)
            for (const RemoteColumn& column : columns)
                duckdb_bind_add_result_column(info, column.name.c_str(), column.type.handle());
        const ValueOwner anyOrder(duckdb_bind_get_named_parameter(info, remoteAnyOrderParameter.data()));
        // DuckDB owns the BindData from here and frees it with the given deleter. A call without
        // the any_order argument counts as false, which keeps the server's order.
        duckdb_bind_set_bind_data(info,
            new BindData{std::move(binding), std::move(plan), anyOrder && duckdb_get_bool(anyOrder.get())},
            [](void* data) { delete static_cast<BindData*>(data); });
    } catch (const std::exception& error) {
        duckdb_bind_set_error(info, messageOf(error).c_str());
    }
}

void init(duckdb_init_info info)
{
    try {
        auto* data = static_cast<BindData*>(duckdb_init_get_bind_data(info));
        // Under a grouping the indexes count its names, not the table's columns: a table of 10
        // columns grouped into 3 accepts 0 to 2.
        const size_t available
            = data->plan.grouping ? data->plan.grouping->names.size() : data->binding->columns().size();
        std::vector<size_t> columns;
        // With projection pushdown these are just the columns the query uses, in the order the
        // output chunk has them. If it wants the third and then the first, columns becomes {2, 0}.
        const idx_t count = duckdb_init_get_column_count(info);
        for (idx_t i = 0; i < count; ++i) {
            const idx_t index = duckdb_init_get_column_index(info, i);
            if (index >= available) {
                duckdb_init_set_error(info, "The remote table function was asked for a column it does not have");
                return;
            }
            columns.push_back(index);
        }
        auto state = std::make_unique<ScanState>();
        state->binding = data->binding;
        // scanInSplits may return null, and the scan then falls back to the single reader below.
        if (data->anyOrder)
            state->split = data->binding->scanInSplits(columns, data->plan, splitBudget());
        // Else one reader, one stream: the rows come in the server's order.
        if (!state->split)
            state->reader = data->binding->scan(columns, data->plan);
        // Worked out before release() empties state. One thread a part is the most that can be
        // busy, and a single reader must never be shared, so it gets 1.
        const idx_t threads = state->split ? state->split->splits() : 1;
        duckdb_init_set_init_data(info, state.release(), [](void* owned) { delete static_cast<ScanState*>(owned); });
        duckdb_init_set_max_threads(info, threads);
    } catch (const std::exception& error) {
        duckdb_init_set_error(info, messageOf(error).c_str());
    }
}

// Runs once for each thread, so no two threads share a reader of a split scan.
void localInit(duckdb_init_info info)
{
    duckdb_init_set_init_data(info, new ThreadState, [](void* owned) { delete static_cast<ThreadState*>(owned); });
}

// One chunk of the thread's part; when that part is done, of the next part
// no thread took yet; none when every part is taken and read.
void readSplits(ScanState& state, ThreadState& thread, duckdb_data_chunk output)
{
    // An empty chunk tells DuckDB that this thread is finished, so a part that yields no more rows
    // leads to another turn, not to a return. With 3 parts and 2 threads, the threads take 0 and
    // 1, the first one done takes 2, and the numbers 3 and 4 end them.
    for (;;) {
        if (!thread.reader) {
            const size_t next = state.nextSplit.fetch_add(1);
            if (next >= state.split->splits()) {
                duckdb_data_chunk_set_size(output, 0);
                return;
            }
            thread.reader = state.split->open(next);
        }
        if (thread.reader->read(output) > 0)
            return;
        // The finished reader goes before the next part is opened, so a thread holds at most one
        // at a time.
        thread.reader.reset();
    }
}

void scan(duckdb_function_info info, duckdb_data_chunk output)
{
    auto* state = static_cast<ScanState*>(duckdb_function_get_init_data(info));
    try {
        if (state->split)
            readSplits(*state, *static_cast<ThreadState*>(duckdb_function_get_local_init_data(info)), output);
        else
            (void)state->reader->read(output);
    } catch (const EngineFailure& failure) {
        // Not recorded here: the readers report such failures to the binding themselves. Other
        // exceptions are recorded below as internal errors, so that the request finds them there
        // too.
        duckdb_function_set_error(info, failure.what());
    } catch (const std::exception& error) {
        state->binding->record(EngineFailure(errorcode::internalError, error.what()));
        duckdb_function_set_error(info, error.what());
    }
}

} // namespace

void RemoteTableRegistry::attach(idx_t connectionId, std::shared_ptr<const RemoteTableSet> tables)
{
    // A set already attached under the same id is replaced.
    std::lock_guard lock(m_mutex);
    m_tables[connectionId] = std::move(tables);
}

void RemoteTableRegistry::detach(idx_t connectionId)
{
    std::lock_guard lock(m_mutex);
    m_tables.erase(connectionId);
}

std::shared_ptr<const RemoteTableSet> RemoteTableRegistry::tablesOf(idx_t connectionId) const
{
    // The lock covers the lookup alone; the caller gets its own shared_ptr and may use the set
    // after a detach.
    std::lock_guard lock(m_mutex);
    const auto found = m_tables.find(connectionId);
    return found == m_tables.end() ? nullptr : found->second;
}

void registerRemoteTableFunction(const DuckConnection& connection, std::shared_ptr<RemoteTableRegistry> registry)
{
    using FunctionOwner = UniqueDuckHandle<duckdb_table_function, duckdb_destroy_table_function>;
    FunctionOwner function(duckdb_create_table_function());
    const std::string name(remoteTableFunctionName);
    duckdb_table_function_set_name(function.get(), name.c_str());
    const DuckLogicalType text(duckdb_create_logical_type(DUCKDB_TYPE_VARCHAR));
    duckdb_table_function_add_parameter(function.get(), text.handle());
    const DuckLogicalType number(duckdb_create_logical_type(DUCKDB_TYPE_UBIGINT));
    duckdb_table_function_add_named_parameter(function.get(), planParameter, number.handle());
    const DuckLogicalType flag(duckdb_create_logical_type(DUCKDB_TYPE_BOOLEAN));
    duckdb_table_function_add_named_parameter(function.get(), remoteAnyOrderParameter.data(), flag.handle());
    // The heap copy of the shared_ptr belongs to DuckDB, which deletes it together with the
    // function; until then it keeps the registry alive.
    duckdb_table_function_set_extra_info(function.get(), new std::shared_ptr<RemoteTableRegistry>(std::move(registry)),
        [](void* extra) { delete static_cast<std::shared_ptr<RemoteTableRegistry>*>(extra); });
    duckdb_table_function_set_bind(function.get(), bind);
    duckdb_table_function_set_init(function.get(), init);
    duckdb_table_function_set_local_init(function.get(), localInit);
    duckdb_table_function_set_function(function.get(), scan);
    // Without this, init would be asked for all declared columns and the service would send ones
    // the query never uses.
    duckdb_table_function_supports_projection_pushdown(function.get(), true);
    if (duckdb_register_table_function(connection.handle(), function.get()) != DuckDBSuccess)
        throw EngineError("The remote table function could not be registered");
}

idx_t connectionIdOf(duckdb_connection connection)
{
    ClientContextOwner context;
    duckdb_connection_get_client_context(connection, context.out());
    return duckdb_client_context_get_connection_id(context.get());
}

RemoteTableScope::RemoteTableScope(std::shared_ptr<RemoteTableRegistry> registry, duckdb_connection connection,
    std::shared_ptr<const RemoteTableSet> tables)
    : m_registry(std::move(registry))
    , m_connectionId(connectionIdOf(connection))
    , m_tables(std::move(tables))
{
    m_registry->attach(m_connectionId, m_tables);
}

// Removes whatever is attached under the id, so scopes on one connection must not overlap: the
// first to end would take the other's tables away.
RemoteTableScope::~RemoteTableScope() { m_registry->detach(m_connectionId); }

} // namespace cvorn
