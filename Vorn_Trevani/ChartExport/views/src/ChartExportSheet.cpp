/*
 * Joins the chart stage and the options panel in one window-modal dialog and carries out the
 * export. A settings change is passed to the stage, the chart and the stored last-used settings,
 * and starts a short timer for a new thumbnail. An export runs from the save dialog through
 * exportTo to a capture by the stage, whose picture is encoded and written before the sheet
 * accepts. Captures answer on a later turn, when the sheet may be gone, so their callbacks hold a
 * QPointer and check it first.
 */
#include "VornTrevani/ChartExportViews/ChartExportSheet.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/ChartExport/ChartImageRendering.h"
#include "VornTrevani/ChartExportViews/ChartExportOptionsPanel.h"
#include "VornTrevani/ChartExportViews/ChartExportStage.h"
#include "VornTrevani/ChartExportViews/ChartExportThumbnailView.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Platform/LastChartExportSettings.h"
#include "VornTrevani/SheetsViews/SheetPresenter.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>

namespace vorn {

namespace {

constexpr int thumbnailWidth = 480;

// Without a QSettings the reader uses its own default store. settingsChanged makes the same choice
// when saving, and the two must agree or the saved settings would not be found again.
std::optional<Json> lastUsed(QSettings* settings)
{
    return settings ? readLastChartExportSettings(*settings) : readLastChartExportSettings();
}

} // namespace

ChartExportSheet::ChartExportSheet(Document& document, std::shared_ptr<DataChart> chart, QWidget* parent, QSettings* settings)
    : QDialog(parent)
    , m_document(&document)
    , m_chart(std::move(chart))
    , m_settings(settings)
{
    setObjectName(QStringLiteral("ChartExportSheet"));
    setWindowTitle(tr("Export Chart"));
    setWindowModality(Qt::WindowModal);
    setSizeGripEnabled(true);
    resize(1100, 700);

    // From here on m_chart is used: the `chart` parameter was moved from and is empty.
    const ChartExportSettings initial = initialChartExportSettings(m_chart->chartExportSettings(), lastUsed(m_settings));
    m_stage = new ChartExportStage(document, m_chart, initial.unit, QSizeF(initial.width, initial.height), this);
    m_options = new ChartExportOptionsPanel(initial, this);
    m_stage->setMinimumWidth(400);
    m_options->setFixedWidth(260);
    // Set by hand because settingsChanged is not connected yet and would not report the starting
    // state anyway.
    m_stage->setTransparentBackground(m_options->options().transparencyChecked());

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_stage);
    splitter->addWidget(m_options);
    // Extra width goes to the stage, while the panel stays at its fixed 260 pixels.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(&m_options->options(), &ChartExportOptions::settingsChanged, this, &ChartExportSheet::settingsChanged);
    connect(m_options, &ChartExportOptionsPanel::cancelRequested, this, &QDialog::reject);
    connect(m_options, &ChartExportOptionsPanel::exportRequested, this, &ChartExportSheet::presentSaveDialog);
    // This also brings the first thumbnail, once the chart is drawn. The stage must not emit
    // chartRendered for the redraws of a capture, or each thumbnail would call for the next.
    connect(m_stage, &ChartExportStage::chartRendered, this, [this] { m_thumbnailTimer.start(); });

    // Several changes in a row make one new thumbnail.
    m_thumbnailTimer.setSingleShot(true);
    // Each start begins the wait anew: changes at 0, 100 and 200 ms give a single thumbnail at 350
    // ms.
    m_thumbnailTimer.setInterval(150);
    connect(&m_thumbnailTimer, &QTimer::timeout, this, &ChartExportSheet::refreshThumbnail);

    // The thumbnail view keeps these functions and, as a child widget, is deleted after the
    // sheet's own members. Each one therefore checks the weak pointer and has an answer without
    // the sheet: default settings, an empty name, a null image or white.
    const QPointer<ChartExportSheet> self(this);
    ChartExportThumbnailView::Source source;
    source.settings = [self] { return self ? self->m_options->settings() : ChartExportSettings {}; };
    source.chartName = [self] { return self ? QString::fromStdString(self->m_chart->name()) : QString(); };
    source.capture = [self](QSize pixels, std::function<void(QImage)> done) {
        if (!self) {
            done(QImage());
            return;
        }
        // Only the width is passed on, since the stage takes the proportions from its paper; the
        // picture may come back larger than `pixels`.
        self->m_stage->capture(pixels.width(), std::move(done));
    };
    source.paperColor = [self] { return self ? self->m_stage->paperBackgroundColor() : QColor(Qt::white); };
    m_options->thumbnailView()->setSource(std::move(source));
}

ChartExportSheet::~ChartExportSheet() = default;

void ChartExportSheet::settingsChanged(const ChartExportSettings& settings)
{
    m_stage->setCanvasSize(QSizeF(settings.width, settings.height));
    m_stage->setDisplayUnit(settings.unit);
    m_stage->setTransparentBackground(m_options->options().transparencyChecked());
    // The chart and the last-used store take each change at once, not at the export, so cancelling
    // the sheet does not undo them.
    m_chart->updateChartExportSettings(settings);
    if (m_settings)
        saveLastChartExportSettings(*m_settings, settings.toJson());
    else
        saveLastChartExportSettings(settings.toJson());
    m_thumbnailTimer.start();
}

