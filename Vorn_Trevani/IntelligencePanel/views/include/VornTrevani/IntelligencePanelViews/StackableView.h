#pragma once
// The base of every assistant card: the two heights the card stack lays it
// out with, the busy flag (a processing glow behind the card's content while
// the assistant works on its behalf) and the switch between its collapsed
// and expanded presentation. It also paints the card's chrome: a rounded
// body in the control background colour with a hairline border.
//
// The stack alone sets a card's frame, alpha, busy flag and collapsed state.
// Main thread only (widgets).

#include "VornTrevani/IntelligencePanelViews/CardControls.h"

#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;

class QPainter;

namespace vorn {

class IntelligenceProcessingGlowView;

class StackableView : public QWidget {
    Q_OBJECT
public:
    explicit StackableView(qreal cornerRadius, QWidget* parent = nullptr);

    [[nodiscard]] virtual qreal expandedHeight() const = 0;
    [[nodiscard]] virtual qreal collapsedHeight() const { return 50; }

    // Busy exactly while the card holds a processing glow; setting the value
    // the card already has changes nothing.
    [[nodiscard]] bool isBusy() const;
    void setBusy(bool busy);

    // The collapsed (in the deck) or expanded (focused) presentation;
    // `animated` when the stack moves the card in an animation.
    void setCollapsed(bool collapsed, bool animated);
    [[nodiscard]] bool isCollapsed() const { return m_collapsed; }

    // The alpha the stack gives the card: hidden at 0.01 or less, painted
    // through an opacity effect only while it lies strictly between.
    void setStackAlpha(qreal alpha);
    [[nodiscard]] qreal stackAlpha() const { return m_alpha; }

    [[nodiscard]] qreal cornerRadius() const { return m_cornerRadius; }

    // Where the keyboard goes when the card comes to the front: the card
    // itself (Return presses its primary button, Tab walks its controls)
    // unless a card has options to start in. A description's field is not
    // entered unasked: until it is, it shows a long text cut to fit.
    [[nodiscard]] virtual QWidget* keyboardEntry() { return this; }

    // Partly behind another card: a veil of the card's bare body lies over
    // its content, so that the strip that peeks out never shows a cut line
    // of its text. The stack sets it as it places the cards.
    void setVeiled(bool veiled);
    [[nodiscard]] bool isVeiled() const;

    // Paints what `draw` draws into `frame`, through a pixmap cached under
    // `look` and the frame's size (`draw` gets a painter and the area at the
    // origin); drawn directly where the frame is scaled or fractional, and
    // the first time a size and look is painted (a moving card's sizes each
    // come once), cached from the second.
    static void paintCached(QPainter& painter, const QRectF& frame, const QString& look,
        const std::function<void(QPainter&, const QRectF&)>& draw);

signals:
    void busyChanged(bool busy);

protected:
    // Where the glow goes (the card itself unless a card says otherwise) and
    // the corner radius it gets.
    [[nodiscard]] virtual QWidget* glowHost() { return this; }
    [[nodiscard]] virtual qreal glowCornerRadius() const { return m_cornerRadius; }
    // Cards with buttons hide and disable them while busy.
    virtual void applyBusy(bool busy) { Q_UNUSED(busy); }
    virtual void applyCollapsed(bool collapsed, bool animated)
    {
        Q_UNUSED(collapsed);
        Q_UNUSED(animated);
    }
    // Whether the card paints its chrome (the prompt card paints its own).
    virtual bool paintsChrome() const { return true; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

    // Fades `widget` to `alpha` (0.22 s) or sets it at once; used for a
    // card's own labels and rows.
    static void fadeWidget(QWidget* widget, qreal alpha, bool animated);
    // A card's body in `frame`: a hairline `border` ring inside its edge and
    // `fill` within, both as fills (an antialiased stroke of the outline
    // costs several times as much, on every card of every push).
    static void paintBody(QPainter& painter, const QRectF& frame, qreal radius, const QColor& border, const QColor& fill);

private:
    [[nodiscard]] IntelligenceProcessingGlowView* glow() const;

    qreal m_cornerRadius;
    QWidget* m_veil = nullptr;
    bool m_collapsed = false;
    qreal m_alpha = 1;
    QGraphicsOpacityEffect* m_opacity = nullptr;
};

// The opacity a card's child widget was faded to with fadeWidget (1 when it
// never was).
[[nodiscard]] qreal widgetAlpha(const QWidget* widget);

} // namespace vorn
