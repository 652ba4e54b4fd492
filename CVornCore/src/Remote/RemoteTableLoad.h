#pragma once
// A new remote table made from files the engine writes first, for the
// services that take tables as files rather than rows: Athena (files in S3
// under an external table) and BigQuery (a load job). The export writes the
// frame's rows with DuckDB's COPY in the load's format into a private
// folder, then hands the result over.
//
//   prepare   the table's columns are known; fails when the table (or its
//             S3 folder) is taken, before a row is written
//   load      uploads what was written and makes the table: whole or not at
//             all — a failure or a cancellation takes back what it had
//             written, or fails naming what it could not take back
//
// Made for one export on its thread; stops waiting once the request's
// Cancellation is set.

#include "RemoteService.h"

#include <string>
#include <vector>

namespace cvorn {

class RemoteTableLoad {
public:
    virtual ~RemoteTableLoad() = default;

    // The DuckDB type a column is cast to before it is written.
    [[nodiscard]] virtual DuckLogicalType writableType(duckdb_logical_type type) const = 0;
    // The COPY options the rows are written with ("(FORMAT PARQUET, …)").
    [[nodiscard]] virtual std::string copyOptions() const = 0;
    // The name of what COPY writes inside the export's folder: a file, or a
    // folder of partition files.
    [[nodiscard]] virtual std::string fileName() const = 0;
    virtual void prepare(const std::vector<RemoteColumn>& columns) = 0;
    // `path`: the file or folder COPY wrote (fileName() in the export's folder).
    virtual void load(const std::string& path) = 0;
};

} // namespace cvorn
