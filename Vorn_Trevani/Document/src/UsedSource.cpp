/*
 * Stores a source together with its id as JSON, and tells a source file's type from its path
 * alone, without opening the file.
 */
#include "VornTrevani/Document/UsedSource.h"

#include "VornCore/Foundation/Json.h"
#include "VornCore/Sources/XlsxWorkbookName.h"

namespace vorn {

UsedSource::UsedSource(const Uuid& id, AnyFlowSource source)
    : m_id(id)
    , m_source(std::move(source))
{
}

Json UsedSource::toJson() const
{
    Json out = Json::object();
    // Qualified because the member toJson hides the free function of that name.
    out["id"] = vorn::toJson(m_id);
    out["source"] = m_source.toJson();
    return out;
}

std::shared_ptr<const UsedSource> UsedSource::fromJson(const Json& value)
{
    json::requireObject(value, "a used source");
    const Uuid id = uuidFromJson(json::member(value, "id"), "\"id\"");
    return std::make_shared<const UsedSource>(id, AnyFlowSource::fromJson(json::member(value, "source")));
}

UsedSource::SourceFileType UsedSource::fileType(const QString& path, bool isDirectory)
{
    QString name = path;
    // Without this "sales.parquet/" would have an empty last part and lose its extension.
    while (name.endsWith(u'/'))
        name.chop(1);
    name = name.mid(name.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts no extension, so ".parquet" counts as CSV, as does every name not
    // recognised below. "a.b.PARQUET" gives "parquet".
    const QString ext = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    if (ext == u"parquet")
        return isDirectory ? SourceFileType::ParquetPartitioned : SourceFileType::ParquetSingle;
    if (ext == u"jsonl")
        return SourceFileType::JSONLines;
    // Tested on the whole name, not on the extension.
    if (isXlsxWorkbookName(name.toStdString()))
        return SourceFileType::Excel;
    if (ext == u"arrow" || ext == u"arrows" || ext == u"feather")
        return SourceFileType::ArrowIPC;
    return SourceFileType::CSV;
}

UsedSource::SourceFileType UsedSource::fileType(const QString& path)
{
    // Without word from the caller, a trailing slash is what marks a directory.
    return fileType(path, path.endsWith(u'/'));
}

} // namespace vorn
