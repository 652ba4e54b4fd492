/*
 * Hashes the project, dataset and table in a fixed order, then builds the internal table name from
 * that hash.
 */
#include "CVornCore/Records/CBigQueryFlowSource.h"

#include "SourceHashing.h"

namespace cvorn {

uint64_t CBigQueryFlowSource::hash() const
{
    using namespace stablehash;
    uint64_t h = sourceSeed(kind);
    combineText(h, m_projectId);
    combineText(h, m_dataset);
    combineText(h, m_table);
    return h;
}

std::string CBigQueryFlowSource::InternalTableName() const
{
    return stablehash::internalTableName("bigquery", hash());
}

} // namespace cvorn
