/*
 * Edits text in which each pill is a single character of the document but is selected, expanded,
 * deleted, copied and pasted as a unit. Edits go through QTextCursor into the document; the
 * storage hears of them and reports on to the view, which then serves positions and raw text from
 * it. Key and mouse handlers first decide whether a gesture concerns a pill and otherwise leave it
 * to QPlainTextEdit. The text cursor decides which pill is selected: its changes run
 * syncPillSelection, so code that selects a pill must keep cursor and m_selectedPill in step.
 */
#include "VornEditor/Views/PillTextView.h"

#include "VornEditor/Views/DiagnosticLineView.h"
#include "VornEditor/Views/EditorPalette.h"
#include "VornEditor/Views/LineNumberRulerView.h"
#include "VornEditor/Views/PillTextObject.h"
#include "VornEditor/Views/PillTextStorage.h"
#include "VornEditor/Views/QuickHelpPopover.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>

#include <optional>

namespace vorn::editor {

namespace {

// Tells typed text from key commands. Shift and the keypad flag still count as typing; any other
// modifier does not. Tab is let through although it is not a printable character.
bool isPrintable(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::NoModifier || event.text().isEmpty())
        return false;
    for (const QChar character : event.text()) {
        if (!character.isPrint() && character != u'\t')
            return false;
    }
    return true;
}

} // namespace

PillTextView::PillTextView(QWidget* parent)
    : QPlainTextEdit(parent)
{
    commonInit();
}

PillTextView::PillTextView(const QString& text, QWidget* parent)
    : QPlainTextEdit(parent)
{
    commonInit();
    setPlainText(text);
}

PillTextView::~PillTextView()
{
    // Badges first: each closes the panel it opened.
    for (DiagnosticLineView* badge : m_lineBadges)
        delete badge;
    // The deleted badges' pointers must not stay in the list.
    m_lineBadges.clear();
}

void PillTextView::commonInit()
{
    setObjectName(QStringLiteral("PillTextView"));
    setAccessibleName(tr("Editor"));
    auto* document = new QTextDocument(this);
    // QPlainTextEdit works only with a document whose layout is a plain text layout, so the layout
    // is put in place before setDocument.
    document->setDocumentLayout(new PillDocumentLayout(document));
    setDocument(document);
    PillTextObject::install(*document);
    // Created once the final document is in place, since the storage follows the one document it
    // is given. It listens to contentsChange, which Qt emits before contentsChanged, so it is up
    // to date when the badges are placed.
    m_storage = new PillTextStorage(*document, this);
    const QFont font = editorFont();
    setFont(font);
    document->setDefaultFont(font);
    setUndoRedoEnabled(true);
    // Query text is code: wrapping would hide where a line ends.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab has to arrive as a key press, because it moves between pills and indents lines.
    setTabChangesFocus(false);
    // A tab is four spaces wide in the editor's font: with a space of 8 pixels, the stops lie 32
    // pixels apart.
    setTabStopDistance(QFontMetricsF(font).horizontalAdvance(u' ') * 4);
    viewport()->setMouseTracking(true);
    setMouseTracking(true);
    m_ruler = new LineNumberRulerView(*this, this);
    // Reserves the strip at the left into which resizeEvent puts the ruler; without the margin the
    // ruler would cover the text.
    setViewportMargins(rulerWidth(), 0, 0, 0);

    connect(m_storage, &PillTextStorage::charactersChanged, this, &PillTextView::charactersChanged);
    // The badges follow an edit once the document has laid the changed
    // lines out: placed while the change is reported, they would lay the
    // edited line out a first time with its old colours.
    connect(document, &QTextDocument::contentsChanged, this, &PillTextView::placeBadges);
    // A moved caret repaints where it was and where it is: the text
    // control repaints the selections it changed itself, and a whole view
    // repainted per keystroke is most of the keystroke.
    const auto selectionMoved = [this] {
        syncPillSelection();
        restartCaretBlink();
        const QRegion carets = caretRegion();
        // Joins the region remembered from the last move with the current one, so the old caret is
        // erased and the new one drawn in a single update.
        viewport()->update(m_caretRegion.united(carets));
        m_caretRegion = carets;
    };
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, selectionMoved);
    connect(this, &QPlainTextEdit::selectionChanged, this, selectionMoved);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        // The ruler's labels move with a scroll and with lines added or
        // removed (the whole view is asked for then); an edit within a line
        // asks for that line's band only.
        const bool whole = dy != 0 || rect.contains(viewport()->rect());
        if (whole) {
            m_ruler->update();
            placeBadges();
        } else {
            // The rectangle arrives in viewport coordinates, while the ruler is a sibling with its
            // own origin. The difference of the two tops converts between them.
            const int top = viewport()->geometry().top() - m_ruler->geometry().top();
            m_ruler->update(0, top + rect.top(), m_ruler->width(), rect.height());
        }
    });
    // Comes after the ruler is created, because applying a theme also repaints the ruler.
    setEditorTheme(m_theme);
}

