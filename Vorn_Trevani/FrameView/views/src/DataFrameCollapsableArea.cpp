/*
 * Lets the user write a SQL query on a frame, preview its rows and apply it to the document. Typed
 * text goes into the frame's sqlQuery, then through an asynchronous check, then into a run, and
 * the flow of a successful run is kept for a later apply. The body holds the state of this cycle
 * and pushes it to the footer; the footer answers through callbacks that the body fills in, so the
 * footer has to be built first. Clear and apply can also arrive as notifications that name the
 * frame.
 */
#include "VornTrevani/FrameViewViews/DataFrameCollapsableArea.h"

#include "VornTrevani/ControlsViews/AccessoryBarButtons.h"
#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/DocumentServices.h"
#include "VornTrevani/EditorViews/EditorAppearance.h"
#include "VornTrevani/EditorViews/EditorCompletions.h"
#include "VornTrevani/EditorViews/EditorThemePicker.h"
#include "VornTrevani/EditorViews/FrameControllerFollower.h"
#include "VornTrevani/Platform/MainThread.h"
#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornCore/Language/VornEditorLanguage.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Text made of nothing but whitespace counts as blank: "  \n" trims to an empty string. Such text
// keeps the Run button disabled and skips the engine's check.
bool isBlank(const std::string& text)
{
    return QString::fromStdString(text).trimmed().isEmpty();
}

} // namespace

// --- Footer

DataFrameEditorFooter::DataFrameEditorFooter(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("DataFrameEditorFooter"));
    setFixedHeight(height);
    setAutoFillBackground(true);

    m_picker = new EditorThemePicker(document(), this);
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("DataFrameEditorFiltersWarning"));
    m_warning->setAccessibleName(tr("Warning"));
    m_warning->setPixmap(symbolIcon(QStringLiteral("exclamationmark.triangle.fill"), QColor(220, 174, 55)).pixmap(16, 16));
    m_warning->setToolTip(tr("Can't run queries with filters"));
    // The warning and its divider start hidden and are shown or hidden together by refresh().
    m_warning->hide();
    m_warningDivider = new VerticalDivider(this);
    m_warningDivider->setFixedHeight(12);
    m_warningDivider->hide();
    m_run = new AccessoryBarTextButton(tr("Run Query"), this);
    m_run->setObjectName(QStringLiteral("DataFrameRunQueryButton"));
    // The key sequence is spelled out for the tooltip and is not bound to the button. The editor's
    // queryExecutionRequested signal is the other way into a run.
    m_run->setToolTip(tr("Run Query (%1)").arg(QKeySequence(Qt::CTRL | Qt::Key_Return).toString(QKeySequence::NativeText)));
    m_run->setEnabled(false);
    // The callback is tested at click time because the body assigns it after this constructor has
    // finished.
    connect(m_run, &QPushButton::clicked, this, [this] {
        if (onRun)
            onRun();
    });

    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(8, 0, 8, 0);
    bar->setSpacing(8);
    bar->addWidget(m_picker, 0, Qt::AlignVCenter);
    bar->addStretch(1);
    bar->addWidget(m_warning, 0, Qt::AlignVCenter);
    bar->addWidget(m_warningDivider, 0, Qt::AlignVCenter);
    bar->addWidget(m_run, 0, Qt::AlignVCenter);

    m_follower = new FrameControllerFollower(frame, [this](FrameChanges changes) {
        if (changes & FrameChangeSets::viewStateDidChange)
            refresh();
    }, this);
    // The results bar names its frame: another frame's Clear or Apply never
    // reaches this one, even while both show query results.
    NotificationCenter& center = NotificationCenter::shared();
    center.addObserver(NotificationNames::clearQueryPreview(), this, [this](const Notification& notification) {
        if (onClear && notification.object == &dataFrame())
            onClear();
    });
    center.addObserver(NotificationNames::applyQueryPreview(), this, [this](const Notification& notification) {
        if (onApply && notification.object == &dataFrame())
            onApply();
    });
    // Without a layout manager no theme signal is connected, and later appearance updates come
    // through changeEvent().
    if (DocumentLayoutManager* layout = document().layoutManager())
        connect(layout, &DocumentLayoutManager::editorThemeChanged, this, &DataFrameEditorFooter::applyAppearance);
    applyAppearance();
    refresh();
}

