/*
 * Wraps the source grid in a dialog that turns a chosen source into the next import sheet.
 * SourcePickerView owns the picker and joins it to the filter field, the grid and the buttons;
 * SourceImportSheet puts that view in a window and listens for the outcome. Next, Return and a
 * double-click all go through the picker, whose chosen signal leads to handleSelection(). There
 * the sheet closes before the document's sheets manager is asked for the next one.
 */
#include "VornTrevani/ImportViews/SourceImportSheet.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/ImportViews/SourceImportCollectionView.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

SourcePickerView::SourcePickerView(const QString& title, std::optional<FlowSourceLocation> exportSourceLocation,
    SourcePickerEnvironment environment, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SourcePicker"));
    // Created before the grid, which takes a reference to it.
    m_picker = new SourcePicker(exportSourceLocation, std::move(environment), this);

    m_title = new QLabel(title, this);
    QFont titleFont = m_title->font();
    // Comes to 13.965 points (14 × 0.75 = 10.5, then × 1.33), hence the setter that takes a
    // fraction.
    titleFont.setPointSizeF(14 * 0.75 * 1.33);
    m_title->setFont(titleFont);
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("SourcePickerFilter"));
    m_filter->setPlaceholderText(tr("Filter"));
    m_filter->setAccessibleName(tr("Filter sources"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setFixedWidth(150);
    m_grid = new SourceImportCollectionView(*m_picker, this);

    m_cancel = new QPushButton(tr("Cancel"), this);
    // Buttons in a dialog are auto-default, so a focused Cancel would otherwise take Return away
    // from Next.
    m_cancel->setAutoDefault(false);
    m_cancel->setFixedWidth(98);
    m_next = new QPushButton(tr("Next"), this);
    m_next->setObjectName(QStringLiteral("SourcePickerNext"));
    // Return anywhere in the sheet presses Next while it is enabled.
    m_next->setDefault(true);
    m_next->setFixedWidth(98);

    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(m_title);
    top->addStretch(1);
    top->addWidget(m_filter);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    bottom->addWidget(m_cancel);
    bottom->addStretch(1);
    bottom->addWidget(m_next);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);

    connect(m_filter, &QLineEdit::textChanged, m_picker, &SourcePicker::applyFilter);
    connect(m_next, &QPushButton::clicked, m_picker, &SourcePicker::confirmSelection);
    connect(m_cancel, &QPushButton::clicked, this, &SourcePickerView::cancelled);
    connect(m_picker, &SourcePicker::stateChanged, this, &SourcePickerView::updateNextButton);
    // The request goes out empty because this view has no account services; SourceImportSheet
    // ignores it and builds its own from the picker.
    connect(m_grid, &SourceImportCollectionView::connectAccountRequested, this, [this] {
        emit connectAccountRequested(ConnectAccountRequest{});
    });
    // The connection above reports later changes, so the button's first state is set by hand.
    updateNextButton();
}

void SourcePickerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // exchange() returns the old value: false on the first show, which goes on, and true on later
    // ones, which leave the focus and selection alone.
    if (std::exchange(m_shownOnce, true))
        return;
    // Once shown: the filter takes the keyboard, then the remembered tile
    // is selected.
    QTimer::singleShot(0, this, [this] {
        m_filter->setFocus(Qt::OtherFocusReason);
        m_picker->selectInitialItem();
    });
}

void SourcePickerView::updateNextButton()
{
    m_next->setEnabled(m_picker->isNextEnabled());
}

SourceImportSheet::SourceImportSheet(
    Document& document, SourcePickerEnvironment environment, ConnectAccountServices accounts, QWidget* parent)
    : QDialog(parent)
    , m_document(&document)
    , m_accounts(std::move(accounts))
{
    setObjectName(QStringLiteral("SourceImportSheet"));
    setWindowTitle(tr("Import Data"));
    m_view = new SourcePickerView(tr("Choose a location to import data:"), std::nullopt, std::move(environment), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    resize(600, 400);
    connect(m_view, &SourcePickerView::cancelled, this, &QDialog::reject);
    connect(&m_view->picker(), &SourcePicker::chosen, this, &SourceImportSheet::handleSelection);
    connect(m_view, &SourcePickerView::connectAccountRequested, this, [this] {
        // The callback is optional; without one the button does nothing here.
        if (m_accounts.showExternalAccounts)
            m_accounts.showExternalAccounts(m_view->picker().connectAccountRequest(m_accounts.accountsOfType));
    });
    if (m_document)
        m_document->services().track(QStringLiteral("Source Import Sheet Screen"));
}

// The event is still passed to QDialog, which needs it for its own handling.
bool SourceImportSheet::event(QEvent* event)
{
    // Back from the settings window: an account connected there counts now.
    if (event->type() == QEvent::WindowActivate)
        m_view->picker().refresh();
    return QDialog::event(event);
}

// A category with no import request leaves the sheet open. The request is worked out before
// accept(), while the item is certain to be there.
void SourceImportSheet::handleSelection(const SourcePickerItem& item)
{
    const SheetRequestPtr next = importRequestFor(item.category);
    if (!next)
        return;
    // A local copy for the lambda, which may run after this sheet is gone.
    QPointer<Document> document = m_document;
    // This sheet closes first; the next one is asked for on the next turn,
    // when the window is free to show it.
    accept();
    // The document is the timer's context, so the request outlives the sheet but is dropped if the
    // document is destroyed first.
    QTimer::singleShot(0, document.data(), [document, next] {
        if (document)
            document->sheetsManager()->request(next);
    });
}

} // namespace vorn
