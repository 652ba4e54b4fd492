#pragma once
// One remote table as one request reads it: its service (made on first use,
// from a factory that holds the request's credentials), its columns (asked
// for once, however often the query is bound), the plans its service took
// (each a number the query's call of the table function names), the row
// limit the request may push into the remote query, and the first failure
// met, which the request reports instead of DuckDB's rewording of it.
//
// Shared by the request and the DuckDB table function that reads it. Thread-
// safe: DuckDB binds on the request's thread and scans on its workers, and a
// query that reads the same table twice scans it twice at once.

#include "RemoteService.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace cvorn {

class RemoteTableBinding {
public:
    using ServiceFactory = std::function<std::unique_ptr<RemoteService>()>;

    RemoteTableBinding(RemoteTableName name, ServiceFactory makeService);

    // The table's columns; the first call asks the service. Throws
    // EngineFailure (recorded).
    [[nodiscard]] const std::vector<RemoteColumn>& columns();
    // Whether the service computes `plan` itself (RemoteService::computes);
    // false too when it cannot be asked (the query then meets the failure).
    [[nodiscard]] bool computes(const RemotePlan& plan);
    // Keeps a plan computes() took, for the scans that name its number.
    [[nodiscard]] uint64_t addPlan(RemotePlan plan);
    // The plan of that number; none for a number addPlan never gave.
    [[nodiscard]] std::optional<RemotePlan> plan(uint64_t number) const;
    // A scan of the columns at `columns` of the rows `plan` keeps. Each scan
    // runs on a service of its own: the idle one when there is one (so a
    // scan reuses the connection that described the table), else a new one.
    // Throws EngineFailure (recorded).
    [[nodiscard]] std::unique_ptr<RemoteRowReader> scan(const std::vector<size_t>& columns, const RemotePlan& plan = {});
    // The same scan in at most `maxSplits` parts read at once
    // (RemoteService::scanInSplits); none when the service does not split
    // it or a row limit is pushed (the first rows are asked for). Its parts'
    // failures are recorded. Throws EngineFailure (recorded).
    [[nodiscard]] std::unique_ptr<RemoteSplitScan> scanInSplits(
        const std::vector<size_t>& columns, const RemotePlan& plan, size_t maxSplits);

    // At most this many rows are asked for (none: all of them).
    void setRowLimit(std::optional<uint64_t> rows);

    // Keeps `failure` unless one was kept before.
    void record(const EngineFailure& failure);
    [[nodiscard]] std::optional<EngineFailure> failure() const;

private:
    class ScanReader;
    class SplitScan;
    [[nodiscard]] std::unique_ptr<RemoteService> takeService();
    void giveBack(std::unique_ptr<RemoteService> service);

    const RemoteTableName m_name;
    const ServiceFactory m_makeService;
    mutable std::mutex m_mutex;
    std::unique_ptr<RemoteService> m_idle;
    std::optional<std::vector<RemoteColumn>> m_columns;
    std::vector<RemotePlan> m_plans;
    std::optional<uint64_t> m_rowLimit;
    std::optional<EngineFailure> m_failure;
};

// The remote tables of one request, by internal table name.
class RemoteTableSet {
public:
    void add(const std::string& internalName, std::shared_ptr<RemoteTableBinding> binding);
    [[nodiscard]] std::shared_ptr<RemoteTableBinding> find(const std::string& internalName) const;
    [[nodiscard]] bool empty() const noexcept { return m_tables.empty(); }
    // The number of `plan` kept by the table of that name, when its service
    // computes it (RemoteTableBinding::computes); none otherwise.
    [[nodiscard]] std::optional<uint64_t> offer(const std::string& internalName, const RemotePlan& plan) const;
    // The first failure any of them recorded.
    [[nodiscard]] std::optional<EngineFailure> failure() const;

private:
    std::map<std::string, std::shared_ptr<RemoteTableBinding>> m_tables;
};

} // namespace cvorn
