#pragma once
// The editor's text view: plain, monospaced text in which frame references
// and placeholders are pills (one character each, PillTextObject), with its
// own undo history (the document's), several selections, line shifting,
// quick help under the Alt key, a Ctrl-hover and Ctrl-click on frame pills,
// and the display of its host's diagnostics (underlines, faint line bands and
// a badge at the end of each line that carries some).
//
// Every edit it makes (typing, a pill deleted or expanded, pills made on
// paste, lines shifted) goes through the document as one undoable step.
// Colours of tokens come from its syntax layer (the editor view); hover
// colours and highlights are painted, never stored in the text.
//
// Keys: Ctrl+K, Ctrl+Return and Ctrl+Shift+Return are the host's requests
// (clear, run, apply); Alt+J adds the next occurrence of the selection;
// Tab and Shift+Tab shift the selected lines or walk the placeholders.
//
// Positions are storage positions (UTF-16 units, each pill one unit) unless
// called raw. Main thread only.

#include "VornEditor/Diagnostics/VornEditorDiagnostic.h"
#include "VornEditor/Editing/MultipleSelections.h"
#include "VornEditor/Pills/Pill.h"
#include "VornEditor/Pills/PillDetectors.h"
#include "VornEditor/QuickHelp/QuickHelpProvider.h"
#include "VornEditor/TextRange.h"
#include "VornEditor/Theme/VornEditorTheme.h"

#include <QBasicTimer>
#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegion>
#include <QTextCursor>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QMenu;

namespace vorn::editor {

class DiagnosticLineView;
class LineNumberRulerView;
class PillTextStorage;
class PillTextView;
class QuickHelpPopover;

// What the user did to the selected pill, and what the host makes of it.
enum class PillUserInteraction { deleteKey, enter, doubleClick };
enum class PillReplacementAction { deletePill, insertText, ignore };

// The host's answer to a pill interaction (a plain interface: it has to
// answer). Without one, or with none set, the view answers itself: the text
// for Return, deletion for Delete and a double click.
class PillTextViewDelegate {
public:
    virtual ~PillTextViewDelegate() = default;
    [[nodiscard]] virtual PillReplacementAction pillInteraction(
        PillTextView& view, PillUserInteraction interaction, const Pill& pill) = 0;

protected:
    PillTextViewDelegate() = default;
    PillTextViewDelegate(const PillTextViewDelegate&) = default;
    PillTextViewDelegate& operator=(const PillTextViewDelegate&) = default;
};

// The token colours of a block, relative to its start (the editor view's
// syntax colouring).
class BlockFormatSource {
public:
    virtual ~BlockFormatSource() = default;
    [[nodiscard]] virtual QList<QTextLayout::FormatRange> blockFormats(const QTextBlock& block) const = 0;

protected:
    BlockFormatSource() = default;
};

// The state behind quick help and the frame-pill hover of one text view.
struct QuickHelpState {
    std::optional<TextRange> hoveredRange;   // the word under the pointer (or of the menu)
    std::optional<TextRange> highlightRange; // that word, or its whole call
    bool isOptionHeld = false;               // Alt
    bool isCommandHeld = false;              // Ctrl
    std::weak_ptr<FrameReferencePill> hoveredFramePill;
    std::optional<TextRange> hoveredFrameRange;
    bool isFramePillMenuOpen = false;
    std::optional<QPoint> lastMouseLocation; // viewport coordinates
};

class PillTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit PillTextView(QWidget* parent = nullptr);
    explicit PillTextView(const QString& text, QWidget* parent = nullptr);
    ~PillTextView() override;

    // --- Host and theme.
    // None makes the view answer its pill interactions itself.
    void setPillTextViewDelegate(PillTextViewDelegate* delegate) { m_pillDelegate = delegate; }
    [[nodiscard]] PillTextViewDelegate* pillTextViewDelegate() const noexcept { return m_pillDelegate; }
    [[nodiscard]] const FrameNameLookup& frameNameLookup() const noexcept { return m_frameNameLookup; }
    void setFrameNameLookup(FrameNameLookup lookup) { m_frameNameLookup = std::move(lookup); }
    [[nodiscard]] const VornEditorTheme& editorTheme() const noexcept { return m_theme; }
    // Background, caret and selection colours, and a repaint.
    void setEditorTheme(const VornEditorTheme& theme);
    void setQuickHelpProvider(std::shared_ptr<const QuickHelpProvider> provider);
    [[nodiscard]] const std::shared_ptr<const QuickHelpProvider>& quickHelpProvider() const noexcept { return m_quickHelpProvider; }
    void setBlockFormatSource(const BlockFormatSource* source) { m_blockFormats = source; }
    // Applies the block formats (syntax colours and the quick-help head) of
    // the blocks in [firstBlock, lastBlock] again.
    void refreshBlockFormats(int firstBlock, int lastBlock);

