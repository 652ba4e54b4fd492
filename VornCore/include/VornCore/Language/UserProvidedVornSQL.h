#pragma once
// The frames a user's SQL text reads: each frame_reference('<frame id>') of
// the text, found by the engine's query tokenizer (so a reference inside a
// string or a comment is none).
//
// Stateless; safe on any thread.

#include "VornCore/Sources/FrameReferenceLocation.h"

#include <string>
#include <vector>

namespace vorn {

class UserProvidedVornSQL {
public:
    UserProvidedVornSQL() = delete;

    // In the engine's order (text order), repeats kept; empty for a query
    // without references. The id as written, decoded as UTF-8 with every
    // invalid sequence replaced by U+FFFD; the index as the engine reports it
    // (the byte offset of the word frame_reference, FrameReferenceLocation's unit).
    [[nodiscard]] static std::vector<FrameReferenceLocation> referencedFrames(const std::string& query);
};

} // namespace vorn
