#pragma once
// The puff of smoke where a node of the change history goes away (a
// deleted step, the nodes a rollback takes): a small grey cloud that
// swells and fades over a quarter of a second at a point of a widget, then
// removes itself. It takes no mouse events and holds nothing.
//
// Main thread only.

#include <QWidget>

namespace vorn {

class PoofEffect final : public QWidget {
    Q_OBJECT

public:
    static constexpr int durationMs = 250;
    static constexpr int extent = 72; // the square it draws in

    // Starts at once, centred on `centre` of `parent`.
    static PoofEffect* show(QWidget* parent, const QPoint& centre);
    [[nodiscard]] double progress() const noexcept { return m_progress; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit PoofEffect(QWidget* parent);
    double m_progress = 0;
};

} // namespace vorn