    // --- Text.
    [[nodiscard]] PillTextStorage& pillTextStorage() const { return *m_storage; }
    // The text with every pill written out in its textual form.
    [[nodiscard]] QString rawText() const;
    [[nodiscard]] QString getRawText() const { return rawText(); }
    [[nodiscard]] qsizetype rawTextPosition(qsizetype storagePosition) const;
    [[nodiscard]] TextRange storageRange(TextRange rawRange) const;
    [[nodiscard]] bool hasPills() const;
    // Replaces `range` by plain text in which frame references and pill
    // markup are pills (CombinedPillDetector), as one undoable edit, and
    // returns the range it now occupies. `frameReferencesOnly` leaves markup
    // as text (re-rendering never changes the raw text).
    TextRange pillifyRange(TextRange range, bool frameReferencesOnly = false);
    // Inserts `text` over the selection the way a paste does.
    void insertPillifiedText(const QString& text);
    // The character format plain text gets.
    [[nodiscard]] static QTextCharFormat plainFormat();

    // --- Pills.
    [[nodiscard]] std::shared_ptr<Pill> selectedPill() const { return m_selectedPill.lock(); }
    [[nodiscard]] bool hasSelectedPill() const { return selectedPill() != nullptr; }
    void selectPill(const std::shared_ptr<Pill>& pill);
    void deselectSelectedPill();
    void deletePill(const Pill& pill);
    // Replaces the pill by the text it shows.
    void insertText(const Pill& pill);
    // The pill under a viewport point.
    [[nodiscard]] std::shared_ptr<Pill> pill(QPoint point) const;
    // The character whose glyph lies under a viewport point; none right of a
    // line's end or below the text.
    [[nodiscard]] std::optional<qsizetype> characterIndex(QPoint point) const;
    // The viewport rectangles of a stretch of text, one per line it touches.
    [[nodiscard]] std::vector<QRectF> rangeRects(TextRange range) const;

    // The blocks in view, from the first partly shown to the last, with
    // their tops in viewport coordinates. Measured in one pass (each
    // block's height added to the one before it): QPlainTextEdit's own
    // blockBoundingGeometry walks from the top of the view to the block on
    // every call, which over every line in view and every diagnostic is
    // most of a keystroke.
    struct VisibleBlocks {
        int first = 0;         // block numbers
        int last = -1;
        int startPosition = 0; // the characters of those blocks: [start, end)
        int endPosition = 0;
        std::vector<qreal> tops; // first…last

        [[nodiscard]] bool contains(qsizetype position) const noexcept
        {
            return position >= startPosition && position < endPosition;
        }
        // A block's top, for a block in view.
        [[nodiscard]] std::optional<qreal> top(const QTextBlock& block) const;
    };
    [[nodiscard]] VisibleBlocks visibleBlocks() const;

    // --- Several selections.
    // Every selection in position order (the text cursor's among them).
    [[nodiscard]] SelectedRanges selectedRanges() const;
    void setSelectedRanges(const SelectedRanges& ranges);
    bool selectNextOccurrence();
    bool addInsertionPoint(QPoint viewportPoint, Qt::KeyboardModifiers modifiers);
    bool moveLeftCollapsingSelections();
    bool moveRightCollapsingSelections();

    // --- Lines.
    [[nodiscard]] bool selectionSpansMultipleLines(TextRange range) const;
    // Shifts the lines the selection touches by one tab; consumed also when
    // nothing could be outdented; false when the view is read-only.
    bool shiftSelectedLines(bool outdent);

    // --- Diagnostics (raw-text ranges, most severe first).
    [[nodiscard]] const std::vector<VornEditorDiagnostic>& diagnostics() const noexcept { return m_diagnostics; }
    void setDiagnostics(std::vector<VornEditorDiagnostic> diagnostics) { m_diagnostics = std::move(diagnostics); }
    // Rebuilds the line badges, then the underlines and bands.
    void updateLineDiagnosticViews(const VornEditorTheme& theme);
    void applyUnderlining();
    [[nodiscard]] const std::vector<DiagnosticLineView*>& lineDiagnosticViews() const noexcept { return m_lineBadges; }