void ChartExportSheet::refreshThumbnail()
{
    const QPointer<ChartExportSheet> self(this);
    m_stage->capture(thumbnailWidth, [self](QImage picture) {
        if (!self)
            return;
        // The stage may draw wider than asked, so the picture is scaled down but not up. A null
        // image has width 0 and passes through as it is.
        if (picture.width() > thumbnailWidth)
            picture = picture.scaledToWidth(thumbnailWidth, Qt::SmoothTransformation);
        self->m_options->thumbnailView()->setImage(std::move(picture));
    });
}

void ChartExportSheet::presentSaveDialog()
{
    // Refuses a second dialog, a dialog during a running export and one over a hidden sheet. The
    // dialog deletes itself on close, so m_saveDialog must read null afterwards for the next
    // export to open one.
    if (m_saveDialog || m_exporting || !isVisible())
        return;
    const ChartExportSettings settings = m_options->settings();
    // Qt's own dialog, so it opens as a sheet of this window on every desktop.
    auto* dialog = new QFileDialog(this, tr("Export Chart"));
    dialog->setObjectName(QStringLiteral("ChartExportSaveDialog"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setMimeTypeFilters({mimeType(settings.format)});
    // Added when the typed name has no extension: "Sales" becomes "Sales.png" for a PNG export. A
    // name with another extension is left alone and judged in exportTo.
    dialog->setDefaultSuffix(fileExtension(settings.format));
    dialog->setDirectory(QDir::homePath());
    dialog->selectFile(chartExportFileName(QString::fromStdString(m_chart->name()), settings.format));
    dialog->setWindowModality(Qt::WindowModal);
    m_saveDialog = dialog;
    // The export waits for the next turn of the event loop, so the file dialog can finish closing
    // before an alert opens or the sheet accepts. With `this` as context the call is dropped if
    // the sheet goes first.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) {
        if (!path.isEmpty())
            QTimer::singleShot(0, this, [this, path] { exportTo(path); });
    });
    dialog->open();
}

void ChartExportSheet::exportTo(const QString& path)
{
    if (m_exporting)
        return;
    // Copies, not references: the capture answers later, and the file must match the format, size
    // and paper colour held when the export began.
    const ChartExportSettings settings = m_options->settings();
    const QSize pixels = settings.pixelSize();
    // A name that says another format would hold bytes no program opens as it.
    if (const QString problem = fileNameFormatProblem(path, settings.format); !problem.isEmpty()) {
        showExportFailure(problem);
        return;
    }
    if (const QString problem = ChartExportOptions::exportProblem(pixels); !problem.isEmpty()) {
        showExportFailure(problem);
        return;
    }
    // Set before the capture and cleared first thing in its answer, ahead of every failure return,
    // so a failed export can be tried again.
    m_exporting = true;
    m_options->exportButton()->setEnabled(false);
    const QColor paper = m_stage->paperBackgroundColor();
    const QPointer<ChartExportSheet> self(this);
    m_stage->capture(pixels.width(), [self, settings, pixels, paper, path](QImage picture) {
        if (!self)
            return;
        self->m_exporting = false;
        self->m_options->exportButton()->setEnabled(true);
        if (picture.isNull()) {
            self->showExportFailure(description(ChartImageExportError::snapshotFailed));
            return;
        }
        // The exact pixel size goes along because the picture may be wider than the width asked
        // for.
        const auto data = renderChartImage(picture, settings.format, settings.isTransparent, paper, pixels);
        if (!data) {
            self->showExportFailure(description(ChartImageExportError::encodingFailed));
            return;
        }
        // An empty string means the file was written; otherwise it is the reason to show, and the
        // sheet stays open.
        if (const QString failure = writeChartImage(path, *data); !failure.isEmpty()) {
            self->showExportFailure(failure);
            return;
        }
        emit self->exported(path);
        self->accept();
    });
}

// Says nothing once the sheet is hidden, as when it was cancelled during the capture. The alert is
// opened without blocking, so callers carry on at once.
void ChartExportSheet::showExportFailure(const QString& reason)
{
    if (!isVisible())
        return;
    auto* alert = new QMessageBox(QMessageBox::Warning, tr("Export failed"), tr("Export failed"), QMessageBox::Ok, this);
    alert->setObjectName(QStringLiteral("ChartExportFailure"));
    alert->setTextFormat(Qt::PlainText);
    // This must come before the lookup below, as QMessageBox creates the label only when it is
    // given an informative text.
    alert->setInformativeText(reason);
    // The reason may carry a file name: plain text, never markup.
    if (auto* informative = alert->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    m_failureAlert = alert;
    alert->open();
}

// The factory returns null, and so no sheet, when the id names no DataChart in the document or the
// chart has no specification to draw.
std::function<QDialog*(const ChartExportItem&, Document&, QWidget*)> chartExportSheetFactory()
{
    return [](const ChartExportItem& request, Document& document, QWidget* window) -> QDialog* {
        auto chart = std::dynamic_pointer_cast<DataChart>(document.item(request.chartId));
        if (!chart || !chart->chartSpecJSON())
            return nullptr;
        return new ChartExportSheet(document, chart, window);
    };
}

void registerChartExportSheet(SheetPresenter& presenter)
{
    presenter.registerSheet<ChartExportItem>(chartExportSheetFactory());
}

} // namespace vorn
