#pragma once
// Reading a text member out of a service's JSON answer, where a missing
// member, null or another type all mean "no text".

#include <nlohmann/json.hpp>

#include <string>

namespace cvorn {

// The string member `key` of `object`, or empty.
[[nodiscard]] inline std::string jsonText(const nlohmann::json& object, const char* key)
{
    if (!object.is_object())
        return {};
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

} // namespace cvorn
