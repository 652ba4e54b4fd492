#pragma once
// Shifting whole lines: Tab over a selection of several lines puts one
// indentation unit at the start of every line it touches; Shift-Tab takes
// one level away from each (a leading tab, or up to the unit's length of
// leading spaces). Pure text computations; the text view applies the result
// as one undoable edit and keeps the selection over the same text.
//
// Selections are clamped to the text. A line break that ends the selection
// does not bring the following line in.

#include "VornEditor/TextRange.h"

#include <QString>

#include <vector>

namespace vorn::editor {

class IndentationEditor {
public:
    IndentationEditor() = delete;

    struct Result {
        QString text;
        TextRange selection;
        friend bool operator==(const Result&, const Result&) = default;
    };
    // One indentation inserted or removed: at `position` of the text before
    // the change, `length` units.
    struct Change {
        qsizetype position = 0;
        qsizetype length = 0;
        friend bool operator==(const Change&, const Change&) = default;
    };

    // The lines a selection touches: from the start of the line holding its
    // start to the end (line break included) of the line holding its last
    // character (its start when empty).
    [[nodiscard]] static TextRange lineRange(const QString& text, TextRange selection);
    // The offsets, relative to the range's start, at which its lines begin.
    [[nodiscard]] static std::vector<qsizetype> lineStartOffsets(const QString& text, TextRange range);

    [[nodiscard]] static Result indent(const QString& text, TextRange selection, const QString& unit);
    [[nodiscard]] static Result outdent(const QString& text, TextRange selection, const QString& unit);
    // The single insertions (indent) or removals (outdent) the results are
    // made of, first to last, in positions of the text before the change.
    [[nodiscard]] static std::vector<Change> indentChanges(const QString& text, TextRange selection, const QString& unit);
    [[nodiscard]] static std::vector<Change> outdentChanges(const QString& text, TextRange selection, const QString& unit);

    // Whether the lines the range touches are more than one.
    [[nodiscard]] static bool spansMultipleLines(const QString& text, TextRange range);

    [[nodiscard]] static TextRange clamped(const QString& text, TextRange selection);
};

} // namespace vorn::editor
