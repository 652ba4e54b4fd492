#pragma once
// Generated text arrives as the bytes of token pieces, and one character may
// be split over two tokens (the model emits its UTF-8 bytes one by one).
// The pieces are joined as bytes; text is handed on only as whole
// characters, so a split character arrives intact and a name with an
// accent stays the same name.
//
// One generation's; one thread.

#include <string>
#include <string_view>

namespace vorn::modelrunner {

class Utf8Accumulator {
public:
    void append(std::string_view bytes) { m_bytes.append(bytes); }
    // The whole characters not handed on yet; an unfinished sequence at the
    // end waits for the next piece, a broken one becomes U+FFFD.
    [[nodiscard]] std::string takeComplete();
    // Everything as text, a sequence left unfinished at the end as U+FFFD.
    [[nodiscard]] std::string text() const;

private:
    std::string m_bytes;
    size_t m_handedOn = 0;
};

// `bytes` as valid UTF-8: each ill-formed sequence replaced by U+FFFD.
[[nodiscard]] std::string validUtf8(std::string_view bytes);
// How many bytes at the start of `bytes` form whole characters or broken
// sequences (which validUtf8 replaces), leaving out an unfinished but so far
// well-formed sequence at the end.
[[nodiscard]] size_t completePrefixLength(std::string_view bytes);

} // namespace vorn::modelrunner
