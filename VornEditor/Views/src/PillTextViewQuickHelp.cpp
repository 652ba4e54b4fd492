// Feedback while a modifier is held over the text: with Alt the word under
// the pointer that the language knows is boxed (a call's name and its "("
// white on blue, its arguments underlined) under a question-mark cursor;
// with Ctrl a frame pill under the pointer turns into a blue capsule under a
// pointing hand, and a Ctrl-click opens its frame. The context menu offers
// "Show Quick Help" for a known word (Alt-click is the window manager's on
// this desktop) and "Jump to Frame" for a frame pill.

#include "VornEditor/Views/PillTextView.h"

#include "VornEditor/Views/PillTextStorage.h"
#include "VornEditor/Views/QuickHelpPopover.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTextBlock>

namespace vorn::editor {

namespace {

// The question-mark cursor: a white circle outlined in black with a bold
// "?", its hot spot at the centre.
const QCursor& quickHelpCursor()
{
    // Built on the first call and kept for later ones. A pixmap needs a running GUI application,
    // so this cannot be a namespace-level constant set up before main.
    static const QCursor cursor = [] {
        QPixmap image(22, 22);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::white);
        painter.setPen(QPen(QColor(0, 0, 0, 230), 1));
        const QRectF circle(2, 2, 18, 18);
        painter.drawEllipse(circle);
        QFont font;
        font.setBold(true);
        font.setPixelSize(14);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(circle, Qt::AlignCenter, QStringLiteral("?"));
        painter.end();
        // The circle runs from 2 to 20 on both axes, so its centre, and with it the hot spot, is
        // at 11, 11.
        return QCursor(image, 11, 11);
    }();
    return cursor;
}

bool sameRange(const std::optional<TextRange>& a, const std::optional<TextRange>& b)
{
    // Two empty ranges count as equal. When exactly one is empty the first test fails, so neither
    // optional is dereferenced while empty.
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

} // namespace

QuickHelpPopover* PillTextView::quickHelpPopover() const
{
    return m_popover.get();
}

void PillTextView::setHoverCursor(Qt::CursorShape shape)
{
    // Qt::ArrowCursor stands for "nothing special here" and becomes the text I-beam; a real arrow
    // cannot be set through this method.
    viewport()->setCursor(shape == Qt::ArrowCursor ? QCursor(Qt::IBeamCursor) : QCursor(shape));
}

void PillTextView::setQuickHelpCursor()
{
    viewport()->setCursor(quickHelpCursor());
}

// Brings the hover up to date when the modifiers change while the pointer rests, using the last
// point stored by mouseMoveEvent. Alt wins over Ctrl: with both held the word is looked up and a
// frame capsule left from Ctrl is cleared.
void PillTextView::updateModifierHover(Qt::KeyboardModifiers modifiers)
{
    const bool option = modifiers & Qt::AltModifier;
    const bool command = modifiers & Qt::ControlModifier;
    const bool commandBefore = m_quickHelp.isCommandHeld;
    // Both flags are stored before any hover changes: applyBlockFormats reads the Alt flag to
    // decide on the white text, and clearFramePillHover reads it to decide whether the cursor may
    // be reset.
    m_quickHelp.isOptionHeld = option;
    m_quickHelp.isCommandHeld = command;
    if (option) {
        if (m_quickHelp.lastMouseLocation)
            updateQuickHelpHover(*m_quickHelp.lastMouseLocation);
        if (m_quickHelp.hoveredRange)
            setQuickHelpCursor();
    } else {
        clearQuickHelpHover();
        setHoverCursor(Qt::ArrowCursor);
        if (command && m_quickHelp.lastMouseLocation) {
            updateFramePillHover(*m_quickHelp.lastMouseLocation);
            // updateFramePillHover has already set or cleared the capsule for this point; going on
            // would clear one that Ctrl still holds.
            return;
        }
    }
    if (commandBefore)
        clearFramePillHover();
}

// Modifiers are read from each move as well, so a key pressed or released without
// updateModifierHover being called is still noticed here.
void PillTextView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_quickHelp.lastMouseLocation = point;
    const bool option = event->modifiers() & Qt::AltModifier;
    const bool command = event->modifiers() & Qt::ControlModifier;
    const bool optionBefore = m_quickHelp.isOptionHeld;
    const bool commandBefore = m_quickHelp.isCommandHeld;
    m_quickHelp.isOptionHeld = option;
    m_quickHelp.isCommandHeld = command;
    if (command && !option) {
        updateFramePillHover(point);
    } else {
        if (commandBefore)
            clearFramePillHover();
        if (option) {
            updateQuickHelpHover(point);
            if (m_quickHelp.hoveredRange)
                setQuickHelpCursor();
            return; // the text's own pointer handling waits while Alt is held
        }
    }
    // Alt was held at the last update and no longer is, so its box and question-mark cursor go
    // before the text handles the move.
    if (optionBefore) {
        clearQuickHelpHover();
        setHoverCursor(Qt::ArrowCursor);
    }
    QPlainTextEdit::mouseMoveEvent(event);
    // The hand is set again because the reset above may have replaced it: going from Alt to Ctrl
    // over a frame pill sets the hand, then the I-beam, then the hand.
    if (command && !m_quickHelp.hoveredFramePill.expired())
        setHoverCursor(Qt::PointingHandCursor);
}

