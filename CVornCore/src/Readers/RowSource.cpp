/*
 * Connects a RowSource to DuckDB's C callbacks. The source's address travels as the function's
 * extra info, and bind and produce cast it back to ask for columns and rows. Both catch exceptions
 * at this border, because C code cannot pass them on, and report them as DuckDB errors.
 */
#include "RowSource.h"

#include "CVornCore/Sql/EngineFailure.h"

#include <exception>

namespace cvorn {

namespace {

void bind(duckdb_bind_info info)
{
    auto* source = static_cast<RowSource*>(duckdb_bind_get_extra_info(info));
    try {
        for (RowSource::Column& column : source->columns()) {
            if (column.stored)
                duckdb_bind_add_result_column(info, column.name.c_str(), column.type.handle());
        }
    } catch (const EngineFailure& failure) {
        // Kept in the source before DuckDB gets the text, so that the code and details survive.
        source->setFailure(failure);
        duckdb_bind_set_error(info, failure.what());
    } catch (const std::exception& error) {
        duckdb_bind_set_error(info, error.what());
    }
}

// Nothing is set up per scan: progress through the rows is the source's own matter.
void init(duckdb_init_info) { }

void produce(duckdb_function_info info, duckdb_data_chunk output)
{
    auto* source = static_cast<RowSource*>(duckdb_function_get_extra_info(info));
    try {
        (void)source->fill(output);
    } catch (const EngineFailure& failure) {
        source->setFailure(failure);
        // Drops rows written before the failure.
        duckdb_data_chunk_set_size(output, 0);
        duckdb_function_set_error(info, failure.what());
    } catch (const std::exception& error) {
        duckdb_data_chunk_set_size(output, 0);
        duckdb_function_set_error(info, error.what());
    }
}

} // namespace

void registerRowSource(const DuckConnection& connection, const std::string& name, RowSource& source)
{
    const DuckTableFunction function(duckdb_create_table_function());
    duckdb_table_function_set_name(function.get(), name.c_str());
    // No delete callback is given, so DuckDB never frees the source.
    duckdb_table_function_set_extra_info(function.get(), &source, nullptr);
    duckdb_table_function_set_bind(function.get(), bind);
    duckdb_table_function_set_init(function.get(), init);
    duckdb_table_function_set_function(function.get(), produce);
    connection.registerTableFunction(function, name);
}

} // namespace cvorn
