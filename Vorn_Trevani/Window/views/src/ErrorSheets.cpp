#include "VornTrevani/WindowViews/ErrorSheets.h"

#include "VornTrevani/ControlsViews/AlertSheet.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Window/ErrorSheetModel.h"

#include <QPushButton>

namespace vorn {

ErrorSheets::ErrorSheets(Document& document, QWidget* window)
    : QObject(window)
    , m_document(&document)
    , m_window(window)
{
    connect(document.sheetsManager(), &DocumentSheetsManager::sheetErrorItemChanged, this,
            &ErrorSheets::errorItemDidChange);
}

ErrorSheets::~ErrorSheets()
{
    if (m_alert)
        m_alert->deleteLater();
}

void ErrorSheets::errorItemDidChange()
{
    dismissMessageBox(m_alert, this);
    if (!m_document || !m_window)
        return;
    const std::optional<SheetErrorItem>& item = m_document->sheetsManager()->sheetErrorItem();
    if (!item)
        return;
    auto* box = new QMessageBox(m_window);
    box->setObjectName(QStringLiteral("ErrorSheet"));
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Critical);
    box->setText(errorSheetTitle(*item));
    if (const std::optional<QString> message = errorSheetMessage(*item))
        box->setInformativeText(*message);
    for (const ErrorSheetButton& button : errorSheetButtons(*item)) {
        // The divider before "Cancel" is the gap QMessageBox leaves between
        // its action buttons and its rejecting one.
        const QMessageBox::ButtonRole role =
            button.action == ErrorSheetAction::cancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        QPushButton* push = box->addButton(button.title, role);
        push->setEnabled(button.enabled);
        const ErrorSheetAction action = button.action;
        connect(push, &QPushButton::clicked, this, [this, action] {
            if (m_document)
                performErrorSheetAction(*m_document, action);
        });
    }
    m_alert = box;
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (m_alert == box)
            m_alert = nullptr;
        box->deleteLater();
    });
    box->open();
}

} // namespace vorn
