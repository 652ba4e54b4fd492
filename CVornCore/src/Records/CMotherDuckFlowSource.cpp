/*
 * Hashes the database, schema and table in a fixed order, then builds the internal table name from
 * that hash.
 */
#include "CVornCore/Records/CMotherDuckFlowSource.h"

#include "SourceHashing.h"

namespace cvorn {

uint64_t CMotherDuckFlowSource::hash() const
{
    using namespace stablehash;
    uint64_t h = sourceSeed(kind);
    combineText(h, m_database);
    combineText(h, m_schema);
    combineText(h, m_table);
    return h;
}

std::string CMotherDuckFlowSource::InternalTableName() const
{
    return stablehash::internalTableName("motherduck", hash());
}

} // namespace cvorn
