/*
 * Builds the select list that lets a Parquet or Arrow file hold a frame's values exactly, and
 * explains the write failures that its casts can cause. exactSelect asks exactType about each
 * column: the type may pass as it is, need a cast, or be refused with an Inexact that becomes a
 * failure naming the column. Wide integers are cast to DECIMAL(38,0), which can still fail on a
 * single value during the write; explainedWriteFailure then finds the column again from the error
 * text. Both must therefore be given the same schema, with its columns in the same order.
 */
#include "ExactColumns.h"

#include "CVornCore/Duck/DuckDB.h"
#include "CVornCore/Duck/DuckTypeText.h"
#include "CVornCore/Sql/EngineFailure.h"
#include "CVornCore/Sql/SqlQuoting.h"

#include <duckdb.h>

#include <charconv>
#include <string_view>
#include <vector>

namespace cvorn {

namespace {

// A DuckDB type a file has no exact form for.
struct Inexact {
    // Three phrases for the sentence exactSelect builds: what cannot be held, the reason, and the
    // types to suggest in "Cast the column … to …".
    std::string type;
    std::string why;
    std::string castTo;
};

// Takes over a name DuckDB allocated: copies it, frees it, and gives an empty string for null.
std::string takeName(char* name)
{
    std::string out = name ? name : "";
    duckdb_free(name);
    return out;
}

// Inexact is thrown as a plain struct and not derived from an exception class; exactSelect catches
// it by its own type, where the column's name is known.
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
            // Every path of the Arrow switch leaves the function, so the switch below decides for
            // Parquet alone.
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
    // Asked at every level of the recursion, so a TIME WITH TIME ZONE deep in a list or struct
    // refuses the whole column.
    refuseInexact(id, file);
    switch (id) {
    case DUCKDB_TYPE_HUGEINT:
    case DUCKDB_TYPE_UHUGEINT:
        return DuckLogicalType::decimal(DuckLogicalType::maximumDecimalWidth, 0);
    case DUCKDB_TYPE_LIST: {
        const DuckLogicalType child(duckdb_list_type_child_type(type));
        DuckLogicalType exact = exactType(child.handle(), file);
        // An empty result from the element means nothing in it needs a cast, and it is passed up
        // so that the list is not cast either. A HUGEINT[] becomes DECIMAL(38,0)[].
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
        // One side may need a cast while the other does not; the unchanged side keeps its own
        // type, since a map type needs both.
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
            // The fields' own types are kept alive beside the exact ones, because the handles
            // collected below borrow from both vectors until the struct type is made.
            children.emplace_back(duckdb_struct_type_child_type(type, i));
            exact.push_back(exactType(children.back().handle(), file));
            changed = changed || exact.back().isValid();
            names.push_back(takeName(duckdb_struct_type_child_name(type, i)));
        }
        if (!changed)
            return {};
        std::vector<duckdb_logical_type> handles;
        std::vector<const char*> namePointers;
        // Pointers are gathered only now that `names` is complete: while it grows, its strings may
        // move and leave earlier c_str() pointers dangling. STRUCT(a HUGEINT, b VARCHAR) becomes
        // STRUCT(a DECIMAL(38,0), b VARCHAR).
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

// The largest integers a DECIMAL(38,0) holds.
constexpr const char* widestDecimal = "99999999999999999999999999999999999999";

// What a wide integer past the decimal's digits fails the write with: a
// mark DuckDB's error carries out, naming the column by its place, then the
// value.
constexpr std::string_view wideMark = "Vorn: integer too wide in column ";

// `column`, a HUGEINT or UHUGEINT written as DECIMAL(38,0), failing with the
// mark of its place when a value has more digits than the decimal holds
// (DuckDB's own cast would name neither the column nor what to do).
std::string guardedWideCast(const std::string& column, duckdb_type id, size_t place, const std::string& decimal)
{
    // UHUGEINT has no negative values and needs only the upper bound. The check matters because
    // both types reach 39 digits: the largest HUGEINT starts with 1701 and lies past the bound of
    // 38 nines.
    const std::string fits = id == DUCKDB_TYPE_UHUGEINT
        ? column + " <= " + widestDecimal
        : column + " BETWEEN -" + widestDecimal + " AND " + widestDecimal;
    // The IS NULL test is needed because a comparison with NULL is NULL, which would send an empty
    // cell to the ELSE branch and fail the export. For place 2, a value too wide raises the mark
    // followed by "2: " and the value's digits.
    return "CASE WHEN " + column + " IS NULL OR " + fits + " THEN CAST(" + column + " AS " + decimal + ") ELSE error("
        + quoteLiteral(std::string(wideMark) + std::to_string(place) + ": ") + " || CAST(" + column + " AS VARCHAR)) END";
}

// The integer a failed write names: after the mark and its column's place
// ("…column 0: 1701…"), or after DuckDB's own "Could not cast value";
// empty when neither is there.
std::string wideValueIn(const std::string& message)
{
    size_t begin = std::string::npos;
    if (const size_t mark = message.find(wideMark); mark != std::string::npos) {
        // The search starts after the mark, so the colon found is the one behind the column's
        // place, and the 2 skips it and the space.
        const size_t colon = message.find(": ", mark + wideMark.size());
        begin = colon == std::string::npos ? colon : colon + 2;
    } else if (const size_t cast = message.find("Could not cast value "); cast != std::string::npos) {
        begin = cast + std::string_view("Could not cast value ").size();
    }
    if (begin == std::string::npos)
        return {};
    // Reads on while there are digits or a minus sign, so in "1701 to DECIMAL(38,0)" it stops at
    // the space and gives "1701".
    const size_t end = message.find_first_not_of("-0123456789", begin);
    return message.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Looks into the same containers as exactType (lists, arrays, maps and structs), so it finds the
// columns whose casts may meet a wide integer.
bool holdsWideIntegers(duckdb_logical_type type)
{
    switch (duckdb_get_type_id(type)) {
    case DUCKDB_TYPE_HUGEINT:
    case DUCKDB_TYPE_UHUGEINT:
        return true;
    case DUCKDB_TYPE_LIST:
        // The temporary owner lives until the end of the full expression, so the handle stays
        // valid throughout the recursive call.
        return holdsWideIntegers(DuckLogicalType(duckdb_list_type_child_type(type)).handle());
    case DUCKDB_TYPE_ARRAY:
        return holdsWideIntegers(DuckLogicalType(duckdb_array_type_child_type(type)).handle());
    case DUCKDB_TYPE_MAP:
        return holdsWideIntegers(DuckLogicalType(duckdb_map_type_key_type(type)).handle())
            || holdsWideIntegers(DuckLogicalType(duckdb_map_type_value_type(type)).handle());
    case DUCKDB_TYPE_STRUCT:
        for (idx_t i = 0; i < duckdb_struct_type_child_count(type); ++i) {
            if (holdsWideIntegers(DuckLogicalType(duckdb_struct_type_child_type(type, i)).handle()))
                return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace

// Gives nothing when the message is not about a wide integer or the column cannot be told for
// certain; the caller then keeps the failure it has.
std::optional<EngineFailure> explainedWriteFailure(const EngineFailure& failure, const CSchema& schema, ExactFile file)
{
    const std::string& message = failure.error().message;
    const std::vector<CSchemaItem>& items = schema.items();
    std::optional<size_t> place;
    if (const size_t mark = message.find(wideMark); mark != std::string::npos) {
        size_t index = 0;
        const char* digits = message.c_str() + mark + wideMark.size();
        // Parsing "2: 1701…" stops at the colon with index 2. The index comes from message text,
        // so it is used only if digits were read and it falls within the schema.
        const auto [end, error] = std::from_chars(digits, message.c_str() + message.size(), index);
        if (error == std::errc() && end != digits && index < items.size())
            place = index;
    } else if (message.find("to DECIMAL(38,0)") != std::string::npos) {
        // Inside a list, a struct or a map the cast is DuckDB's own: its
        // column is the one that holds wide integers, when one alone does.
        for (size_t i = 0; i < items.size(); ++i) {
            if (!holdsWideIntegers(items[i].original_type.handle()))
                continue;
            // A second candidate makes the column a guess, so no column is named. Plain HUGEINT
            // columns count as candidates too.
            if (place)
                return std::nullopt;
            place = i;
        }
    }
    if (!place)
        return std::nullopt;
    const std::string fileKind = file == ExactFile::arrow ? "an Arrow file" : "a Parquet file";
    const std::string value = wideValueIn(message);
    const std::string column = items[*place].column;
    const std::string said = "The column \"" + column + "\" holds "
        + (value.empty() ? std::string("an integer") : "the integer " + value)
        + ", which has more than the 38 digits " + fileKind + " holds.";
    // DuckDB's message stays as the failure's own text, while the sentence for the user travels in
    // the details.
    return EngineFailure(
        errorcode::exportIntegerTooWide, message, {{"column", column}, {"file", fileKind}, {"message", said}});
}

// Gives only the list of columns, without the SELECT word. Each cast is named AS its column, so
// the file keeps the frame's names and order.
std::string exactSelect(const CSchema& schema, ExactFile file)
{
    std::string select;
    bool cast = false;
    const std::vector<CSchemaItem>& items = schema.items();
    for (size_t place = 0; place < items.size(); ++place) {
        const CSchemaItem& item = items[place];
        DuckLogicalType exact;
        try {
            exact = exactType(item.original_type.handle(), file);
        } catch (const Inexact& inexact) {
            throw EngineFailure(errorcode::exportUnsupportedColumn,
                std::string(file == ExactFile::arrow ? "An Arrow file" : "A Parquet file") + " cannot hold " + inexact.type
                    + " values exactly: " + inexact.why + ". Cast the column \"" + item.column + "\" to " + inexact.castTo
                    + " before exporting it.",
                {{"column", item.column}, {"type", item.originalTypeName()},
                    {"message", std::string(file == ExactFile::arrow ? "an Arrow file" : "a Parquet file") + " cannot hold "
                            + inexact.type + " values exactly; cast it to " + inexact.castTo + " before exporting it."}});
        }
        const std::string column = quoteIdentifier(item.column);
        select += select.empty() ? "" : ", ";
        const duckdb_type id = duckdb_get_type_id(item.original_type.handle());
        // The guard fits only a column that is itself a wide integer, as it compares the whole
        // value. A nested one takes the plain CAST below, whose failure is recognized by its "to
        // DECIMAL(38,0)".
        if (exact.isValid() && (id == DUCKDB_TYPE_HUGEINT || id == DUCKDB_TYPE_UHUGEINT)) {
            // `place` is the column's index in the schema's items, the number
            // explainedWriteFailure reads back out of the error.
            select += guardedWideCast(column, id, place, duckTypeText(exact.handle())) + " AS "
                + column;
            cast = true;
        } else if (exact.isValid()) {
            select += "CAST(" + column + " AS " + duckTypeText(exact.handle()) + ") AS " + column;
            cast = true;
        } else {
            select += column;
        }
    }
    // With no cast made, the list would only repeat the columns, so "*" stands for all of them; a
    // schema without columns gives it as well.
    return cast ? select : "*";
}

} // namespace cvorn
