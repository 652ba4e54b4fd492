#pragma once
// The quick help of one word, in a small window under it: the name with its
// kind ("Aggregate", "Expand"), the summary, the coloured signature, the
// parameters, the return value and the discussion, each section only when
// the language gives it. 340 points wide, as high as its content; dark when
// the editor's panel theme is dark. It closes on a click elsewhere or Escape,
// and the next quick help replaces it.
//
// Owned by its text view. Main thread only.

#include "VornEditor/QuickHelp/QuickHelpInfo.h"
#include "VornEditor/Theme/VornEditorTheme.h"

#include <QFrame>
#include <QWidget>

class QVBoxLayout;

namespace vorn::editor {

// The content: a vertical stack 16 points inside, 308 wide.
class QuickHelpPopoverView : public QWidget {
    Q_OBJECT

public:
    static constexpr int popoverWidth = 340;
    static constexpr int contentWidth = 308;

    QuickHelpPopoverView(QuickHelpInfo info, VornEditorTheme theme, QWidget* parent = nullptr);

    [[nodiscard]] const QuickHelpInfo& info() const noexcept { return m_info; }
    // The texts of the sections, in order, as they are shown.
    [[nodiscard]] QStringList sectionTitles() const;

private:
    void buildContent();

    QuickHelpInfo m_info;
    VornEditorTheme m_theme;
    QVBoxLayout* m_stack = nullptr;
};

class QuickHelpPopover : public QFrame {
    Q_OBJECT

public:
    QuickHelpPopover(QuickHelpInfo info, VornEditorTheme theme, QWidget* owner);

    [[nodiscard]] QuickHelpPopoverView* content() const noexcept { return m_content; }
    // Shows the window under a word's rectangle (global coordinates).
    void showBelow(const QRect& wordRect);

private:
    QuickHelpPopoverView* m_content = nullptr;
};

} // namespace vorn::editor
