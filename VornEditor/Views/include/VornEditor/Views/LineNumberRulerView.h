#pragma once
// The ruler at the left of an editor's text with the number of every line in
// view, right-aligned 5 points from its edge in the text's font and the
// secondary text colour. It reads the text view's layout when it paints and
// keeps no line table: typing, scrolling and resizing repaint it.
//
// A child of its text view, which places it in its left margin (40 points).
// Main thread only.

#include <QWidget>

namespace vorn::editor {

class PillTextView;

class LineNumberRulerView : public QWidget {
    Q_OBJECT

public:
    static constexpr int thickness = 40;
    static constexpr int labelMargin = 5;

    LineNumberRulerView(PillTextView& textView, QWidget* parent);

    // The labels in view with their tops in ruler coordinates (what paint draws).
    struct Label {
        int number = 0;
        qreal top = 0;
    };
    [[nodiscard]] std::vector<Label> visibleLabels() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PillTextView& m_textView;
};

} // namespace vorn::editor
