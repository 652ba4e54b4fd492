/*
 * Builds the dialog that asks for a chart's name before it goes onto the canvas. All the work is
 * in the constructor: it fills the field with the suggested name, wires the buttons to accept and
 * reject, and turns acceptance into nameChosen.
 */
#include "VornTrevani/ExplorationViews/AddChartToCanvasSheet.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

AddChartToCanvasSheet::AddChartToCanvasSheet(const QString& name, QWidget* parent)
    : QDialog(parent)
    , m_message(new QLabel(tr("Add Chart to Canvas"), this))
    , m_informative(new QLabel(tr("Enter a name for the new chart:"), this))
    , m_name(new QLineEdit(name, this))
    , m_add(nullptr)
    , m_cancel(nullptr)
{
    setObjectName(QStringLiteral("AddChartToCanvasSheet"));
    setWindowTitle(tr("Add Chart to Canvas"));
    setWindowModality(Qt::WindowModal);

    QFont bold = m_message->font();
    bold.setBold(true);
    m_message->setFont(bold);
    m_message->setObjectName(QStringLiteral("AddChartToCanvasMessage"));
    m_informative->setObjectName(QStringLiteral("AddChartToCanvasInformative"));
    m_informative->setWordWrap(true);

    m_name->setObjectName(QStringLiteral("AddChartToCanvasName"));
    m_name->setFixedSize(fieldWidth, fieldHeight);
    m_name->setPlaceholderText(tr("Chart name"));
    m_name->setAccessibleName(tr("Chart name"));
    // The suggested name starts selected, so typing replaces it and Return alone keeps it.
    m_name->selectAll();

    auto* buttons = new QDialogButtonBox(this);
    m_add = buttons->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
    m_cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_add->setDefault(true);
    m_add->setAutoDefault(true);
    // Without this, Cancel would become the default button on taking the focus, and Return would
    // then cancel instead of add.
    m_cancel->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Hangs on accepted, not on the Add button, so every way of accepting reports the name. The
    // text goes out as typed, untrimmed and possibly empty; rejecting emits nothing.
    connect(this, &QDialog::accepted, this, [this] { emit nameChosen(m_name->text()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(6);
    layout->addWidget(m_message);
    layout->addWidget(m_informative);
    layout->addSpacing(6);
    layout->addWidget(m_name);
    layout->addSpacing(10);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The field takes the keys from the start: Return adds, Escape cancels.
    m_name->setFocus(Qt::OtherFocusReason);
}

} // namespace vorn
