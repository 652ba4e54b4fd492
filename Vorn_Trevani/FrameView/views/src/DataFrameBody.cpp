#include "VornTrevani/FrameViewViews/DataFrameBody.h"

#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/FrameViewViews/DataFileDrops.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/KeyboardHelp.h"
#include "VornTrevani/DistributionsViews/DataFrameDistributions.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameAdvisories.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/DocumentActions/LocalFileSources.h"
#include "VornTrevani/FrameView/RecordedFrameError.h"
#include "VornTrevani/FrameViewViews/AutoRefreshPausedPill.h"
#include "VornTrevani/FrameViewViews/DataFrameTable.h"
#include "VornTrevani/FrameViewViews/ErrorOverlayView.h"
#include "VornTrevani/Import/ImportDiscovery.h"
#include "VornTrevani/Import/ImportSheetRequests.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentAutoRefreshCoordinator.h"
#include "VornTrevani/Pipeline/FramePipeline.h"
#include "VornTrevani/TableGridViews/TableGrid.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

namespace vorn {

namespace {

bool hasPreviewOf(const DataFrame& frame)
{
    return frame.state()->arrowPreview || frame.state()->preview;
}

const LocalFlowSource* localSource(const DataFrame& frame)
{
    return frame.flowDataFrame() ? frame.flowDataFrame()->source().as<LocalFlowSource>() : nullptr;
}

// Where the keyboard goes when `content` takes it: the table's grid once
// the table has one.
QWidget* focusTarget(QWidget* content, DataFrameTable* table)
{
    if (content == table && table->previewTableController() && table->previewTableController()->tableGrid())
        return table->previewTableController()->tableGrid();
    return content;
}

} // namespace

DataFrameBody::DataFrameBody(DataFrame& frame, ContainerType containerType, PreviewTableFeature features,
    bool autoFocus, UndoManager& undoScope, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_containerType(containerType)
    , m_autoFocus(autoFocus)
{
    setObjectName(QStringLiteral("DataFrameBody"));
    setAccessibleName(tr("Frame Content"));
    // A click brings the keyboard to what the body shows; Tab never stops on
    // the body itself, which shows no focus and hands it on to its content
    // (a stop that sent Shift+Tab straight back into the grid).
    setFocusPolicy(Qt::ClickFocus);
    m_currentView = frame.view;
    m_spinner = new SpinnerView(this);
    m_table = new DataFrameTable(frame, containerType, features, undoScope, this);
    for (QWidget* content : { static_cast<QWidget*>(m_spinner), static_cast<QWidget*>(m_table) })
        content->hide();
    m_hasPreview = hasPreviewOf(frame);

    m_errorOverlay = new ErrorOverlayView(this);
    m_errorOverlay->hide();
    connect(m_errorOverlay, &ErrorOverlayView::retryRequested, this, &DataFrameBody::retry);
    connect(m_errorOverlay, &ErrorOverlayView::locateFileRequested, this, [this] { locateFile(); });
    connect(m_errorOverlay, &ErrorOverlayView::autoDiscoverImportRequested, this, &DataFrameBody::autoDiscoverImport);
    m_pausedPill = new AutoRefreshPausedPill(this);
    m_pausedPill->hide();
    connect(m_pausedPill, &AutoRefreshPausedPill::resumeRequested, this, &DataFrameBody::resume);

    updateContent();

    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, &DataFrameBody::frameDidChange);
    subscribe(AutoRefreshNotifications::autoRefreshSuspensionDidChange(), nullptr, [this](const Notification& n) {
        const auto ids = n.stringList(QStringLiteral("frameIds"));
        // A notice that names no frames in a form we read may concern ours.
        if (!ids || ids->contains(QString::fromStdString(dataFrame().id().toString())))
            updatePausedPill();
    });
    setAcceptDrops(true);

    // A frame that failed before this view was made shows its error at once.
    if (const std::optional<VornError> error = recordedError())
        showError(*error);
}

void DataFrameBody::frameDidChange(FrameChanges changes)
{
    const DataFrame& frame = dataFrame();
    bool changed = false;
    if (changes & FrameChangeSets::previewDidUpdate) {
        const bool hasPreview = hasPreviewOf(frame);
        changed = hasPreview != m_hasPreview;
        m_hasPreview = hasPreview;
    }
    if ((changes & FrameChange::view) && m_currentView != frame.view) {
        m_currentView = frame.view;
        changed = true;
    }
    if (changed)
        updateContent();
    if (changes & FrameChange::error) {
        if (const std::optional<VornError>& error = frame.state()->error)
            showError(*error);
        else
            hideError();
    }
}

std::optional<VornError> DataFrameBody::recordedError() const
{
    return recordedFrameError(document(), dataFrame().id());
}

DataFrameDistributions* DataFrameBody::madeDistributions()
{
    if (!m_distributions) {
        m_distributions = new DataFrameDistributions(dataFrame(), m_containerType, this);
        m_distributions->hide();
        // The overlays stay above it.
        m_pausedPill->raise();
        m_errorOverlay->raise();
    }
    return m_distributions;
}

void DataFrameBody::showContent(QWidget* content)
{
    if (m_shown != content) {
        for (QWidget* other : { static_cast<QWidget*>(m_spinner), static_cast<QWidget*>(m_table),
                 static_cast<QWidget*>(m_distributions) })
            if (other && other != content)
                other->hide();
    }
    m_shown = content;
    content->setGeometry(rect());
    content->show();
}

void DataFrameBody::updateContent()
{
    const bool spinnerWasShown = m_shown == nullptr || m_shown == m_spinner;
    const bool distributions = m_currentView == FrameView::distributions;
    // Made as soon as the frame is switched to them, rows or not: the
    // strip tells the computation which columns it shows.
    if (distributions)
        madeDistributions();
    if (m_hasPreview) {
        QWidget* content = distributions ? static_cast<QWidget*>(m_distributions) : static_cast<QWidget*>(m_table);
        QWidget* other = distributions ? static_cast<QWidget*>(m_table) : static_cast<QWidget*>(m_distributions);
        const bool focusWasInOther = other && other->isVisible() && isFocusInside(other);
        showContent(content);
        if (m_autoFocus && (spinnerWasShown || focusWasInOther))
            m_pendingFirstResponder = content;
    } else {
        showContent(m_spinner);
        m_pendingFirstResponder = nullptr;
    }
    placeOverlays();
    updatePausedPill();
    if (m_pendingFirstResponder && !m_pendingScheduled) {
        // Qt has no layout pass to wait for: the next turn of the loop is it.
        m_pendingScheduled = true;
        QMetaObject::invokeMethod(this, &DataFrameBody::applyPendingFirstResponder, Qt::QueuedConnection);
    }
}

void DataFrameBody::applyPendingFirstResponder()
{
    m_pendingScheduled = false;
    QPointer<QWidget> pending = m_pendingFirstResponder;
    m_pendingFirstResponder = nullptr;
    if (pending && window())
        focusTarget(pending, m_table)->setFocus(Qt::OtherFocusReason);
}

void DataFrameBody::updatePausedPill()
{
    const auto* coordinator = autoRefreshCoordinator(document());
    const bool visible = coordinator && coordinator->isSuspended(dataFrame().id()) && m_hasPreview
        && m_currentView == FrameView::distributions;
    m_pausedPill->setVisible(visible);
    if (visible)
        placeOverlays();
}

void DataFrameBody::placeOverlays()
{
    // The pill lies over every content, the error card over everything.
    m_pausedPill->adjustSize();
    const QSize pill = m_pausedPill->sizeHint();
    m_pausedPill->setGeometry((width() - pill.width()) / 2, 10, pill.width(), pill.height());
    m_pausedPill->raise();
    m_errorOverlay->setGeometry(rect());
    m_errorOverlay->raise();
}

void DataFrameBody::resizeEvent(QResizeEvent* event)
{
    DataFrameWidget::resizeEvent(event);
    if (m_shown)
        m_shown->setGeometry(rect());
    placeOverlays();
}

bool DataFrameBody::isFocusInside(const QWidget* view) const
{
    if (!view || !window() || !window()->isActiveWindow())
        return false;
    // A view switched from the menus by keys: the menu bar holds the
    // keyboard for the widget it gives it back to.
    const QWidget* focus = keyboardHolder(window());
    return focus && (focus == view || view->isAncestorOf(focus));
}

bool DataFrameBody::becomeFirstResponder()
{
    if (!window())
        return false;
    QWidget* target = m_pendingFirstResponder;
    // A failed frame's card covers the content: the keyboard goes to it.
    if (!target && m_errorOverlay->isVisible() && m_errorOverlay->currentError())
        target = m_errorOverlay->returnButton();
    if (!target) {
        if (!m_hasPreview)
            return false;
        target = m_currentView == FrameView::distributions ? static_cast<QWidget*>(madeDistributions())
                                                            : static_cast<QWidget*>(m_table);
    }
    focusTarget(target, m_table)->setFocus(Qt::OtherFocusReason);
    return isFocusInside(target);
}

void DataFrameBody::focusInEvent(QFocusEvent* event)
{
    DataFrameWidget::focusInEvent(event);
    becomeFirstResponder();
}

void DataFrameBody::showDiffAnnotation(std::shared_ptr<const TableDiffAnnotation> annotation)
{
    // The table keeps it until its grid exists.
    m_table->setDiffAnnotation(std::move(annotation));
}

bool DataFrameBody::canAutoDiscoverImport(const VornError& error) const
{
    // Any local CSV or TSV file whose read failed as discovery can retry,
    // a fresh one as much as one read with options, while the window can
    // show the discovery sheet.
    return DataFrameController::existing(document(), dataFrame().id())
        && document().sheetsManager()->canPresent<ImportDiscoveryItem>()
        && importDiscoveryCandidate(dataFrame(), error).has_value();
}

void DataFrameBody::showError(const VornError& error)
{
    m_errorOverlay->show(error, QString::fromStdString(dataFrame().name()), canAutoDiscoverImport(error));
    placeOverlays();
    // The keyboard left in the content under the card would take Return
    // there (a rename of a column nobody sees) instead of the card's
    // button that shows it takes Return.
    const QWidget* focus = QApplication::focusWidget();
    if (focus && isAncestorOf(focus) && !m_errorOverlay->isAncestorOf(focus))
        if (QPushButton* button = m_errorOverlay->returnButton())
            button->setFocus(Qt::OtherFocusReason);
}

void DataFrameBody::hideError()
{
    const QWidget* focus = QApplication::focusWidget();
    const bool hadTheKeyboard = focus && m_errorOverlay->isAncestorOf(focus);
    m_errorOverlay->clear();
    // Back to the content the card covered (once it is there again).
    if (hadTheKeyboard)
        becomeFirstResponder();
}

void DataFrameBody::retry()
{
    hideError();
    if (auto* advisories = document().manager<FrameAdvisories>())
        advisories->removeAdvisories(dataFrame().id());
    if (const auto controller = DataFrameController::existing(document(), dataFrame().id()))
        controller->computeFrame(true);
}

QFileDialog* DataFrameBody::locateFile()
{
    const LocalFlowSource* source = localSource(dataFrame());
    if (!source || !window())
        return nullptr;
    QStringList patterns;
    for (const QString& extension : supportedFileExtensions())
        patterns.append(QStringLiteral("*.") + extension);
    auto* dialog = new QFileDialog(window(), tr("Locate File"),
        QFileInfo(QString::fromStdString(source->url().path())).absolutePath(),
        tr("Data files (%1)").arg(patterns.join(QLatin1Char(' '))));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    const Uuid sourceId = source->id();
    connect(dialog, &QFileDialog::fileSelected, this, [this, sourceId](const QString& path) {
        const LocalFlowSource* current = localSource(dataFrame());
        // The frame may have changed its source while the dialog was open.
        if (path.isEmpty() || !current || current->id() != sourceId)
            return;
        hideError();
        FramePipeline::relinkLocalFile(dataFrame(), FileUrl(QFileInfo(path).absoluteFilePath().toStdString()),
            &document().undoManager());
    });
    dialog->open();
    return dialog;
}

void DataFrameBody::autoDiscoverImport(const VornError& error)
{
    // The card's error is asked again: the frame may have changed meanwhile.
    if (!window() || !canAutoDiscoverImport(error))
        return;
    const std::optional<ImportDiscoveryCandidate> candidate = importDiscoveryCandidate(dataFrame(), error);
    ImportDiscoveryItem request;
    request.frameId = dataFrame().id();
    request.path = candidate->path;
    request.error = candidate->error;
    document().sheetsManager()->request(std::move(request));
}

void DataFrameBody::resume()
{
    if (auto* coordinator = autoRefreshCoordinator(document()))
        coordinator->overrideByUser();
}

void DataFrameBody::showEvent(QShowEvent* event)
{
    DataFrameWidget::showEvent(event);
    // The body hears its window becoming active; the window changes when
    // the body moves between hosts.
    if (m_watchedWindow == window())
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = window();
    m_watchedWindow->installEventFilter(this);
}

bool DataFrameBody::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::WindowActivate && watched == window())
        windowDidBecomeKey();
    return DataFrameWidget::eventFilter(watched, event);
}

void DataFrameBody::windowDidBecomeKey()
{
    // Credentials fixed in another window: the frame's sign-in error goes
    // when this window comes back.
    const auto* advisories = document().manager<FrameAdvisories>();
    if (!advisories)
        return;
    for (const Advisory& advisory : advisories->advisories()) {
        if (advisory.frameId() != dataFrame().id() || !advisory.isError() || !advisory.error())
            continue;
        if (advisory.error()->category() == VornError::Category::credentials) {
            retry();
            return;
        }
    }
}

void DataFrameBody::dragEnterEvent(QDragEnterEvent* event)
{
    enterDataFileDrag(*event);
}

void DataFrameBody::dragMoveEvent(QDragMoveEvent* event)
{
    moveDataFileDrag(*event);
}

void DataFrameBody::dropEvent(QDropEvent* event)
{
    dropDataFiles(*event, document());
}

} // namespace vorn
