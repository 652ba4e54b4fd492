#include "VornTrevani/ProfileViews/ProfileCaseSheets.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vorn {

namespace {

QString statusText(ProfileCaseRow::Status status)
{
    switch (status) {
    case ProfileCaseRow::Status::completed: return QDialog::tr("Completed");
    case ProfileCaseRow::Status::failed: return QDialog::tr("Failed");
    case ProfileCaseRow::Status::cancelled: return QDialog::tr("Cancelled");
    case ProfileCaseRow::Status::pending: return QDialog::tr("Pending");
    case ProfileCaseRow::Status::notIncluded: break;
    }
    return QDialog::tr("Not Included");
}

QColor statusColor(ProfileCaseRow::Status status)
{
    switch (status) {
    case ProfileCaseRow::Status::completed: return QColor(52, 199, 89);
    case ProfileCaseRow::Status::failed: return QColor(255, 59, 48);
    case ProfileCaseRow::Status::cancelled: return QColor(255, 149, 0);
    case ProfileCaseRow::Status::pending: return QColor(0, 122, 255);
    case ProfileCaseRow::Status::notIncluded: break;
    }
    return QColor(142, 142, 147);
}

QTableWidgetItem* item(const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return cell;
}

QTableWidgetItem* categoryItem(ProfileCaseCategory category)
{
    QTableWidgetItem* cell = item(title(category));
    cell->setForeground(QColor(colorName(category)));
    return cell;
}

QTableWidget* makeTable(QWidget* parent, const QStringList& headers, const QString& accessibleName)
{
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setAlternatingRowColors(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setAccessibleName(accessibleName);
    return table;
}

} // namespace

ProfileCasesDialog::ProfileCasesDialog(const std::vector<ProfileCaseRow>& rows, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProfileCasesSheet"));
    setWindowTitle(tr("Profile Cases"));
    resize(900, 550);
    setMinimumSize(700, 400);
    m_table = makeTable(this, {tr("Case"), tr("Category"), tr("Scope"), tr("Cost"), tr("Status"), tr("Details")},
        tr("Profile cases"));
    m_table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ProfileCaseRow& row = rows[static_cast<size_t>(r)];
        QTableWidgetItem* name = item(row.descriptor.name);
        name->setToolTip(row.descriptor.summary);
        m_table->setItem(r, 0, name);
        m_table->setItem(r, 1, categoryItem(row.descriptor.category));
        m_table->setItem(r, 2, item(title(row.descriptor.dataScope)));
        m_table->setItem(r, 3, item(title(row.descriptor.intensity)));
        QTableWidgetItem* status = item(statusText(row.status));
        status->setForeground(statusColor(row.status));
        m_table->setItem(r, 4, status);
        const QString detail = row.detail ? *row.detail : row.descriptor.exclusionReason.value_or(row.descriptor.summary);
        QTableWidgetItem* details = item(detail);
        details->setToolTip(detail);
        m_table->setItem(r, 5, details);
    }
    m_table->resizeColumnsToContents();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Done"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    layout->addWidget(buttons);
}

ProfileCaseSelectionDialog::ProfileCaseSelectionDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ProfileCaseSelectionSheet"));
    setWindowTitle(tr("Choose Profile Cases"));
    resize(960, 580);
    setMinimumSize(760, 420);
    for (const ProfileCase& profileCase : defaultProfileCases())
        m_types.push_back(profileCase.type);
    const auto rows = ProfileCaseDescriptor::rows(m_types);
    m_table = makeTable(this, {tr("Case"), tr("Category"), tr("Scope"), tr("Cost"), tr("Description")},
        tr("Cases to run"));
    m_table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ProfileCaseDescriptor& row = rows[static_cast<size_t>(r)];
        QTableWidgetItem* name = item(row.name);
        name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
        name->setCheckState(Qt::Checked);
        m_table->setItem(r, 0, name);
        m_table->setItem(r, 1, categoryItem(row.category));
        m_table->setItem(r, 2, item(title(row.dataScope)));
        m_table->setItem(r, 3, item(title(row.intensity)));
        m_table->setItem(r, 4, item(row.summary));
    }
    m_table->resizeColumnsToContents();
    connect(m_table, &QTableWidget::itemChanged, this, [this] { updateRunButton(); });

    auto* selectAll = new QPushButton(tr("Select All"), this);
    auto* selectNone = new QPushButton(tr("Select None"), this);
    connect(selectAll, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(selectNone, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_run = buttons->addButton(tr("Run Profile"), QDialogButtonBox::AcceptRole);
    m_run->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(selectAll);
    bottom->addWidget(selectNone);
    bottom->addStretch(1);
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Choose the cases to run on this frame."), this));
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);
}

std::vector<ProfileCaseType> ProfileCaseSelectionDialog::selectedTypes() const
{
    std::vector<ProfileCaseType> types;
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (m_table->item(r, 0)->checkState() == Qt::Checked)
            types.push_back(m_types[static_cast<size_t>(r)]);
    return types;
}

void ProfileCaseSelectionDialog::setAllChecked(bool checked)
{
    for (int r = 0; r < m_table->rowCount(); ++r)
        m_table->item(r, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void ProfileCaseSelectionDialog::updateRunButton()
{
    m_run->setEnabled(!selectedTypes().empty());
}

} // namespace vorn
