#pragma once
// The names under which the source-usage store remembers a source: the
// same source gives the same key whether it is met as a frame's source or as
// an Open Quickly hit (OQSearchResultItem::usageIdentityKey).
//
//   local file or folder   "local|" + its path
//   Athena                 "external|aws|" catalog "|" database "|" table
//   BigQuery               "external|google|" project "|" dataset "|" table
//   ClickHouse             "external|clickhouse|" database "|" table
//   MotherDuck             "external|motherduck|" database "|" table
//   PostgreSQL             "external|postgres|" database "|" schema "|" table
//
// Components as stored, unescaped; no account, host, port or region. Joined
// and unioned frames, user queries and Snowflake tables have no key.
//
// Pure; any thread.

#include <VornCore/Sources/AnyFlowSource.h>

#include <QString>

#include <optional>

namespace vorn {

[[nodiscard]] std::optional<QString> usageIdentityKey(const AnyFlowSource& source);

} // namespace vorn
