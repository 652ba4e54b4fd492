#pragma once
// How a transform sheet finds its frame: again by id, every time it loads
// and every time it acts, so that a frame deleted while the sheet is open
// is never changed.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>
#include <VornCore/Preview/Schema.h>

#include <memory>

namespace vorn {

class DataFrame;
class Document;

// The first document item with this id, when it is a frame; none otherwise.
[[nodiscard]] std::shared_ptr<DataFrame> sheetFrame(const Document& document, const Uuid& frameId);
// That frame's computed schema; none without the frame or before it is computed.
[[nodiscard]] std::shared_ptr<const Schema> sheetSchema(const Document& document, const Uuid& frameId);

} // namespace vorn
