/*
 * Builds the sheet that splits one column at a separator into several, with a preview that follows
 * the input. The fields write into the model, and the model's signals drive the spinner and
 * showPreview(). The first preview is asked for when the sheet is first shown, by which time the
 * constructor has connected those signals. Split applies the model and then closes the sheet.
 */
#include "VornTrevani/TransformSheetsViews/SplitColumnSheet.h"

#include "SheetLayout.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/ExportViews/ExportDataFramePreview.h"
#include "VornTrevani/TransformSheets/SplitColumnSheetModel.h"

#include <QCheckBox>

#include <algorithm>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vorn {

SplitColumnSheet::SplitColumnSheet(Document& document, SplitColumnItem item, QWidget* parent)
    : QDialog(parent)
    , m_document(&document)
    , m_model(new SplitColumnSheetModel(document, item, this))
{
    setWindowTitle(tr("Split Column"));
    setObjectName(QStringLiteral("SplitColumnSheet"));
    setMinimumSize(600, 400);
    setMaximumSize(800, 800);
    resize(600, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    // `item` is still read here, so it must not be moved into the model above.
    layout->addWidget(sheetTitle(tr("Split \"%1\" into multiple columns").arg(QString::fromStdString(item.column)), this));
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);
    layout->addStretch();

    auto* form = new QFormLayout;
    m_separator = new QLineEdit(QString::fromStdString(m_model->separator()), this);
    m_separator->setAccessibleName(tr("Separator"));
    form->addRow(tr("Separator"), m_separator);
    m_count = new QSpinBox(this);
    m_count->setRange(SplitColumnSheetModel::minColumns, SplitColumnSheetModel::maxColumns);
    m_count->setValue(m_model->numberOfColumns());
    m_count->setAccessibleName(tr("Number of columns"));
    form->addRow(tr("Number of columns: "), m_count);
    layout->addLayout(form);
    layout->addStretch();

    auto* previewTitle = new QHBoxLayout;
    // A small heading that names the table; it goes with the table.
    m_previewLabel = new QLabel(tr("Preview"), this);
    QFont font = m_previewLabel->font();
    font.setWeight(QFont::DemiBold);
    // A font sized in pixels reports a point size of -1, and setPointSizeF() needs a value above
    // 0. A 13-point font becomes 11; one of 4 points or less is left alone.
    if (font.pointSizeF() > 4)
        font.setPointSizeF(font.pointSizeF() - 2);
    m_previewLabel->setFont(font);
    m_previewLabel->setForegroundRole(QPalette::PlaceholderText);
    m_previewLabel->setVisible(false);
    previewTitle->addWidget(m_previewLabel);
    m_spinner = new QProgressBar(this);
    // An empty range turns the bar into a busy indicator with no percentage.
    m_spinner->setRange(0, 0);
    m_spinner->setMaximumWidth(80);
    m_spinner->setMaximumHeight(8);
    m_spinner->setTextVisible(false);
    m_spinner->setAccessibleName(tr("Computing the preview"));
    m_spinner->setVisible(false);
    previewTitle->addWidget(m_spinner);
    previewTitle->addStretch();
    layout->addLayout(previewTitle);
    m_noPreview = new QLabel(tr("No data to preview..."), this);
    m_noPreview->setAlignment(Qt::AlignCenter);
    m_noPreview->setFixedHeight(150);
    m_noPreview->setFrameShape(QFrame::StyledPanel);
    m_noPreview->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_noPreview);
    m_previewTable = new ExportDataFramePreview(nullptr, SplitColumnSheetModel::maxPreviewRows, this);
    m_previewTable->setAccessibleName(tr("Preview"));
    m_previewTable->setMinimumHeight(150);
    m_previewTable->setVisible(false);
    // The factor 1 outweighs the plain stretches above, which have 0, so a visible table takes the
    // spare height as the sheet grows.
    layout->addWidget(m_previewTable, 1);

    auto* bottom = new QHBoxLayout;
    m_trim = new QCheckBox(tr("Trim whitespace after split"), this);
    m_trim->setChecked(m_model->autoTrim());
    bottom->addWidget(m_trim);
    layout->addLayout(bottom);
    // The buttons join the check box's line instead of getting a row of their own.
    m_split = addSheetButtons(*bottom, *this, tr("Split"));

    // The fields took their starting values from the model before these connections, so opening
    // the sheet does not write those values back. Only the separator's change refreshes the Split
    // button here.
    connect(m_separator, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->setSeparator(text.toStdString());
        m_split->setEnabled(m_model->canSplit());
    });
    connect(m_count, &QSpinBox::valueChanged, this, [this](int count) { m_model->setNumberOfColumns(count); });
    connect(m_trim, &QCheckBox::toggled, this, [this](bool on) { m_model->setAutoTrim(on); });
    connect(m_model, &SplitColumnSheetModel::loadingChanged, m_spinner, &QWidget::setVisible);
    connect(m_model, &SplitColumnSheetModel::previewChanged, this, &SplitColumnSheet::showPreview);
    connect(m_split, &QPushButton::clicked, this, [this] {
        // A refused split leaves the sheet open with its input; accept() is reached only after
        // apply().
        if (!m_model->canSplit())
            return;
        m_model->apply();
        accept();
    });
    m_split->setEnabled(m_model->canSplit());
    m_separator->setFocus();
}

// A dialog can be shown more than once. m_shown keeps the preview request and the tracked screen
// event to the first time.
void SplitColumnSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_separator->setFocus();
    m_model->refreshPreview();
    if (m_document)
        m_document->services().track(QStringLiteral("Split Column Screen"));
}

// A null preview means there is nothing to show: the table and its heading hide together and the
// message takes their place. The smaller row count is chosen in 64 bits and only then narrowed to
// int, so a huge frame cannot overflow it; a preview of 3 rows passes 3 if the limit is not lower.
void SplitColumnSheet::showPreview()
{
    const std::shared_ptr<const OldMaterializedFrame>& preview = m_model->preview();
    m_previewTable->setPreview(preview,
        preview ? int(std::min<int64_t>(preview->nRows(), SplitColumnSheetModel::maxPreviewRows)) : 0);
    m_previewTable->setVisible(preview != nullptr);
    m_previewLabel->setVisible(preview != nullptr);
    m_noPreview->setVisible(preview == nullptr);
}

} // namespace vorn
