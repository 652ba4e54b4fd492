#include "VornTrevani/ExplorationViews/ExplorationQueryPanel.h"

#include "VornTrevani/Controls/NumberDisplayFormatting.h"
#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/ElidedLabel.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DynamicFrameRecord.h"
#include "VornTrevani/EditorViews/EditorAppearance.h"
#include "VornTrevani/EditorViews/EditorCompletions.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Pipeline/FrameQueryPreview.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Errors/VornError.h>
#include <VornCore/Language/VornEditorLanguage.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornEditor/Views/PillTextView.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

// The same columns under the same frames: a check of a text against one
// holds for the other.
bool sameSchemas(const std::map<std::string, Schema>& a, const std::map<std::string, Schema>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
        [](const auto& x, const auto& y) { return x.first == y.first && x.second.columns == y.second.columns; });
}

QString runToolTip()
{
    return ExplorationQueryPanel::tr("Run Query (%1)")
        .arg(QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText));
}

} // namespace

ExplorationQueryPanel::ExplorationQueryPanel(Document& document, std::shared_ptr<DataChart> exploration, QWidget* parent)
    : QWidget(parent)
    , m_document(&document)
    , m_exploration(std::move(exploration))
{
    setObjectName(QStringLiteral("ExplorationContentBottomPane"));
    QString initial;
    if (const auto& bound = m_exploration->dynamicFrameId())
        for (const DynamicFrameRecordPtr& frame : document.dynamicFrames())
            if (frame->id() == *bound)
                initial = QString::fromStdString(frame->query().value_or(std::string()));
    m_queryText = initial;

    m_editor = new editor::VornEditorView(initial, editorThemeFor(document.layoutManager(), *this),
        editorLanguage(LanguageType::VornSQL), this);
    m_editor->setObjectName(QStringLiteral("ExplorationQueryEditor"));
    m_editor->textView()->setAccessibleName(tr("Chart Query"));
    m_editor->textView()->setPlaceholderText(tr("SELECT * FROM …"));

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ExplorationQueryBar"));
    bar->setFixedHeight(28);
    // Small secondary text, cut at its end when the bar is narrow.
    m_status = new ElidedLabel({}, bar);
    m_status->setObjectName(QStringLiteral("ExplorationQueryStatus"));
    m_status->setForegroundRole(QPalette::PlaceholderText);
    QFont small = m_status->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_status->setFont(small);
    m_remove = new AccessoryBarTextButton(tr("Remove"), bar);
    m_remove->setObjectName(QStringLiteral("ExplorationRemoveQueryButton"));
    m_remove->setToolTip(tr("Remove the applied query from this chart"));
    m_run = new AccessoryBarTextButton(tr("Run Query"), bar);
    m_run->setObjectName(QStringLiteral("ExplorationRunQueryButton"));
    m_run->setToolTip(runToolTip());
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(m_status, 1);
    row->addWidget(m_remove);
    row->addWidget(m_run);
    auto* barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);
    barLayout->addWidget(new HorizontalDivider(bar));
    barLayout->addLayout(row, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_editor, 1);
    layout->addWidget(bar);
    setFocusProxy(m_editor);

    connect(m_run, &QPushButton::clicked, this, &ExplorationQueryPanel::runQuery);
    connect(m_remove, &QPushButton::clicked, this, &ExplorationQueryPanel::removeQuery);
    connect(m_editor, &editor::VornEditorView::contentChanged, this, [this](const QString& text) {
        // Errors found were of the text before; this one is not checked yet
        // (a run checks it while it goes).
        if (text != m_queryText)
            m_hasErrors = false;
        m_queryText = text;
        updateButtons();
    });
    connect(m_editor, &editor::VornEditorView::validationRequested, this, [this](const QString& text) {
        m_queryText = text;
        validate({});
    });
    connect(m_editor, &editor::VornEditorView::queryExecutionRequested, this, &ExplorationQueryPanel::runQuery);
    connect(m_editor, &editor::VornEditorView::queryApplyRequested, this, &ExplorationQueryPanel::applyQuery);
    connect(m_editor, &editor::VornEditorView::clearResultsRequested, this, &ExplorationQueryPanel::clearResults);
    connect(m_editor->textView(), &editor::PillTextView::jumpToFrameRequested, this, &ExplorationQueryPanel::jumpToFrame);
    connect(m_exploration.get(), &DataChart::chartChanged, this, &ExplorationQueryPanel::updateButtons);
    connect(&document, &Document::dynamicFramesChanged, this, &ExplorationQueryPanel::updateButtons);
    if (DocumentLayoutManager* layoutManager = document.layoutManager())
        connect(layoutManager, &DocumentLayoutManager::editorThemeChanged, this, &ExplorationQueryPanel::applyTheme);
    NotificationCenter::shared().addObserver(NotificationNames::updateVornEditorSchemas(), this,
        [this](const Notification&) { reloadCompletions(); });
    reloadCompletions();
    updateButtons();
}

