#pragma once
// The 3 × 3 anchor picker: nine dots at the corners, edge midpoints and
// centre; the chosen one larger, in the accent colour, with guides to the
// edges it hugs. A click chooses the dot nearest it and reports it (also when
// it is the chosen one already). Tab reaches it (its outline then takes the
// accent colour); an arrow key chooses the next dot that way and reports it
// as a click would (nothing past the edge), Space or Return reports the
// chosen dot again. Setting the value from code reports nothing.
// Assistive technology reads it as "Anchor" with the chosen anchor as its
// value.
//
// Main thread only.

#include "ChartSpec/Values/Geometry.h"

#include <QWidget>

namespace vorn::inspector {

class AnchorGridControl : public QWidget {
    Q_OBJECT

public:
    explicit AnchorGridControl(QWidget* parent = nullptr);

    [[nodiscard]] chart::Anchor value() const { return m_value; }
    void setValue(chart::Anchor anchor);
    // How many times the control has been asked to repaint (for tests of
    // "redraws only on a change").
    [[nodiscard]] int redrawRequests() const { return m_redraws; }

    [[nodiscard]] QSize sizeHint() const override { return QSize(64, 44); }
    // "Top Left", … (translated).
    [[nodiscard]] QString valueTitle() const;

Q_SIGNALS:
    void anchorChosen(vorn::chart::Anchor anchor);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(chart::Anchor anchor);

    chart::Anchor m_value = chart::Anchor::center;
    int m_redraws = 0;
};

} // namespace vorn::inspector