// Run needs three things at once: no filter preview, no query in progress and a query that is not
// blank. With text typed and nothing running the button is enabled; when previewType turns to
// Filters it is disabled and the warning appears. The body sets its two flags before it calls
// this.
void DataFrameEditorFooter::refresh()
{
    const bool filters = dataFrame().state()->previewType == PreviewType::Filters;
    m_run->setEnabled(!filters && !m_isRunningQuery && m_isRunButtonEnabled);
    m_warning->setVisible(filters);
    m_warningDivider->setVisible(filters);
}

// The application's palette is the input, not this widget's own, because the widget's palette is
// what this method overwrites and would carry the previous result.
void DataFrameEditorFooter::applyAppearance()
{
    setPalette(editorBarPalette(editorThemeIsDark(document().layoutManager(), QApplication::palette())));
}

void DataFrameEditorFooter::changeEvent(QEvent* event)
{
    DataFrameWidget::changeEvent(event);
    // PaletteChange is left out on purpose: setPalette() in applyAppearance() raises that event on
    // this widget, which would lead straight back here.
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyAppearance();
}

// --- Body

DataFrameEditorBody::DataFrameEditorBody(DataFrame& frame, DataFrameEditorFooter& footer, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_footer(footer)
{
    setObjectName(QStringLiteral("DataFrameEditorBody"));
    // The editor gets the frame's query before contentChanged is connected, so the starting text
    // does not pass through the handler below.
    m_editor = new editor::VornEditorView(QString::fromStdString(frame.sqlQuery),
        editorThemeFor(document().layoutManager(), *this), editorLanguage(LanguageType::VornSQL), this);
    m_editor->setObjectName(QStringLiteral("DataFrameVornSqlEditor"));
    m_editor->textView()->setAccessibleName(tr("Query"));
    m_editor->textView()->setPlaceholderText(tr("SELECT * FROM …"));
    // The body answers the text view's questions about pills through pillInteraction().
    m_editor->textView()->setPillTextViewDelegate(this);
    // A failed run's whole message, under the text it is about (never over it).
    m_runError = new QLabel(this);
    m_runError->setObjectName(QStringLiteral("DataFrameQueryRunError"));
    m_runError->setWordWrap(true);
    // Plain text keeps characters such as < and & in a message literal, where an automatic format
    // could take them for markup.
    m_runError->setTextFormat(Qt::PlainText);
    m_runError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_runError->setContentsMargins(8, 4, 8, 4);
    m_runError->setAccessibleName(tr("Query error"));
    QPalette errorColours = m_runError->palette();
    errorColours.setColor(QPalette::WindowText, QColor(0xd7, 0x26, 0x38));
    m_runError->setPalette(errorColours);
    m_runError->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_runError);
    // Giving focus to the body puts the cursor in the editor.
    setFocusProxy(m_editor);

    // The footer's Clear goes straight to clearQueryResults(), while the editor's clear signal
    // passes the preview type test in requestClear(). Run and apply share one path for both
    // sources. The lambdas hold a bare pointer to the body, so they may be called only while it
    // exists.
    m_footer.onClear = [this] { clearQueryResults(); };
    m_footer.onRun = [this] { requestRun(); };
    m_footer.onApply = [this] { requestApply(); };

    connect(m_editor, &editor::VornEditorView::contentChanged, this, [this](const QString& text) {
        // The findings spoke of the text as it was: they go until the next check.
        if (m_runError->isVisible() || !m_editor->textView()->diagnostics().empty()) {
            // The label and the marks in the editor come from the same findings and are cleared
            // together. m_gate.hasErrors keeps its value until the next check reports.
            showProblem(std::nullopt);
            m_editor->updateDiagnostics({});
        }
        // The frame's sqlQuery is what the footer update, the check and the run read, so it has to
        // be stored before any of them.
        dataFrame().sqlQuery = text.toStdString();
        updateFooter();
        updateValueCompletions(text);
    });
    // The text is stored first because validateQuery() takes its query from the frame and not from
    // the editor.
    connect(m_editor, &editor::VornEditorView::validationRequested, this, [this](const QString& text) {
        dataFrame().sqlQuery = text.toStdString();
        validateQuery();
    });
    connect(m_editor, &editor::VornEditorView::queryExecutionRequested, this, &DataFrameEditorBody::requestRun);
    connect(m_editor, &editor::VornEditorView::queryApplyRequested, this, &DataFrameEditorBody::requestApply);
    connect(m_editor, &editor::VornEditorView::clearResultsRequested, this, &DataFrameEditorBody::requestClear);
    connect(m_editor->textView(), &editor::PillTextView::jumpToFrameRequested, this, &DataFrameEditorBody::jumpToFrame);

    m_follower = new FrameControllerFollower(frame, [this](FrameChanges changes) {
        if (changes & FrameChange::previewType)
            updateFooter();
    }, this);
    if (DocumentLayoutManager* layoutManager = document().layoutManager())
        connect(layoutManager, &DocumentLayoutManager::editorThemeChanged, this, &DataFrameEditorBody::applyTheme);

    // The notification below brings later schema changes, so the first completions are built here
    // from the document's current frames.
    VornEditorSchemaList schemas;
    for (const std::shared_ptr<DataFrame>& each : document().frames())
        schemas.emplace_back(*each);
    updateSchemas(schemas);

    NotificationCenter& center = NotificationCenter::shared();
    center.addObserver(NotificationNames::updateVornEditorSchemas(), this, [this](const Notification& notification) {
        // The sender is not compared, since schemas concern more than one frame. A notification
        // without a list leaves the current completions in place.
        if (const auto list = notification.value<VornEditorSchemaList>(NotificationKeys::vornEditorSchemas()))
            updateSchemas(*list);
    });
    center.addObserver(NotificationNames::setEditorQuery(), this, [this](const Notification& notification) {
        if (notification.object != &dataFrame())
            return;
        const auto query = notification.value<QString>(NotificationKeys::query());
        if (!query)
            return;
        // The frame's query is written explicitly as well, so it is right whether or not setText()
        // emits contentChanged.
        m_editor->setText(*query);
        dataFrame().sqlQuery = query->toStdString();
        updateFooter();
    });
    updateFooter();
}

