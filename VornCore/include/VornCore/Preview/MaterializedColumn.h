#pragma once
// A column of a small engine result copied into the core: a name, a column
// type and its cells, each a value or NULL (an absent optional).
//
// MaterializedColumn<T> is the typed value; AnyMaterializedColumn holds any
// of them behind one type, with loosely typed cells (MaterializedCell), and
// never changes once made, so it may be read from any thread.
//
// Positions outside the column read as nothing, ranges are clamped: no
// reading ever fails.

#include "VornCore/Preview/PreviewResultsFwd.h"
#include "VornCore/Types/CastableType.h"
#include "VornCore/Values/Date.h"

#include "CVornCore/Preview/CMaterializedColumn.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vorn {

// One cell of any of the kinds the engine's columns produce.
using MaterializedCell = std::variant<bool, int8_t, int16_t, int32_t, int64_t, uint8_t, uint16_t, uint32_t, uint64_t,
    float, double, std::string, Date>;

// The cell's text as a column's description writes it: strings unchanged,
// integers in decimal, "true"/"false", a Date as its UTC date and time
// ("2024-01-02 03:04:05 +0000"), floats in their shortest round-trip text
// ("2.0", "0.1", "1e-05").
[[nodiscard]] std::string materializedCellText(const MaterializedCell& cell);

// Clamps [begin, end) into [0, count].
inline std::pair<int64_t, int64_t> clampedRange(int64_t begin, int64_t end, int64_t count)
{
    begin = std::clamp<int64_t>(begin, 0, count);
    end = std::clamp<int64_t>(end, begin, count);
    return {begin, end};
}

template <class T>
struct MaterializedColumn {
    MaterializedColumn(int64_t id, std::string name, std::vector<std::optional<T>> values, CastableType castableType)
        : id(id)
        , values(std::move(values))
        , name(std::move(name))
        , castableType(std::move(castableType))
    {
    }

    int64_t id;
    std::vector<std::optional<T>> values;
    std::string name;
    CastableType castableType;

    [[nodiscard]] int64_t startIndex() const noexcept { return 0; }
    [[nodiscard]] int64_t endIndex() const noexcept { return count(); }
    [[nodiscard]] int64_t count() const noexcept { return static_cast<int64_t>(values.size()); }
    [[nodiscard]] auto begin() const noexcept { return values.begin(); }
    [[nodiscard]] auto end() const noexcept { return values.end(); }

    // Nothing for a NULL cell and for a position outside the column.
    [[nodiscard]] std::optional<T> operator[](int64_t position) const
    {
        if (position < 0 || position >= count())
            return std::nullopt;
        return values[size_t(position)];
    }
    // Cells [begin, end), both bounds clamped into the column first.
    [[nodiscard]] std::vector<std::optional<T>> slice(int64_t begin, int64_t end) const
    {
        const auto [from, to] = clampedRange(begin, end, count());
        return std::vector<std::optional<T>>(values.begin() + from, values.begin() + to);
    }

    // The name, " (", the type's description, "):\n", then one line per cell
    // ("nil" for NULL).
    [[nodiscard]] std::string description() const
    {
        std::string text = name + " (" + castableType.description() + "):\n";
        for (const std::optional<T>& value : values)
            text += (value ? materializedCellText(MaterializedCell(*value)) : std::string("nil")) + "\n";
        return text;
    }
};

class AnyMaterializedColumn {
public:
    // Copies `column`: later changes to it do not show here.
    template <class T>
    explicit AnyMaterializedColumn(const MaterializedColumn<T>& column)
        : m_id(column.id)
        , m_name(column.name)
        , m_castableType(column.castableType)
    {
        m_cells.reserve(column.values.size());
        for (const std::optional<T>& value : column.values)
            m_cells.push_back(value ? std::optional<MaterializedCell>(MaterializedCell(*value)) : std::nullopt);
    }
    // Copies an engine column, reading each cell by its column's type:
    // numbers, booleans and texts as they are, Decimal and the types without
    // a cell kind of their own (Time, lists, …) as the engine's text, dates
    // and timestamps as the instant (timestamps in whole seconds).
    explicit AnyMaterializedColumn(const cvorn::CMaterializedColumn& cMaterializedColumn);

    [[nodiscard]] int64_t id() const noexcept { return m_id; }
    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] const CastableType& castableType() const noexcept { return m_castableType; }
    [[nodiscard]] int64_t count() const noexcept { return static_cast<int64_t>(m_cells.size()); }
    [[nodiscard]] int64_t startIndex() const noexcept { return 0; }
    [[nodiscard]] int64_t endIndex() const noexcept { return count(); }
    [[nodiscard]] auto begin() const noexcept { return m_cells.begin(); }
    [[nodiscard]] auto end() const noexcept { return m_cells.end(); }

    [[nodiscard]] std::optional<MaterializedCell> operator[](int64_t position) const
    {
        if (position < 0 || position >= count())
            return std::nullopt;
        return m_cells[size_t(position)];
    }
    [[nodiscard]] std::vector<std::optional<MaterializedCell>> slice(int64_t begin, int64_t end) const
    {
        const auto [from, to] = clampedRange(begin, end, count());
        return std::vector<std::optional<MaterializedCell>>(m_cells.begin() + from, m_cells.begin() + to);
    }
    // As MaterializedColumn<T>::description() writes it, made when asked.
    [[nodiscard]] std::string description() const;

private:
    int64_t m_id = 0;
    std::string m_name;
    CastableType m_castableType;
    std::vector<std::optional<MaterializedCell>> m_cells;
};

} // namespace vorn
