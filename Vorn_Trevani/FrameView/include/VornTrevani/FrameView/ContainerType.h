#pragma once
// Where a frame view stands: a canvas element, a document tab, the detail
// pane of the change history or its timeline-edit preview. The raw value is
// the case's own name and is part of the ids of a view's split areas.

#include <QString>

#include <optional>

namespace vorn {

enum class ContainerType { Canvas, Tab, ChangeHistoryDetail, TimelineEdit };

[[nodiscard]] QString containerTypeName(ContainerType type);
// Exact, case-sensitive match of a raw value.
[[nodiscard]] std::optional<ContainerType> containerTypeFromRawValue(const QString& text);

} // namespace vorn