editor::PillTextView* DataFrameEditorBody::textView() const
{
    return m_editor->textView();
}

// The vorn:: prefix is needed here and in canApplyQuery(): without it the member function of the
// same name would hide the free function that holds the rule.
bool DataFrameEditorBody::canRunQuery() const
{
    return vorn::canRunQuery(dataFrame().sqlQuery, dataFrame().state()->previewType, m_gate);
}

bool DataFrameEditorBody::canApplyQuery() const
{
    return vorn::canApplyQuery(dataFrame().sqlQuery, dataFrame().state()->previewType, m_gate);
}

// Passes the state to the footer, flags first and refresh() last, so that the button is computed
// from current values. Known errors in the query do not disable Run, because requestRun() checks
// the text again anyway.
void DataFrameEditorBody::updateFooter()
{
    m_footer.setRunButtonEnabled(!isBlank(dataFrame().sqlQuery));
    m_footer.setRunningQuery(m_gate.isRunningQuery);
    m_footer.refresh();
}

void DataFrameEditorBody::applyTheme()
{
    const editor::VornEditorTheme theme = editorThemeFor(document().layoutManager(), *this);
    // A theme signal and a palette event can both arrive for one change, so an equal theme is not
    // set again.
    if (!(theme == m_editor->theme()))
        m_editor->setTheme(theme);
}

void DataFrameEditorBody::changeEvent(QEvent* event)
{
    DataFrameWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        applyTheme();
}

void DataFrameEditorBody::updateSchemas(const VornEditorSchemaList& schemas)
{
    SchemaCompletions completions = completionsFromSchemas(schemas);
    m_editor->setColumnCompletions(std::move(completions.columns));
    m_editor->setFrameCompletions(std::move(completions.frames));
    m_editor->setFrameNameLookup(std::move(completions.frameNames));
}

// Offers values for the column being compared at the cursor. m_lastValueCompletionsColumn
// remembers whose values the editor holds, so further typing in the same comparison does not set
// the list again.
void DataFrameEditorBody::updateValueCompletions(const QString& text)
{
    // Rebuilt only when the compared column changes.
    ValueCompletions found = valueCompletionsAt(text.toStdString(), m_editor->rawCursorPosition(), dataFrame(),
        document().frames());
    // Forgetting the column matters as much as emptying the list: if the cursor leaves column A
    // and later returns to it, the comparison below must find a difference and fill the list
    // again.
    if (!found.column || found.values.empty()) {
        m_lastValueCompletionsColumn.reset();
        m_editor->setValueCompletions({});
        return;
    }
    if (found.column == m_lastValueCompletionsColumn)
        return;
    m_lastValueCompletionsColumn = found.column;
    m_editor->setValueCompletions(std::move(found.values));
}

