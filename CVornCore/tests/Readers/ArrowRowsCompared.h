#pragma once
// Two Arrow files of the same rows, one holding its column "value" coded by
// a dictionary and the other plain, read through their row sources into one
// database and set side by side row by row.

#include "CVornCore/Readers/ArrowIPCReader.h"

#include "Readers/ArrowRowSource.h"
#include "Support/FrameQueryTestSupport.h"

#include <memory>
#include <string>

namespace cvorn::testing {

// One row: "rows" (of the coded file), "differing" (rows whose "id" or
// "value" differ, or that only one file holds), "nulls" (of the coded
// values), "coded_type" and "plain_type" (of the two value columns).
inline Table codedAgainstPlain(std::shared_ptr<const IPCBytes> coded, std::shared_ptr<const IPCBytes> plain,
    int64_t window = ArrowIPCReader::windowBytes)
{
    const DuckDatabase database;
    const DuckConnection connection(database);
    const DuckConnection helper(database);
    const std::unique_ptr<RowSource> codedRows = openArrowRowSource(std::move(coded), "coded.arrow", window);
    const std::unique_ptr<RowSource> plainRows = openArrowRowSource(std::move(plain), "plain.arrow", window);
    codedRows->useConnection(helper);
    plainRows->useConnection(helper);
    registerRowSource(connection, "coded_rows", *codedRows);
    registerRowSource(connection, "plain_rows", *plainRows);
    (void)connection.query("CREATE TABLE coded AS SELECT * FROM coded_rows()");
    (void)connection.query("CREATE TABLE plain AS SELECT * FROM plain_rows()");
    // A positional join pads the shorter table with NULLs, ids included.
    return tableOf(connection.query(
        "SELECT count(c.id) AS \"rows\", "
        "count(*) FILTER (WHERE c.id IS DISTINCT FROM p.id OR c.value IS DISTINCT FROM p.value) AS differing, "
        "count(*) FILTER (WHERE c.value IS NULL) AS nulls, typeof(any_value(c.value)) AS coded_type, "
        "typeof(any_value(p.value)) AS plain_type FROM coded AS c POSITIONAL JOIN plain AS p"));
}

} // namespace cvorn::testing
