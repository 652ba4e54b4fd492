#include "VornTrevani/AccountsViews/AwsProfileImportSheet.h"

#include "VornTrevani/AccountsViews/AccountStatusLook.h"
#include "VornTrevani/AccountsViews/FixedRowHeightDelegate.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace vorn {

AwsProfileImportSheet::AwsProfileImportSheet(const QString& credentialsFile, const QString& configFile, QWidget* parent)
    : QDialog(parent)
    , m_model(new AwsProfileImportModel(this))
    , m_list(new QListView(this))
    , m_warning(new QLabel(AwsProfileImportModel::expiryWarningText(), this))
    , m_problem(new QLabel(this))
    , m_import(new QPushButton(tr("Import"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("awsProfileImportSheet"));
    setWindowTitle(tr("Import Credentials from AWS Profile"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(420);

    auto* title = new QLabel(tr("Import Credentials from AWS Profile"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 15.0 / 13.0);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    auto* subtitle = new QLabel(tr("Choose which profile's credentials you'd like Vorn Trevani to import"), this);
    subtitle->setWordWrap(true);
    for (QLabel* label : {subtitle, m_warning, m_problem}) {
        useSmallFont(*label);
        useSecondaryText(*label);
        label->setWordWrap(true);
    }
    m_warning->setObjectName(QStringLiteral("expiryWarning"));
    m_problem->setObjectName(QStringLiteral("problem"));

    m_list->setModel(m_model);
    m_list->setItemDelegate(new FixedRowHeightDelegate(m_list));
    m_list->setObjectName(QStringLiteral("profiles"));
    m_list->setAccessibleName(tr("AWS profiles"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFixedHeight(180);
    m_import->setObjectName(QStringLiteral("import"));
    m_import->setDefault(true);
    m_cancel->setAutoDefault(false);

    // The warning has its line between the list and the buttons, kept while
    // hidden so the sheet does not jump as the selection moves.
    QSizePolicy keepsItsPlace = m_warning->sizePolicy();
    keepsItsPlace.setRetainSizeWhenHidden(true);
    m_warning->setSizePolicy(keepsItsPlace);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_import);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    column->addWidget(title);
    column->addSpacing(4);
    column->addWidget(subtitle);
    column->addSpacing(12);
    column->addWidget(m_list);
    column->addSpacing(12);
    column->addWidget(m_warning);
    column->addWidget(m_problem);
    column->addSpacing(12);
    column->addLayout(buttons);

    connect(m_model, &AwsProfileImportModel::stateChanged, this, &AwsProfileImportSheet::refresh);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) { m_model->select(current.isValid() ? current.row() : -1); });
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (m_list->selectionModel()->selectedRows().isEmpty())
            m_model->select(-1);
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_import, &QPushButton::clicked, this, [this] {
        if (const std::optional<AwsImportableProfile> profile = m_model->selectedProfile()) {
            emit profileChosen(*profile);
            accept();
        }
    });
    m_model->load(credentialsFile, configFile);
    refresh();
}

void AwsProfileImportSheet::refresh()
{
    const int row = m_model->selectedRow();
    if (row >= 0 && m_list->currentIndex().row() != row)
        m_list->setCurrentIndex(m_model->index(row, 0));
    m_import->setEnabled(m_model->isImportEnabled());
    m_warning->setVisible(m_model->isExpiryWarningVisible());
    m_problem->setText(m_model->problemText());
    m_problem->setVisible(!m_model->problemText().isEmpty());
}

} // namespace vorn
