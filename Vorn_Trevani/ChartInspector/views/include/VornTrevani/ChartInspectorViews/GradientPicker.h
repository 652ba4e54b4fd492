#pragma once
// The gradient picker: the stops of a gradient in the owner's units on a bar
// over a checkerboard, one round handle per stop (shown while the stops span
// more than one value), the selected stop's value in a number field and its
// colour in a swatch, and a button that deletes the selected stop while more
// than two remain. A click on a handle selects its stop; dragging moves it
// (the list is not re-sorted); a value typed in the field or a colour picked
// in the swatch changes the selected stop. Every change reports the whole
// list (pointsChanged).
//
// ColorPickerView is the swatch: a colour over a checkerboard that opens the
// desktop's colour dialog when clicked and follows it; while disabled it
// draws nothing and ignores the dialog.
//
// Main thread only.

#include "VornTrevani/ChartInspector/GradientPoints.h"

#include <QColorDialog>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QToolButton;

namespace vorn {
class NumericInputView;
}

namespace vorn::inspector {

class ColorPickerView : public QWidget {
    Q_OBJECT

public:
    explicit ColorPickerView(std::optional<chart::Color> color, QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<chart::Color>& selectedColor() const { return m_color; }
    void setSelectedColor(std::optional<chart::Color> color);
    // Opens the colour dialog on the colour (white without one); nothing while disabled.
    void openColorPicker();
    [[nodiscard]] QColorDialog* colorDialog() const { return m_dialog; }

Q_SIGNALS:
    void colorChanged(const vorn::chart::Color& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<chart::Color> m_color;
    QPointer<QColorDialog> m_dialog;
};

// The bar behind the handles: the stops in value order as a gradient.
class GradientBar : public QWidget {
    Q_OBJECT

public:
    explicit GradientBar(QWidget* parent = nullptr);
    void setPoints(std::vector<GradientPoint> points);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<GradientPoint> m_points;
};

class GradientPickerHandler : public QWidget {
    Q_OBJECT

public:
    explicit GradientPickerHandler(QWidget* parent);
    bool isSelected = false;

Q_SIGNALS:
    void pressed();
    // The handle's centre x in the picker, after a drag step it accepted.
    void moved(double centreX);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPointF m_lastPress;
};

class GradientPicker : public QWidget {
    Q_OBJECT

public:
    explicit GradientPicker(std::vector<GradientPoint> points, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<GradientPoint>& value() const { return m_points; }
    [[nodiscard]] std::optional<int> selectedIndex() const { return m_selected; }
    [[nodiscard]] const std::vector<GradientPickerHandler*>& handles() const { return m_handles; }
    [[nodiscard]] NumericInputView* valueInput() const { return m_valueInput; }
    [[nodiscard]] ColorPickerView* colorPicker() const { return m_colorPicker; }
    [[nodiscard]] QToolButton* deleteButton() const { return m_delete; }
    void deletePoint();
    void select(std::optional<int> index);

    [[nodiscard]] QSize sizeHint() const override { return QSize(240, 96); }

Q_SIGNALS:
    void pointsChanged(const std::vector<vorn::inspector::GradientPoint>& points);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void layOutHandles();
    void showSelection();
    void pointsEdited();
    void handleMoved(int index, double centreX);

    std::vector<GradientPoint> m_points;
    std::optional<int> m_selected;
    std::optional<GradientPointRange> m_range;
    std::vector<GradientPickerHandler*> m_handles;
    GradientBar* m_bar = nullptr;
    NumericInputView* m_valueInput = nullptr;
    ColorPickerView* m_colorPicker = nullptr;
    QToolButton* m_delete = nullptr;
};

} // namespace vorn::inspector
