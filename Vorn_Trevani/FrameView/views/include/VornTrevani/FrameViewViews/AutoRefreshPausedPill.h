#pragma once
// The small rounded notice at the top of a frame's distributions while the
// assistant holds the frame's automatic recomputation: "Auto-refresh paused"
// and a "Resume" button. The owner shows it and acts on resumeRequested.
//
// Main thread only.

#include <QWidget>

class QPushButton;

namespace vorn {

class AutoRefreshPausedPill : public QWidget {
    Q_OBJECT

public:
    explicit AutoRefreshPausedPill(QWidget* parent = nullptr);

    [[nodiscard]] QPushButton* resumeButton() const noexcept { return m_resume; }

signals:
    void resumeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_resume = nullptr;
};

} // namespace vorn
