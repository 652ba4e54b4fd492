#pragma once
// Reads the row number typed into the "Jump to Row" panel: a whole number in
// the user's locale (grouping allowed, "1,000" is 1000 in English), from 1 on,
// with white space around it ignored. `locale` is an ICU locale name, empty
// for the default one.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace vorn {

[[nodiscard]] std::optional<int64_t> parseRowNumber(const QString& text, const std::string& locale = {});

} // namespace vorn
