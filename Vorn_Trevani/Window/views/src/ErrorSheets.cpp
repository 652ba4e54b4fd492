/*
 * Builds the window-modal message box that reports one sheet error. Its title, message, details
 * and buttons come from the error-sheet model, and a click hands the chosen action back to that
 * model together with the document. The box is returned without being opened, so showing it is
 * left to the caller.
 */
#include "VornTrevani/WindowViews/ErrorSheets.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Window/ErrorSheetModel.h"

#include <QPointer>
#include <QPushButton>

namespace vorn {

QMessageBox* makeErrorSheet(const SheetErrorItem& item, Document& document, QWidget* window)
{
    auto* box = new QMessageBox(window);
    box->setObjectName(QStringLiteral("ErrorSheet"));
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Critical);
    box->setText(errorSheetTitle(item));
    if (const std::optional<QString> message = errorSheetMessage(item))
        box->setInformativeText(*message);
    if (const std::optional<QString> details = errorSheetDetails(item))
        box->setDetailedText(*details);
    // The box can outlive the document, so a click does nothing once the guard is null. The
    // handlers copy the item and the action, since both references end before a click can come.
    const QPointer<Document> guard(&document);
    for (const ErrorSheetButton& button : errorSheetButtons(item)) {
        // The divider before "Cancel" is the gap QMessageBox leaves between
        // its action buttons and its rejecting one.
        const QMessageBox::ButtonRole role =
            button.action == ErrorSheetAction::cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        QPushButton* push = box->addButton(button.title, role);
        push->setEnabled(button.enabled);
        const ErrorSheetAction action = button.action;
        QObject::connect(push, &QPushButton::clicked, box, [guard, item, action] {
            if (guard)
                performErrorSheetAction(*guard, item, action);
        });
    }
    return box;
}

} // namespace vorn
