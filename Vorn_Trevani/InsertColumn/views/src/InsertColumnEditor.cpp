/*
 * Ties the code editor of a new column's expression to the frame's state in both directions. Typed
 * text reaches the frame through a call queued on the event loop, followed by the flag for
 * aggregates. Announcements come back through the follower to frameChanged, which reloads the text
 * when the custom-column index has changed and refreshes the error mark and the completions.
 * Comparisons with the frame's expression, the last index and the last message keep the two
 * directions from feeding each other. Applying is handed to the footer, and Escape goes to
 * endCustomColumn.
 */
#include "VornTrevani/InsertColumnViews/InsertColumnEditor.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Editor/VornEditorSchema.h"
#include "VornTrevani/EditorViews/EditorAppearance.h"
#include "VornTrevani/EditorViews/EditorCompletions.h"
#include "VornTrevani/EditorViews/FrameControllerFollower.h"
#include "VornTrevani/InsertColumn/CustomColumnEdit.h"
#include "VornTrevani/InsertColumnViews/InsertColumnFooter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Language/VornColumnExpression.h>
#include <VornEditor/Views/PillTextView.h>
#include <VornEditor/Views/VornEditorView.h>

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>


namespace vorn {

// Takes over the frame's present index along with its expression, so an insert already open is not
// mistaken for a new one at the next announcement.
InsertColumnEditor::InsertColumnEditor(DataFrame& frame, InsertColumnFooter& footer, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_footer(footer)
    , m_lastSeenCustomColumnIndex(frame.state()->customColumnIndex)
{
    setObjectName(QStringLiteral("InsertColumnEditor"));
    m_editor = new editor::VornEditorView(QString::fromStdString(frame.customColumnExpression()),
        editorThemeFor(document().layoutManager(), *this), editorLanguage(LanguageType::VornExpressions), this);
    m_editor->setObjectName(QStringLiteral("DataFrameInsertColumnEditor"));
    m_editor->textView()->setAccessibleName(tr("Column expression"));
    // The pane's keys are said where the expression is typed: in the
    // placeholder while it is empty, in the tool tip and to screen readers.
    const auto keyText = [](QKeyCombination keys) { return QKeySequence(keys).toString(QKeySequence::NativeText); };
    const QString toName = keyText(Qt::CTRL | Qt::Key_Return);
    const QString toApply = keyText(Qt::CTRL | Qt::SHIFT | Qt::Key_Return);
    const QString toLeave = keyText(Qt::CTRL | Qt::Key_Tab);
    const QString keysInShort = tr("%1: name \u00B7 %2: apply").arg(toName, toApply);
    // fitPlaceholder takes the first form that fits and falls back to the last, so a new form has
    // to be put in by its length.
    m_placeholders = {tr("Expression, e.g. amount * 2 \u00B7 %1").arg(keysInShort), tr("e.g. amount * 2 \u00B7 %1").arg(keysInShort),
        keysInShort, tr("Expression")};
    // The viewport is watched, not the text view, because its width is what the placeholder is
    // measured against.
    m_editor->textView()->viewport()->installEventFilter(this);
    fitPlaceholder();
    const QString keys = tr("%1: on to the column's name. %2: apply the column. %3 or %4: leave the expression "
                            "(Tab indents). Escape: cancel.")
                             .arg(toName, toApply, toLeave, keyText(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab));
    m_editor->textView()->setToolTip(keys);
    m_editor->textView()->setAccessibleDescription(keys);
    m_editor->setPreferredPanelPosition(editor::PanelPosition::below);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_editor);
    setFocusProxy(m_editor);

    // The frame receives the text later, so the value completions are worked out from the signal's
    // text and not from the frame's expression.
    connect(m_editor, &editor::VornEditorView::contentChanged, this, [this](const QString& text) {
        scheduleExpressionUpdate(text);
        updateValueCompletions(text);
    });
    // Ctrl+Return: on to the name; Ctrl+Shift+Return: apply, as the footer does.
    connect(m_editor, &editor::VornEditorView::queryExecutionRequested, this, [this] {
        if (m_footer.window())
            m_footer.textField()->setFocus(Qt::ShortcutFocusReason);
    });
    connect(m_editor, &editor::VornEditorView::queryApplyRequested, this, [this] { m_footer.apply(); });

    if (DocumentLayoutManager* layoutManager = document().layoutManager())
        connect(layoutManager, &DocumentLayoutManager::editorThemeChanged, this, &InsertColumnEditor::syncEditorWithFrame);
    // Either manager can be null; its connection is then left out and the rest of the pane works
    // without it.
    if (auto* tabs = document().manager<DocumentTabBarManager>())
        connect(tabs, &DocumentTabBarManager::selectedTabChanged, this, &InsertColumnEditor::syncEditorWithFrame);
    m_follower = new FrameControllerFollower(frame, [this](FrameChanges changes) { frameChanged(changes); }, this);
    // Offers the columns known now, without waiting for the next change of preview, name or
    // dictionary.
    updateColumnCompletions(VornEditorSchema(frame));
}

void InsertColumnEditor::fitPlaceholder()
{
    // The longest form drawn whole in the width the expression has.
    editor::PillTextView* text = m_editor->textView();
    const QFontMetricsF metrics(text->font());
    // The margin counts on both sides: a viewport of 300 with a margin of 4 leaves 292. Widths are
    // rounded up before they are compared, so a text of 292.3 counts as 293 and does not fit.
    const qreal room = text->viewport()->width() - 2 * text->document()->documentMargin();
    // Stands when no form fits, so a very narrow pane still has a placeholder.
    QString chosen = m_placeholders.isEmpty() ? QString() : m_placeholders.last();
    for (const QString& candidate : std::as_const(m_placeholders))
        if (std::ceil(metrics.horizontalAdvance(candidate)) <= room) {
            chosen = candidate;
            break;
        }
    // This runs on each resize, so an unchanged text is not set again.
    if (text->placeholderText() != chosen)
        text->setPlaceholderText(chosen);
}

bool InsertColumnEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor->textView()->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fitPlaceholder();
    // The event is only observed here; the viewport still has to handle its own resize.
    return DataFrameWidget::eventFilter(watched, event);
}

