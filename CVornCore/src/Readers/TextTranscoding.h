#pragma once
// Text files in other encodings than UTF-8, rewritten as UTF-8 with ICU
// (private to the engine). DuckDB reads UTF-8 only (without an extension
// this engine does not load), so a CSV file in UTF-16, Latin-1 or
// Windows-1252 is read through such a copy.

#include <functional>
#include <optional>
#include <string>

namespace cvorn {

// ICU's name of an encoding name as CSV options give it ("windows-1252",
// "latin-1", "utf-16", "utf-16le", "utf-16be", any letter case); nothing for
// an encoding this engine does not read.
[[nodiscard]] std::optional<std::string> icuEncodingName(const std::string& encoding);

// Writes the text of `from` in `encoding` as UTF-8 to `to` (created or
// replaced); a byte sequence the encoding does not define becomes U+FFFD.
// `cancelled` is asked now and then. Throws EngineFailure
// (error.csv.unsupported_encoding, error.file.unreadable,
// error.file.write_failed, error.task.cancelled).
void transcodeToUtf8(const std::string& from, const std::string& encoding, const std::string& to,
    const std::function<bool()>& cancelled);

} // namespace cvorn
