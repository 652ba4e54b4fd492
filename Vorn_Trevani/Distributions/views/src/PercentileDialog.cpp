#include "VornTrevani/DistributionsViews/PercentileDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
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
    m_picker = new QComboBox(this);
    m_picker->setAccessibleName(tr("Percentile"));
    for (int percentile = 1; percentile <= 99; ++percentile)
        m_picker->addItem(QString::number(percentile), percentile);
    m_picker->setCurrentIndex(98);
    auto* form = new QFormLayout;
    form->addRow(tr("Percentile"), m_picker);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QDialogButtonBox::Cancel);
    QPushButton* add = buttons->addButton(tr("Add"), QDialogButtonBox::AcceptRole);
    add->setDefault(true);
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

double PercentileDialog::selectedPercentile() const
{
    return m_picker->currentData().toDouble();
}

} // namespace vorn
