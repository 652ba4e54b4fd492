#pragma once
// The process's answer as it travels (JSON text): {"answer": {...}} or
// {"failure": {"kind", "messages"}}. Shared by the process, which writes
// it, and the application, which reads it.

#include "VornTrevani/QuerySandbox/AssistantQuery.h"

#include <string>
#include <variant>

namespace vorn::sandbox {

[[nodiscard]] std::string answerText(const AssistantQueryAnswer& answer);
[[nodiscard]] std::string failureText(const AssistantQueryFailure& failure);

// What `text` says: an answer or a failure. Throws DecodingError for a text
// that is neither (also one nested deeper than an answer is).
[[nodiscard]] std::variant<AssistantQueryAnswer, AssistantQueryFailure> readAnswer(const std::string& text);

} // namespace vorn::sandbox
