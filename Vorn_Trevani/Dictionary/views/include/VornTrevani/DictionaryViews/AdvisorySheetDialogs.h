#pragma once
// The sheets the advisory centre opens, made from their requests by the
// window's sheet presenter:
// - the advisory sheet: the advisory's symbol, title and description, the
//   values it found with the number of rows holding each (or an error's
//   domain, code and details), and its fix as the default button, which
//   resolves it through the advisory centre manager (one undoable step);
// - the missing-descriptions sheet: what the frame's dictionary still
//   lacks, "Edit Descriptions" (its dictionary tab) and "Generate
//   Descriptions" (disabled: generation comes with the assistant).
//
// Main thread only.

class QDialog;
class QWidget;

namespace vorn {

class Document;
struct AdvisorySheetItem;
struct MissingDescriptionsSheetItem;

[[nodiscard]] QDialog* makeAdvisorySheet(const AdvisorySheetItem& item, Document& document, QWidget* window);
[[nodiscard]] QDialog* makeMissingDescriptionsSheet(const MissingDescriptionsSheetItem& item, Document& document,
    QWidget* window);

} // namespace vorn
