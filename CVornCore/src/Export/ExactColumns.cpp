#include "ExactColumns.h"

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Duck/DuckTypeText.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include <duckdb.h>

#include <vector>

namespace cvorn {

namespace {

// A DuckDB type a file has no exact form for.
struct Inexact {
    std::string type;
    std::string why;
    std::string castTo;
};

std::string takeName(char* name)
{
    std::string out = name ? name : "";
    duckdb_free(name);
    return out;
}

void refuseInexact(duckdb_type id, ExactFile file)
{
    if (file == ExactFile::arrow) {
        switch (id) {
        case DUCKDB_TYPE_TIME_TZ:
            throw Inexact{"TIME WITH TIME ZONE", "an Arrow time of day has no offset from UTC", "TIME or VARCHAR"};
        case DUCKDB_TYPE_BIT:
            throw Inexact{"BIT", "Arrow has no bit strings", "VARCHAR"};
        case DUCKDB_TYPE_BIGNUM:
            throw Inexact{"BIGNUM", "Arrow has no integers of unlimited size", "DECIMAL or VARCHAR"};
        case DUCKDB_TYPE_UNION:
            throw Inexact{"UNION", "this engine writes no Arrow unions", "VARCHAR"};
        default:
            return;
        }
    }
    switch (id) {
    case DUCKDB_TYPE_TIME_TZ:
        throw Inexact{"TIME WITH TIME ZONE", "a Parquet time of day has no offset from UTC", "TIME or VARCHAR"};
    case DUCKDB_TYPE_INTERVAL:
        throw Inexact{"INTERVAL", "a Parquet interval counts whole milliseconds and has no negative parts", "VARCHAR"};
    default:
        return;
    }
}

// `type` as it is cast before DuckDB writes it, so that the file holds every
// value exactly; empty when the type is written as it is. Throws Inexact for
// a type the file cannot hold exactly.
DuckLogicalType exactType(duckdb_logical_type type, ExactFile file)
{
    const duckdb_type id = duckdb_get_type_id(type);
    refuseInexact(id, file);
    switch (id) {
    case DUCKDB_TYPE_HUGEINT:
    case DUCKDB_TYPE_UHUGEINT:
        return DuckLogicalType::decimal(DuckLogicalType::maximumDecimalWidth, 0);
    case DUCKDB_TYPE_LIST: {
        const DuckLogicalType child(duckdb_list_type_child_type(type));
        DuckLogicalType exact = exactType(child.handle(), file);
        return exact.isValid() ? DuckLogicalType::list(exact) : DuckLogicalType();
    }
    case DUCKDB_TYPE_ARRAY: {
        const DuckLogicalType child(duckdb_array_type_child_type(type));
        DuckLogicalType exact = exactType(child.handle(), file);
        return exact.isValid() ? DuckLogicalType::array(exact, duckdb_array_type_array_size(type)) : DuckLogicalType();
    }
    case DUCKDB_TYPE_MAP: {
        const DuckLogicalType key(duckdb_map_type_key_type(type));
        const DuckLogicalType value(duckdb_map_type_value_type(type));
        const DuckLogicalType exactKey = exactType(key.handle(), file);
        const DuckLogicalType exactValue = exactType(value.handle(), file);
        if (!exactKey.isValid() && !exactValue.isValid())
            return {};
        return DuckLogicalType(duckdb_create_map_type(exactKey.isValid() ? exactKey.handle() : key.handle(),
            exactValue.isValid() ? exactValue.handle() : value.handle()));
    }
    case DUCKDB_TYPE_STRUCT: {
        const idx_t count = duckdb_struct_type_child_count(type);
        std::vector<DuckLogicalType> children;
        std::vector<DuckLogicalType> exact;
        std::vector<std::string> names;
        bool changed = false;
        for (idx_t i = 0; i < count; ++i) {
            children.emplace_back(duckdb_struct_type_child_type(type, i));
            exact.push_back(exactType(children.back().handle(), file));
            changed = changed || exact.back().isValid();
            names.push_back(takeName(duckdb_struct_type_child_name(type, i)));
        }
        if (!changed)
            return {};
        std::vector<duckdb_logical_type> handles;
        std::vector<const char*> namePointers;
        for (idx_t i = 0; i < count; ++i) {
            handles.push_back(exact[i].isValid() ? exact[i].handle() : children[i].handle());
            namePointers.push_back(names[i].c_str());
        }
        return DuckLogicalType(duckdb_create_struct_type(handles.data(), namePointers.data(), count));
    }
    default:
        return {};
    }
}

} // namespace

std::string exactSelect(const CSchema& schema, ExactFile file)
{
    std::string select;
    bool cast = false;
    for (const CSchemaItem& item : schema.items()) {
        DuckLogicalType exact;
        try {
            exact = exactType(item.original_type.handle(), file);
        } catch (const Inexact& inexact) {
            throw EngineFailure(errorcode::exportUnsupportedColumn,
                std::string(file == ExactFile::arrow ? "An Arrow file" : "A Parquet file") + " cannot hold " + inexact.type
                    + " values exactly: " + inexact.why + ". Cast the column \"" + item.column + "\" to " + inexact.castTo
                    + " before exporting it.",
                {{"column", item.column}, {"type", item.originalTypeName()}});
        }
        const std::string column = quoteIdentifier(item.column);
        select += select.empty() ? "" : ", ";
        if (exact.isValid()) {
            select += "CAST(" + column + " AS " + duckTypeText(exact.handle()) + ") AS " + column;
            cast = true;
        } else {
            select += column;
        }
    }
    return cast ? select : "*";
}

} // namespace cvorn