int PillTextView::rulerWidth() const
{
    return LineNumberRulerView::thickness;
}

QTextCharFormat PillTextView::plainFormat()
{
    return QTextCharFormat();
}

void PillTextView::setEditorTheme(const VornEditorTheme& theme)
{
    m_theme = theme;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, toQColor(theme.backgroundColor, colours));
    colours.setColor(QPalette::Text, toQColor(theme.plainTextStyle.color, colours));
    colours.setColor(QPalette::Highlight, toQColor(theme.selectionColor, palette()));
    // Selected text keeps the plain text colour; only the background behind it changes.
    colours.setColor(QPalette::HighlightedText, toQColor(theme.plainTextStyle.color, colours));
    setPalette(colours);
    viewport()->update();
    m_ruler->update();
}

void PillTextView::setQuickHelpProvider(std::shared_ptr<const QuickHelpProvider> provider)
{
    m_quickHelpProvider = std::move(provider);
    // Help already on show came from the provider being taken away, so the hover state goes with
    // it.
    if (!m_quickHelpProvider)
        clearQuickHelpHover();
}

// --- Text and positions.

QString PillTextView::rawText() const
{
    return m_storage->rawText();
}

// Converts a document position, where a pill counts as one, into a position in rawText(), where it
// counts with its full length. storageRange goes the other way for ranges.
qsizetype PillTextView::rawTextPosition(qsizetype storagePosition) const
{
    return m_storage->positions().rawPosition(storagePosition);
}

TextRange PillTextView::storageRange(TextRange rawRange) const
{
    return m_storage->positions().storageRange(rawRange);
}

bool PillTextView::hasPills() const
{
    return m_storage->hasPills();
}

