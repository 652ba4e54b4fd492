#pragma once
// Positions in a text, in the two units the system counts them in.
//
// The engine counts byte offsets into the UTF-8 text (CVornCore's expression
// parser and diagnoser); the editors count UTF-16 code units, as QString
// does. The core's language services (VornColumnExpression,
// VornEditorDiagnostics) speak UTF-16 to their callers and convert here, in
// this one place, when they talk to the engine.
//
// Pure; safe on any thread. An invalid UTF-8 sequence counts as one U+FFFD
// (one UTF-16 unit), as it reads once decoded.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorn {

// The UTF-16 offset of byte offset `utf8Offset` of `text`. An offset inside
// a character stands for that character's start; one past the end for the end.
[[nodiscard]] int64_t utf16Offset(std::string_view text, size_t utf8Offset) noexcept;

// The byte offset of UTF-16 offset `utf16Offset` of `text`. An offset
// between the two halves of a surrogate pair stands for the pair's start; a
// negative one for 0; one past the end for the end.
[[nodiscard]] size_t utf8Offset(std::string_view text, int64_t utf16Offset) noexcept;

} // namespace vorn
