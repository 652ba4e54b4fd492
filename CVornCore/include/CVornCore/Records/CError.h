#pragma once
// The engine's error record: what a failed call hands back to the core.
//
// A plain value; the core turns it into its own error type. Texts are the
// engine's UTF-8 bytes as produced and may hold invalid sequences. The two
// detail lists are parallel (key i belongs to value i) but are not
// guaranteed to have the same length.

#include <string>
#include <vector>

namespace cvorn {

struct CError {
    // "error.<category>.<detail>", e.g. "error.schema.fetch_failed"; empty
    // when the engine only has a message.
    std::string code;
    std::string domain;
    // The engine's own text, shown when the code has no translation.
    std::string message;
    std::vector<std::string> detailKeys;
    std::vector<std::string> detailValues;
};

} // namespace cvorn