void InsertColumnEditor::keyPressEvent(QKeyEvent* event)
{
    // An Escape the editor did not want (no completion panel to close)
    // closes the pane: the insert ends without a step.
    if (event->matches(QKeySequence::Cancel)) {
        endCustomColumn(dataFrame());
        // Accepted, so the key does not travel on to the parent widgets.
        event->accept();
        return;
    }
    DataFrameWidget::keyPressEvent(event);
}

editor::PillTextView* InsertColumnEditor::firstPillTextView() const
{
    return m_editor ? m_editor->textView() : nullptr;
}

void InsertColumnEditor::frameChanged(FrameChanges changes)
{
    if (changes & FrameChange::customColumn) {
        // A new insert (another index): its expression comes into the editor.
        const std::optional<int64_t> index = dataFrame().state()->customColumnIndex;
        // Typing announces the custom column too, with the index unchanged; reloading then could
        // overwrite characters typed since. Closing counts as a change, so after 2, none, 2 the
        // second insert at the same position is still seen as new.
        if (index != m_lastSeenCustomColumnIndex) {
            m_lastSeenCustomColumnIndex = index;
            syncEditorWithFrame();
        }
        applyCustomColumnError();
    }
    if (changes & (FrameChangeSets::previewDidUpdate | FrameChange::name | FrameChange::dictionary))
        updateColumnCompletions(VornEditorSchema(dataFrame()));
}