    // --- Quick help.
    [[nodiscard]] const QuickHelpState& quickHelpState() const noexcept { return m_quickHelp; }
    // Opens the help of the word at a viewport point (or, with `wordRect`,
    // of the hovered word) under it; false when there is none.
    bool showQuickHelp(QPoint viewportPoint, std::optional<QRectF> wordRect = std::nullopt);
    [[nodiscard]] QuickHelpPopover* quickHelpPopover() const;
    // The menu the view shows for a context-menu request at a viewport point
    // (none for Shift+Ctrl, which adds a caret). Owned by the caller.
    [[nodiscard]] QMenu* contextMenu(QPoint viewportPoint, Qt::KeyboardModifiers modifiers);
    // Follows the modifier keys held over the view (Alt: quick-help hover;
    // Ctrl: frame-pill hover).
    void updateModifierHover(Qt::KeyboardModifiers modifiers);
    bool jumpToFramePill(QPoint viewportPoint, Qt::KeyboardModifiers modifiers);

    [[nodiscard]] LineNumberRulerView* lineNumberRuler() const noexcept { return m_ruler; }
    [[nodiscard]] int rulerWidth() const;

signals:
    void clearResultsRequested();
    void queryExecutionRequested();
    void queryApplyRequested();
    // A frame pill asked to open its frame (Ctrl+click, "Jump to Frame").
    void jumpToFrameRequested(const QString& frameId);
    // After the document's characters changed and the pills followed.
    void charactersChanged(int position, int removed, int added);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;
    [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void commonInit();
    [[nodiscard]] PillReplacementAction answer(PillUserInteraction interaction, const Pill& pill);
    void performUserInteraction(PillUserInteraction interaction, const std::shared_ptr<Pill>& pill);
    void syncPillSelection();
    void setPillHighlighted(const std::shared_ptr<Pill>& pill, bool highlighted);
    [[nodiscard]] std::shared_ptr<Pill> pillNearInsertionPoint() const;
    [[nodiscard]] std::shared_ptr<Pill> nextPlaceholder(const Pill& from) const;
    bool handleTab();
    bool handleBacktab();
    bool handleMultiCursorKey(QKeyEvent* event);
    void clearExtraCursors();
    void ensurePlainTypingFormat();
    void restartCaretBlink();
    // The viewport area of every caret, as a caret's repaint covers it.
    [[nodiscard]] QRegion caretRegion() const;

    // Painting.
    void paintBands(QPainter& painter, const QRect& clip);
    void paintQuickHelpHighlight(QPainter& painter);
    void paintUnderlines(QPainter& painter, const QRect& clip);
    void paintHoveredFramePill(QPainter& painter);
    void paintExtraSelections(QPainter& painter, QTextBlock block, QPointF offset);
    void applyBlockFormats(const QTextBlock& block);
    void placeBadges();
    // As rangeRects, with the tops of the blocks in view already measured.
    [[nodiscard]] std::vector<QRectF> rangeRects(TextRange range, const VisibleBlocks& visible) const;

    // Quick help and hover.
    void updateQuickHelpHover(QPoint point);
    void clearQuickHelpHover();
    void updateFramePillHover(QPoint point);
    void clearFramePillHover();
    void setHoverCursor(Qt::CursorShape shape);
    void setQuickHelpCursor();

    PillTextStorage* m_storage = nullptr;
    PillTextViewDelegate* m_pillDelegate = nullptr;
    FrameNameLookup m_frameNameLookup;
    VornEditorTheme m_theme = VornEditorTheme::lightTheme();
    std::weak_ptr<Pill> m_selectedPill;
    std::vector<VornEditorDiagnostic> m_diagnostics;
    std::vector<DiagnosticLineView*> m_lineBadges;
    // The badges' lines, as cursors that follow edits.
    std::vector<QTextCursor> m_badgeAnchors;
    struct Underline {
        QTextCursor range;
        DiagnosticSeverity severity;
    };
    std::vector<Underline> m_underlines;
    std::shared_ptr<const QuickHelpProvider> m_quickHelpProvider;
    QuickHelpState m_quickHelp;
    std::unique_ptr<QuickHelpPopover> m_popover;
    const BlockFormatSource* m_blockFormats = nullptr;
    // The selections besides the text cursor, in no order.
    QList<QTextCursor> m_extraCursors;
    LineNumberRulerView* m_ruler = nullptr;
    QBasicTimer m_caretBlink;
    // Where the carets were last asked to be drawn: a move repaints there.
    QRegion m_caretRegion;
    bool m_caretVisible = true;
    bool m_applyingFormats = false;
    struct Band {
        QTextCursor anchor;
        DiagnosticSeverity severity;
    };
    std::vector<Band> m_bands;
};

} // namespace vorn::editor
