#include "CVornCore/Sql/CatalogueFunctions.h"

#include "Duck/VectorCells.h"

#include <array>
#include <optional>
#include <string>

namespace cvorn {

namespace {

// One macro: its name and the SQL of its overloads, each "(parameters) AS body".
struct MacroDefinition {
    std::string_view name;
    std::string_view overloads;
};

// The semantics follow the catalogue's descriptions: day_of_week counts from
// Monday = 1 (ISO), regex_replace_all replaces every match, the options
// texts are DuckDB's regular-expression options. DuckDB wants the options as
// a constant and refuses a macro that passes a bare parameter there, so they
// are passed as an expression ('' || o), which a constant argument folds to.
constexpr std::array<MacroDefinition, 28> macros = {{
    {"md5_hash", "(a) AS md5(a)"},
    {"regex_extract_first", "(a, p) AS regexp_extract(a, p), (a, p, o) AS regexp_extract(a, p, 0, '' || o)"},
    {"regex_extract_all", "(a, p) AS regexp_extract_all(a, p), (a, p, o) AS regexp_extract_all(a, p, 0, '' || o)"},
    {"regex_replace_all", "(a, p, r) AS regexp_replace(a, p, r, 'g'), (a, p, r, o) AS regexp_replace(a, p, r, 'g' || o)"},
    {"regex_contains", "(a, p) AS regexp_matches(a, p)"},
    {"sha256_hash", "(a) AS sha256(a)"},
    {"trim_clean", "(a, c) AS trim(a, c)"},
    {"is_finite", "(x) AS isfinite(x)"},
    {"is_infinite", "(x) AS isinf(x)"},
    {"is_nan", "(x) AS isnan(x)"},
    {"truncate", "(x) AS trunc(x)"},
    {"e", "() AS exp(1)"},
    {"z_score", "(x, m, s) AS (x - m) / s"},
    {"correlation", "(x, y) AS corr(x, y)"},
    {"population_covariance", "(x, y) AS covar_pop(x, y)"},
    {"sample_covariance", "(x, y) AS covar_samp(x, y)"},
    {"population_standard_deviation", "(x) AS stddev_pop(x)"},
    {"sample_standard_deviation", "(x) AS stddev_samp(x)"},
    {"population_variance", "(x) AS var_pop(x)"},
    {"sample_variance", "(x) AS var_samp(x)"},
    {"average", "(x) AS avg(x)"},
    {"first_value", "(x) AS first(x)"},
    {"last_value", "(x) AS last(x)"},
    {"day_of_week", "(d) AS isodow(d)"},
    {"day_of_year", "(d) AS dayofyear(d)"},
    // DuckDB has these three under the same names but means otherwise: its
    // millisecond and microsecond count the seconds too (44123 for
    // 11:59:44.123), and its from_base64 gives bytes, not text. The catalogue
    // promises 0-999, 0-999999 and a text; the macros, defined in the
    // database's own schema, are found before DuckDB's functions.
    {"millisecond", "(d) AS date_part('milliseconds', d) % 1000"},
    {"microsecond", "(d) AS date_part('microseconds', d) % 1000000"},
    {"from_base64", "(a) AS decode(system.main.from_base64(a))"},
}};

// concat_ws's rule: a NULL separator gives NULL; NULL texts are skipped.
void concatWithSeparator(duckdb_function_info, duckdb_data_chunk input, duckdb_vector output)
{
    const idx_t rows = duckdb_data_chunk_get_size(input);
    const idx_t columns = duckdb_data_chunk_get_column_count(input);
    std::string joined;
    for (idx_t row = 0; row < rows; ++row) {
        const auto textAt = [&](idx_t column) -> std::optional<std::string_view> {
            duckdb_vector vector = duckdb_data_chunk_get_vector(input, column);
            if (!isValidCell(vector, row))
                return std::nullopt;
            return textCell(vector, row);
        };
        const std::optional<std::string_view> separator = textAt(0);
        if (!separator) {
            duckdb_vector_ensure_validity_writable(output);
            duckdb_validity_set_row_invalid(duckdb_vector_get_validity(output), row);
            continue;
        }
        joined.clear();
        bool first = true;
        for (idx_t column = 1; column < columns; ++column) {
            const std::optional<std::string_view> text = textAt(column);
            if (!text)
                continue;
            if (!first)
                joined += *separator;
            joined += *text;
            first = false;
        }
        duckdb_vector_assign_string_element_len(output, row, joined.data(), joined.size());
    }
}

void defineConcatWithSeparator(const DuckConnection& connection)
{
    const std::string name = "concat_with_separator";
    const DuckScalarFunction function(duckdb_create_scalar_function());
    duckdb_scalar_function_set_name(function.get(), name.c_str());
    const DuckLogicalType text = DuckLogicalType::primitive(CCastableTypeId::STRING);
    duckdb_scalar_function_add_parameter(function.get(), text.handle());
    duckdb_scalar_function_add_parameter(function.get(), text.handle());
    duckdb_scalar_function_set_varargs(function.get(), text.handle());
    duckdb_scalar_function_set_return_type(function.get(), text.handle());
    // NULL texts reach the function, which skips them.
    duckdb_scalar_function_set_special_handling(function.get());
    duckdb_scalar_function_set_function(function.get(), concatWithSeparator);
    connection.registerScalarFunction(function, name);
}

} // namespace

void defineCatalogueFunctions(const DuckConnection& connection)
{
    for (const auto& macro : macros)
        (void)connection.query("CREATE MACRO " + std::string(macro.name) + std::string(macro.overloads));
    defineConcatWithSeparator(connection);
}

} // namespace cvorn
