/*
 * Maps a diagnostic's severity to its badge and colour, and orders diagnostics by severity. In
 * both mappings info leaves the switch and shares the final return with values outside the
 * enumeration.
 */
#include "VornEditor/Diagnostics/VornEditorDiagnostic.h"

#include <algorithm>

namespace vorn::editor {

DiagnosticBadgeAppearance badgeAppearance(DiagnosticSeverity severity)
{
    using System = EditorColor::System;
    switch (severity) {
    case DiagnosticSeverity::error:
        // The badge has its own fixed red, whereas severityColor returns the named system red.
        return {QStringLiteral("xmark.octagon.fill"), EditorFont::Weight::regular, EditorColor::rgb255(237, 34, 57)};
    case DiagnosticSeverity::warning:
        return {QStringLiteral("exclamationmark.triangle.fill"), EditorFont::Weight::regular,
            EditorColor::named(System::yellow)};
    case DiagnosticSeverity::info:
        break;
    }
    return {QStringLiteral("info.circle.fill"), EditorFont::Weight::medium, EditorColor::named(System::blue)};
}

EditorColor severityColor(DiagnosticSeverity severity)
{
    using System = EditorColor::System;
    switch (severity) {
    case DiagnosticSeverity::error: return EditorColor::named(System::red);
    case DiagnosticSeverity::warning: return EditorColor::named(System::yellow);
    case DiagnosticSeverity::info: break;
    }
    return EditorColor::named(System::blue);
}

std::vector<VornEditorDiagnostic> sortedBySeverity(std::vector<VornEditorDiagnostic> diagnostics)
{
    // The order is that of the enumerators' values, lowest first. The sort is stable, so
    // diagnostics of equal severity keep the order they came in.
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
        [](const VornEditorDiagnostic& a, const VornEditorDiagnostic& b) { return a.severity < b.severity; });
    return diagnostics;
}

} // namespace vorn::editor
