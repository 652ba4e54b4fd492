#pragma once
// A titled section of the profile page: a band holding the title (16 px
// medium, inset 20 at the sides and 8 above and below) in the window's
// colour, a line under it, and the content on the control background. The
// overview and the correlations are tiles of it, rounded by 8 inside a hair
// border; the pinned header over the column cards is the same band with no
// border, ending in a line.
//
// Main thread.

#include <QWidget>

class QLabel;

namespace vorn {

class ProfileTileSection final : public QWidget {
    Q_OBJECT

public:
    enum class Frame { roundedTile, band };

    explicit ProfileTileSection(const QString& title, Frame frame, QWidget* parent = nullptr);

    // Where the owner lays out what the section holds.
    [[nodiscard]] QWidget* contentView() const noexcept { return m_content; }
    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_title; }
    // The title band's height, its line included.
    [[nodiscard]] int headerHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Frame m_frame;
    QWidget* m_header = nullptr;
    QLabel* m_title = nullptr;
    QWidget* m_content = nullptr;
};

} // namespace vorn
