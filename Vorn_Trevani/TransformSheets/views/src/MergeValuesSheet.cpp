/*
 * Merges a set of values or a range into one new value, which is typed or picked from a list.
 * Typing and picking both write to the model first; showState() then reads the model back to show
 * a refusal and to enable or disable the Merge button. Picking also copies the model's text into
 * the field, so the field and the model agree.
 */
#include "VornTrevani/TransformSheetsViews/MergeValuesSheet.h"

#include "SheetLayout.h"

#include "VornTrevani/ControlsViews/TemporalValueTextField.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/TransformSheets/SheetFrame.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

MergeValuesSheet::MergeValuesSheet(Document& document, MergeValuesItem item, QWidget* parent)
    : QDialog(parent)
    , m_document(&document)
    , m_model(std::move(item))
{
    setWindowTitle(tr("Merge values"));
    setObjectName(QStringLiteral("MergeValuesSheet"));
    if (!sheetFrame(document, m_model.item().frameId)) {
        showSheetUnavailable(*this, m_model.title());
        return;
    }
    setMinimumSize(450, 100);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->addWidget(sheetTitle(m_model.title(), this));
    // Exactly one of m_temporal and m_line is made, and later code tests which one exists. Column
    // types with a temporal input mode get the temporal field, the others a plain line.
    if (const auto mode = temporalInputMode(m_model.item().columnType.id)) {
        m_temporal = new TemporalValueTextField(*mode, tr("New value"), this);
        m_temporal->setText(m_model.text());
        layout->addWidget(m_temporal);
        connect(m_temporal, &TemporalValueTextField::textChanged, this, &MergeValuesSheet::textChanged);
    } else {
        m_line = new QLineEdit(m_model.text(), this);
        m_line->setPlaceholderText(tr("New value"));
        m_line->setAccessibleName(tr("New value"));
        layout->addWidget(m_line);
        // textEdited reports the user's typing but not setText(), so filling the line from a
        // chosen row does not come back as typed text.
        connect(m_line, &QLineEdit::textEdited, this, &MergeValuesSheet::textChanged);
    }
    if (!m_model.isRange()) {
        layout->addWidget(sheetSubtitle(tr("or select a value from the list..."), this));
        m_list = new QListWidget(this);
        m_list->setAccessibleName(tr("Values being merged"));
        m_list->setMaximumHeight(200);
        for (const QString& row : m_model.rows())
            m_list->addItem(row);
        layout->addWidget(m_list);
        connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
            // The list reports -1 when no row is current; cast to size_t, that would become a huge
            // index.
            if (row < 0)
                return;
            m_model.selectRow(size_t(row));
            if (m_line)
                m_line->setText(m_model.text());
            if (m_temporal)
                m_temporal->setText(m_model.text());
            showState();
        });
    }
    m_refusal = new QLabel(this);
    m_refusal->setWordWrap(true);
    m_refusal->setStyleSheet(QStringLiteral("color: #d70015;"));
    layout->addWidget(m_refusal);
    m_merge = addSheetButtons(*layout, *this, tr("Merge"));
    connect(m_merge, &QPushButton::clicked, this, [this] {
        if (!m_model.canMerge())
            return;
        // A merge that fails is told by a beep, and the sheet closes all the same.
        if (m_document && !m_model.apply(*m_document))
            QApplication::beep();
        accept();
    });
    // Needs the refusal label and the Merge button, so it runs after both exist; it sets their
    // state for the initial text.
    showState();
    if (m_line)
        m_line->setFocus();
    else
        m_temporal->setFocus();
}

void MergeValuesSheet::textChanged(const QString& text)
{
    // The typed text wins; the row chosen before stays selected.
    m_model.setText(text);
    showState();
}

void MergeValuesSheet::showState()
{
    const std::optional<QString> refusal = m_model.refusal();
    m_refusal->setText(refusal.value_or(QString()));
    m_refusal->setVisible(refusal.has_value());
    m_merge->setEnabled(!refusal);
    // An empty field that stands for null says so in its placeholder. The temporal field keeps the
    // one it was made with.
    if (m_line)
        m_line->setPlaceholderText(m_model.mergesIntoNull() ? QStringLiteral("NULL") : tr("New value"));
}

} // namespace vorn
