#pragma once
// Product analytics of the S3 folder: an event by name with its properties
// (a JSON object). Empty: nothing is sent. Called from any thread, so what
// it is given must be safe to call from several at once.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace vorn::fp {

using Analytics = std::function<void(const std::string& event, const nlohmann::json& properties)>;

} // namespace vorn::fp
