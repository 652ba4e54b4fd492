/*
 * Hashes the host, port, SSL flag, database and table in a fixed order, then builds the internal
 * table name from that hash and the "clickhouse" prefix.
 */
#include "CVornCore/Records/CClickHouseFlowSource.h"

#include "SourceHashing.h"

namespace cvorn {

uint64_t CClickHouseFlowSource::hash() const
{
    using namespace stablehash;
    uint64_t h = sourceSeed(kind);
    combineText(h, m_host);
    combine(h, static_cast<uint64_t>(m_port));
    combineBool(h, m_useSsl);
    combineText(h, m_database);
    combineText(h, m_table);
    return h;
}

std::string CClickHouseFlowSource::InternalTableName() const
{
    return stablehash::internalTableName("clickhouse", hash());
}

} // namespace cvorn
