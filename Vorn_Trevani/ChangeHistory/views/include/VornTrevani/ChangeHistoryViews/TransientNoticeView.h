#pragma once
// A short notice at the top of a view: a rounded banner that fades in, stays
// a few seconds, fades out and removes itself. Notices shown one after the
// other lie on top of each other at the same place.
//
// Main thread only (GUI).

#include <QWidget>

class QLabel;
class QVariantAnimation;

namespace vorn {

class TransientNoticeView final : public QWidget {
    Q_OBJECT

public:
    // Shows `message` 16 pixels below the top of `host`, centred; the notice
    // belongs to `host` and goes with it.
    static TransientNoticeView* show(const QString& message, QWidget* host);

    static constexpr int lifetimeMs = 4000;

    [[nodiscard]] QLabel* messageLabel() const noexcept { return m_label; }
    // Its opacity over its life: fading in, shown, fading out.
    [[nodiscard]] QVariantAnimation* lifecycle() const noexcept { return m_lifecycle; }
    [[nodiscard]] double opacity() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TransientNoticeView(const QString& message, QWidget* host);
    void place();

    QLabel* m_label;
    QVariantAnimation* m_lifecycle;
};

} // namespace vorn
