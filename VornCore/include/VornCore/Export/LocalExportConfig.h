#pragma once
// An export into one file on the local disk, in one of the five formats.

#include "VornCore/Export/DestinationExportConfig.h"
#include "VornCore/Export/ExportFormatOptions.h"
#include "VornCore/Sources/FileUrl.h"

namespace vorn {

class LocalExportConfig final : public CExportConfigConvertible {
public:
    LocalExportConfig(FileUrl path, ExportFormatOptions format)
        : path(std::move(path))
        , format(std::move(format))
    {
    }

    // A CLocalExportConfig of the decoded path and the format record. The
    // format comes from the options alone; the path's extension is not read.
    [[nodiscard]] cvorn::CAnyExportConfig toCAnyExportConfig() const override;

    FileUrl path;
    ExportFormatOptions format;
};

} // namespace vorn