namespace {

// Writes a pillified text at the cursor: plain runs in the plain format,
// each pill as its one character.
void insertPillText(QTextCursor& cursor, const PillText& text)
{
    // Every run is inserted with an explicit format; otherwise text following a pill would take
    // over the pill's format. The cursor moves on with each insertion, so the runs end up in
    // order.
    for (const PillText::Run& run : text.runs()) {
        if (run.pill)
            cursor.insertText(QString(QChar(PillText::attachmentCharacter)), PillTextObject::format(run.pill));
        else
            cursor.insertText(text.string().mid(run.range.location, run.range.length), PillTextView::plainFormat());
    }
}

QString normalizedLineBreaks(QString text)
{
    // The pair has to go first. If lone carriage returns were replaced before it, "a\r\nb" would
    // end up with two line breaks instead of one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

} // namespace

// Replaces a range by the same text with its pills detected anew, and returns where the result now
// lies. The length usually shrinks, since each piece recognised as a pill becomes one character.
TextRange PillTextView::pillifyRange(TextRange range, bool frameReferencesOnly)
{
    // Read from the document itself: inside an edit block the storage has
    // not yet heard of the block's changes.
    const int length = std::max(0, document()->characterCount() - 1);
    // Out-of-range input is clamped rather than refused: in a text of 10 characters, a range at 8
    // with length 5 becomes 8 to 10, and one wholly past the end becomes empty.
    const int start = int(std::clamp<qsizetype>(range.location, 0, length));
    const int end = int(std::clamp<qsizetype>(range.end(), start, length));
    // Pills already in the range keep their textual form: they are written
    // out, and read again.
    QString plain;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (to <= from)
                continue;
            const QString part = fragment.text().mid(from - fragment.position(), to - from);
            if (const std::shared_ptr<Pill> existing = PillTextObject::pill(fragment.charFormat())) {
                // Neighbouring copies of one pill form a single fragment, so the textual form is
                // written once for each character of the part.
                for (int i = 0; i < part.size(); ++i)
                    plain += existing->textualRepresentation();
            } else {
                plain += part;
            }
        }
        // A block's length includes its separator. For "abc" at 0 the separator is at 3: a range
        // ending at 3 adds no line break, one ending at 4 does.
        if (block.position() + block.length() - 1 < end)
            plain += u'\n';
    }
    const PillText pills = frameReferencesOnly
        ? FrameReferencePillDataDetector::shared().pillify(plain, m_frameNameLookup)
        : CombinedPillDetector::pillify(plain, m_frameNameLookup);
    QTextCursor cursor(document());
    // Removal and insertion form one undo step. Inside a caller's own edit block they join that
    // step instead.
    cursor.beginEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    insertPillText(cursor, pills);
    cursor.endEditBlock();
    return {start, pills.length()};
}

// Replaces the selection by text in which pills are detected, all as one undo step, and leaves the
// caret behind what was inserted.
void PillTextView::insertPillifiedText(const QString& text)
{
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertPillText(cursor, CombinedPillDetector::pillify(normalizedLineBreaks(text), m_frameNameLookup));
    cursor.endEditBlock();
    setTextCursor(cursor);
}

// --- Pills.

void PillTextView::setPillHighlighted(const std::shared_ptr<Pill>& pill, bool highlighted)
{
    if (!pill)
        return;
    // The flag lives on the pill itself, so it is set even when the pill is no longer in the text;
    // in that case there is just nothing to repaint.
    pill->setSelected(highlighted);
    if (const auto range = m_storage->characterRange(*pill)) {
        for (const QRectF& rect : rangeRects(*range))
            viewport()->update(rect.toAlignedRect().adjusted(-2, -2, 2, 2));
    }
}

