#pragma once
// Small views without document state:
// - ScanningIconView: a symbol in a flat colour with a thin line (4 points)
//   sweeping up and down over it (1.2 s each way), for work in progress. An
//   unknown symbol shows nothing. An activity card's image becomes its symbol.
// - SpinnerView: a centred busy indicator on the text background colour.
// - VerticalDivider, HorizontalDivider: separator lines that give way first.
// - DashedBorder: a dashed rectangle (10 drawn, 5 gap, inset 2) drawn over
//   other views while showDashedBorder, marching one point per 50 ms when
//   animated; clicks pass through it.
// - MouseBlockingView: swallows presses and drags, shows the arrow cursor.
// - BlurView: the popover material behind a notice laid over other content
//   (the import-tables viewer's "Loading..." and "Sheet is empty"). Qt cannot
//   blur what lies behind a widget, so the material is the palette's window
//   colour, mostly opaque, so that the rows under it recede; it fills its
//   whole rectangle (its owner clips it) and lets clicks through.
//
// Main thread only.

#include "VornTrevani/ControlsViews/ActivityNotificationIconView.h"

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

class QProgressBar;

namespace vorn {

class ScanningIconView : public QWidget, public ActivityNotificationIconView {
    Q_OBJECT

public:
    static constexpr double lineThickness = 4;
    static constexpr int sweepMs = 1200;

    ScanningIconView(QString symbol, QColor iconColor, QColor scanLineColor, QWidget* parent = nullptr);

    [[nodiscard]] QColor iconColor() const noexcept { return m_iconColor; }
    void setIconColor(const QColor& color);
    void setScanLineColor(const QColor& color);
    // Replaces the symbol (an empty name shows nothing).
    void setSymbol(const QString& symbol);
    void setIcon(const QString& symbol) override { setSymbol(symbol); }
    [[nodiscard]] bool isSweeping() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_symbol;
    QColor m_iconColor;
    QColor m_scanLineColor;
    QVariantAnimation m_sweep;
};

class SpinnerView : public QWidget {
    Q_OBJECT

public:
    explicit SpinnerView(QWidget* parent = nullptr);

private:
    QProgressBar* m_spinner = nullptr;
};

class VerticalDivider : public QFrame {
    Q_OBJECT

public:
    explicit VerticalDivider(QWidget* parent = nullptr);
};

class HorizontalDivider : public QFrame {
    Q_OBJECT

public:
    explicit HorizontalDivider(QWidget* parent = nullptr);
};

class DashedBorder : public QWidget {
    Q_OBJECT

public:
    static constexpr int tickMs = 50;

    DashedBorder(QColor color, bool animated, double lineWidth, QWidget* parent = nullptr);

    bool showDashedBorder = false;
    [[nodiscard]] double dashPhase() const noexcept { return m_dashPhase; }
    [[nodiscard]] const QColor& color() const noexcept { return m_color; }
    // Repaints in the new colour.
    void setColor(const QColor& color);
    void animateDash();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // How far inside its rectangle the border's line runs.
    static constexpr double inset = 2;

    QColor m_color;
    double m_lineWidth = 2;
    double m_dashPhase = 0;
    QTimer m_timer;
};

// A rounded rectangle (6 px) in the text-background colour behind what it
// holds: the ground of a list or of a bar of fields and switches.
class RoundedTextGround : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class BlurView : public QWidget {
    Q_OBJECT

public:
    // The share of the window colour in the material (0.88).
    static constexpr double materialOpacity = 0.88;

    explicit BlurView(QWidget* parent = nullptr);
    // The material over `behind`: what the view paints over that colour.
    [[nodiscard]] static QColor materialColor(const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class MouseBlockingView : public QWidget {
    Q_OBJECT

public:
    explicit MouseBlockingView(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace vorn
