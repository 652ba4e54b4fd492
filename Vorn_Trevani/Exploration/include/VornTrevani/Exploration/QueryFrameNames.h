#pragma once
// A chart's query may name the document's frames as a person does: FROM
// Sales, JOIN "Orders 2024" o. The engine reads a frame only through
// frame_reference('<id>'), so each table reference that names a frame (an
// unquoted name in any letter case, a quoted one exactly) becomes that
// frame's reference, aliased by the name written when no alias follows, so
// that Sales.price still reads. A name the query's WITH clause defines stays
// the query's own, as do qualified names (main.sales), table functions and
// names of no frame. Strings, quoted identifiers and comments are never
// read as names (CVornCore's SQL tokenizer decides what they are).
//
// Pure; any thread.

#include <cstdint>
#include <string>
#include <vector>

namespace vorn {

struct NamedFrame {
    std::string name;
    // The text frame_reference takes: the frame's flow id, upper case.
    std::string referenceId;
};

// The query as the engine reads it, and where it differs from the text the
// person wrote, so that what the engine says of a place in it points at the
// place written. Places count UTF-16 units, as the editor's do.
struct FrameNamedQuery {
    struct Edit {
        int64_t at = 0;        // where the name stands in the written text
        int64_t length = 0;    // the name's length there
        int64_t newLength = 0; // its reference's length in `text`
        friend bool operator==(const Edit&, const Edit&) = default;
    };
    std::string text;
    std::vector<Edit> edits; // in text order

    // The written place of a place in `text`; within a reference, where its
    // name begins.
    [[nodiscard]] int64_t writtenPosition(int64_t position) const;
};

// `query` with its frame names written as references (the text unchanged,
// no edits, when it names none). The first of several frames of one name is
// the one read.
[[nodiscard]] FrameNamedQuery queryReferencingFramesByName(const std::string& query, const std::vector<NamedFrame>& frames);

} // namespace vorn
