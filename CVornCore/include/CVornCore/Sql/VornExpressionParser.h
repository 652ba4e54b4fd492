#pragma once
// The engine's reading of user SQL for the editors and the frame model:
// what a query text refers to, answered without running anything.
//
// Static and stateless; safe on any thread. These operations have no failure
// channel: a text that cannot be made sense of yields whatever they can
// find in it.

#include "CVornCore/Records/CFrameReferenceLocation.h"

#include <string_view>
#include <vector>

namespace cvorn {

class VornExpressionParser {
public:
    VornExpressionParser() = delete;

    // Every frame_reference('<frame id>') of `query` (also with the optional
    // second argument, the frame's display name: frame_reference('<id>',
    // '<name>')), in text order, duplicates kept: the id as written (the
    // string's value, its bytes as they stand) and the byte offset of the
    // word frame_reference. The query is read with the same lexical rules the
    // compiler uses, so a reference inside a string or a comment is none.
    // Where the text holds an unterminated string, quoted name or comment,
    // the references before it are reported.
    [[nodiscard]] static std::vector<CFrameReferenceLocation> ReferencedFrameIdsInQuery(std::string_view query);
};

} // namespace cvorn
