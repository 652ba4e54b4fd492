#include "VornCore/Preview/MaterializedColumn.h"

#include "../Values/Utf8.h"
#include "PreviewText.h"

namespace vorn {

std::string materializedCellText(const MaterializedCell& cell)
{
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>)
                return value;
            else if constexpr (std::is_same_v<T, bool>)
                return value ? "true" : "false";
            else if constexpr (std::is_same_v<T, Date>)
                return value.description();
            else if constexpr (std::is_floating_point_v<T>)
                return preview::floatText(value);
            else
                return std::to_string(value);
        },
        cell);
}

namespace {

template <class T, class Read>
AnyMaterializedColumn convert(const cvorn::CMaterializedColumn& column, const CastableType& type, Read read)
{
    std::vector<std::optional<T>> values;
    values.reserve(column.cells.size());
    for (const cvorn::CAnyDBValue& cell : column.cells) {
        if (cell.isNull())
            values.emplace_back(std::nullopt);
        else
            values.emplace_back(read(cell));
    }
    return AnyMaterializedColumn(MaterializedColumn<T>(column.id, detail::validUtf8(column.name), std::move(values), type));
}

AnyMaterializedColumn fromEngine(const cvorn::CMaterializedColumn& column)
{
    const CastableType type(column.type);
    auto text = [](const cvorn::CAnyDBValue& value) { return detail::validUtf8(cvorn::getCoercedString(value)); };
    switch (type.id) {
    case CastableTypeId::Bool:
        return convert<bool>(column, type, cvorn::getBool);
    case CastableTypeId::TinyInt:
        return convert<int8_t>(column, type, cvorn::getTinyInt);
    case CastableTypeId::SmallInt:
        return convert<int16_t>(column, type, cvorn::getSmallInt);
    case CastableTypeId::Integer:
        return convert<int32_t>(column, type, cvorn::getInt);
    case CastableTypeId::BigInt:
        return convert<int64_t>(column, type, cvorn::getBigInt);
    case CastableTypeId::UTinyInt:
        return convert<uint8_t>(column, type, cvorn::getUTinyInt);
    case CastableTypeId::USmallInt:
        return convert<uint16_t>(column, type, cvorn::getUSmallInt);
    case CastableTypeId::UInteger:
        return convert<uint32_t>(column, type, cvorn::getUInt);
    case CastableTypeId::UBigInt:
        return convert<uint64_t>(column, type, cvorn::getUBigInt);
    case CastableTypeId::Float:
        return convert<float>(column, type, cvorn::getFloat);
    case CastableTypeId::Double:
        return convert<double>(column, type, cvorn::getDouble);
    case CastableTypeId::String:
        return convert<std::string>(column, type, [](const cvorn::CAnyDBValue& value) {
            return detail::validUtf8(cvorn::getString(value));
        });
    case CastableTypeId::Date:
        return convert<Date>(column, type, [](const cvorn::CAnyDBValue& value) {
            return Date::fromSecondsSince1970(double(cvorn::getDate(value)) * 86400.0);
        });
    case CastableTypeId::Timestamp:
    case CastableTypeId::TimestampS:
    case CastableTypeId::TimestampMS:
    case CastableTypeId::TimestampNS:
    case CastableTypeId::TimestampTZ:
        return convert<Date>(column, type, [](const cvorn::CAnyDBValue& value) {
            return Date::fromSecondsSince1970(double(cvorn::getTimestampSeconds(value)));
        });
    default:
        // Decimal, Invalid, Time, Time (time zone), Array, List: the engine's text.
        return convert<std::string>(column, type, text);
    }
}

} // namespace

AnyMaterializedColumn::AnyMaterializedColumn(const cvorn::CMaterializedColumn& cMaterializedColumn)
    : AnyMaterializedColumn(fromEngine(cMaterializedColumn))
{
}

} // namespace vorn
