#pragma once
// The choice of an encoding channel for a column: the column's name, "Choose
// which attribute to attach to" and one tile per channel (its icon, name
// and, for a channel that cannot take the column, why). Hovering an enabled
// tile outlines it and, after a quarter second, the icon shows what the
// channel does: colours cycle, the size pulses, the opacity fades, shapes
// and letters flip. A click on an enabled tile hands its plan back; Tab
// reaches the enabled tiles (outlined and demonstrating as when hovered)
// and Return or Space picks one.
//
// The demonstrations are QVariantAnimations and timers the tests step.
// Main thread only.

#include "VornTrevani/Exploration/EncodingAttachment.h"

#include <QColor>
#include <QFrame>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

namespace vorn {

// A channel's symbol, 26 × 26, in the text colour (faint when disabled).
class EncodingChannelIcon final : public QWidget {
    Q_OBJECT

public:
    explicit EncodingChannelIcon(QWidget* parent = nullptr);

    void configure(chart::EncodingChannel channel, bool enabled);
    void startDemo();
    void stopDemo();

    [[nodiscard]] chart::EncodingChannel channel() const noexcept { return m_channel; }
    [[nodiscard]] bool isDemonstrating() const;
    // The symbol drawn now (the shape and label channels flip through theirs).
    [[nodiscard]] QString currentSymbol() const;
    [[nodiscard]] QColor currentTint() const;
    [[nodiscard]] qreal currentScale() const;
    [[nodiscard]] qreal currentOpacity() const;
    [[nodiscard]] QVariantAnimation& demoAnimation() noexcept { return m_animation; }
    [[nodiscard]] QTimer& replaceTimer() noexcept { return m_replaceTimer; }
    // A flip of the shape and label symbols: the old one shrinks away, the
    // new one grows in.
    [[nodiscard]] QVariantAnimation& replaceTransition() noexcept { return m_replaceTransition; }

    [[nodiscard]] QSize sizeHint() const override { return {26, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance();

    chart::EncodingChannel m_channel = chart::EncodingChannel::color;
    bool m_enabled = true;
    int m_replaceIndex = 0;
    QVariantAnimation m_animation;
    QTimer m_replaceTimer;
    QVariantAnimation m_replaceTransition;
    QString m_outgoingSymbol;
};

// One channel of the choice.
class EncodingChannelTile final : public QWidget {
    Q_OBJECT

public:
    static constexpr int minimumTileHeight = 64;

    explicit EncodingChannelTile(QWidget* parent = nullptr);

    void configure(const EncodingChannelOption& option);
    void setOnClick(std::function<void()> onClick) { m_onClick = std::move(onClick); }

    [[nodiscard]] bool isChannelEnabled() const noexcept { return m_enabled; }
    [[nodiscard]] bool isHovering() const noexcept { return m_hovering; }
    [[nodiscard]] EncodingChannelIcon* icon() const noexcept { return m_icon; }
    [[nodiscard]] QLabel* nameLabel() const noexcept { return m_name; }
    [[nodiscard]] QLabel* reasonLabel() const noexcept { return m_reason; }
    [[nodiscard]] QTimer& hoverIntentTimer() noexcept { return m_hoverIntent; }

    // The pointer came onto the tile or went (the events call them; tests
    // may too).
    void hoverEntered();
    void hoverLeft();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    EncodingChannelIcon* m_icon = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_reason = nullptr;
    std::function<void()> m_onClick;
    QTimer m_hoverIntent;
    bool m_enabled = true;
    bool m_hovering = false;
    bool m_pressed = false;
};

// The choice's content: title, subtitle and the grid of tiles.
class EncodingChannelPopoverView final : public QWidget {
    Q_OBJECT

public:
    EncodingChannelPopoverView(const QString& columnName, const std::vector<EncodingChannelOption>& options,
        std::function<void(const chart::EncodingPlan&)> onSelect, QWidget* parent = nullptr);

    [[nodiscard]] QLabel* headerLabel() const noexcept { return m_header; }
    [[nodiscard]] const std::vector<EncodingChannelTile*>& tiles() const noexcept { return m_tiles; }
    // The tiles per row: all below four, two of four, three of five or more.
    [[nodiscard]] static int tilesPerRow(size_t optionCount);
    // The rows as laid out (tiles and the empty fillers of the last row).
    [[nodiscard]] int rowCount() const noexcept { return m_rows; }
    [[nodiscard]] int fillerCount() const noexcept { return m_fillers; }

private:
    QLabel* m_header = nullptr;
    std::vector<EncodingChannelTile*> m_tiles;
    int m_rows = 0;
    int m_fillers = 0;
};

// The choice shown as a popup next to a rectangle of an anchor view (below
// it, above where the screen has no room). A click elsewhere or Escape
// closes it; `closed` is emitted once, picked or not.
class EncodingChannelPopover final : public QFrame {
    Q_OBJECT

public:
    EncodingChannelPopover(EncodingChannelPopoverView* content, QWidget* anchor, QRect anchorRect);
    // The choice for `columnName` shown at once; it closes when a channel
    // is picked (`chosen` comes after `closed`) and deletes itself once
    // closed.
    static EncodingChannelPopover* open(const QString& columnName, const std::vector<EncodingChannelOption>& options,
        QWidget* anchor, QRect anchorRect, std::function<void(const chart::EncodingPlan&)> chosen,
        std::function<void()> closed);

    [[nodiscard]] EncodingChannelPopoverView* content() const noexcept { return m_content; }
    void showAtAnchor();

signals:
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    EncodingChannelPopoverView* m_content;
    QPointer<QWidget> m_anchor;
    QRect m_anchorRect;
    bool m_didClose = false;
};

} // namespace vorn
