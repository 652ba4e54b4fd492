#pragma once
// The two decorative glows of the cards, both click-through and painted:
// - IntelligenceProcessingGlowView: a multicolour gradient travelling one
//   width every 1.4 s, drawn as a soft ring along the card's edge (the ring
//   is blurred once per size, not per frame) and a faint wash over the body,
//   while a card is busy;
// - RouteGlowView: the prompt card's glow in the recognised route's colour,
//   drawn in from the caret clockwise around the card in 0.45 s (ease-out).
// Both repaint at most 30 times a second and only while they are visible.
//
// Main thread only (widgets).

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace vorn {

class IntelligenceProcessingGlowView : public QWidget {
    Q_OBJECT
public:
    explicit IntelligenceProcessingGlowView(QWidget* parent = nullptr);

    qreal cornerRadius = 24;
    qreal borderWidth = 2;
    qreal borderBlur = 5;
    qreal borderOpacity = 0.3;
    qreal innerBlur = 14;
    qreal innerOpacity = 0.1;
    double cycleDuration = 1.4;

    // The palette, sRGB; the last colour repeats the first.
    [[nodiscard]] static std::vector<QColor> paletteColors();
    // The gradient stops: the palette without its last colour twice, then
    // the whole palette (three seamless cycles over three widths).
    [[nodiscard]] static std::vector<QColor> gradientColors();

    // Shows the glow and starts the travelling gradient; a second call adds
    // nothing. Hosts stop it by deleting the view.
    void startAnimating();
    [[nodiscard]] bool isAnimating() const { return m_frames.isActive(); }
    [[nodiscard]] bool isStarted() const { return m_started; }
    [[nodiscard]] int frameInterval() const { return m_frames.interval(); }

    // The ring's and the wash's rounded rectangles at the current size.
    [[nodiscard]] QRectF ringRect() const;
    [[nodiscard]] qreal ringRadius() const;
    [[nodiscard]] QRectF innerRect() const;
    [[nodiscard]] qreal innerRadius() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTimer();
    [[nodiscard]] qreal phase() const;
    [[nodiscard]] const QImage& ringMask();

    QTimer m_frames;
    QElapsedTimer m_clock;
    bool m_started = false;
    QImage m_ringMask;
    qreal m_ringMaskRatio = 0;
    // The frame's ring, drawn into the same buffer every frame (made anew
    // only when the mask is).
    QImage m_ring;
};

class RouteGlowView : public QWidget {
    Q_OBJECT
public:
    explicit RouteGlowView(QWidget* parent = nullptr);

    qreal cornerRadius = 10;
    qreal strokeInset = 1;
    qreal glowOpacity = 0.6;
    qreal glowRadius = 18;

    // Draws the glow in `color`, starting on the top edge at `startX`
    // (clamped to the straight part of the edge). Drawing again restarts.
    void animateIn(const QColor& color, qreal startX);
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] bool isDrawingIn() const { return m_frames.isActive(); }
    [[nodiscard]] bool glowShown() const { return m_shown; }
    // Where the path starts at inset `inset`, in the view's coordinates.
    [[nodiscard]] QPointF pathStart(qreal inset) const;
    [[nodiscard]] QPainterPath glowPath(qreal inset) const;
    // How much of the path is drawn, 0 … 1.
    [[nodiscard]] qreal drawnFraction() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer m_frames;
    QElapsedTimer m_clock;
    QColor m_color;
    qreal m_startX = 0;
    bool m_shown = false;
    QImage m_finished;
};

} // namespace vorn