// Checks a copy of the current query and later stores the outcome in m_gate, marks the editor and
// passes "then" whether errors were found. Each call takes a new number, and a result with an
// older number is dropped together with its "then": if check 5 starts while check 4 is pending,
// only 5 reports. A caller therefore cannot count on "then" being called.
void DataFrameEditorBody::validateQuery(std::function<void(bool)> then)
{
    const uint64_t validation = ++m_validation;
    const std::string query = dataFrame().sqlQuery;
    QPointer<DataFrameEditorBody> self(this);
    const auto deliver = [self, validation, then](const std::vector<EditorDiagnostic>& diagnostics) {
        // The pointer is tested first because the body may have been destroyed while the check was
        // running, and the second test reads its member.
        if (!self || validation != self->m_validation)
            return; // a newer check answers instead
        self->m_gate.hasErrors = containsError(diagnostics);
        std::vector<editor::VornEditorDiagnostic> shown;
        shown.reserve(diagnostics.size());
        std::optional<QString> firstError;
        for (const EditorDiagnostic& diagnostic : diagnostics) {
            editor::VornEditorDiagnostic made = editorDiagnostic(diagnostic);
            if (made.severity == editor::DiagnosticSeverity::error) {
                // Error messages are reworded for the user; other severities keep the text they
                // came with. The first error also goes into the label below the editor, and the
                // rest appear as marks.
                made.message = queryRunFailureText(self->document(), diagnostic.message());
                if (!firstError)
                    firstError = made.message;
            }
            shown.push_back(std::move(made));
        }
        self->m_editor->updateDiagnostics(std::move(shown));
        self->showProblem(firstError);
        self->updateFooter();
        if (then)
            then(self->m_gate.hasErrors);
    };
    if (isBlank(query)) {
        // An empty result is queued instead of delivered at once, so "then" runs after
        // validateQuery() has returned, as it does for a real check. Passing this as the context
        // makes Qt drop the call if the body is destroyed first.
        QMetaObject::invokeMethod(this, [deliver] { deliver({}); }, Qt::QueuedConnection);
        return;
    }
    // The engine's check reads value snapshots of the schemas, off the main
    // thread: typing never waits for it.
    backgroundPool().start([deliver, query, schemas = frameSchemaMap(document())] {
        // This runs on a pool thread and works on the captured query and schemas. No widget may be
        // touched before deliver runs by way of postToMain().
        std::vector<EditorDiagnostic> diagnostics = fetchQueryDiagnostics(query, schemas);
        postToMain([deliver, diagnostics = std::move(diagnostics)] { deliver(diagnostics); });
    });
}

// Without a message the label is emptied and hidden, so it takes no room under the editor.
void DataFrameEditorBody::showProblem(const std::optional<QString>& message)
{
    m_runError->setText(message.value_or(QString()));
    m_runError->setVisible(message.has_value());
}

void DataFrameEditorBody::requestRun()
{
    // The run waits for the check of the text it would run.
    QPointer<DataFrameEditorBody> self(this);
    // canRunQuery() is asked after the check and not before it, since the text, the preview type
    // or the running state may have changed while the check was pending.
    validateQuery([self](bool hasErrors) {
        if (self && !hasErrors && self->canRunQuery())
            self->runQuery();
    });
}

// Apply starts no new check: it relies on m_gate as the last check and the last run left it.
void DataFrameEditorBody::requestApply()
{
    if (canApplyQuery())
        applyQuery();
}

void DataFrameEditorBody::requestClear()
{
    // A filter preview is left alone, because the request concerns query results.
    if (dataFrame().state()->previewType == PreviewType::Query)
        clearQueryResults();
}

