#pragma once
// The small rounded notice at the top of a frame's distributions while the
// assistant holds the frame's automatic recomputation: a pause symbol,
// "Distributions paused while Intelligence edits" and a "Resume" button,
// 28 high and as wide as they are. The owner shows it and acts on
// resumeRequested.
//
// Main thread only.

#include <QWidget>

class QLabel;
class QPushButton;

namespace vorn {

class AutoRefreshPausedPill : public QWidget {
    Q_OBJECT

public:
    explicit AutoRefreshPausedPill(QWidget* parent = nullptr);

    [[nodiscard]] QLabel* message() const noexcept { return m_message; }
    [[nodiscard]] QPushButton* resumeButton() const noexcept { return m_resume; }

signals:
    void resumeRequested();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followPalette();

    QLabel* m_symbol = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_resume = nullptr;
};

} // namespace vorn
