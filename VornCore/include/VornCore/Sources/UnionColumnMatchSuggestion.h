#pragma once
// One suggested pairing of the union sheet: a column of the first frame with
// a column of the second, and the type the combined column takes. Either side
// may be missing (the union then has no column from that frame there).
//
// Identified by its id, drawn fresh for every suggestion; neither stored nor
// compared. A plain value; safe on any thread.

#include "VornCore/Foundation/Uuid.h"
#include "VornCore/Types/CastableType.h"

#include <optional>
#include <string>

namespace vorn {

class UnionColumnMatchSuggestion {
public:
    UnionColumnMatchSuggestion(std::optional<std::string> column1, std::optional<std::string> column2, CastableType finalType);

    [[nodiscard]] const Uuid& id() const noexcept { return m_id; }

    std::optional<std::string> column1; // of the first frame
    std::optional<std::string> column2; // of the second frame
    CastableType finalType;

    // A side of the union is left without a column.
    [[nodiscard]] bool containsNulls() const noexcept { return !column1 || !column2; }

private:
    Uuid m_id;
};

} // namespace vorn
