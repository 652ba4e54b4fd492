#pragma once
// Private to the catalogue: builders of its entries from the fixed tables.

#include "VornCore/Language/Catalogue.h"

#include <initializer_list>
#include <utility>

namespace vornsql::detail {

using Parameters = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// One entry with an empty documentation.
inline LanguageFunction function(std::string_view name, Parameters parameters, std::string_view returnType,
    std::string_view description, LanguageFunctionType type = LanguageFunctionType::scalar)
{
    LanguageFunction entry;
    entry.name = std::string(name);
    entry.parameters.reserve(parameters.size());
    for (const auto& [parameterName, parameterType] : parameters)
        entry.parameters.push_back({std::string(parameterName), std::string(parameterType)});
    entry.returnType = std::string(returnType);
    entry.description = std::string(description);
    entry.type = type;
    return entry;
}

} // namespace vornsql::detail