void PillTextView::selectPill(const std::shared_ptr<Pill>& pill)
{
    if (!pill || pill == selectedPill())
        return;
    // Looked up before anything is changed, so asking for a pill that is not in the text leaves
    // the present selection alone.
    const std::optional<qsizetype> index = m_storage->characterIndex(*pill);
    if (!index)
        return;
    deselectSelectedPill();
    setPillHighlighted(pill, true);
    // Recorded before the cursor moves. setTextCursor triggers syncPillSelection, which then finds
    // the pill already current and has nothing to do. The extra cursors are cleared first for the
    // same reason: while there are some, the sync would drop the pill.
    m_selectedPill = pill;
    clearExtraCursors();
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(*index));
    cursor.setPosition(int(*index) + 1, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void PillTextView::deselectSelectedPill()
{
    if (const std::shared_ptr<Pill> pill = selectedPill())
        setPillHighlighted(pill, false);
    m_selectedPill.reset();
}

// Derives the selected pill from the cursor: a selection of exactly one pill character selects
// that pill, however the selection came about. Anything else, or the presence of extra cursors,
// deselects.
void PillTextView::syncPillSelection()
{
    const QTextCursor cursor = textCursor();
    const TextRange range{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    const std::shared_ptr<Pill> single = m_extraCursors.isEmpty() ? m_storage->pill(range) : nullptr;
    if (single) {
        if (single != selectedPill()) {
            deselectSelectedPill();
            setPillHighlighted(single, true);
            m_selectedPill = single;
        }
        return;
    }
    deselectSelectedPill();
}

PillReplacementAction PillTextView::answer(PillUserInteraction interaction, const Pill& pill)
{
    if (m_pillDelegate)
        return m_pillDelegate->pillInteraction(*this, interaction, pill);
    // With no delegate, Enter turns the pill into its content, and each other interaction deletes
    // it.
    return interaction == PillUserInteraction::enter ? PillReplacementAction::insertText
                                                     : PillReplacementAction::deletePill;
}

void PillTextView::performUserInteraction(PillUserInteraction interaction, const std::shared_ptr<Pill>& pill)
{
    if (!pill)
        return;
    const PillReplacementAction action = answer(interaction, *pill);
    // A frame reference is never expanded into text, even when the delegate asks for it; it can
    // still be deleted.
    const bool isFrame = dynamic_cast<const FrameReferencePill*>(pill.get()) != nullptr;
    if (action == PillReplacementAction::deletePill)
        deletePill(*pill);
    else if (action == PillReplacementAction::insertText && !isFrame)
        insertText(*pill);
}

void PillTextView::deletePill(const Pill& pill)
{
    // A pill that has already left the text has no index, and the call then does nothing.
    const std::optional<qsizetype> index = m_storage->characterIndex(pill);
    if (!index)
        return;
    m_selectedPill.reset();
    QTextCursor cursor = textCursor();
    cursor.setPosition(int(*index));
    cursor.setPosition(int(*index) + 1, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

// Swaps the pill's one character for its content in the plain format. It edits through a cursor of
// its own, and the view's caret is set afterwards.
void PillTextView::insertText(const Pill& pill)
{
    const std::optional<qsizetype> index = m_storage->characterIndex(pill);
    if (!index)
        return;
    m_selectedPill.reset();
    const QString content = pill.contentStringValue();
    QTextCursor cursor(document());
    cursor.setPosition(int(*index));
    cursor.setPosition(int(*index) + 1, QTextCursor::KeepAnchor);
    cursor.insertText(content, plainFormat());
    // The selection is not moved: it ends where the pill ended.
    QTextCursor selection = textCursor();
    // For a pill at 4 with a content of four characters, the caret goes to 8, just behind the new
    // text.
    selection.setPosition(int(*index) + int(content.size()));
    setTextCursor(selection);
}

std::optional<qsizetype> PillTextView::characterIndex(QPoint point) const
{
    const QTextCursor nearest = cursorForPosition(point);
    // The nearest cursor position is a gap between characters, so the character under the point
    // lies on either side of it. A click on the right half of character 5 gives position 6, and
    // only the second candidate hits. A point beside the text matches neither and gives no index.
    for (const int candidate : {nearest.position(), nearest.position() - 1}) {
        if (candidate < 0 || candidate >= m_storage->text().size())
            continue;
        for (const QRectF& rect : rangeRects({candidate, 1})) {
            if (rect.contains(point))
                return candidate;
        }
    }
    return std::nullopt;
}

std::shared_ptr<Pill> PillTextView::pill(QPoint point) const
{
    const std::optional<qsizetype> index = characterIndex(point);
    return index ? m_storage->pill(*index) : nullptr;
}

std::vector<QRectF> PillTextView::rangeRects(TextRange range) const
{
    return rangeRects(range, visibleBlocks());
}

// Gives one rectangle in viewport coordinates for each layout line the range touches. Line breaks
// have no width here, so a range covering only a break, or an empty line, gives no rectangle. The
// caller passes the visible blocks in, which lets it measure them once for several ranges.
std::vector<QRectF> PillTextView::rangeRects(TextRange range, const VisibleBlocks& visible) const
{
    std::vector<QRectF> rects;
    const qsizetype textLength = m_storage->text().size();
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, textLength);
    const qsizetype end = std::clamp<qsizetype>(range.end(), start, textLength);
    if (end <= start)
        return rects;
    // The first block's top is measured once (from the blocks in view when
    // it is one of them); each next block starts where the one before ended.
    std::optional<qreal> top;
    for (QTextBlock block = document()->findBlock(int(start)); block.isValid() && block.position() < end;
         block = block.next()) {
        const QRectF bounds = blockBoundingRect(block);
        if (const std::optional<qreal> known = visible.top(block))
            top = known;
        else if (!top)
            top = blockBoundingGeometry(block).translated(contentOffset()).top();
        const QRectF blockRect = bounds.translated(contentOffset().x(), *top - bounds.top());
        *top += bounds.height();
        const QTextLayout* layout = block.layout();
        if (!layout)
            continue;
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            const qsizetype lineStart = block.position() + line.textStart();
            const qsizetype lineEnd = lineStart + line.textLength();
            const qsizetype from = std::max(start, lineStart);
            const qsizetype to = std::min(end, lineEnd);
            if (to <= from)
                continue;
            // The layout counts from the start of its block, so the block's position is taken off.
            // Taking the smaller x and the absolute width keeps the rectangle valid in
            // right-to-left text, where the later character lies further left.
            const qreal x1 = line.cursorToX(int(from - block.position()));
            const qreal x2 = line.cursorToX(int(to - block.position()));
            rects.emplace_back(blockRect.left() + std::min(x1, x2), blockRect.top() + line.y(), std::abs(x2 - x1),
                line.height());
        }
    }
    return rects;
}

std::shared_ptr<Pill> PillTextView::pillNearInsertionPoint() const
{
    // Starts three characters before the caret, so a pill just passed is still found, then goes on
    // to the end of the text and round to its start. A frame reference found this way only serves
    // as the starting point for the next placeholder.
    const std::shared_ptr<Pill> found = m_storage->closestPill(textCursor().position(), 3, true);
    if (!found)
        return nullptr;
    if (!dynamic_cast<const FrameReferencePill*>(found.get()))
        return found;
    return nextPlaceholder(*found);
}

std::shared_ptr<Pill> PillTextView::nextPlaceholder(const Pill& from) const
{
    const auto& all = m_storage->pills();
    if (all.size() < 2)
        return nullptr;
    std::shared_ptr<Pill> current = m_storage->pillFollowing(from, true);
    // Goes round the pills until one is not a frame reference. Arriving back at the starting pill
    // ends the search, so the result is null when there is no other placeholder.
    while (current && current.get() != &from) {
        if (!dynamic_cast<const FrameReferencePill*>(current.get()))
            return current;
        current = m_storage->pillFollowing(*current, true);
    }
    return nullptr;
}

// --- Keys.

void PillTextView::ensurePlainTypingFormat()
{
    if (!PillTextObject::isPill(currentCharFormat()) && !PillTextObject::isPill(textCursor().charFormat()))
        return;
    // With a selection, setCurrentCharFormat would reformat the selected text itself, pills
    // included, so only a bare caret gets the plain format.
    if (!textCursor().hasSelection())
        setCurrentCharFormat(plainFormat());
}

// Tries in turn to indent a selection of several lines, to go from the selected pill to the next
// placeholder, and to select a pill near the caret. False means that nothing applied and the key
// should type a tab.
bool PillTextView::handleTab()
{
    const std::shared_ptr<Pill> selected = selectedPill();
    const QTextCursor cursor = textCursor();
    const TextRange range{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    if (!selected && range.length > 0 && selectionSpansMultipleLines(range) && shiftSelectedLines(false))
        return true;
    if (selected) {
        if (const std::shared_ptr<Pill> next = nextPlaceholder(*selected))
            selectPill(next);
        return true; // no tab while a pill is selected
    }
    if (range.length == 0) {
        if (const std::shared_ptr<Pill> near = pillNearInsertionPoint()) {
            selectPill(near);
            return true;
        }
    }
    return false;
}

bool PillTextView::handleBacktab()
{
    if (hasSelectedPill())
        return false;
    return shiftSelectedLines(true);
}

namespace {

// Ctrl+Tab or Ctrl+Shift+Tab (which arrives as Backtab): the keys that leave
// a text where Tab itself is typed.
std::optional<bool> focusLeavingKey(const QKeyEvent& event)
{
    // The value is the direction, true for forward and false for backward. Since false also means
    // leaving, callers have to test whether there is a value before they look at it.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (event.key() == Qt::Key_Tab && modifiers == Qt::ControlModifier)
        return true;
    if ((event.key() == Qt::Key_Backtab || event.key() == Qt::Key_Tab) && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return std::nullopt;
}

} // namespace

bool PillTextView::event(QEvent* event)
{
    // Taken before any shortcut of the window (the next tab's Ctrl+Tab):
    // in the text these keys mean leaving it.
    if (event->type() == QEvent::ShortcutOverride && focusLeavingKey(*static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver the key as an ordinary key press instead of
        // firing a shortcut; keyPressEvent then moves the focus.
        event->accept();
        return true;
    }
    return QPlainTextEdit::event(event);
}

// The order of the checks matters: focus and host keys come first, then the extra cursors, then
// keys with a meaning for pills, and last the base class. A branch that has dealt with a key
// returns, so that the base class does not act on it a second time.
void PillTextView::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (const std::optional<bool> forward = focusLeavingKey(*event)) {
        // The window's chain, not the text edit's own (which keeps Tab).
        QWidget::focusNextPrevChild(*forward);
        return;
    }
    if (key == Qt::Key_Alt || key == Qt::Key_Control || key == Qt::Key_Meta) {
        // The modifier's own key event updates the hover, so it reacts even while the mouse stands
        // still. The event still goes on to the base class.
        updateModifierHover(event->modifiers());
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The host's three requests; consumed with or without a host.
    if (modifiers == Qt::ControlModifier && key == Qt::Key_K) {
        emit clearResultsRequested();
        return;
    }
    if (key == Qt::Key_Return && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        emit queryApplyRequested();
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::ControlModifier) {
        emit queryExecutionRequested();
        return;
    }
    if (modifiers == Qt::AltModifier && key == Qt::Key_J) {
        selectNextOccurrence();
        return;
    }
    // Keys the extra cursors do not take fall through to the handling for a single caret below,
    // Escape among them.
    if (!m_extraCursors.isEmpty() && handleMultiCursorKey(event))
        return;
    if (key == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        if (!handleTab())
            QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Backtab) {
        // On a chosen pill Shift+Tab has nothing to shift: it stays in the
        // text (Ctrl+Shift+Tab is the key that leaves), as it does on a line
        // with nothing to outdent, instead of taking the keyboard away.
        if (!handleBacktab() && !hasSelectedPill())
            QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier)) {
        if (const std::shared_ptr<Pill> selected = selectedPill()) {
            performUserInteraction(PillUserInteraction::enter, selected);
            return;
        }
        // A line break is always a new line (never a soft break inside one).
        QTextCursor cursor = textCursor();
        // Inserting a newline through the cursor starts a new block. Left to the base class,
        // Shift+Return would put a line separator into the current one.
        cursor.insertText(QStringLiteral("\n"), plainFormat());
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    if (key == Qt::Key_Backspace && modifiers == Qt::NoModifier) {
        if (const std::shared_ptr<Pill> selected = selectedPill()) {
            performUserInteraction(PillUserInteraction::deleteKey, selected);
            return;
        }
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && modifiers == Qt::NoModifier) {
        const bool left = key == Qt::Key_Left;
        // Extra cursors and selections that only need collapsing are dealt with first; the pill
        // handling below sees the arrow only if nothing was collapsed.
        if (left ? moveLeftCollapsingSelections() : moveRightCollapsingSelections())
            return;
        const QTextCursor cursor = textCursor();
        if (!hasSelectedPill() && !cursor.hasSelection()) {
            // With the caret at 5, Left looks at character 4 and Right at character 5. The first
            // press selects the pill and a second one steps off it, so a pill is never jumped over
            // unseen. At the start of the text, Left asks for position -1, which holds no pill.
            if (const auto next = m_storage->pill(left ? cursor.position() - 1 : cursor.position())) {
                selectPill(next);
                return;
            }
        }
        if (hasSelectedPill()) {
            // Off the pill, to the side the arrow points.
            QTextCursor moved = textCursor();
            const int target = left ? moved.selectionStart() : moved.selectionEnd();
            deselectSelectedPill();
            moved.setPosition(target);
            setTextCursor(moved);
            return;
        }
    }
    if (key == Qt::Key_Escape && !m_extraCursors.isEmpty()) {
        clearExtraCursors();
        return;
    }
    if (isPrintable(*event) && (hasSelectedPill() || PillTextObject::isPill(textCursor().charFormat()))) {
        // Typed text is never part of a pill, also over a selected pill.
        QTextCursor cursor = textCursor();
        // insertText replaces whatever is selected, so typing over a selected pill removes it. The
        // explicit format matters just behind a pill too, where the cursor would otherwise pass on
        // the pill's format.
        cursor.insertText(event->text(), plainFormat());
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    ensurePlainTypingFormat();
    QPlainTextEdit::keyPressEvent(event);
}

void PillTextView::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt || event->key() == Qt::Key_Control || event->key() == Qt::Key_Meta)
        updateModifierHover(event->modifiers());
    QPlainTextEdit::keyReleaseEvent(event);
}

void PillTextView::inputMethodEvent(QInputMethodEvent* event)
{
    // Only a plain commit is taken over here. Events with a preedit text or a replacement range
    // need the base class, which keeps the composition state.
    if (!event->commitString().isEmpty() && PillTextObject::isPill(textCursor().charFormat())
        && event->preeditString().isEmpty() && event->replacementLength() == 0) {
        QTextCursor cursor = textCursor();
        cursor.insertText(event->commitString(), plainFormat());
        setTextCursor(cursor);
        event->accept();
        return;
    }
    ensurePlainTypingFormat();
    QPlainTextEdit::inputMethodEvent(event);
}

// --- Mouse.

void PillTextView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Adding a caret is tried before everything else, so a click that does so neither selects a
    // pill nor clears the other carets.
    if (addInsertionPoint(point, modifiers))
        return;
    if (event->button() == Qt::LeftButton) {
        if ((modifiers & Qt::AltModifier) && showQuickHelp(point))
            return;
        if (jumpToFramePill(point, modifiers))
            return;
        // The press ends here for a pill: the base class would place a caret at the point and undo
        // the selection of the pill. A press on the pill already selected leaves it as it is.
        if (const std::shared_ptr<Pill> hit = pill(point)) {
            if (hit != selectedPill())
                selectPill(hit);
            return;
        }
        // A left press beside the pills goes back to one ordinary caret. Other buttons skip this
        // and leave pill and extra cursors as they are.
        deselectSelectedPill();
        clearExtraCursors();
    }
    QPlainTextEdit::mousePressEvent(event);
}

void PillTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        if (const std::shared_ptr<Pill> hit = pill(event->position().toPoint())) {
            // The first press of a double click has normally selected the pill by now, so this
            // branch acts on it. For a frame reference nothing further happens, but the event is
            // consumed all the same, so that no word is selected.
            if (hit == selectedPill()) {
                if (!dynamic_cast<const FrameReferencePill*>(hit.get()))
                    performUserInteraction(PillUserInteraction::doubleClick, hit);
            } else {
                selectPill(hit);
            }
            return;
        }
    }
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void PillTextView::focusInEvent(QFocusEvent* event)
{
    restartCaretBlink();
    // A read-only text's ring is drawn around the whole viewport.
    if (isReadOnly())
        viewport()->update();
    QPlainTextEdit::focusInEvent(event);
}

void PillTextView::focusOutEvent(QFocusEvent* event)
{
    // No blinking without focus; the repaint lets the carets and the selection be drawn in their
    // unfocused state.
    m_caretBlink.stop();
    viewport()->update();
    QPlainTextEdit::focusOutEvent(event);
}

void PillTextView::restartCaretBlink()
{
    // The caret is shown at once after a move, so it does not vanish while one is typing.
    m_caretVisible = true;
    // The flash time covers a full cycle of on and off, so the timer runs at half of it: 1000 ms
    // gives a toggle every 500 ms. A system setting that turns blinking off yields no positive
    // interval, and the caret then simply stays visible.
    const int interval = QApplication::cursorFlashTime() / 2;
    if (hasFocus() && interval > 0)
        m_caretBlink.start(interval, this);
    else
        m_caretBlink.stop();
}

// Covers the main caret and each extra one, with two pixels of margin so that edges drawn beside
// the exact rectangle are erased too.
QRegion PillTextView::caretRegion() const
{
    QRegion region(cursorRect().adjusted(-2, -2, 2, 2));
    for (const QTextCursor& extra : m_extraCursors)
        region += cursorRect(extra).adjusted(-2, -2, 2, 2);
    return region;
}

void PillTextView::timerEvent(QTimerEvent* event)
{
    // The base class runs timers of its own, so only the blink timer's id is handled here.
    if (event->timerId() == m_caretBlink.timerId()) {
        m_caretVisible = !m_caretVisible;
        // Computed anew at each toggle and remembered, so the next move erases the caret where it
        // was last painted.
        m_caretRegion = caretRegion();
        viewport()->update(m_caretRegion);
        return;
    }
    QPlainTextEdit::timerEvent(event);
}

void PillTextView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // The text's font is every pill's font from now on; every pill is
        // measured again.
        PillTextObject::setSharedFont(font());
        document()->setDefaultFont(font());
        // Marking the whole document dirty forces a new layout, since the widths taken with the
        // old font no longer hold.
        document()->markContentsDirty(0, document()->characterCount());
    }
    QPlainTextEdit::changeEvent(event);
}

