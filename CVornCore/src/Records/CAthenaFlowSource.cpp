/*
 * Hashes the account, region, catalog, database and table in a fixed order, then builds the
 * internal table name from that hash and the "athena" prefix.
 */
#include "CVornCore/Records/CAthenaFlowSource.h"

#include "SourceHashing.h"

namespace cvorn {

uint64_t CAthenaFlowSource::hash() const
{
    using namespace stablehash;
    uint64_t h = sourceSeed(kind);
    combine(h, static_cast<uint64_t>(m_accountId));
    combineText(h, m_region);
    combineText(h, m_catalog);
    combineText(h, m_database);
    combineText(h, m_table);
    return h;
}

std::string CAthenaFlowSource::InternalTableName() const
{
    return stablehash::internalTableName("athena", hash());
}

} // namespace cvorn