void InsertColumnEditor::syncEditorWithFrame()
{
    const QString expression = QString::fromStdString(dataFrame().customColumnExpression());
    // Changes of theme and tab also lead here, so text that already matches is left alone.
    if (m_editor->rawText() != expression)
        m_editor->setText(expression);
    const editor::VornEditorTheme theme = editorThemeFor(document().layoutManager(), *this);
    if (!(theme == m_editor->theme()))
        m_editor->setTheme(theme);
}

void InsertColumnEditor::changeEvent(QEvent* event)
{
    DataFrameWidget::changeEvent(event);
    // The appearance changed: "system" follows it.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        m_editor->setTheme(editorThemeFor(document().layoutManager(), *this));
}

void InsertColumnEditor::applyCustomColumnError()
{
    // The preview's error; an expression the engine refused before previewing
    // it (its outcome) reports its reason the same way.
    const FrameStatePtr state = dataFrame().state();
    std::optional<std::string> message;
    if (state->customColumnError)
        message = state->customColumnError->message();
    else if (state->customColumnOutcome && !state->customColumnOutcome->isValid)
        message = state->customColumnOutcome->errorMessage;
    // Nothing to mark in an empty expression (the footer says why).
    if (state->customColumnExpression.empty())
        message.reset();
    // Called at each announcement of the custom column, so the diagnostics are touched only when
    // the message differs. Two empty optionals compare equal, so an expression that stays without
    // errors ends here as well.
    if (message == m_lastAppliedDiagnosticMessage)
        return;
    m_lastAppliedDiagnosticMessage = message;
    if (!message) {
        m_editor->updateDiagnostics({});
        return;
    }
    // The preview's error is marked on the first character: the engine's
    // position is not the editor's.
    m_editor->updateDiagnostics(
        {{{0, 1}, editor::DiagnosticSeverity::error, QString::fromStdString(*message), std::nullopt}});
}

void InsertColumnEditor::updateColumnCompletions(const VornEditorSchema& schema)
{
    // A snapshot of another frame, or one without a schema, clears the list so that columns
    // offered earlier do not linger.
    if (schema.id != dataFrame().id() || !schema.schema) {
        m_editor->setColumnCompletions({});
        return;
    }
    // The frame's name read anew, not the snapshot's.
    m_editor->setColumnCompletions(columnEntities(*schema.schema, dataFrame().name(), schema.columnDescriptions));
}

void InsertColumnEditor::updateValueCompletions(const QString& text)
{
    // The caret is read from the editor while `text` comes from the caller, so this has to run
    // while the two still match, as it does directly in the contentChanged handler.
    m_editor->setValueCompletions(
        valueCompletionsAt(text.toStdString(), m_editor->rawCursorPosition(), dataFrame()).values);
}

void InsertColumnEditor::scheduleExpressionUpdate(const QString& text)
{
    // Text that syncEditorWithFrame has just loaded equals the frame's expression and stops here,
    // so loading it starts no new preview.
    if (text.toStdString() == dataFrame().customColumnExpression())
        return;
    // After the event that changed the text (no delay, no debounce); a newer
    // preview replaces an older one still running.
    QPointer<InsertColumnEditor> self(this);
    // A copy for the queued call: the reference to `text` may no longer be valid when the lambda
    // runs.
    const std::string expression = text.toStdString();
    QTimer::singleShot(0, this, [self, expression] {
        // The editor can be destroyed between the keystroke and this call.
        if (!self)
            return;
        DataFrame& frame = self->dataFrame();
        frame.setCustomColumnExpression(expression);
        // Judged from the same captured text that was just set, not from what the editor holds by
        // now, so the flag and the expression agree. customColumnBlocker reads the flag to report
        // a paused preview.
        const bool aggregates = VornColumnExpression::expressionContainsAggregates(expression);
        if (FrameController* controller = frame.controller())
            controller->update(FrameChange::customColumn,
                [aggregates](FrameState& state) { state.customColumnHasAggregates = aggregates; });
    });
}

} // namespace vorn
