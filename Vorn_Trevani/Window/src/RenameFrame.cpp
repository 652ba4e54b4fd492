/*
 * Turns the answer to a rename prompt into a rename of the document item. The text is trimmed
 * first, so blanks around an unchanged name count as no change. A real change is tracked and
 * passed to the items manager, whose refusal is shown as an alert.
 */
#include "VornTrevani/Window/RenameFrame.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentItemsManager.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"

#include <optional>
#include <string>

namespace vorn {

QString trimmedName(const QString& text)
{
    const auto isBlank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    // Stopping at start keeps the length from going negative: for three spaces both indices end at
    // 3 and the result is empty.
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

void answerRenamePrompt(Document& document, const Uuid& itemId, const QString& text)
{
    const DocumentItemPtr item = document.item(itemId);
    if (!item)
        return;
    const QString name = trimmedName(text);
    if (name.isEmpty() || name.toStdString() == item->name())
        return;
    document.services().track(QStringLiteral("Rename Frame"));
    const std::optional<std::string> error =
        document.itemsManager()->renameItem(itemId, name.toStdString(), &document.undoManager());
    if (error)
        document.sheetsManager()->request(SheetAlertItem(*error));
}

} // namespace vorn
