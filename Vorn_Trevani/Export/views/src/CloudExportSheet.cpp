/*
 * Holds what the Athena and BigQuery sheets share: the frame, the cached table rows, the common
 * widgets and the start of the export. The base constructor adds just the header; a derived
 * constructor then calls addPlaceRow, addPreview and addFooter in that order. Export refreshes the
 * destination, closes the sheet and hands the frame with the derived class's configuration to
 * startFrameExport.
 */
#include "VornTrevani/ExportViews/CloudExportSheet.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/ExportViews/FramePreviewTable.h"
#include "VornTrevani/Platform/Logging.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

VORN_LOGGING_CATEGORY(lcCloudExport, "Export")

} // namespace

CloudExportSheet::CloudExportSheet(const ExportToCloudItem& request, Document& document,
    const CloudExportServices& services, const char* accountType, const QString& title, const QString& logo,
    QString destination, QWidget* parent)
    : QDialog(parent)
    , m_document(&document)
    , m_analyticsName(std::move(destination))
{
    setWindowTitle(title);
    // m_frame stays null when the request names no frame or the item is not a DataFrame; the
    // derived sheets then keep Export disabled.
    if (request.frameId)
        m_frame = std::dynamic_pointer_cast<DataFrame>(document.item(*request.frameId));
    if (services.readTables)
        if (auto rows = services.readTables(QString::fromUtf8(accountType)))
            m_rows = std::move(*rows);

    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(10);
    addDestinationSheetHeader(*m_layout, windowTitle(), logo, *this);
}

// Creates the pickers and the name field, so it must run before a derived class fills or connects
// them. The labels come from the derived class's fieldLabel, which is why the base constructor
// cannot do this.
QGridLayout& CloudExportSheet::addPlaceRow(const QString& first, const QString& second, const QString& namePlaceholder)
{
    m_layout->addWidget(makeCaption(tr("Destination"), *this));
    auto* place = new QGridLayout();
    place->setHorizontalSpacing(16);
    m_first = new QComboBox(this);
    m_first->setAccessibleName(first);
    m_second = new QComboBox(this);
    m_second->setAccessibleName(second);
    m_tableName = new QLineEdit(this);
    m_tableName->setAccessibleName(tr("Table Name"));
    m_tableName->setPlaceholderText(namePlaceholder);
    place->addWidget(fieldLabel(first), 0, 0);
    place->addWidget(fieldLabel(second), 0, 1);
    place->addWidget(fieldLabel(tr("Table Name")), 0, 2);
    place->addWidget(m_first, 1, 0);
    place->addWidget(m_second, 1, 1);
    place->addWidget(m_tableName, 1, 2);
    m_layout->addLayout(place);
    if (m_frame)
        m_tableName->setText(QString::fromStdString(m_frame->flowDataFrame()->name()));
    // Waits for the next turn of the event loop. The field is also the timer's context, so nothing
    // runs if it is destroyed first.
    QTimer::singleShot(0, m_tableName, [field = m_tableName] { field->setFocus(); });
    return *place;
}

void CloudExportSheet::addPreview(const QString& caption, int minimumHeight)
{
    if (!m_frame)
        return;
    m_preview = makeFramePreviewTable(*m_frame, ResultPreviewForm::firstRows, this);
    if (!m_preview)
        return;
    m_layout->addWidget(makeCaption(caption, *this));
    m_preview->setMinimumHeight(minimumHeight);
    m_layout->addWidget(m_preview, 1);
}

void CloudExportSheet::addFooter()
{
    // Without a preview nothing else takes the spare height, so a stretch keeps the footer at the
    // bottom.
    if (!m_preview)
        m_layout->addStretch();
    m_footer = addDestinationSheetFooter(*m_layout, *this);
    connect(m_footer.exportButton, &QPushButton::clicked, this, &CloudExportSheet::exportFrame);
}

QString CloudExportSheet::problem() const
{
    return m_footer.problem->text();
}

// Replaces the names without emitting currentIndexChanged, so callers run their own change handler
// afterwards. A name not in the list gives index -1, which leaves nothing chosen.
void CloudExportSheet::fill(QComboBox& picker, const std::vector<QString>& names, const QString& selected)
{
    const QSignalBlocker blocker(&picker);
    picker.clear();
    for (const QString& name : names)
        picker.addItem(name, name);
    picker.setCurrentIndex(picker.findData(selected));
}

QString CloudExportSheet::chosenText(const QComboBox& picker)
{
    return picker.currentIndex() < 0 ? QString() : picker.currentData().toString();
}

void CloudExportSheet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // std::exchange gives the old value, false on the first showing and true later, so the showing
    // is reported once.
    if (!std::exchange(m_shownOnce, true) && m_document)
        destinationSheetShown(*m_document, m_analyticsName);
}

void CloudExportSheet::exportFrame()
{
    // Refreshed first, so that the checks below judge the fields as they stand now.
    update();
    const std::optional<QString> tableName = destinationTableName();
    if (!m_footer.exportButton->isEnabled() || !m_document || !tableName) {
        qCInfo(lcCloudExport).noquote() << "Missing data:" << tableName.value_or(QStringLiteral("no destination"));
        return;
    }
    accept();
    destinationExportStarted(*m_document, m_analyticsName, exportedProperties());
    startFrameExport(m_frame->flowDataFrame(), exportConfig(), *m_document);
}

} // namespace vorn
