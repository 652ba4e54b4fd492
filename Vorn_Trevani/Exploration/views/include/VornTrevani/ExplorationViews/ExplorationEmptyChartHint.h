#pragma once
// What a chart tab shows before its chart has a column: a title and a line
// that say how to start one ("Drag Columns Here"), centred where the chart
// will be drawn, in the placeholder colour. It takes no pointer or drop:
// a column dragged over it reaches the chart's drop targets beneath.
//
// Main thread only; a layer of the chart container.

#include <QWidget>

class QLabel;

namespace vorn {

class ExplorationEmptyChartHint final : public QWidget {
    Q_OBJECT

public:
    static constexpr int maximumTextWidth = 380;

    explicit ExplorationEmptyChartHint(QWidget* parent = nullptr);

    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] QLabel* textLabel() const noexcept { return m_text; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyPalette();
    void placeTexts();

    QWidget* m_box = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_text = nullptr;
};

} // namespace vorn