void PillTextView::leaveEvent(QEvent* event)
{
    // The flags drop first, even if the keys are still down, so the clearing below restores plain
    // text colours and the I-beam. The next move reads the real modifiers again.
    m_quickHelp.isOptionHeld = false;
    m_quickHelp.isCommandHeld = false;
    clearQuickHelpHover();
    clearFramePillHover();
    QPlainTextEdit::leaveEvent(event);
}

// Finds the word at the pointer, asks the provider about it and stores two ranges: the word
// itself, and the stretch to highlight, which for the three function kinds may take in the call's
// arguments. No provider or an unknown word clears the hover.
void PillTextView::updateQuickHelpHover(QPoint point)
{
    if (!m_quickHelpProvider) {
        clearQuickHelpHover();
        return;
    }
    const QString& text = m_storage->text();
    const std::optional<TextRange> word = QuickHelpProvider::wordRange(cursorForPosition(point).position(), text);
    const std::optional<QuickHelpInfo> info = word ? m_quickHelpProvider->info(text.mid(word->location, word->length))
                                                   : std::nullopt;
    if (!info) {
        clearQuickHelpHover();
        return;
    }
    TextRange highlight = *word;
    if (info->kind == QuickHelpInfo::Kind::function || info->kind == QuickHelpInfo::Kind::aggregateFunction
        || info->kind == QuickHelpInfo::Kind::expandFunction)
        highlight = CallRanges::includingCallArguments(*word, text).value_or(*word);
    const std::optional<TextRange> previous = m_quickHelp.highlightRange;
    // Moving within the same word changes neither range, so the formats and the viewport are left
    // alone.
    const bool changed = !sameRange(m_quickHelp.hoveredRange, word) || !sameRange(previous, highlight);
    m_quickHelp.hoveredRange = word;
    m_quickHelp.highlightRange = highlight;
    if (!changed)
        return;
    const auto blocksOf = [this](const TextRange& range) {
        return std::pair{document()->findBlock(int(range.location)).blockNumber(),
            document()->findBlock(int(range.end())).blockNumber()};
    };
    // The old blocks are refreshed after the new ranges are stored, since applyBlockFormats works
    // from the stored state: this takes the white off the old head, and the second refresh puts it
    // on the new one.
    if (previous) {
        const auto [first, last] = blocksOf(*previous);
        refreshBlockFormats(first, last);
    }
    const auto [first, last] = blocksOf(highlight);
    refreshBlockFormats(first, last);
    viewport()->update();
}

