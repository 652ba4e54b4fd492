/*
 * Runs one request's reads of its remote tables, lending out services and remembering what went
 * wrong. A call takes the idle service or makes one, uses it without holding the mutex, and gives
 * it back once it is free; a plain scan keeps its service inside the reader until that reader is
 * destroyed. An EngineFailure met while describing or scanning is recorded in the binding and
 * thrown on, so the request can later ask the set for it.
 */
#include "RemoteTableBinding.h"

#include "CVornCore/Remote/RemoteTransfer.h"

#include <utility>

namespace cvorn {

// A scan's rows, counted, with its failures recorded; holding the service it
// runs on (none for a part of a split scan), which it gives back to the
// binding when it is done with it.
class RemoteTableBinding::ScanReader : public RemoteRowReader {
public:
    ScanReader(RemoteTableBinding& binding, std::unique_ptr<RemoteService> service,
        std::unique_ptr<RemoteRowReader> reader)
        : m_binding(binding)
        , m_service(std::move(service))
        , m_reader(std::move(reader))
    {
    }
    ~ScanReader() override
    {
        // The reader stops its remote query first; only a service whose scan
        // ran to its end is clean enough to serve another.
        m_reader.reset();
        if (m_finished && m_service)
            m_binding.giveBack(std::move(m_service));
    }

    idx_t read(duckdb_data_chunk chunk) override
    {
        try {
            const idx_t rows = m_reader->read(chunk);
            countRemoteRows(rows);
            // Becomes true only on the read that returns 0, so a scan dropped halfway, such as
            // under a satisfied LIMIT, discards its service with the reader.
            m_finished = rows == 0;
            return rows;
        } catch (const EngineFailure& failure) {
            m_binding.record(failure);
            throw;
        }
    }

private:
    // A plain reference: the binding has to outlive its readers, whose destructors may still call
    // giveBack.
    RemoteTableBinding& m_binding;
    std::unique_ptr<RemoteService> m_service;
    std::unique_ptr<RemoteRowReader> m_reader;
    bool m_finished = false;
};

// A split scan whose parts count their rows and record their failures.
class RemoteTableBinding::SplitScan : public RemoteSplitScan {
public:
    SplitScan(RemoteTableBinding& binding, std::unique_ptr<RemoteSplitScan> scan)
        : m_binding(binding)
        , m_scan(std::move(scan))
    {
    }
    [[nodiscard]] size_t splits() const override { return m_scan->splits(); }
    std::unique_ptr<RemoteRowReader> open(size_t index) override
    {
        try {
            // The part carries no service, so its destructor has nothing to give back.
            return std::make_unique<ScanReader>(m_binding, nullptr, m_scan->open(index));
        } catch (const EngineFailure& failure) {
            m_binding.record(failure);
            throw;
        }
    }

private:
    RemoteTableBinding& m_binding;
    std::unique_ptr<RemoteSplitScan> m_scan;
};

RemoteTableBinding::RemoteTableBinding(RemoteTableName name, ServiceFactory makeService)
    : m_name(std::move(name))
    , m_makeService(std::move(makeService))
{
}

// The mutex is free while the service is asked, so two first callers may both describe the table.
// The first list stored stays and the other is dropped; since m_columns is never replaced,
// references already returned remain valid.
const std::vector<RemoteColumn>& RemoteTableBinding::columns()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_columns)
            return *m_columns;
    }
    std::unique_ptr<RemoteService> service;
    try {
        service = takeService();
        std::vector<RemoteColumn> columns = service->describeTable(m_name);
        giveBack(std::move(service));
        // Taken only after giveBack, which locks the same non-recursive mutex.
        std::lock_guard lock(m_mutex);
        if (!m_columns)
            m_columns = std::move(columns);
        return *m_columns;
    } catch (const EngineFailure& failure) {
        record(failure);
        throw;
    }
}

bool RemoteTableBinding::computes(const RemotePlan& plan)
{
    try {
        std::unique_ptr<RemoteService> service = takeService();
        const bool computed = service->computes(m_name, plan);
        giveBack(std::move(service));
        return computed;
    } catch (const EngineFailure&) {
        // The failure is not recorded, and the service is dropped during unwinding instead of
        // returning to the idle slot.
        return false;
    }
}

