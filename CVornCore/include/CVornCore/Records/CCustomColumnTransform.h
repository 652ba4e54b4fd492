#pragma once
// The record of a custom-column step: a new column computed by an expression
// of the frame's expression language.

#include "CVornCore/Records/CCastableType.h"
#include "CVornCore/Records/CTransform.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace cvorn {

class CCustomColumnTransform : public CTransformRecord<CCustomColumnTransform> {
public:
    static constexpr int32_t code = 17;

    // `name` is the new column; `referencedColumns` the columns the
    // expression reads; `placedAfterColumn` the column the new one follows.
    CCustomColumnTransform(std::string name, CCastableType outputType, std::string expression,
        std::vector<std::string> referencedColumns, std::optional<std::string> placedAfterColumn)
        : m_name(std::move(name))
        , m_outputType(std::move(outputType))
        , m_expression(std::move(expression))
        , m_referencedColumns(std::move(referencedColumns))
        , m_placedAfterColumn(std::move(placedAfterColumn))
    {
    }

    [[nodiscard]] const std::string& name() const noexcept { return m_name; }
    [[nodiscard]] const CCastableType& outputType() const noexcept { return m_outputType; }
    [[nodiscard]] const std::string& expression() const noexcept { return m_expression; }
    [[nodiscard]] const std::vector<std::string>& referencedColumns() const noexcept { return m_referencedColumns; }
    [[nodiscard]] const std::optional<std::string>& placedAfterColumn() const noexcept { return m_placedAfterColumn; }

    // Seed S(expression) XOR S(name) (no kind code, so swapping the two hashes
    // alike); then S(c) for each referenced column. outputType and
    // placedAfterColumn take no part.
    [[nodiscard]] uint64_t hash() const override;
    // [name].
    [[nodiscard]] std::vector<std::string> outColumns() const override { return {m_name}; }
    [[nodiscard]] std::vector<std::string> inColumns() const override { return m_referencedColumns; }
    // The input followed by name.
    [[nodiscard]] std::vector<std::string> resultColumns(const std::vector<std::string>& inputColumns) const override;

private:
    std::string m_name;
    CCastableType m_outputType;
    std::string m_expression;
    std::vector<std::string> m_referencedColumns;
    std::optional<std::string> m_placedAfterColumn;
};

} // namespace cvorn