void PillTextView::clearQuickHelpHover()
{
    if (!m_quickHelp.hoveredRange && !m_quickHelp.highlightRange)
        return;
    const std::optional<TextRange> previous = m_quickHelp.highlightRange ? m_quickHelp.highlightRange : m_quickHelp.hoveredRange;
    // Reset before the refresh below; otherwise applyBlockFormats would colour the same head white
    // again while Alt is held.
    m_quickHelp.hoveredRange.reset();
    m_quickHelp.highlightRange.reset();
    if (previous) {
        // The text may have become shorter since the range was stored, so both ends are clamped.
        // With 10 characters left, a range at 8 of length 5 refreshes the blocks holding positions
        // 8 and 10 instead of looking up 13.
        const qsizetype length = m_storage->text().size();
        const qsizetype start = std::min(previous->location, length);
        refreshBlockFormats(document()->findBlock(int(start)).blockNumber(),
            document()->findBlock(int(std::min(previous->end(), length))).blockNumber());
    }
    viewport()->update();
}

void PillTextView::updateFramePillHover(QPoint point)
{
    const auto framePill = std::dynamic_pointer_cast<FrameReferencePill>(pill(point));
    const std::optional<qsizetype> index = framePill ? m_storage->characterIndex(*framePill) : std::nullopt;
    if (!framePill || !index) {
        clearFramePillHover();
        return;
    }
    // Compared before the stored values are overwritten. The location counts too: a character
    // typed before the pill moves it from, say, 5 to 6, and the capsule must follow.
    const bool same = m_quickHelp.hoveredFramePill.lock() == framePill && m_quickHelp.hoveredFrameRange
        && m_quickHelp.hoveredFrameRange->location == *index;
    m_quickHelp.hoveredFramePill = framePill;
    // A pill takes up one character in the stored text, hence the length of 1.
    m_quickHelp.hoveredFrameRange = TextRange{*index, 1};
    if (!same)
        viewport()->update();
    setHoverCursor(Qt::PointingHandCursor);
}

void PillTextView::clearFramePillHover()
{
    if (m_quickHelp.isFramePillMenuOpen)
        return; // the menu's pill stays lit until the menu closes
    // The pill is held weakly and may already be gone while its range remains; that leftover range
    // still has to be cleared.
    if (m_quickHelp.hoveredFramePill.expired() && !m_quickHelp.hoveredFrameRange)
        return;
    m_quickHelp.hoveredFramePill.reset();
    m_quickHelp.hoveredFrameRange.reset();
    viewport()->update();
    // While Alt is held the cursor belongs to the quick help and is left as it is.
    if (!m_quickHelp.isOptionHeld)
        setHoverCursor(Qt::ArrowCursor);
}

// Returns true only when Ctrl was held over a frame pill and the jump was requested; otherwise
// nothing has happened.
bool PillTextView::jumpToFramePill(QPoint viewportPoint, Qt::KeyboardModifiers modifiers)
{
    if (!(modifiers & Qt::ControlModifier))
        return false;
    const auto framePill = std::dynamic_pointer_cast<FrameReferencePill>(pill(viewportPoint));
    if (!framePill)
        return false;
    emit jumpToFrameRequested(framePill->frameId());
    return true;
}

bool PillTextView::showQuickHelp(QPoint viewportPoint, std::optional<QRectF> wordRect)
{
    if (!m_quickHelpProvider)
        return false;
    const QString& text = m_storage->text();
    std::optional<TextRange> word;
    QRectF rect;
    // With a rectangle given and a word remembered, the point is not used. Otherwise the word is
    // found at the point and its box is the union of its rectangles, as a wrapped word can have
    // several.
    if (wordRect && m_quickHelp.hoveredRange) {
        word = m_quickHelp.hoveredRange;
        rect = *wordRect;
    } else {
        word = QuickHelpProvider::wordRange(cursorForPosition(viewportPoint).position(), text);
        if (!word)
            return false;
        const std::vector<QRectF> rects = rangeRects(*word);
        for (const QRectF& part : rects)
            rect = rect.isNull() ? part : rect.united(part);
    }
    const std::optional<QuickHelpInfo> info = m_quickHelpProvider->info(text.mid(word->location, word->length));
    if (!info)
        return false;
    // The old popover is closed first, because the assignment destroys it only after the new one
    // has been built.
    if (m_popover)
        m_popover->close();
    m_popover = std::make_unique<QuickHelpPopover>(*info, m_theme, this);
    // Below the word.
    const QRect wordBox = rect.toAlignedRect();
    // Only the corner needs mapping from viewport to screen coordinates; the size stays the same.
    m_popover->showBelow(QRect(viewport()->mapToGlobal(wordBox.topLeft()), wordBox.size()));
    return true;
}

