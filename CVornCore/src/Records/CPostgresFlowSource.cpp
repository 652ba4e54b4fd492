/*
 * Hashes the host, port, SSL mode, database, schema and table in a fixed order, then builds the
 * internal table name from that hash.
 */
#include "CVornCore/Records/CPostgresFlowSource.h"

#include "SourceHashing.h"

namespace cvorn {

uint64_t CPostgresFlowSource::hash() const
{
    using namespace stablehash;
    uint64_t h = sourceSeed(kind);
    combineText(h, m_host);
    combine(h, static_cast<uint64_t>(m_port));
    combineCode(h, m_sslMode);
    combineText(h, m_database);
    combineText(h, m_schema);
    combineText(h, m_table);
    return h;
}

std::string CPostgresFlowSource::InternalTableName() const
{
    return stablehash::internalTableName("postgres", hash());
}

} // namespace cvorn
