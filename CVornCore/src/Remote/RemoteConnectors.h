#pragma once
// What the engine needs of the remote connectors, which live in a library
// of their own above it (Connectors/, with libpq, libcurl and OpenSSL): the
// services behind the remote tables a frame reads and behind the remote
// destinations an export writes. The engine is handed them when it is made
// (CPreviewEngine's constructor; Connectors/RemoteConnectors.h makes the
// real ones) and never names a service itself.
//
// Made once, shared by every copy of an engine and called from any thread;
// the services it makes belong to one request (see RemoteService.h).

#include "Cancellation.h"
#include "RemoteService.h"
#include "RemoteTableBinding.h"
#include "RemoteTableLoad.h"

#include "CVornCore/Records/CExternalCredentials.h"
#include "CVornCore/Records/CFlowDataFrame.h"

#include <memory>

namespace cvorn {

// The export destinations are records of Export/ (CExportConfig.h), above
// the engine: the engine passes them through to the connectors unread.
class CAnyExportConfig;

class RemoteConnectors {
public:
    virtual ~RemoteConnectors() = default;

    // The remote tables the frame and every frame it reads name, by internal
    // table name, each bound to its service (made on first use).
    [[nodiscard]] virtual std::shared_ptr<RemoteTableSet> tablesOf(const CFlowDataFrame& frame,
        const CExternalCredentials& credentials, const Cancellation& cancellation) const = 0;

    // Whether the destination takes the rows as files (tableLoadFor) rather
    // than rows (serviceFor, tableNameOf).
    [[nodiscard]] virtual bool loadsFiles(const CAnyExportConfig& destination) const = 0;
    // The service of a destination that takes rows. Throws EngineFailure.
    [[nodiscard]] virtual std::unique_ptr<RemoteService> serviceFor(const CAnyExportConfig& destination,
        const CExternalCredentials& credentials, const Cancellation& cancellation) const = 0;
    [[nodiscard]] virtual RemoteTableName tableNameOf(const CAnyExportConfig& destination) const = 0;
    // The load of a destination that takes files. Throws EngineFailure.
    [[nodiscard]] virtual std::unique_ptr<RemoteTableLoad> tableLoadFor(const CAnyExportConfig& destination,
        const CExternalCredentials& credentials, const Cancellation& cancellation) const = 0;
};

// The connectors of an engine made without any: a frame reads no remote
// table (the query fails naming the table it cannot reach) and every remote
// export fails with error.internal.failed.
[[nodiscard]] std::shared_ptr<const RemoteConnectors> noRemoteConnectors();

} // namespace cvorn
