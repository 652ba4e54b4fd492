#pragma once
// The connectors of every remote service this build speaks (PostgreSQL,
// ClickHouse, Athena, BigQuery, Snowflake; MotherDuck fails when used), as
// the engine takes them: CPreviewEngine(prefetch, checkpoints,
// serviceConnectors()). They are the library CVornConnectors, the only part
// of the engine that links libpq, libcurl and OpenSSL.
//
// One object for the process; any thread.

#include <memory>

namespace cvorn {

// The engine's seam to the connectors (private to the engine).
class RemoteConnectors;

[[nodiscard]] std::shared_ptr<const RemoteConnectors> serviceConnectors();

} // namespace cvorn
