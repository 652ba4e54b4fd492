#pragma once
// The pieces every remote destination sheet shares: the title over "Rename
// the table or specify its destination." and a divider; a semibold caption
// ("Destination", "Preview"); and the footer with the first problem beside
// a red mark, then Cancel and Export (the default button).
//
// Main thread only.

#include <QString>

#include <optional>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vorn {

void addDestinationSheetHeader(QVBoxLayout& layout, const QString& title, QDialog& sheet);
[[nodiscard]] QLabel* makeCaption(const QString& text, QDialog& sheet);

struct DestinationSheetFooter {
    QLabel* problemIcon = nullptr;
    QLabel* problem = nullptr;
    QPushButton* exportButton = nullptr;

    // Shows `problem` (none hides the mark) and enables Export only when
    // there is none and `canExport`.
    void show(const std::optional<QString>& message, bool canExport) const;
};

// Adds the footer to `layout`; Cancel rejects the sheet, Export is left to
// the caller.
[[nodiscard]] DestinationSheetFooter addDestinationSheetFooter(QBoxLayout& layout, QDialog& sheet);

} // namespace vorn
