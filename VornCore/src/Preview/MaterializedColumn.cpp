/*
 * Turns an engine column into typed cells once, at construction, and renders those cells as text.
 * The column's castable type picks one reader and one cell kind for the whole column, and a null
 * engine cell becomes an empty optional. Types without a cell kind of their own are kept as the
 * engine's text. The same text function serves the column's description and the cell lookup of
 * OldMaterializedFrame.
 */
#include "VornCore/Preview/MaterializedColumn.h"

#include "Support/Utf8.h"
#include "Values/NumberText.h"

namespace vorn {

std::string materializedCellText(const MaterializedCell& cell)
{
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // The bool test has to come before the last branch, where std::to_string would print 1
            // or 0. One-byte integers do reach that branch and are promoted to int, so an int8_t
            // of 65 gives "65" and not "A".
            if constexpr (std::is_same_v<T, std::string>)
                return value;
            else if constexpr (std::is_same_v<T, bool>)
                return value ? "true" : "false";
            else if constexpr (std::is_same_v<T, Date>)
                return value.description();
            else if constexpr (std::is_floating_point_v<T>)
                return detail::floatingPointText(value);
            else
                return std::to_string(value);
        },
        cell);
}

namespace {

using Cells = std::vector<std::optional<MaterializedCell>>;

// Each engine cell read as a `T`, held as the cell kind `T`.
template <class T, class Read>
Cells convert(const cvorn::CMaterializedColumn& column, Read read)
{
    Cells cells;
    cells.reserve(column.cells.size());
    for (const cvorn::CAnyDBValue& cell : column.cells) {
        if (cell.isNull()) {
            cells.emplace_back(std::nullopt);
        } else {
            // The reader runs only for cells that are not null. in_place_type names the
            // alternative outright, so the numeric kinds cannot be confused by an implicit
            // conversion.
            T value(read(cell));
            cells.emplace_back(MaterializedCell(std::in_place_type<T>, std::move(value)));
        }
    }
    return cells;
}

Cells cellsFromEngine(const cvorn::CMaterializedColumn& column, const CastableType& type)
{
    // Used by the default case only: it asks for the coerced text, where the String case reads the
    // string itself.
    auto text = [](const cvorn::CAnyDBValue& value) { return detail::validUtf8(cvorn::getCoercedString(value)); };
    switch (type.id) {
    case CastableTypeId::Bool:
        return convert<bool>(column, cvorn::getBool);
    case CastableTypeId::TinyInt:
        return convert<int8_t>(column, cvorn::getTinyInt);
    case CastableTypeId::SmallInt:
        return convert<int16_t>(column, cvorn::getSmallInt);
    case CastableTypeId::Integer:
        return convert<int32_t>(column, cvorn::getInt);
    case CastableTypeId::BigInt:
        return convert<int64_t>(column, cvorn::getBigInt);
    case CastableTypeId::UTinyInt:
        return convert<uint8_t>(column, cvorn::getUTinyInt);
    case CastableTypeId::USmallInt:
        return convert<uint16_t>(column, cvorn::getUSmallInt);
    case CastableTypeId::UInteger:
        return convert<uint32_t>(column, cvorn::getUInt);
    case CastableTypeId::UBigInt:
        return convert<uint64_t>(column, cvorn::getUBigInt);
    case CastableTypeId::Float:
        return convert<float>(column, cvorn::getFloat);
    case CastableTypeId::Double:
        return convert<double>(column, cvorn::getDouble);
    case CastableTypeId::String:
        return convert<std::string>(column, [](const cvorn::CAnyDBValue& value) {
            return detail::validUtf8(cvorn::getString(value));
        });
    case CastableTypeId::Date:
        // Date is built from seconds, so the day count is scaled: day 1 becomes 86400.0.
        return convert<Date>(column, [](const cvorn::CAnyDBValue& value) {
            return Date::fromSecondsSince1970(double(cvorn::getDate(value)) * 86400.0);
        });
    case CastableTypeId::Timestamp:
    case CastableTypeId::TimestampS:
    case CastableTypeId::TimestampMS:
    case CastableTypeId::TimestampNS:
    case CastableTypeId::TimestampTZ:
        return convert<Date>(column, [](const cvorn::CAnyDBValue& value) {
            return Date::fromSecondsSince1970(double(cvorn::getTimestampSeconds(value)));
        });
    default:
        // Decimal, Invalid, Time, Time (time zone), Array, List: the engine's text.
        return convert<std::string>(column, text);
    }
}

} // namespace

// The cells are read by way of m_castableType, so the class must declare that member before
// m_cells: members are initialised in declaration order, whatever the order of this list.
AnyMaterializedColumn::AnyMaterializedColumn(const cvorn::CMaterializedColumn& cMaterializedColumn)
    : m_id(cMaterializedColumn.id)
    , m_name(detail::validUtf8(cMaterializedColumn.name))
    , m_castableType(cMaterializedColumn.type)
    , m_cells(cellsFromEngine(cMaterializedColumn, m_castableType))
{
}

std::string AnyMaterializedColumn::description() const
{
    std::string text = m_name + " (" + m_castableType.description() + "):\n";
    // An empty cell prints as nil here, whereas OldMaterializedFrame::getStringAt answers NULL for
    // it.
    for (const std::optional<MaterializedCell>& cell : m_cells)
        text += (cell ? materializedCellText(*cell) : std::string("nil")) + "\n";
    return text;
}

} // namespace vorn
