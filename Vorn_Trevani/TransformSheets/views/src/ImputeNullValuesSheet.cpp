/*
 * Asks for one value and puts it in place of a column's nulls. The column's type decides which
 * input is shown, and each change of that input decides whether the Impute button is enabled.
 * Nothing reaches the document until the button is clicked, and cancelling leaves it as it was.
 */
#include "VornTrevani/TransformSheetsViews/ImputeNullValuesSheet.h"

#include "SheetLayout.h"

#include "VornTrevani/ControlsViews/DatabaseValueInput.h"
#include "VornTrevani/TransformSheets/ImputeNullValuesSheetModel.h"
#include "VornTrevani/TransformSheets/SheetFrame.h"

#include "VornTrevani/Document/Document.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

ImputeNullValuesSheet::ImputeNullValuesSheet(Document& document, ImputeNullValuesItem item, QWidget* parent)
    : QDialog(parent)
    , m_document(&document)
    , m_item(std::move(item))
{
    setWindowTitle(tr("Impute null values"));
    setObjectName(QStringLiteral("ImputeNullValuesSheet"));
    if (!sheetFrame(document, m_item.dataFrameId)) {
        showSheetUnavailable(*this, tr("Impute null values"));
        return;
    }
    auto* layout = new QVBoxLayout(this);
    // The content is 450 wide; the standard margins go around it.
    const QMargins margins = layout->contentsMargins();
    // The margins are read from the layout already set on the dialog; with 11 on each side the
    // width would be 472.
    setFixedWidth(450 + margins.left() + margins.right());
    layout->setSpacing(30);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(5);
    titles->addWidget(sheetTitle(tr("Impute null values"), this));
    titles->addWidget(sheetSubtitle(tr("Replace all null values with a specific value."), this));
    layout->addLayout(titles);
    m_input = new DatabaseValueInput(m_item.columnType, false, this);
    layout->addWidget(m_input);
    m_impute = addSheetButtons(*layout, *this, tr("Impute"));
    // The input reports only changes, so the button starts disabled and waits for the first one
    // that canImpute() accepts.
    m_impute->setEnabled(false);
    connect(m_input, &DatabaseValueInput::changed, this, [this] { m_impute->setEnabled(canImpute(m_input->input())); });
    connect(m_impute, &QPushButton::clicked, this, [this] {
        if (!canImpute(m_input->input()))
            return;
        if (m_document)
            applyImputeNullValues(*m_document, m_item, m_input->input());
        accept();
    });
    m_input->setFocus();
}

} // namespace vorn
