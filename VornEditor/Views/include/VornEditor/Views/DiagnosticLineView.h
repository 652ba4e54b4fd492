#pragma once
// The badge at the right end of a line that carries diagnostics: a capsule
// of two parts tinted in the most severe one's colour, the count (two or
// more) and its symbol, then the first line of its message cut at the end;
// as wide as that needs, 400 at most. A click opens a panel under it that
// lists every diagnostic of the line with its symbol and whole, wrapped
// message and takes the keyboard; a second click, Escape, a press anywhere
// else, another window or another application closes it (the keyboard goes
// back where it was), and so does removing the badge. Both fade in 0.15 s.
//
// The text view makes one per line on every diagnostics update and places it
// (children of its viewport). The panel floats in the badge's window.
// Main thread only.

#include "VornEditor/Diagnostics/VornEditorDiagnostic.h"
#include "VornEditor/Theme/VornEditorTheme.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QListWidget;
class QVariantAnimation;

namespace vorn::editor {

class PanelDismissal;

// The panel of a badge: one row per diagnostic, always light.
class ExpandedDiagnosticView : public QFrame {
    Q_OBJECT

public:
    static constexpr int maxHeight = 300;

    ExpandedDiagnosticView(VornEditorTheme theme, std::vector<VornEditorDiagnostic> diagnostics, QWidget* parent);

    void updateDiagnostics(std::vector<VornEditorDiagnostic> diagnostics);
    [[nodiscard]] const std::vector<VornEditorDiagnostic>& diagnostics() const noexcept { return m_diagnostics; }
    // min(300, max(45, rows) + 4); the scroller shows once the rows pass 300.
    [[nodiscard]] int panelHeight() const noexcept { return m_panelHeight; }
    [[nodiscard]] QListWidget* list() const noexcept { return m_list; }
    // max(16, the message's wrapped height) + 16 for a row of this width.
    [[nodiscard]] static int rowHeight(const QString& message, int listWidth);

    void setPanelWidth(int width);

signals:
    // Escape in the list.
    void dismissRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateTableHeight();

    VornEditorTheme m_theme;
    std::vector<VornEditorDiagnostic> m_diagnostics;
    QListWidget* m_list = nullptr;
    int m_panelHeight = 0;
};

class DiagnosticLineView : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumWidth = 400;
    // The count and the message in the system font of 12 points; the
    // capsule as tall as a line of the system font of 13, centred.
    static constexpr int labelPointSize = 12;
    static constexpr int stackLinePointSize = 13;
    static constexpr int symbolSize = 12;
    static constexpr int partSpacing = 4;  // within the icon part
    static constexpr int stackSpacing = 2; // between the two parts
    static constexpr int messageInset = 8; // the message inside its part

    // The system font of 12 points.
    [[nodiscard]] static QFont labelFont();
    // The room a line of the message takes in that font.
    [[nodiscard]] static int messageWidth(const QString& line);

    // Where the badge draws, in its own coordinates.
    struct Parts {
        int stackHeight = 0;
        QRect iconPart;
        QRect count; // null with one diagnostic
        QRect symbol;
        QRect messagePart;
        QRect message;
    };
    [[nodiscard]] Parts parts() const;

    // `diagnostics`: the line's, most severe first; never empty.
    DiagnosticLineView(std::vector<VornEditorDiagnostic> diagnostics, VornEditorTheme theme, QWidget* parent);
    ~DiagnosticLineView() override;

    [[nodiscard]] const std::vector<VornEditorDiagnostic>& diagnostics() const noexcept { return m_diagnostics; }
    // The count shown ("" with one diagnostic), the most severe message,
    // and the one line of it the badge shows (its first, with "…" when more
    // follows; then cut at the end to the width).
    [[nodiscard]] QString countText() const;
    [[nodiscard]] QString messageText() const;
    [[nodiscard]] QString shownMessage() const;
    [[nodiscard]] QColor tint() const;

    void toggleExpandedDiagnostics();
    void hideExpandedDiagnostics();
    [[nodiscard]] bool isExpanded() const;
    [[nodiscard]] ExpandedDiagnosticView* expandedDiagnosticView() const { return m_panel; }

    [[nodiscard]] QSize sizeHint() const override;
    // The least it is drawn at: its icon (and count) alone; the message
    // shows in what it has beyond that.
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] int iconPartWidth() const;
    // The room the count takes in the label font.
    [[nodiscard]] int countWidth() const;
    void slide(qreal to);
    void fadePanel(bool in);

    std::vector<VornEditorDiagnostic> m_diagnostics;
    VornEditorTheme m_theme;
    QPointer<ExpandedDiagnosticView> m_panel;
    std::unique_ptr<PanelDismissal> m_dismissal;
    QVariantAnimation* m_slide = nullptr; // 0 closed … 1 open
    qreal m_slideProgress = 0;
    bool m_isExpanded = false; // open; false from the start of its fade-out
    QPointer<QWidget> m_returnFocus;
    // Measured once: the text view places every badge again after each edit.
    mutable std::optional<QSize> m_sizeHint;
};

} // namespace vorn::editor