ExplorationQueryPanel::~ExplorationQueryPanel()
{
    // Closing the tab ends its run.
    stopQuery();
}

void ExplorationQueryPanel::updateButtons()
{
    // One run at a time: Run waits, disabled, until the run under way ends.
    m_run->setEnabled(!isRunningQuery() && !isBlankQuery(m_queryText) && !m_hasErrors);
    bool bound = false;
    if (const auto& id = m_exploration->dynamicFrameId(); id && m_document)
        for (const DynamicFrameRecordPtr& frame : m_document->dynamicFrames())
            bound = bound || frame->id() == *id;
    m_remove->setEnabled(bound);
}

void ExplorationQueryPanel::validate(std::function<void(bool)> then)
{
    const uint64_t validation = ++m_validation;
    QPointer<ExplorationQueryPanel> self(this);
    const FrameNamedQuery read = readQuery(m_queryText);
    const auto deliver = [self, validation, then, read](const std::vector<EditorDiagnostic>& diagnostics) {
        if (!self || validation != self->m_validation)
            return; // a newer check answers instead
        self->showDiagnostics(diagnostics, read);
        if (then)
            then(self->m_hasErrors);
    };
    if (isBlankQuery(m_queryText) || !m_document) {
        QMetaObject::invokeMethod(this, [deliver] { deliver({}); }, Qt::QueuedConnection);
        return;
    }
    backgroundPool().start([deliver, query = read.text, schemas = frameSchemaMap(*m_document)] {
        std::vector<EditorDiagnostic> diagnostics = fetchQueryDiagnostics(query, schemas);
        postToMain([deliver, diagnostics = std::move(diagnostics)] { deliver(diagnostics); });
    });
}

FrameNamedQuery ExplorationQueryPanel::readQuery(const QString& text) const
{
    std::vector<NamedFrame> frames;
    if (m_document)
        for (const std::shared_ptr<DataFrame>& frame : m_document->frames())
            if (const FlowDataFramePtr& flow = frame->flowDataFrame())
                frames.push_back({frame->name(), flow->id().toString()});
    return queryReferencingFramesByName(text.toStdString(), frames);
}

void ExplorationQueryPanel::showDiagnostics(const std::vector<EditorDiagnostic>& diagnostics, const FrameNamedQuery& read)
{
    m_hasErrors = containsError(diagnostics);
    std::vector<editor::VornEditorDiagnostic> shown;
    for (const EditorDiagnostic& diagnostic : diagnostics) {
        // Found in the text as read; shown where it was written.
        const DiagnosticRange written {read.writtenPosition(diagnostic.range().lower),
            std::max(read.writtenPosition(diagnostic.range().lower), read.writtenPosition(diagnostic.range().upper))};
        shown.push_back(editorDiagnostic(
            EditorDiagnostic(written, diagnostic.severity(), diagnostic.diagnosticCode(), diagnostic.message())));
    }
    m_editor->updateDiagnostics(std::move(shown));
    updateButtons();
}

