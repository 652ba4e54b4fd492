#pragma once
// The readout of an exploration chart's interactions: one or two small
// pills in a strip of its own beside the chart view, above it (edge top) or
// right of it (edge right). The chart container lays the strip out beside
// the chart view, never over it: the chart page is composed above every
// widget stacked over it, which would hide the pills. It takes no mouse
// events and draws nothing but the pills. Texts are plain text.
//
// Edge, plot margin, chart frame and gutter inset take effect at the next
// readout; the controller clears the readout when the edge changes. Only
// the old and new pills' rectangles are repainted.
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
    void setEdge(ExplorationGutterEdge edge);
    // The chart view's plot margin, in the chart view's points.
    [[nodiscard]] QMarginsF plotMargin() const noexcept { return m_plotMargin; }
    void setPlotMargin(const QMarginsF& margin) { m_plotMargin = margin; }
    // The strip's thickness (its height along the top, its width along the
    // right); 0 asks for no strip.
    [[nodiscard]] double gutterInset() const noexcept { return m_gutterInset; }
    void setGutterInset(double inset);
    // The strip the container lays out: along the top the inset; on the
    // right at least the inset, and as wide as the widest readout the
    // strip shows needs in the pills' fonts (a medium date, an unabbreviated
    // negative number, a row count), so that no readout is cut ("2,486.…").
    [[nodiscard]] double stripExtent() const;
    // The widest readout's strip on the right, for the pills' fonts.
    [[nodiscard]] static double readoutStripWidth();
    // The chart view's frame in this view's coordinates (the container sets
    // it as it lays the two out); readout positions are mapped through it.
    [[nodiscard]] QRectF chartFrame() const noexcept { return m_chartFrame; }
    void setChartFrame(const QRectF& frame) { m_chartFrame = frame; }
    // The plot's rectangle in this view's coordinates.
    [[nodiscard]] QRectF plotFrame() const { return m_chartFrame.marginsRemoved(m_plotMargin); }
    [[nodiscard]] const std::vector<Pill>& pills() const noexcept { return m_pills; }

    // Replaces the pills; `position` is an x for the top edge and a y for
    // the right edge, in the chart view's points. An absent text makes no pill.
    void showReadout(const std::optional<QString>& primary, const std::optional<QString>& secondary, double position);
    void clearReadout();

    // The pills' frames for their sizes in a strip of `strip`'s size beside
    // `plot` (both in the strip's coordinates); x and y are too.
    [[nodiscard]] static std::vector<QRectF> layoutAlongTop(const std::vector<QSizeF>& sizes, double x, QSizeF strip,
        const QRectF& plot);
    [[nodiscard]] static std::vector<QRectF> layoutAlongRight(const std::vector<QSizeF>& sizes, double y, QSizeF strip,
        const QRectF& plot);

    [[nodiscard]] static QFont pillFont(bool primary);

signals:
    // The edge or the inset changed: the strip is to be laid out again.
    void placementChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void invalidatePills();

    ExplorationGutterEdge m_edge = ExplorationGutterEdge::top;
    QMarginsF m_plotMargin;
    double m_gutterInset = 0;
    QRectF m_chartFrame;
    std::vector<Pill> m_pills;
};

} // namespace vorn
