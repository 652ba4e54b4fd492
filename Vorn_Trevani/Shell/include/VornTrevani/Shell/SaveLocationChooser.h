#pragma once
// How the document controller asks the user where a project goes: a save
// dialog limited to project files, a new name, or a folder. The window layer
// implements it with file dialogs; tests answer from a script.
//
// Main thread only.

#include <QString>

#include <optional>

namespace vorn {

class Document;

class SaveLocationChooser {
public:
    enum class Purpose {
        save,   // the first save of an untitled project: a file path
        saveAs, // a copy under a new path: a file path
        rename, // a new file name in the same folder: a file path
        moveTo, // another folder: a folder path
    };

    virtual ~SaveLocationChooser() = default;

    // The chosen path; none when the user cancelled.
    [[nodiscard]] virtual std::optional<QString> chooseLocation(const Document& document, Purpose purpose) = 0;
};

} // namespace vorn
