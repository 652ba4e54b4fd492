/*
 * Holds either Excel or CSV options and stores them in JSON as a type tag plus the payload of that
 * kind. The tag is read first on decoding, because it decides which fromJson gets the payload.
 */
#include "VornCore/Sources/AnySourceOption.h"

#include "VornCore/Foundation/Json.h"
#include "Support/HashCombine.h"

namespace vorn {

std::string_view rawValue(AnySourceOption::OptionType type)
{
    return type == AnySourceOption::OptionType::excel ? "excel" : "csv";
}

// Matching is exact, so "CSV" gives nullopt, which fromJson turns into a DecodingError.
std::optional<AnySourceOption::OptionType> optionTypeFromRawValue(std::string_view text)
{
    if (text == "excel")
        return AnySourceOption::OptionType::excel;
    if (text == "csv")
        return AnySourceOption::OptionType::csv;
    return std::nullopt;
}

Json AnySourceOption::toJson() const
{
    Json out = Json::object();
    out["type"] = std::string(rawValue(type()));
    out["value"] = std::visit([](const auto& option) { return option.toJson(); }, m_option);
    return out;
}

AnySourceOption AnySourceOption::fromJson(const Json& value)
{
    json::requireObject(value, "\"sourceOption\"");
    const std::string typeText = json::string(value, "type");
    const auto type = optionTypeFromRawValue(typeText);
    if (!type)
        throw DecodingError(DecodingError::Kind::dataCorrupted,
            "Cannot initialize OptionType from invalid String value \"" + typeText + "\".");
    const Json& payload = json::member(value, "value");
    if (*type == OptionType::excel)
        return AnySourceOption(ExcelSourceOption::fromJson(payload));
    // The tag check above leaves csv as the one remaining kind.
    return AnySourceOption(CSVSourceOption::fromJson(payload));
}

} // namespace vorn

size_t std::hash<vorn::AnySourceOption>::operator()(const vorn::AnySourceOption& option) const noexcept
{
    size_t seed = 0;
    if (const auto* excel = option.excelOption()) {
        // The leading 0 or 1 marks the kind, so that options of different kinds whose payloads
        // hash alike still feed different input into the seed.
        vorn::detail::hashCombine(seed, 0);
        vorn::detail::hashCombine(seed, *excel);
    } else {
        vorn::detail::hashCombine(seed, 1);
        vorn::detail::hashCombine(seed, *option.csvOption());
    }
    return seed;
}
