#pragma once
// Carries the core's definition of a language into the editor: every editor
// host builds the core language, converts it here and gives the result to a
// new editor, which keeps it for its lifetime. No serialised form crosses;
// the editor's values are built directly.
//
// Field by field, every list in the core's order and count: keywords become
// LanguageKeywords; parameters keep name and type (as dataType) with an empty
// description; a function's return type is always present (an empty core
// text stays an empty text); documentation texts and data-type examples are
// not carried, so the editor's documentation is empty. Pure; any thread.

#include <VornCore/Language/VornEditorLanguage.h>
#include <VornEditor/Language/VornEditorLanguage.h>

namespace vorn {

[[nodiscard]] editor::VornEditorLanguage asEditorLanguage(const VornEditorLanguage& core);

} // namespace vorn
