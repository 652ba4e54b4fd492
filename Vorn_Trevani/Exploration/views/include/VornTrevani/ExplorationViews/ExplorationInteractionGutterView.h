#pragma once
// The readout of an exploration chart's interactions: one or two small
// pills in the strip just outside the plot, above it (edge top) or right of
// it (edge right). Laid over the whole chart container, it takes no mouse
// events and draws nothing but the pills. Texts are plain text.
//
// Edge, plot margin and gutter inset take effect at the next readout; the
// controller clears the readout when the edge changes. Only the old and new
// pills' rectangles are repainted.
//
// Main thread only.

#include <QMarginsF>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

namespace vorn {

enum class ExplorationGutterEdge { top, right };

class ExplorationInteractionGutterView final : public QWidget {
    Q_OBJECT

public:
    struct Pill {
        QString text;
        bool isPrimary = true;
        QRectF rect;
    };

    explicit ExplorationInteractionGutterView(QWidget* parent = nullptr);

    [[nodiscard]] ExplorationGutterEdge edge() const noexcept { return m_edge; }
    void setEdge(ExplorationGutterEdge edge) { m_edge = edge; }
    [[nodiscard]] QMarginsF plotMargin() const noexcept { return m_plotMargin; }
    void setPlotMargin(const QMarginsF& margin) { m_plotMargin = margin; }
    [[nodiscard]] double gutterInset() const noexcept { return m_gutterInset; }
    void setGutterInset(double inset) { m_gutterInset = inset; }
    [[nodiscard]] const std::vector<Pill>& pills() const noexcept { return m_pills; }

    // Replaces the pills; `position` is an x for the top edge and a y for
    // the right edge, in the view's points. An absent text makes no pill.
    void showReadout(const std::optional<QString>& primary, const std::optional<QString>& secondary, double position);
    void clearReadout();

    // The pills' frames for their sizes, as the view lays them out.
    [[nodiscard]] static std::vector<QRectF> layoutAlongTop(const std::vector<QSizeF>& sizes, double x, QSizeF view,
        const QMarginsF& margin, double gutterInset);
    [[nodiscard]] static std::vector<QRectF> layoutAlongRight(const std::vector<QSizeF>& sizes, double y, QSizeF view,
        const QMarginsF& margin, double gutterInset);

    [[nodiscard]] static QFont pillFont(bool primary);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void invalidatePills();

    ExplorationGutterEdge m_edge = ExplorationGutterEdge::top;
    QMarginsF m_plotMargin;
    double m_gutterInset = 0;
    std::vector<Pill> m_pills;
};

} // namespace vorn