void PillTextView::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect contents = contentsRect();
    // The ruler lies inside the frame, in the margin kept free by setViewportMargins, and runs the
    // full height of the contents.
    m_ruler->setGeometry(QRect(contents.left(), contents.top(), rulerWidth(), contents.height()));
    placeBadges();
}

// --- Pasteboard: pills travel as their textual form (frame references) or
// their markup (placeholders), so pasting reads them back as pills.

QMimeData* PillTextView::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const TextRange range{cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    const std::vector<std::shared_ptr<Pill>> inside = m_storage->pills(range);
    // The length is tested as well, because the storage answers an empty range with the pill
    // behind the caret. Without pills the base class's own data will do.
    if (range.length == 0 || inside.empty())
        return QPlainTextEdit::createMimeDataFromSelection();
    const QString& text = m_storage->text();
    QString plain;
    // Marks how far the text has been copied. For a selection of "a", a placeholder and "b", the
    // result is "a", then the placeholder's markup, then "b" from the line after the loop.
    qsizetype at = range.location;
    for (const std::shared_ptr<Pill>& placed : inside) {
        const qsizetype position = *m_storage->characterIndex(*placed);
        plain += text.mid(at, position - at);
        if (dynamic_cast<const FrameReferencePill*>(placed.get()))
            plain += placed->textualRepresentation();
        else
            plain += Pill::markup(placed->contentStringValue());
        at = position + 1;
    }
    plain += text.mid(at, range.end() - at);
    auto* data = new QMimeData;
    data->setText(plain);
    return data;
}

bool PillTextView::canInsertFromMimeData(const QMimeData* source) const
{
    // Only text is accepted, because pills are recognised from text when it is inserted.
    return source && source->hasText();
}

void PillTextView::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    // One edit: the text and the pills read from it undo as one step.
    insertPillifiedText(source->text());
    // The caret now stands behind the pasted text, which may lie outside the view after a long
    // paste.
    ensureCursorVisible();
}

} // namespace vorn::editor
