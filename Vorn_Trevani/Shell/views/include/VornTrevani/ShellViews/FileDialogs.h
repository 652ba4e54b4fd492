#pragma once
// The file dialogs of the document controller: where a project is saved,
// renamed or moved to, and which files to open.
//
// Main thread only.

#include "VornTrevani/Shell/SaveLocationChooser.h"

#include <QStringList>

class QWidget;

namespace vorn {

class FileDialogSaveLocations final : public SaveLocationChooser {
public:
    std::optional<QString> chooseLocation(const Document& document, Purpose purpose) override;
};

// The projects and data files the user picks to open (none when cancelled).
[[nodiscard]] QStringList chooseFilesToOpen(QWidget* parent);

} // namespace vorn
