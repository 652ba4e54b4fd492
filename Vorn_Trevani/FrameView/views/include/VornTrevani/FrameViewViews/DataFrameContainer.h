#pragma once
// The tab page of a frame: the frame's full view with every table feature.
// The page holds the frame (shared) so the frame outlives its view.
//
// Main thread only.

#include <QPointer>
#include <QWidget>

#include <memory>


namespace vorn {

class DataFrame;
class DataFrameView;

class DataFrameContainer : public QWidget {
    Q_OBJECT

public:
    explicit DataFrameContainer(std::shared_ptr<DataFrame> frame, QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<DataFrame>& dataFrame() const noexcept { return m_frame; }
    // The view that takes the keyboard focus when the page is shown.
    [[nodiscard]] QWidget* dataFrameView() const noexcept;

private:
    std::shared_ptr<DataFrame> m_frame;
    DataFrameView* m_view = nullptr;
};

} // namespace vorn
