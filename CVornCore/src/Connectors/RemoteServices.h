#pragma once
// Which RemoteService serves a source's table or an export's destination,
// with the credentials the request carries for its server (matched by the
// server fields, as CExternalCredentials keys them). The request's copy of
// those credentials lives in the service it makes, and with it dies.
//
// MotherDuck fails when it is first used, with its own error. Athena finds
// its keys by account id and region, BigQuery by project id, Snowflake by
// account; the cloud endpoints come with the credentials.

#include "Remote/RemoteConnectors.h"
#include "Remote/RemoteService.h"
#include "Remote/RemoteTableLoad.h"
#include "Remote/RemoteTableBinding.h"

#include "CVornCore/Records/CAnyFlowSource.h"
#include "CVornCore/Records/CExternalCredentials.h"
#include "CVornCore/Records/CFlowDataFrame.h"
#include "CVornCore/Export/CExportConfig.h"
#include "Remote/Cancellation.h"

#include <memory>

namespace cvorn {

// The remote tables the frame and every frame it reads name, by internal
// table name, each bound to its service (made on first use).
[[nodiscard]] std::shared_ptr<RemoteTableSet> remoteTablesOf(const CFlowDataFrame& frame,
    const CExternalCredentials& credentials, const Cancellation& cancellation);

// The service and the table name of a remote export destination that takes
// rows (PostgreSQL, ClickHouse; MotherDuck and the services not built yet fail).
// Throws EngineFailure.
[[nodiscard]] std::unique_ptr<RemoteService> remoteServiceFor(const CAnyExportConfig& destination,
    const CExternalCredentials& credentials, const Cancellation& cancellation);
[[nodiscard]] RemoteTableName remoteTableNameOf(const CAnyExportConfig& destination);

// Whether the destination takes the rows as files (Athena, BigQuery) rather
// than rows.
[[nodiscard]] bool loadsFiles(const CAnyExportConfig& destination);
// The load of such a destination. Throws EngineFailure.
[[nodiscard]] std::unique_ptr<RemoteTableLoad> remoteTableLoadFor(const CAnyExportConfig& destination,
    const CExternalCredentials& credentials, const Cancellation& cancellation);

} // namespace cvorn
