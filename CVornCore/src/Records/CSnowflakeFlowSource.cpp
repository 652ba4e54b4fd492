/*
 * Hashes the account, database, schema and table in a fixed order, then builds the internal table
 * name from that hash.
 */
#include "CVornCore/Records/CSnowflakeFlowSource.h"

#include "SourceHashing.h"

namespace cvorn {

uint64_t CSnowflakeFlowSource::hash() const
{
    using namespace stablehash;
    uint64_t h = sourceSeed(kind);
    combineText(h, m_account);
    combineText(h, m_database);
    combineText(h, m_schema);
    combineText(h, m_table);
    return h;
}

std::string CSnowflakeFlowSource::InternalTableName() const
{
    return stablehash::internalTableName("snowflake", hash());
}

} // namespace cvorn
