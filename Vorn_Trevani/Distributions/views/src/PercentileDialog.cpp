#include "VornTrevani/DistributionsViews/PercentileDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

PercentileDialog::PercentileDialog(std::function<void(double)> onConfirm, QWidget* parent)
    : QDialog(parent)
    , m_onConfirm(std::move(onConfirm))
{
    setObjectName(QStringLiteral("PercentileDialog"));
    setWindowTitle(tr("Add Percentile"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    auto* title = new QLabel(tr("Add Percentile"), this);
    QFont headline = title->font();
    headline.setBold(true);
    title->setFont(headline);
    auto* hint = new QLabel(tr("Select a value from 1 to 99."), this);
    hint->setForegroundRole(QPalette::PlaceholderText);
    // The list of all 99, and a number typed over it: an editable picker
    // drops a list of a dozen rows below itself (a plain one, opened as a
    // screen-high list centred on its choice, moved its rows under the
    // pointer and took no typed number).
    m_picker = new QComboBox(this);
    m_picker->setAccessibleName(tr("Percentile"));
    m_picker->setEditable(true);
    m_picker->setInsertPolicy(QComboBox::NoInsert);
    m_picker->setMaxVisibleItems(12);
    m_picker->setValidator(new QIntValidator(1, 99, m_picker));
    for (int percentile = 1; percentile <= 99; ++percentile)
        m_picker->addItem(QString::number(percentile), percentile);
    m_picker->setCurrentIndex(98);
    auto* form = new QFormLayout;
    form->addRow(tr("Percentile"), m_picker);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* add = buttons->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
    add->setDefault(true);
    // Only a whole number from 1 to 99 can be added.
    connect(m_picker, &QComboBox::editTextChanged, add, [this, add] { add->setEnabled(typedPercentile().has_value()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        const double chosen = selectedPercentile();
        if (m_onConfirm)
            m_onConfirm(chosen);
        accept();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(hint, 0, Qt::AlignHCenter);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setFixedWidth(290);
}

std::optional<int> PercentileDialog::typedPercentile() const
{
    bool whole = false;
    const int typed = m_picker->currentText().trimmed().toInt(&whole);
    return whole && typed >= 1 && typed <= 99 ? std::optional(typed) : std::nullopt;
}

double PercentileDialog::selectedPercentile() const
{
    return typedPercentile().value_or(m_picker->currentData().toInt());
}

void PercentileDialog::done(int result)
{
    // The picker's list goes with the dialog, never outliving it.
    m_picker->hidePopup();
    QDialog::done(result);
}

} // namespace vorn
