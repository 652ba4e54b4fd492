#pragma once
// The pill of the document window's toolbar, 370 pixels wide: "Up to date"
// and "-/-" while the document's activity centre is idle; otherwise the one
// running task's title (or "Calculating" for several), and at its right the
// progress cluster: the finished sub-steps ("3 / 7") before a determinate
// ring, a determinate ring for a lone task that knows its fraction, else a
// spinning ring, each carrying the number of tasks when there are two or
// more. A click on the cluster opens the activity centre's detail list in a
// popup below it, and so do Space and Return once Tab has brought the
// keyboard to the cluster (drawn with a ring then); idle, there is nothing
// to click.
//
// It moves as the work does: a new text is pushed in from the top edge as the
// old one leaves (0.25 s, ease in and out), the sub-step count changes on a
// spring, and the spinning ring grows in and shrinks out with its opacity.
//
// Main thread only. The centre must outlive the pill.

#include <QFrame>
#include <QPointer>
#include <QVariantAnimation>

namespace vorn {

class ActivityCenterDetailView;
class DocumentActivityCenterManager;
class ThinCircularProgressView;
class TransitionText;

class StatusBar final : public QFrame {
    Q_OBJECT

public:
    static constexpr int rowWidth = 350;
    static constexpr int textMilliseconds = 250;

    explicit StatusBar(DocumentActivityCenterManager& centre, QWidget* parent = nullptr);
    ~StatusBar() override;

    [[nodiscard]] QString statusText() const;
    // The sub-step counter as shown ("" when it is not).
    [[nodiscard]] QString counterText() const;
    [[nodiscard]] ThinCircularProgressView* ring() const noexcept { return m_ring; }
    // The part a click opens the list from; shown only while work runs.
    [[nodiscard]] QWidget* progressCluster() const noexcept { return m_cluster; }
    // The detail popup while it is open.
    [[nodiscard]] QWidget* detailPopup() const { return m_popup.data(); }
    // Whether a text, the counter or the ring is still on its way in or out.
    [[nodiscard]] bool isMoving() const;
    // Opens or closes the detail popup (what a click on the cluster does).
    void toggleDetail();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Cluster { none, counter, determinate, spinning };

    void refresh();
    void setRingPresence(bool present);

    DocumentActivityCenterManager& m_centre;
    TransitionText* m_status = nullptr;
    TransitionText* m_counter = nullptr;
    TransitionText* m_idleCounter = nullptr;
    ThinCircularProgressView* m_ring = nullptr;
    QWidget* m_cluster = nullptr;
    Cluster m_shown = Cluster::none;
    // The spinning ring's scale and opacity, 0 (gone) to 1.
    QVariantAnimation m_ringPresence;
    QPointer<QFrame> m_popup;
};

} // namespace vorn