// Expects that canRunQuery() has just been true, as requestRun() ensures. The outcome arrives in
// the callback, which also emits queryRunFinished().
void DataFrameEditorBody::runQuery()
{
    document().services().track(QStringLiteral("Run Query Preview"));
    // The copy lets the callback record the text that was really run, even if the user goes on
    // typing meanwhile.
    const std::string query = dataFrame().sqlQuery;
    // What the run reads and what Apply will install: the frames as they
    // are now, the text as it is now.
    const FlowDataFramePtr flow = queryFlow(document(), dataFrame(), query, m_overrides);
    QPointer<DataFrameEditorBody> self(this);
    const bool started = runQueryPreview(dataFrame(), flow, [self, flow, query](const std::optional<VornError>& error) {
        if (!self)
            return;
        // Reset for success and failure alike; otherwise the Run button would stay disabled after
        // a failed query.
        self->m_gate.isRunningQuery = false;
        if (error) {
            const QString text = queryRunFailureText(self->document(), error->message());
            // The failure is handled without a position, so the mark is placed at the start of the
            // text while the label shows the whole message.
            self->m_editor->updateDiagnostics({{{0, 1}, editor::DiagnosticSeverity::error, text, std::nullopt}});
            self->showProblem(text);
        } else {
            self->showProblem(std::nullopt);
            // The query and its flow are recorded as a pair, and only on success. After a failed
            // run both still describe the last run that worked.
            self->m_gate.lastQueryUsed = query;
            self->m_lastFlowDataFrameUsed = flow;
        }
        self->updateFooter();
        emit self->queryRunFinished(!error);
    });
    // If the preview did not start, the running flag stays as it was and the footer needs no
    // update.
    if (!started)
        return;
    m_gate.isRunningQuery = true;
    updateFooter();
}

void DataFrameEditorBody::clearQueryResults()
{
    // Tracked only when clearQueryPreview() reports true; the footer is updated in both cases.
    if (clearQueryPreview(dataFrame()))
        document().services().track(QStringLiteral("Clear Query Preview"));
    updateFooter();
}

void DataFrameEditorBody::applyQuery()
{
    // Nothing can be applied before a run has succeeded, since the flow is stored there.
    if (!m_lastFlowDataFrameUsed)
        return;
    // This body belongs to the frame being replaced; the document outlives it.
    Document& owner = document();
    // The editing frame of an open timeline edit hands its query to the
    // change history, which puts it under the later steps on Done.
    if (m_applyHandler && m_applyHandler(m_lastFlowDataFrameUsed)) {
        // A handler that returns true has taken the flow over, so the frame is not replaced here.
        // If it returns false or is not set, the flow goes to applyQueryFlow().
        owner.services().track(QStringLiteral("Apply Query Preview"), {{QStringLiteral("timeline_edit"), true}});
        return;
    }
    if (applyQueryFlow(owner, dataFrame(), m_lastFlowDataFrameUsed))
        owner.services().track(QStringLiteral("Apply Query Preview"));
}

// Enter turns the pill into text; every other interaction that reaches this method deletes it.
editor::PillReplacementAction DataFrameEditorBody::pillInteraction(
    editor::PillTextView&, editor::PillUserInteraction interaction, const editor::Pill&)
{
    return interaction == editor::PillUserInteraction::enter ? editor::PillReplacementAction::insertText
                                                             : editor::PillReplacementAction::deletePill;
}

void DataFrameEditorBody::jumpToFrame(const QString& frameId)
{
    // An id that does not parse, a missing tab bar and the tab already selected all end the jump
    // quietly.
    const std::optional<Uuid> id = Uuid::fromString(frameId.toStdString());
    // The window's tab bar lives behind the document's tab adapter.
    DocumentTabBarManager* tabs = tabBarManager(document());
    if (!id || !tabs)
        return;
    if (tabs->selectedTab() && tabs->selectedTab()->id() == *id)
        return;
    // The cast leaves out items that are absent or are not data frames, so no tab is opened for
    // them.
    if (const auto frame = std::dynamic_pointer_cast<DataFrame>(document().item(*id)))
        tabs->openTab(DocumentTabBarItem::frame(*frame), false);
}

// --- Area

DataFrameCollapsableArea::DataFrameCollapsableArea(DataFrame& frame, QWidget* parent)
    : DataFrameWidget(frame, parent)
{
    setObjectName(QStringLiteral("DataFrameCollapsableArea"));
    // The footer comes first because the body takes it by reference and updates it during its own
    // construction. The layout below still puts the body on top.
    m_footer = new DataFrameEditorFooter(frame, this);
    m_body = new DataFrameEditorBody(frame, *m_footer, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch gives the body all spare height, while the footer keeps its fixed height.
    layout->addWidget(m_body, 1);
    layout->addWidget(new HorizontalDivider(this));
    layout->addWidget(m_footer);
}

} // namespace vorn
