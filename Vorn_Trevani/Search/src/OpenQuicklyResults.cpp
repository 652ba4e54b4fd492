/*
 * Builds open-quickly results and gives each one an identity. A local result is identified by its
 * path, an external one by the key from makeIdentityKey, and a document item by its id. The
 * equality operator, qHash and usageIdentityKey all rest on these same identities, so a change to
 * one of them has to be carried into the other two.
 */
#include "VornTrevani/Search/OpenQuicklyResults.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace vorn {

const std::vector<QString>& openQuicklyDataFileTypes()
{
    static const std::vector<QString> types = {QStringLiteral("csv"), QStringLiteral("tsv"), QStringLiteral("parquet"),
        QStringLiteral("pq"), QStringLiteral("jsonl"), QStringLiteral("xlsx")};
    return types;
}

OpenQuicklyLocalSearchResult OpenQuicklyLocalSearchResult::fromRow(
    const QString& name, const QString& path, bool isFolder, std::optional<double> size)
{
    OpenQuicklyLocalSearchResult result;
    // An empty name or path gets a placeholder. The extension below is read after this, so an
    // empty path becomes "/tmp" and has no extension.
    result.name = name.isEmpty() ? QStringLiteral("Name") : name;
    result.path = path.isEmpty() ? QStringLiteral("/tmp") : path;
    result.isFolder = isFolder;
    result.size = size;
    // suffix() takes what follows the last dot, so "a.csv.gz" gives "gz" and is no data file.
    // Lower-casing lets "Sales.CSV" match.
    const QString extension = QFileInfo(result.path).suffix().toLower();
    const auto& types = openQuicklyDataFileTypes();
    if (std::find(types.begin(), types.end(), extension) != types.end()) {
        result.underlyingType = UsedSource::fileType(result.path, isFolder);
        result.isFlowFile = false;
    } else {
        result.isFlowFile = extension == u"vornproj";
    }
    return result;
}

QString ExternalTableSnapshot::value(const QString& key) const
{
    const auto found = data.find(key);
    return found == data.end() ? QString() : found->second;
}

// For Postgres, database "shop", schema "public" and table "orders" give
// "postgres|shop|public|orders". A missing field leaves its part empty but keeps its bar, so the
// parts stay in position.
QString OpenQuicklyExternalSearchResult::makeIdentityKey(const QString& table, AccountType type,
    const std::map<QString, QString>& data)
{
    const auto field = [&](const char* key) {
        const auto found = data.find(QLatin1String(key));
        return found == data.end() ? QString() : found->second;
    };
    const QChar bar = QLatin1Char('|');
    switch (type) {
    case AccountType::aws:
        return QStringLiteral("aws|") + field("catalog") + bar + field("database") + bar + table;
    case AccountType::google:
        return QStringLiteral("google|") + field("projectId") + bar + field("dataset") + bar + table;
    case AccountType::clickHouse:
        return QStringLiteral("clickhouse|") + field("database") + bar + table;
    case AccountType::motherDuck:
        return QStringLiteral("motherduck|") + field("database") + bar + table;
    case AccountType::postgres:
        return QStringLiteral("postgres|") + field("database") + bar + field("schema") + bar + table;
    }
    return table;
}

const QString& OQSearchResultItem::name() const
{
    // The explicit return type matters: without it the lambda would return a copy, and name()
    // would hand out a reference to a dead temporary.
    return std::visit([](const auto& result) -> const QString& { return result.searchedText(); }, m_result);
}

QString OQSearchResultItem::usageIdentityKey() const
{
    if (const auto* result = local())
        return QStringLiteral("local|") + result->path;
    if (const auto* result = external())
        return QStringLiteral("external|") + result->identityKey;
    return QStringLiteral("item|") + QString::fromStdString(documentItem()->itemId.toString());
}

bool operator==(const OQSearchResultItem& a, const OQSearchResultItem& b)
{
    // Once the kinds are known to be equal, b holds the same alternative as a, so its pointers
    // below can be dereferenced.
    if (a.kind() != b.kind())
        return false;
    if (const auto* local = a.local())
        return local->path == b.local()->path;
    if (const auto* external = a.external())
        return external->identityKey == b.external()->identityKey;
    return a.documentItem()->itemId == b.documentItem()->itemId;
}

size_t qHash(const OQSearchResultItem& item, size_t seed)
{
    // The kind goes into the seed, so a path and an identity key with the same text need not
    // collide.
    seed = ::qHash(int(item.kind()), seed);
    if (const auto* local = item.local())
        return ::qHash(local->path, seed);
    if (const auto* external = item.external())
        return ::qHash(external->identityKey, seed);
    return ::qHash(QString::fromStdString(item.documentItem()->itemId.toString()), seed);
}

} // namespace vorn
