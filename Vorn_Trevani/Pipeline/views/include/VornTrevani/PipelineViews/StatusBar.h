#pragma once
// The pill of the document window's toolbar: "Up to date" when the
// document's activity centre is idle; otherwise the one running task's title
// (or "Calculating" for several), the finished sub-steps ("3 / 7") and a
// progress ring carrying the number of tasks when there are two or more. A
// click on the ring opens the activity centre's detail list in a popup.
//
// Main thread only. The centre must outlive the pill.

#include <QFrame>
#include <QPointer>

class QLabel;

namespace vorn {

class ActivityCenterDetailView;
class DocumentActivityCenterManager;
class ThinCircularProgressView;

class StatusBar final : public QFrame {
    Q_OBJECT

public:
    static constexpr int rowWidth = 350;

    explicit StatusBar(DocumentActivityCenterManager& centre, QWidget* parent = nullptr);

    [[nodiscard]] QString statusText() const;
    [[nodiscard]] QString counterText() const;
    [[nodiscard]] ThinCircularProgressView* ring() const noexcept { return m_ring; }
    // The detail popup while it is open.
    [[nodiscard]] QWidget* detailPopup() const { return m_popup.data(); }
    // Opens or closes the detail popup (what a click on the ring does).
    void toggleDetail();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();

    DocumentActivityCenterManager& m_centre;
    QLabel* m_status = nullptr;
    QLabel* m_counter = nullptr;
    QLabel* m_idleCounter = nullptr;
    ThinCircularProgressView* m_ring = nullptr;
    QWidget* m_cluster = nullptr;
    QPointer<QFrame> m_popup;
};

} // namespace vorn