void ExplorationQueryPanel::runQuery()
{
    // A blank text never runs, whichever way the run is asked for, nor one
    // with errors already known.
    if (isRunningQuery() || isBlankQuery(m_queryText) || m_hasErrors || !m_document)
        return;
    startRun();
}

void ExplorationQueryPanel::startRun()
{
    DocumentEngines* engines = m_document ? documentEngines(*m_document) : nullptr;
    if (isRunningQuery() || isBlankQuery(m_queryText) || !engines || !engines->engine())
        return;
    std::shared_ptr<const AnalysisFrame> snapshot;
    FlowDataFramePtr flow;
    FrameNamedQuery read = readQuery(m_queryText);
    try {
        flow = userQueryFlow(*m_document, m_exploration->name(), read.text);
        snapshot = std::make_shared<const AnalysisFrame>(*flow);
    } catch (const VornError& error) {
        runFinished(0, std::nullopt, QString::fromStdString(error.message()));
        return;
    }
    Run run {++m_nextToken, engines->engine(), snapshot, flow, m_queryText, std::move(read), frameSchemaMap(*m_document)};
    m_running = run;
    m_status->setFullText({});
    updateButtons();
    emit runningChanged(true);
    QPointer<ExplorationQueryPanel> self(this);
    // Accounts added since the document opened count for this run and all
    // later work of the document.
    startCountedPreviewRead(run.engine, run.snapshot,
        [credentials = engines->sharedCredentials()] { return credentials->reload(); }, previewLimit,
        [self, token = run.token](std::optional<DynamicFrameContent> content, std::optional<QString> failure) {
            if (self)
                self->runFinished(token, content, failure.value_or(QString()));
        });
    // The text is checked while it runs (both on workers): its result shows
    // only once the check found no error, and an error found stops the run.
    backgroundPool().start([self, token = run.token, query = run.read.text, schemas = run.schemas] {
        std::vector<EditorDiagnostic> diagnostics = fetchQueryDiagnostics(query, schemas);
        postToMain([self, token, diagnostics = std::move(diagnostics)] {
            if (self)
                self->runChecked(token, diagnostics);
        });
    });
}

void ExplorationQueryPanel::runChecked(uint64_t token, const std::vector<EditorDiagnostic>& diagnostics)
{
    if (!m_running || m_running->token != token)
        return; // stopped or replaced: its check says nothing
    // A newer check of an edited text shows its own diagnostics.
    if (m_queryText == m_running->text)
        showDiagnostics(diagnostics, m_running->read);
    if (containsError(diagnostics)) {
        stopQuery();
        return;
    }
    m_running->checked = true;
    if (auto answer = std::exchange(m_running->answer, std::nullopt))
        runFinished(token, std::move(answer->first), answer->second);
}

void ExplorationQueryPanel::stopQuery()
{
    if (!m_running)
        return;
    const Run run = *m_running;
    m_running.reset();
    // The run's snapshot has an id of its own: a Stop that comes before the
    // worker has reached the engine still stops it there.
    if (run.engine && run.snapshot)
        run.engine->cancelCall(*run.snapshot);
    if (m_run) {
        updateButtons();
        emit runningChanged(false);
    }
}

void ExplorationQueryPanel::runFinished(uint64_t token, std::optional<DynamicFrameContent> content, const QString& error)
{
    // A stopped run, or one a newer run replaced, says nothing.
    if (token != 0 && (!m_running || m_running->token != token))
        return;
    if (token != 0 && !m_running->checked) {
        m_running->answer = std::make_pair(std::move(content), error);
        return; // shown once its text is found free of errors
    }
    const bool wasRunning = m_running.has_value();
    const std::optional<Run> finished = std::exchange(m_running, std::nullopt);
    if (!content) {
        m_editor->updateDiagnostics({{{0, 1}, editor::DiagnosticSeverity::error, error, std::nullopt}});
    } else {
        m_status->setFullText(tr("%1 rows").arg(formatGroupedInteger(static_cast<int64_t>(content->rowCount), applicationLocaleName())));
        m_pending = std::make_shared<const DynamicFrameContent>(std::move(*content));
        m_pendingFlow = finished ? finished->flow : nullptr;
        m_pendingText = finished ? finished->text : QString();
        m_pendingSchemas = finished ? finished->schemas : std::map<std::string, Schema>();
        emit previewProduced(m_pending);
    }
    updateButtons();
    if (wasRunning)
        emit runningChanged(false);
}

