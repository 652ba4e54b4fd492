#pragma once
// The pieces every remote destination sheet shares: the service's logo (40
// px, rounded) beside the title over "Rename the table or specify its
// destination.", and a divider; a semibold caption ("Destination",
// "Preview") in the secondary colour; and the footer with the first problem
// beside the red "xmark.circle.fill" mark, then Cancel and Export (the
// default button).
//
// Main thread only.

#include <QString>
#include <QVariantMap>

#include <optional>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vorn {

class Document;

// The sheet came on screen: the accounts' credentials are read anew (an
// account changed since the project opened takes part) and its screen is
// reported, "Export Frame to <destination> Screen".
void destinationSheetShown(Document& document, const QString& destination);
// An export starts from the sheet: "Frame Exported to <destination>".
void destinationExportStarted(Document& document, const QString& destination, const QVariantMap& properties = {});

// The sheet is never made smaller than 750 × 500, nor than its rows need
// as they change (an explicit minimum alone would let the rows overlap).
void keepLeastSheetSize(QDialog& sheet);

// `logo` names the service's logo (ServiceLogos.h: "Athena", "postgres", …).
void addDestinationSheetHeader(QVBoxLayout& layout, const QString& title, const QString& logo, QDialog& sheet);
[[nodiscard]] QLabel* makeCaption(const QString& text, QDialog& sheet);

struct DestinationSheetFooter {
    QLabel* problemIcon = nullptr;
    QLabel* problem = nullptr;
    QPushButton* exportButton = nullptr;

    // Shows `problem` (none hides the mark) and enables Export by
    // `exportEnabled`: each destination decides which problems disable it.
    void show(const std::optional<QString>& message, bool exportEnabled) const;
};

// Adds the footer to `layout`; Cancel rejects the sheet, Export is left to
// the caller.
[[nodiscard]] DestinationSheetFooter addDestinationSheetFooter(QBoxLayout& layout, QDialog& sheet);

} // namespace vorn
