#include "VornTrevani/ExportViews/BigQueryExportSheet.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Export/FrameExportStart.h"
#include "VornTrevani/ExportViews/FramePreviewTable.h"

#include <VornCore/Export/RemoteExportConfigs.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <iostream>

namespace vorn {

namespace {

void fill(QComboBox* picker, const std::vector<QString>& names)
{
    const QSignalBlocker blocker(picker);
    picker->clear();
    for (const QString& name : names)
        picker->addItem(name, name);
    picker->setCurrentIndex(names.empty() ? -1 : 0);
}

QString chosenText(const QComboBox* picker)
{
    return picker->currentIndex() < 0 ? QString() : picker->currentData().toString();
}

} // namespace

BigQueryExportSheet::BigQueryExportSheet(const ExportToCloudItem& request, Document& document,
    CloudExportServices services, QWidget* parent)
    : QDialog(parent)
    , m_document(&document)
{
    setObjectName(QStringLiteral("ExportToBigQuerySheet"));
    setWindowTitle(tr("Export to Google BigQuery"));
    if (request.frameId)
        m_frame = std::dynamic_pointer_cast<DataFrame>(document.item(*request.frameId));
    if (services.readTables)
        if (auto rows = services.readTables(QString::fromUtf8(bigQueryAccountType)))
            m_rows = std::move(*rows);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    addDestinationSheetHeader(*layout, windowTitle(), *this);
    layout->addWidget(makeCaption(tr("Destination"), *this));
    auto* place = new QGridLayout();
    place->setHorizontalSpacing(16);
    m_project = new QComboBox(this);
    m_project->setAccessibleName(tr("Project"));
    m_dataset = new QComboBox(this);
    m_dataset->setAccessibleName(tr("Dataset"));
    m_tableName = new QLineEdit(this);
    m_tableName->setAccessibleName(tr("Table Name"));
    m_tableName->setPlaceholderText(tr("Table name"));
    place->addWidget(new QLabel(tr("Project"), this), 0, 0);
    place->addWidget(new QLabel(tr("Dataset"), this), 0, 1);
    place->addWidget(new QLabel(tr("Table Name"), this), 0, 2);
    place->addWidget(m_project, 1, 0);
    place->addWidget(m_dataset, 1, 1);
    place->addWidget(m_tableName, 1, 2);
    // The name at least one and a half times as wide as each place.
    place->setColumnStretch(0, 2);
    place->setColumnStretch(1, 2);
    place->setColumnStretch(2, 3);
    layout->addLayout(place);

    if (m_frame) {
        m_preview = makeFramePreviewTable(*m_frame, ResultPreviewForm::firstRows, this);
        if (m_preview) {
            layout->addWidget(makeCaption(tr("Record Preview"), *this));
            m_preview->setMinimumHeight(250);
            layout->addWidget(m_preview, 1);
        }
    }
    if (!m_preview)
        layout->addStretch();
    m_footer = addDestinationSheetFooter(*layout, *this);
    connect(m_footer.exportButton, &QPushButton::clicked, this, &BigQueryExportSheet::exportFrame);

    if (m_frame)
        m_tableName->setText(QString::fromStdString(m_frame->flowDataFrame()->name()));
    fill(m_project, bigQueryProjects(m_rows));
    fill(m_dataset, bigQueryDatasets(m_rows, std::nullopt));
    projectChanged();

    connect(m_project, &QComboBox::currentIndexChanged, this, &BigQueryExportSheet::projectChanged);
    connect(m_dataset, &QComboBox::currentIndexChanged, this, &BigQueryExportSheet::update);
    connect(m_tableName, &QLineEdit::textChanged, this, &BigQueryExportSheet::update);
    resize(750, 500);
    QTimer::singleShot(0, m_tableName, [field = m_tableName] { field->setFocus(); });
}

QString BigQueryExportSheet::problem() const
{
    return m_footer.problem->text();
}

void BigQueryExportSheet::projectChanged()
{
    // A dataset the new project also has stays chosen; otherwise the
    // project's own datasets are offered.
    const QString project = chosenText(m_project);
    if (!bigQueryDestination(m_rows, project, chosenText(m_dataset), QString()).projectId && !project.isEmpty())
        fill(m_dataset, bigQueryDatasets(m_rows, project));
    update();
}

void BigQueryExportSheet::update()
{
    if (!m_frame) {
        m_destination.reset();
        m_footer.show(std::nullopt, false);
        return;
    }
    m_destination = bigQueryDestination(m_rows, chosenText(m_project), chosenText(m_dataset), m_tableName->text());
    m_footer.show(bigQueryExportProblem(m_destination), true);
}

void BigQueryExportSheet::exportFrame()
{
    update();
    if (!m_footer.exportButton->isEnabled() || !m_document || !m_destination) {
        std::cout << "Missing data: " << (m_destination ? m_destination->tableName.toStdString() : "no destination")
                  << std::endl;
        return;
    }
    accept();
    auto config = std::make_shared<const BigQueryExportConfig>(bigQueryExportConfig(*m_destination));
    startFrameExport(m_frame->flowDataFrame(), std::move(config), *m_document);
}

} // namespace vorn
