/*
 * Stands in for the connectors when an engine has none: reading finds an empty table set, and
 * asking for a service or a load throws.
 */
#include "RemoteConnectors.h"

#include "CVornCore/Sql/EngineFailure.h"

namespace cvorn {

namespace {

class NoRemoteConnectors final : public RemoteConnectors {
public:
    std::shared_ptr<RemoteTableSet> tablesOf(const CFlowDataFrame&, const CExternalCredentials&,
        const Cancellation&) const override
    {
        return std::make_shared<RemoteTableSet>();
    }
    // False puts every destination on the row path, where serviceFor throws.
    bool loadsFiles(const CAnyExportConfig&) const override { return false; }
    std::unique_ptr<RemoteService> serviceFor(const CAnyExportConfig&, const CExternalCredentials&,
        const Cancellation&) const override
    {
        throw unavailable();
    }
    RemoteTableName tableNameOf(const CAnyExportConfig&) const override { return {}; }
    std::unique_ptr<RemoteTableLoad> tableLoadFor(const CAnyExportConfig&, const CExternalCredentials&,
        const Cancellation&) const override
    {
        throw unavailable();
    }

private:
    // Returns the failure rather than throwing it, so each caller's throw ends a function that has
    // no value to return.
    static EngineFailure unavailable()
    {
        return EngineFailure(errorcode::internalError, "This engine was made without the remote connectors");
    }
};

} // namespace

std::shared_ptr<const RemoteConnectors> noRemoteConnectors()
{
    // One stateless instance is shared by all callers; initialising a local static is thread-safe.
    static const auto none = std::make_shared<const NoRemoteConnectors>();
    return none;
}

} // namespace cvorn
