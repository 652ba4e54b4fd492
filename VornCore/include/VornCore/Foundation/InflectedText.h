#pragma once
// Texts of the core that carry grammar-agreement markup, as a person reads
// them. A step title such as the group-by's "Grouping by ^[3 column](inflect:true)"
// is stored and compared in that form; the span asks that its noun agree
// with its number, so it reads "Grouping by 3 columns" (and "1 column").
//
// The texts are the core's own fixed English phrases, so the agreement is
// English: the last word of a span whose number is not exactly 1 takes its
// regular plural. Pure; safe on any thread.

#include <string>
#include <string_view>

namespace vorn {

// `markdown` with every ^[text](attributes) span replaced by its text, made
// to agree when the attributes hold inflect:true. Text outside the spans,
// and a "^[" that opens no complete span, stay as they are.
[[nodiscard]] std::string inflectedText(std::string_view markdown);

} // namespace vorn
