#pragma once
// A message about a stretch of editor text — a syntax error, an unknown
// column, a warning about a query. The editor does not find diagnostics: its
// host checks the raw text (pills written out in their textual form) and
// hands back a list, which replaces the previous one whole.

#include "VornEditor/TextRange.h"
#include "VornEditor/Theme/EditorColor.h"
#include "VornEditor/Theme/EditorFont.h"

#include <QString>

#include <optional>
#include <vector>

namespace vorn::editor {

// Most severe first; the order is the order in which diagnostics are shown.
enum class DiagnosticSeverity {
    error,
    warning,
    info,
};

struct VornEditorDiagnostic {
    // UTF-16 units of the raw editor text. Not checked against any text: a
    // range beyond the text, or of length 0, is kept and simply not drawn.
    TextRange range;
    DiagnosticSeverity severity = DiagnosticSeverity::error;
    QString message;
    std::optional<QString> detail; // an absent detail differs from an empty one

    friend bool operator==(const VornEditorDiagnostic&, const VornEditorDiagnostic&) = default;
};

// The symbol of a severity in line badges and their panel: a white glyph on
// the severity's colour, 12 points.
struct DiagnosticBadgeAppearance {
    QString symbolName;
    EditorFont::Weight weight = EditorFont::Weight::regular;
    EditorColor color;
    friend bool operator==(const DiagnosticBadgeAppearance&, const DiagnosticBadgeAppearance&) = default;
};

// "xmark.octagon.fill" in (237, 34, 57), "exclamationmark.triangle.fill" in
// system yellow, "info.circle.fill" (medium) in system blue.
[[nodiscard]] DiagnosticBadgeAppearance badgeAppearance(DiagnosticSeverity severity);
// The colour of underlines, line bands and badge tints: system red, yellow, blue.
[[nodiscard]] EditorColor severityColor(DiagnosticSeverity severity);

// Errors, then warnings, then information; equal severities keep the host's
// order, so the first diagnostic of a line is its most severe.
[[nodiscard]] std::vector<VornEditorDiagnostic> sortedBySeverity(std::vector<VornEditorDiagnostic> diagnostics);

} // namespace vorn::editor
