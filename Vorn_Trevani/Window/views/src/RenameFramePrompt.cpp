/*
 * Asks for a frame's new name in a window-modal dialog and passes the answer on with the document
 * and the item's id. The dialog opens without blocking, so the function returns while it is still
 * on screen and the answer arrives later through the accepted signal.
 */
#include "VornTrevani/WindowViews/RenameFramePrompt.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Window/RenameFrame.h"
#include "VornTrevani/Document/DocumentWindow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

// Returns null, with nothing shown, when the id finds no item or the document has no window to
// attach to. Otherwise the dialog deletes itself on closing, so a caller that keeps the pointer
// must be ready for it to go.
QDialog* promptRenameFrame(Document& document, const Uuid& itemId)
{
    const DocumentItemPtr item = document.item(itemId);
    if (!item)
        return nullptr;
    QWidget* window = document.window() ? document.window()->windowWidget() : nullptr;
    if (!window)
        return nullptr;

    auto* prompt = new QDialog(window);
    prompt->setObjectName(QStringLiteral("RenameFramePrompt"));
    prompt->setWindowModality(Qt::WindowModal);
    prompt->setAttribute(Qt::WA_DeleteOnClose);
    prompt->setWindowTitle(QCoreApplication::translate(renamePromptText::context, renamePromptText::message));
    auto* message = new QLabel(QCoreApplication::translate(renamePromptText::context, renamePromptText::message), prompt);
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    auto* informative = new QLabel(QCoreApplication::translate(renamePromptText::context, renamePromptText::informative), prompt);
    auto* field = new QLineEdit(QString::fromStdString(item->name()), prompt);
    field->setObjectName(QStringLiteral("RenameFrameField"));
    field->setPlaceholderText(QCoreApplication::translate(renamePromptText::context, renamePromptText::placeholder));
    // Read by assistive technology as what it holds, as the placeholder says.
    field->setAccessibleName(QCoreApplication::translate(renamePromptText::context, renamePromptText::placeholder));
    field->setFixedSize(260, 24);
    auto* buttons = new QDialogButtonBox(prompt);
    QPushButton* rename = buttons->addButton(QCoreApplication::translate(renamePromptText::context, renamePromptText::renameButton), QDialogButtonBox::AcceptRole);
    buttons->addButton(QCoreApplication::translate(renamePromptText::context, renamePromptText::cancelButton), QDialogButtonBox::RejectRole);
    // Return in the name field presses this button and so accepts the prompt.
    rename->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, prompt, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, prompt, &QDialog::reject);
    auto* layout = new QVBoxLayout(prompt);
    layout->addWidget(message);
    layout->addWidget(informative);
    layout->addWidget(field);
    layout->addWidget(buttons);

    // The answer may come after the document has gone.
    QPointer<Document> guard(&document);
    // The id is captured rather than the item, so a waiting prompt does not keep the item alive.
    // The field is a child of the prompt and still exists when accepted is emitted.
    QObject::connect(prompt, &QDialog::accepted, prompt, [guard, itemId, field] {
        if (guard)
            answerRenamePrompt(*guard, itemId, field->text());
    });
    prompt->open();
    field->setFocus();
    // With the old name selected, typing replaces it.
    field->selectAll();
    return prompt;
}

} // namespace vorn
