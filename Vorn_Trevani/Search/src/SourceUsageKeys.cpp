/*
 * Derives the usage key of a flow source. The spelling has to match usageIdentityKey and
 * makeIdentityKey of the open-quickly results, prefix and field order included; otherwise uses
 * recorded under one form would not be found under the other.
 */
#include "VornTrevani/Search/SourceUsageKeys.h"

#include <VornCore/Sources/AthenaFlowSource.h>
#include <VornCore/Sources/BigQueryFlowSource.h>
#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/MotherDuckFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>

#include <initializer_list>

namespace vorn {

namespace {

// The prefix brings its own closing bar, and bars go only between parts: "external|aws|" with "c",
// "d" and "t" gives "external|aws|c|d|t". The parts are borrowed pointers, read before the call
// returns.
QString joined(const char* prefix, std::initializer_list<const std::string*> parts)
{
    QString key = QLatin1String(prefix);
    bool first = true;
    for (const std::string* part : parts) {
        if (!first)
            key += QLatin1Char('|');
        key += QString::fromStdString(*part);
        first = false;
    }
    return key;
}

} // namespace

std::optional<QString> usageIdentityKey(const AnyFlowSource& source)
{
    // Only the URL's path enters the key, not its scheme.
    if (const auto* local = source.as<LocalFlowSource>())
        return QStringLiteral("local|") + QString::fromStdString(local->url().path());
    if (const auto* athena = source.as<AthenaFlowSource>())
        return joined("external|aws|", {&athena->catalog(), &athena->database(), &athena->table()});
    if (const auto* bigQuery = source.as<BigQueryFlowSource>())
        return joined("external|google|", {&bigQuery->projectId(), &bigQuery->dataset(), &bigQuery->table()});
    if (const auto* clickHouse = source.as<ClickHouseFlowSource>())
        return joined("external|clickhouse|", {&clickHouse->database(), &clickHouse->table()});
    if (const auto* motherDuck = source.as<MotherDuckFlowSource>())
        return joined("external|motherduck|", {&motherDuck->database(), &motherDuck->table()});
    if (const auto* postgres = source.as<PostgresFlowSource>())
        return joined("external|postgres|", {&postgres->database(), &postgres->schema(), &postgres->table()});
    // Other kinds of source have no usage key.
    return std::nullopt;
}

} // namespace vorn
