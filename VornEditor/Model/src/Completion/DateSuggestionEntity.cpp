/*
 * Presents an interpreted date as a completion entry: the canonical value in single quotes is both
 * the title's first run and the inserted text, while the readable form appears in the description.
 */
#include "VornEditor/Completion/DateSuggestionEntity.h"

#include "Completion/EntityText.h"

#include <QCoreApplication>

namespace vorn::editor {

StyledText DateSuggestionEntity::attributedTitle(const VornEditorTheme& theme) const
{
    return StyledText()
        .append(u'\'' + suggestion.canonicalValue + u'\'', theme.stringStyle)
        .append(u' ' + QCoreApplication::translate("vorn::editor::CompletionEntities", "Date"), theme.dataTypeStyle);
}

std::optional<StyledText> DateSuggestionEntity::attributedDetail(const VornEditorTheme&) const
{
    return std::nullopt;
}

std::optional<StyledText> DateSuggestionEntity::attributedDescription(const VornEditorTheme& theme) const
{
    // The readable date replaces %1 after translation, so the translated text is looked up by its
    // fixed form.
    return descriptionText(
        QCoreApplication::translate("vorn::editor::CompletionEntities", "Interpreted as %1").arg(suggestion.displayString), theme);
}

std::optional<QString> DateSuggestionEntity::insertionText() const
{
    return u'\'' + suggestion.canonicalValue + u'\'';
}

EditorColor DateSuggestionEntity::iconColor(const VornEditorTheme* theme) const
{
    // A null theme gives red, the same fallback that column values use.
    return theme ? theme->stringStyle.color : EditorColor::named(EditorColor::System::red);
}

} // namespace vorn::editor