// Builds the menu without showing it. Null means addInsertionPoint took the click and no menu is
// due.
QMenu* PillTextView::contextMenu(QPoint viewportPoint, Qt::KeyboardModifiers modifiers)
{
    if (addInsertionPoint(viewportPoint, modifiers))
        return nullptr;
    QMenu* standard = createStandardContextMenu(viewportPoint);
    auto* menu = new QMenu(this);
    menu->setAccessibleName(tr("Editor menu"));
    // The actions added to the new menu still belong to the standard one, so it becomes a child
    // and lives as long as the menu. Passing its window flags keeps it a popup rather than a
    // widget embedded in the menu.
    standard->setParent(menu, standard->windowFlags());
    const auto addStandardItems = [&] { menu->addActions(standard->actions()); };

    if (const auto framePill = std::dynamic_pointer_cast<FrameReferencePill>(pill(viewportPoint))) {
        if (const auto index = m_storage->characterIndex(*framePill)) {
            m_quickHelp.hoveredFramePill = framePill;
            m_quickHelp.hoveredFrameRange = TextRange{*index, 1};
            // Keeps the capsule painted without Ctrl and stops clearFramePillHover from removing
            // it while the menu is up.
            m_quickHelp.isFramePillMenuOpen = true;
            viewport()->update();
            // The id is captured by value, so the jump depends neither on the pill still existing
            // nor on the hover state, which is reset when the menu hides.
            const QString frameId = framePill->frameId();
            QAction* jump = menu->addAction(tr("Jump to Frame"));
            connect(jump, &QAction::triggered, this, [this, frameId] { emit jumpToFrameRequested(frameId); });
            menu->addSeparator();
            addStandardItems();
            connect(menu, &QMenu::aboutToHide, this, [this] {
                if (!m_quickHelp.isFramePillMenuOpen)
                    return;
                m_quickHelp.isFramePillMenuOpen = false;
                m_quickHelp.hoveredFramePill.reset();
                m_quickHelp.hoveredFrameRange.reset();
                viewport()->update();
            });
            return menu;
        }
    }
    if (m_quickHelpProvider) {
        const QString& text = m_storage->text();
        const auto word = QuickHelpProvider::wordRange(cursorForPosition(viewportPoint).position(), text);
        if (word && m_quickHelpProvider->info(text.mid(word->location, word->length))) {
            // Remembered for the action below. Nothing is boxed by this alone, as the highlight is
            // painted only while Alt is held.
            m_quickHelp.hoveredRange = word;
            QAction* help = menu->addAction(tr("Show Quick Help"));
            connect(help, &QAction::triggered, this, [this] {
                if (!m_quickHelp.hoveredRange)
                    return;
                // The box is measured when the action is chosen, not when the menu is built, so it
                // fits the text's position at that moment.
                QRectF rect;
                for (const QRectF& part : rangeRects(*m_quickHelp.hoveredRange))
                    rect = rect.isNull() ? part : rect.united(part);
                showQuickHelp(rect.center().toPoint(), rect);
            });
            menu->addSeparator();
            menu->addAction(tr("Jump to Definition"))->setEnabled(false);
            menu->addSeparator();
        }
    }
    addStandardItems();
    return menu;
}

void PillTextView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = contextMenu(event->pos(), event->modifiers());
    if (!menu)
        return;
    // popup returns at once, so the menu has to delete itself on closing; otherwise each
    // right-click would leave one more child on the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace vorn::editor
