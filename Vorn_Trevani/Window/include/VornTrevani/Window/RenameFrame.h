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
#include <QtGlobal>

namespace vorn {

class Document;

// The prompt's texts, untranslated (the prompt translates them in the
// context `renamePromptText::context`).
namespace renamePromptText {
inline constexpr const char* context = "vorn::RenamePrompt";
inline constexpr const char* message = QT_TRANSLATE_NOOP("vorn::RenamePrompt", "Rename Frame");
inline constexpr const char* informative = QT_TRANSLATE_NOOP("vorn::RenamePrompt", "Enter a new name for this frame:");
inline constexpr const char* renameButton = QT_TRANSLATE_NOOP("vorn::RenamePrompt", "Rename");
inline constexpr const char* cancelButton = QT_TRANSLATE_NOOP("vorn::RenamePrompt", "Cancel");
inline constexpr const char* placeholder = QT_TRANSLATE_NOOP("vorn::RenamePrompt", "Frame name");
} // namespace renamePromptText

// Spaces and tabs off both ends (line breaks stay).
[[nodiscard]] QString trimmedName(const QString& text);

// The user pressed "Rename" with `text` in the field.
void answerRenamePrompt(Document& document, const Uuid& itemId, const QString& text);

} // namespace vorn
