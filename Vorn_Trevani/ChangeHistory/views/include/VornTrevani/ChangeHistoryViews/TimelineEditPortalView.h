#pragma once
// The panel a timeline edit opens in the graph after its insertion node: a
// slightly darkened inset with the steps being inserted inside it, joined by
// dashed arrows, and a hint while it is still empty. The canvas sizes it
// (its width and height animate while it opens and closes) and places it
// by its centre; the hosted node items are its children, so a narrowing
// portal clips them.
//
// The commit plays a bump: a scale pulse with a shadow, after which the
// completion runs exactly once (also when the item goes mid-pulse) and no
// effect stays on the item.
//
// Main thread only.

#include <QGraphicsObject>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>
#include <vector>



namespace vorn {

class ChangeHistoryNodeItem;

class TimelineEditPortalView final : public QGraphicsObject {
    Q_OBJECT

public:
    static constexpr double contentMargin = 40;
    static constexpr double minimumWidth = 180;
    // The panel's height when fully open.
    static constexpr double openHeight = 125;

    explicit TimelineEditPortalView(QGraphicsItem* parent = nullptr);
    ~TimelineEditPortalView() override;

    // The panel's current size, centred on the item's position.
    void setPanelSize(QSizeF size);
    [[nodiscard]] QSizeF panelSize() const noexcept { return m_size; }

    // Hosts a node item (the portal takes it as its child) at `localPos`,
    // its top-left in the portal's own coordinates (the centre is 0, 0).
    void hostNodeItem(ChangeHistoryNodeItem* item, QPointF localPos);
    void removeAllHostedNodes();
    [[nodiscard]] const std::vector<ChangeHistoryNodeItem*>& hostedNodes() const noexcept { return m_hosted; }
    [[nodiscard]] bool showsHint() const noexcept { return m_hosted.empty(); }
    [[nodiscard]] static QString hintText();

    // The bump over `durationMs`; `completion` runs once when it ends.
    void playCommitAnimation(int durationMs, std::function<void()> completion);
    [[nodiscard]] bool isPlayingCommitAnimation() const noexcept { return m_bump != nullptr; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void applyBump(double progress);
    void finishBump();

    QSizeF m_size;
    std::vector<ChangeHistoryNodeItem*> m_hosted;
    QPointer<QVariantAnimation> m_bump;
    std::function<void()> m_bumpCompletion;
};

} // namespace vorn