void ExplorationQueryPanel::clearPreview()
{
    if (!m_pending)
        return;
    m_pending.reset();
    m_pendingFlow.reset();
    m_pendingText.clear();
    m_pendingSchemas.clear();
    emit previewCleared();
}

void ExplorationQueryPanel::clearResults()
{
    clearPreview();
    m_status->setFullText({});
    updateButtons();
}

void ExplorationQueryPanel::applyQuery()
{
    if (isBlankQuery(m_queryText))
        return;
    // The preview of this very text was checked when it ran, against the
    // frames' columns as they still are: it is applied at once, with the
    // content it already has.
    if (m_pending && m_pendingFlow && m_pendingText == m_queryText && m_document
        && sameSchemas(m_pendingSchemas, frameSchemaMap(*m_document))) {
        applyChecked();
        return;
    }
    QPointer<ExplorationQueryPanel> self(this);
    validate([self](bool hasErrors) {
        if (self && !hasErrors && !isBlankQuery(self->m_queryText))
            self->applyChecked();
    });
}

void ExplorationQueryPanel::applyChecked()
{
    // The preview of this text goes with the request (whoever applies it
    // checks that it still holds).
    if (m_pending && m_pendingFlow && m_pendingText == m_queryText)
        m_applied = AppliedPreview {m_pending, m_pendingFlow};
    // Asked before the preview goes: the chart's load is under way while
    // the page gives the chart its place back.
    // Stored as the engine reads it: the frames by their references, which
    // hold when a frame is renamed.
    emit applyRequested(QString::fromStdString(readQuery(m_queryText).text).trimmed());
    m_applied.reset(); // not taken: no longer of use
    // A run still under way would cover the chart with a preview of what
    // is already applied.
    stopQuery();
    clearPreview();
    updateButtons();
}

void ExplorationQueryPanel::removeQuery()
{
    clearPreview();
    emit removeRequested();
    m_status->setFullText({});
    updateButtons();
}

void ExplorationQueryPanel::reloadCompletions()
{
    if (!m_document)
        return;
    VornEditorSchemaList schemas;
    for (const std::shared_ptr<DataFrame>& frame : m_document->frames())
        schemas.emplace_back(*frame);
    SchemaCompletions completions = completionsFromSchemas(schemas);
    m_editor->setColumnCompletions(std::move(completions.columns));
    m_editor->setFrameCompletions(std::move(completions.frames));
    m_editor->setFrameNameLookup(std::move(completions.frameNames));
}

void ExplorationQueryPanel::applyTheme()
{
    const editor::VornEditorTheme theme = editorThemeFor(m_document ? m_document->layoutManager() : nullptr, *this);
    if (!(theme == m_editor->theme()))
        m_editor->setTheme(theme);
}

void ExplorationQueryPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (m_editor && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange))
        applyTheme();
}

void ExplorationQueryPanel::jumpToFrame(const QString& frameId)
{
    const std::optional<Uuid> id = Uuid::fromString(frameId.toStdString());
    DocumentTabBarManager* tabs = m_document ? tabBarManager(*m_document) : nullptr;
    if (!id || !tabs)
        return;
    if (tabs->selectedTab() && tabs->selectedTab()->id() == *id)
        return;
    if (const auto frame = std::dynamic_pointer_cast<DataFrame>(m_document->item(*id)))
        tabs->openTab(DocumentTabBarItem::frame(*frame), false);
}

} // namespace vorn
