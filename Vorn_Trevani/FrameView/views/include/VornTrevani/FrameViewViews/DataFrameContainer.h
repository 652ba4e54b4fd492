#pragma once
// The tab page of a frame: the frame's full view with every table feature.
// The page holds the frame (shared) so the frame outlives its view.
//
// The Edit menu reaches the page from anywhere in it — a header button, the
// footer — not only from the grid. Cut, Copy, Paste, Delete and Select All
// act on the grid's selection of the frame's rows as they do with the grid
// focused, and are disabled while the rows are not shown (spinner,
// distributions). Canvas items on
// the clipboard paste first: copies of them join the document, as a paste
// on the canvas adds them. Duplicate
// duplicates the items the document's selection names — the frame whose
// columns or values are selected — and does nothing with nothing selected.
//
// Main thread only.

#include "VornTrevani/Platform/EditCommandResponder.h"

#include <QPointer>
#include <QWidget>

#include <memory>


namespace vorn {

class DataFrame;
class DataFrameView;

class DataFrameContainer : public QWidget, public EditCommandResponder {
    Q_OBJECT
    Q_INTERFACES(vorn::EditCommandResponder)

public:
    explicit DataFrameContainer(std::shared_ptr<DataFrame> frame, QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<DataFrame>& dataFrame() const noexcept { return m_frame; }
    // The view that takes the keyboard focus when the page is shown.
    [[nodiscard]] QWidget* dataFrameView() const noexcept;

    [[nodiscard]] bool respondsTo(EditCommand command) const override;
    [[nodiscard]] bool canPerform(EditCommand command) const override;
    void perform(EditCommand command) override;

private:
    std::shared_ptr<DataFrame> m_frame;
    DataFrameView* m_view = nullptr;
};

} // namespace vorn