// The number is the plan's index: the first gets 0, the next 1. Plans are never removed or
// reordered, so a number stays good as long as the binding.
uint64_t RemoteTableBinding::addPlan(RemotePlan plan)
{
    std::lock_guard lock(m_mutex);
    m_plans.push_back(std::move(plan));
    return m_plans.size() - 1;
}

std::optional<RemotePlan> RemoteTableBinding::plan(uint64_t number) const
{
    std::lock_guard lock(m_mutex);
    if (number >= m_plans.size())
        return std::nullopt;
    // Returned as a copy, because a later addPlan may reallocate the vector.
    return m_plans[number];
}

std::unique_ptr<RemoteRowReader> RemoteTableBinding::scan(const std::vector<size_t>& columns, const RemotePlan& plan)
{
    try {
        std::unique_ptr<RemoteService> service = takeService();
        std::optional<uint64_t> limit;
        {
            std::lock_guard lock(m_mutex);
            // Copied under the lock and used after it, so setRowLimit affects only scans that have
            // not reached this point.
            limit = m_rowLimit;
        }
        std::unique_ptr<RemoteRowReader> reader = service->scanTable(m_name, columns, plan, limit);
        return std::make_unique<ScanReader>(*this, std::move(service), std::move(reader));
    } catch (const EngineFailure& failure) {
        record(failure);
        throw;
    }
}

std::unique_ptr<RemoteSplitScan> RemoteTableBinding::scanInSplits(
    const std::vector<size_t>& columns, const RemotePlan& plan, size_t maxSplits)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_rowLimit)
            return nullptr;
    }
    try {
        std::unique_ptr<RemoteService> service = takeService();
        std::unique_ptr<RemoteSplitScan> split = service->scanInSplits(m_name, columns, plan, maxSplits);
        // Can go back before any part is opened, as a split scan needs nothing of its service. If
        // no split was made, a following scan() can pick up the same connection.
        giveBack(std::move(service));
        return split ? std::make_unique<SplitScan>(*this, std::move(split)) : nullptr;
    } catch (const EngineFailure& failure) {
        record(failure);
        throw;
    }
}

void RemoteTableBinding::setRowLimit(std::optional<uint64_t> rows)
{
    std::lock_guard lock(m_mutex);
    m_rowLimit = rows;
}

void RemoteTableBinding::record(const EngineFailure& failure)
{
    std::lock_guard lock(m_mutex);
    if (!m_failure)
        m_failure = failure;
}

std::optional<EngineFailure> RemoteTableBinding::failure() const
{
    std::lock_guard lock(m_mutex);
    return m_failure;
}

// Moving out of m_idle empties it, so a second caller at the same time gets a service of its own.
// The factory runs outside the lock and may therefore be called by several threads at once.
std::unique_ptr<RemoteService> RemoteTableBinding::takeService()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_idle)
            return std::move(m_idle);
    }
    return m_makeService();
}

// At most one service is kept. When two scans finish, the first fills the slot and the second's
// service is destroyed with the parameter, after the lock is released.
void RemoteTableBinding::giveBack(std::unique_ptr<RemoteService> service)
{
    std::lock_guard lock(m_mutex);
    if (!m_idle)
        m_idle = std::move(service);
}

// A name already present keeps its first binding, as emplace does not overwrite. The map has no
// lock, so add must not overlap other calls on the set.
void RemoteTableSet::add(const std::string& internalName, std::shared_ptr<RemoteTableBinding> binding)
{
    m_tables.emplace(internalName, std::move(binding));
}

std::shared_ptr<RemoteTableBinding> RemoteTableSet::find(const std::string& internalName) const
{
    const auto found = m_tables.find(internalName);
    return found == m_tables.end() ? nullptr : found->second;
}

std::optional<uint64_t> RemoteTableSet::offer(const std::string& internalName, const RemotePlan& plan) const
{
    const std::shared_ptr<RemoteTableBinding> binding = find(internalName);
    // An unknown name and a declined plan look the same to the caller, and neither uses up a plan
    // number.
    if (!binding || !binding->computes(plan))
        return std::nullopt;
    return binding->addPlan(plan);
}

std::optional<EngineFailure> RemoteTableSet::failure() const
{
    // Walks the tables in name order, so with failures in several the lowest name wins, not the
    // earliest in time.
    for (const auto& [name, binding] : m_tables) {
        if (auto failure = binding->failure())
            return failure;
    }
    return std::nullopt;
}

} // namespace cvorn
