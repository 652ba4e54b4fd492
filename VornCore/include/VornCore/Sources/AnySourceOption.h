#pragma once
// The import options of a local file: Excel options or CSV options.

#include "VornCore/Sources/CSVSourceOption.h"
#include "VornCore/Sources/ExcelSourceOption.h"

#include <optional>
#include <string_view>
#include <variant>

namespace vorn {

class AnySourceOption {
public:
    // Raw values "excel" and "csv", the JSON tag.
    enum class OptionType {
        excel,
        csv,
    };

    explicit AnySourceOption(ExcelSourceOption option)
        : m_option(std::move(option))
    {
    }
    explicit AnySourceOption(CSVSourceOption option)
        : m_option(std::move(option))
    {
    }

    [[nodiscard]] OptionType type() const noexcept
    {
        return m_option.index() == 0 ? OptionType::excel : OptionType::csv;
    }
    // The payload of that case, or nullptr for the other case.
    [[nodiscard]] const ExcelSourceOption* excelOption() const noexcept
    {
        return std::get_if<ExcelSourceOption>(&m_option);
    }
    [[nodiscard]] const CSVSourceOption* csvOption() const noexcept { return std::get_if<CSVSourceOption>(&m_option); }

    // Same case and equal payloads.
    friend bool operator==(const AnySourceOption&, const AnySourceOption&) = default;

    // {"type": "excel" | "csv", "value": {…}}
    [[nodiscard]] Json toJson() const;
    static AnySourceOption fromJson(const Json& value);

private:
    std::variant<ExcelSourceOption, CSVSourceOption> m_option;
};

std::string_view rawValue(AnySourceOption::OptionType type);
std::optional<AnySourceOption::OptionType> optionTypeFromRawValue(std::string_view text);

} // namespace vorn

template <>
struct std::hash<vorn::AnySourceOption> {
    // The case number, then the payload's hash. In-process use only.
    size_t operator()(const vorn::AnySourceOption& option) const noexcept;
};
