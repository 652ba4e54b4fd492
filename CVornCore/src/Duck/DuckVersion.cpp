/*
 * Gives the version DuckDB's library reports, or an empty string when it reports none.
 */
#include "CVornCore/Duck/DuckVersion.h"

#include <duckdb.h>

namespace cvorn {

std::string duckdbLibraryVersion()
{
    const char* version = duckdb_library_version();
    return version ? std::string(version) : std::string();
}

} // namespace cvorn
