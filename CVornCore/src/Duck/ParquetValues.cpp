/*
 * Answers by one walk over the type and its nested types, so an INTERVAL[] is refused for its
 * elements just as a plain INTERVAL is.
 */
#include "Duck/ParquetValues.h"

#include "Duck/LogicalTypeWalk.h"

namespace cvorn {

bool parquetKeepsValues(duckdb_logical_type type)
{
    return !holdsTypeOf(type, [](duckdb_type id) {
        return id == DUCKDB_TYPE_HUGEINT || id == DUCKDB_TYPE_UHUGEINT || id == DUCKDB_TYPE_TIME_TZ
            || id == DUCKDB_TYPE_INTERVAL || id == DUCKDB_TYPE_UNION;
    });
}

} // namespace cvorn
