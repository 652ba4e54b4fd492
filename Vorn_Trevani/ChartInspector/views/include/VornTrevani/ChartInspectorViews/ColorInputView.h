#pragma once
// The colour control of an inspector row: a colour well (at least 66 wide,
// 22 high) with an optional small caption under it. It passes the well's
// reports on: colorEdited for every live change, colorCommitted when a pick
// ends; its value is the colour last assigned or picked. Assigning the value
// reports nothing. Until a value is first assigned the well shows its own
// initial red.
//
// Main thread only.

#include "ChartSpec/Values/Color.h"

#include <QWidget>

class QLabel;

namespace vorn::inspector {

class ColorWellButton;

class ColorInputView : public QWidget {
    Q_OBJECT

public:
    explicit ColorInputView(QWidget* parent = nullptr);

    [[nodiscard]] const chart::Color& value() const { return m_value; }
    void setValue(const chart::Color& color);
    // Shown under the well; an empty label hides the caption.
    void setLabel(const QString& label);
    [[nodiscard]] ColorWellButton* colorWell() const { return m_well; }
    [[nodiscard]] QLabel* labelView() const { return m_label; }

Q_SIGNALS:
    void colorEdited(const vorn::chart::Color& color);
    void colorCommitted(const vorn::chart::Color& color);

private:
    chart::Color m_value = chart::Color::srgb(0, 0, 0, 1);
    ColorWellButton* m_well = nullptr;
    QLabel* m_label = nullptr;
};

} // namespace vorn::inspector
