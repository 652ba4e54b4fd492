#pragma once
// One source the project has used (a local file, an Athena or a BigQuery
// table), remembered so the user can make further frames from it. Immutable
// once made; shared by the sources list and the sidebar.
//
// Stored as {"id": UUID, "source": <AnyFlowSource>}, both required.

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Sources/AnyFlowSource.h>

#include <QString>

#include <memory>

namespace vorn {

class UsedSource {
public:
    // The classification of a local data file by its extension.
    enum class SourceFileType { ParquetSingle, ParquetPartitioned, CSV, JSONLines, Excel, ArrowIPC };

    UsedSource(const Uuid& id, AnyFlowSource source);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }
    [[nodiscard]] const AnyFlowSource& anyFlowSource() const noexcept { return m_source; }

    [[nodiscard]] Json toJson() const;
    static std::shared_ptr<const UsedSource> fromJson(const Json& value);

    // By the lower-cased extension of the last path component: none or an
    // unlisted one → CSV; "parquet" → partitioned for a folder, else single;
    // "jsonl" → JSONLines; "xlsx", "xlsm" → Excel; "arrow", "arrows", "feather" → ArrowIPC.
    static SourceFileType fileType(const QString& path, bool isDirectory);
    // The same, taking a trailing "/" as the folder flag.
    static SourceFileType fileType(const QString& path);

private:
    Uuid m_id;
    AnyFlowSource m_source;
};

using UsedSourcePtr = std::shared_ptr<const UsedSource>;

} // namespace vorn
