#pragma once
// The tab page of a frame. Until the frame's table view comes, the page shows
// the frame's name and where its data comes from, and follows renames.
//
// Main thread only.

#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;

namespace vorn {

class DataFrame;

class DataFrameContainer : public QWidget {
    Q_OBJECT

public:
    explicit DataFrameContainer(std::shared_ptr<DataFrame> frame, QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<DataFrame>& dataFrame() const noexcept { return m_frame; }
    // The view that takes the keyboard focus when the page is shown.
    [[nodiscard]] QWidget* dataFrameView() const noexcept { return m_view; }

private:
    void refresh();

    std::shared_ptr<DataFrame> m_frame;
    QWidget* m_view = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_source = nullptr;
};

} // namespace vorn
