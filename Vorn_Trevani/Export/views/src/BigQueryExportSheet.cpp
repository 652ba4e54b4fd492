/*
 * Builds the sheet that exports a frame to a BigQuery table. The base class supplies the cached
 * rows, the place row, the preview and the footer; this class fills the project and dataset
 * pickers and keeps m_destination in step with the fields. A new project goes through
 * projectChanged, other edits straight to update(), and the base's exportFrame reads the result
 * through destinationTableName and exportConfig.
 */
#include "VornTrevani/ExportViews/BigQueryExportSheet.h"

#include <VornCore/Export/RemoteExportConfigs.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace vorn {

namespace {

// The first name chosen; none when there are none.
QString firstOf(const std::vector<QString>& names)
{
    return names.empty() ? QString() : names.front();
}

} // namespace

BigQueryExportSheet::BigQueryExportSheet(const ExportToCloudItem& request, Document& document,
    CloudExportServices services, QWidget* parent)
    : CloudExportSheet(request, document, services, bigQueryAccountType, tr("Export to Google BigQuery"),
          QStringLiteral("BigQuery"), QStringLiteral("BigQuery"), parent)
{
    setObjectName(QStringLiteral("ExportToBigQuerySheet"));
    QGridLayout& place = addPlaceRow(tr("Project"), tr("Dataset"), tr("Table name"));
    // The name at least one and a half times as wide as each place.
    place.setColumnStretch(0, 2);
    place.setColumnStretch(1, 2);
    // The columns share the width 2 : 2 : 3, so of 700 pixels they get about 200, 200 and 300, and
    // 300 / 200 = 1.5.
    place.setColumnStretch(2, 3);
    addPreview(tr("Record Preview"), 250);
    addFooter();

    const std::vector<QString> projects = bigQueryProjects(rows());
    const std::vector<QString> datasets = bigQueryDatasets(rows(), std::nullopt);
    fill(*m_first, projects, firstOf(projects));
    fill(*m_second, datasets, firstOf(datasets));
    // fill blocks the pickers' signals, so the first narrowing of the datasets and the first
    // update() are started by hand.
    projectChanged();

    connect(m_first, &QComboBox::currentIndexChanged, this, &BigQueryExportSheet::projectChanged);
    connect(m_second, &QComboBox::currentIndexChanged, this, &BigQueryExportSheet::update);
    connect(m_tableName, &QLineEdit::textChanged, this, &BigQueryExportSheet::update);
    resize(750, 500);
    keepLeastSheetSize(*this);
}

QLabel* BigQueryExportSheet::fieldLabel(const QString& text)
{
    auto* label = new QLabel(text, this);
    QFont small = label->font();
    small.setPixelSize(11);
    label->setFont(small);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

void BigQueryExportSheet::projectChanged()
{
    // A dataset the new project also has stays chosen; otherwise the
    // project's own datasets are offered.
    const QString project = chosenText(*m_first);
    // The table name is left empty because only the place is being tested: an answer without a
    // projectId means that the chosen dataset does not go with this project. An empty project
    // leaves the datasets alone.
    if (!bigQueryDestination(rows(), project, chosenText(*m_second), QString()).projectId && !project.isEmpty()) {
        const std::vector<QString> datasets = bigQueryDatasets(rows(), project);
        fill(*m_second, datasets, firstOf(datasets));
    }
    update();
}

// Without a frame there is no destination, no message and no enabled Export; otherwise the fields
// are read afresh.
void BigQueryExportSheet::update()
{
    if (!frame()) {
        m_destination.reset();
        footer().show(std::nullopt, false);
        return;
    }
    m_destination = bigQueryDestination(rows(), chosenText(*m_first), chosenText(*m_second), m_tableName->text());
    footer().show(bigQueryExportProblem(m_destination), !isBigQueryExportDisabled(m_destination));
}

std::optional<QString> BigQueryExportSheet::destinationTableName() const
{
    return m_destination ? std::optional(m_destination->tableName) : std::nullopt;
}

// Dereferences m_destination, so it may be called only once destinationTableName has given a name.
DestinationExportConfigPtr BigQueryExportSheet::exportConfig() const
{
    return std::make_shared<const BigQueryExportConfig>(bigQueryExportConfig(*m_destination));
}

} // namespace vorn
