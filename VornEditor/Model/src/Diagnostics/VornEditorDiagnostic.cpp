#include "VornEditor/Diagnostics/VornEditorDiagnostic.h"

#include <algorithm>

namespace vorn::editor {

std::vector<VornEditorDiagnostic> sortedBySeverity(std::vector<VornEditorDiagnostic> diagnostics)
{
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
        [](const VornEditorDiagnostic& a, const VornEditorDiagnostic& b) { return a.severity < b.severity; });
    return diagnostics;
}

} // namespace vorn::editor
