/*
 * Runs SQL on one connection to its own in-memory database and returns just a row count or a
 * single text value.
 */
#include "BareDuckDB.h"

namespace vornbench {

BareDuckDB::BareDuckDB()
    : m_connection(m_database)
{
}

uint64_t BareDuckDB::run(const std::string& sql) const
{
    return m_connection.query(sql).rowCount();
}

std::string BareDuckDB::firstValue(const std::string& sql) const
{
    const cvorn::DuckResult result = m_connection.query(sql);
    if (result.rowCount() == 0 || result.columnCount() == 0)
        return {};
    return result.text(0, 0).value_or("");
}

} // namespace vornbench
