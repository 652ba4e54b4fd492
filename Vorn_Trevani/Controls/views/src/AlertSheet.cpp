#include "VornTrevani/ControlsViews/AlertSheet.h"

#include "VornTrevani/Document/DocumentSheetsManager.h"

#include <QPushButton>

namespace vorn {

void dismissMessageBox(QPointer<QMessageBox>& box, QObject* owner)
{
    if (!box)
        return;
    QMessageBox* previous = box;
    box = nullptr;
    previous->disconnect(owner);
    previous->close();
    previous->deleteLater();
}

AlertSheet::AlertSheet(DocumentSheetsManager& sheetsManager, QWidget* window)
    : QObject(window)
    , m_sheetsManager(&sheetsManager)
    , m_window(window)
{
    connect(&sheetsManager, &DocumentSheetsManager::sheetAlertItemChanged, this, &AlertSheet::alertItemDidChange);
}

AlertSheet::~AlertSheet()
{
    if (m_alert)
        m_alert->deleteLater();
}

void AlertSheet::alertItemDidChange()
{
    // A new item replaces the alert on screen; a cleared one closes it.
    dismissMessageBox(m_alert, this);
    if (!m_sheetsManager || !m_window)
        return;
    const std::optional<SheetAlertItem>& item = m_sheetsManager->sheetAlertItem();
    if (!item)
        return;
    auto* box = new QMessageBox(m_window);
    box->setObjectName(QStringLiteral("AlertSheet"));
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Warning);
    box->setText(QString::fromStdString(item->title));
    if (item->message)
        box->setInformativeText(QString::fromStdString(*item->message));
    box->addButton(tr("OK"), QMessageBox::AcceptRole);
    m_alert = box;
    const Uuid id = item->id;
    connect(box, &QMessageBox::finished, this, [this, box, id] {
        if (m_alert == box)
            m_alert = nullptr;
        box->deleteLater();
        // Only the alert of the item still requested clears it.
        if (m_sheetsManager && m_sheetsManager->sheetAlertItem() && m_sheetsManager->sheetAlertItem()->id == id)
            m_sheetsManager->setSheetAlertItem(std::nullopt);
    });
    box->open();
}

} // namespace vorn
