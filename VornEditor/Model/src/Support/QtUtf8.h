#pragma once
// The one place where the editor's QStrings meet the UTF-8 std::strings of
// the core and of JSON.

#include <QString>

#include <string>
#include <string_view>

namespace vorn::editor {

[[nodiscard]] inline std::string toUtf8(const QString& text)
{
    return text.toStdString();
}

// Invalid byte sequences become U+FFFD.
[[nodiscard]] inline QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace vorn::editor
