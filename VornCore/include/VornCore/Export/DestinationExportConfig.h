#pragma once
// Where an export goes. Every destination configuration implements
// DestinationExportConfig; those the engine can take also implement
// CExportConfigConvertible, which builds the engine's record. The export
// engine refuses a destination without that conversion before it reaches the
// engine.

#include "CVornCore/Export/CExportConfig.h"

namespace vorn {

class DestinationExportConfig {
public:
    virtual ~DestinationExportConfig() = default;

protected:
    DestinationExportConfig() = default;
    DestinationExportConfig(const DestinationExportConfig&) = default;
    DestinationExportConfig& operator=(const DestinationExportConfig&) = default;
};

class CExportConfigConvertible : public DestinationExportConfig {
public:
    // A new engine record describing the destination; throws VornError only
    // where a configuration says so.
    [[nodiscard]] virtual cvorn::CAnyExportConfig toCAnyExportConfig() const = 0;
};

} // namespace vorn
