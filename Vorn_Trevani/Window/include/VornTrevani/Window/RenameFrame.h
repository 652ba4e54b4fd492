#pragma once
// The answer to the rename prompt of a document item (a frame in practice):
// the entered text is trimmed of spaces and tabs at both ends; an empty text
// or the item's current name changes nothing. Otherwise the rename goes
// through the document's items manager with the document's undo manager
// ("Rename Frame" is tracked first), and a name the items manager refuses
// becomes the title of a one-button alert of the document.
//
// Main thread only.

#include <VornCore/Foundation/Uuid.h>

#include <QString>

namespace vorn {

class Document;

// The prompt's texts.
namespace renamePromptText {
inline constexpr const char* message = "Rename Frame";
inline constexpr const char* informative = "Enter a new name for this frame:";
inline constexpr const char* renameButton = "Rename";
inline constexpr const char* cancelButton = "Cancel";
inline constexpr const char* placeholder = "Frame name";
} // namespace renamePromptText

// Spaces and tabs off both ends (line breaks stay).
[[nodiscard]] QString trimmedName(const QString& text);

// The user pressed "Rename" with `text` in the field.
void answerRenamePrompt(Document& document, const Uuid& itemId, const QString& text);

} // namespace vorn
