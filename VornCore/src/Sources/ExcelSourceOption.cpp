/*
 * Carries the settings for reading an Excel sheet, with JSON conversion and a hash; the seven
 * fields appear in the constructor, toJson, fromJson and the hash, which have to stay in step.
 */
#include "VornCore/Sources/ExcelSourceOption.h"

#include "VornCore/Foundation/Json.h"
#include "Support/HashCombine.h"

namespace vorn {

// Six bools follow one another, so a swapped pair compiles unnoticed; fromJson passes them in this
// order.
ExcelSourceOption::ExcelSourceOption(std::string sheet_, bool header_, bool allVarchar_, bool ignoreErrors_,
    bool stopAtEmpty_, bool emptyAsVarchar_, bool normalizeNames_)
    : sheet(std::move(sheet_))
    , header(header_)
    , allVarchar(allVarchar_)
    , ignoreErrors(ignoreErrors_)
    , stopAtEmpty(stopAtEmpty_)
    , emptyAsVarchar(emptyAsVarchar_)
    , normalizeNames(normalizeNames_)
{
}

Json ExcelSourceOption::toJson() const
{
    Json out = Json::object();
    out["sheet"] = sheet;
    out["header"] = header;
    out["allVarchar"] = allVarchar;
    out["ignoreErrors"] = ignoreErrors;
    out["stopAtEmpty"] = stopAtEmpty;
    out["emptyAsVarchar"] = emptyAsVarchar;
    out["normalizeNames"] = normalizeNames;
    return out;
}

ExcelSourceOption ExcelSourceOption::fromJson(const Json& value)
{
    json::requireObject(value, "Excel options");
    return ExcelSourceOption(json::string(value, "sheet"), json::boolean(value, "header"),
        json::boolean(value, "allVarchar"), json::boolean(value, "ignoreErrors"), json::boolean(value, "stopAtEmpty"),
        json::boolean(value, "emptyAsVarchar"), json::boolean(value, "normalizeNames"));
}

} // namespace vorn

// Takes in all seven fields, so an equality used beside it in a hash container must compare all of
// them too, or equal options could land in different buckets.
size_t std::hash<vorn::ExcelSourceOption>::operator()(const vorn::ExcelSourceOption& o) const noexcept
{
    using vorn::detail::hashCombine;
    size_t seed = 0;
    hashCombine(seed, o.sheet);
    hashCombine(seed, o.header);
    hashCombine(seed, o.allVarchar);
    hashCombine(seed, o.ignoreErrors);
    hashCombine(seed, o.stopAtEmpty);
    hashCombine(seed, o.emptyAsVarchar);
    hashCombine(seed, o.normalizeNames);
    return seed;
}
