#pragma once
// The two buttons of a frame header that switch the frame's body between its
// data preview and its distributions. A click asks the frame's controller to
// change the frame's view; the icons follow the view changes the controller
// announces (FrameChange::view), and the button of the current view is
// tinted with the accent colour.
//
// Main thread only. The frame must outlive the picker.

#include "VornTrevani/DocumentViews/FrameWidgets.h"
#include "VornTrevani/Document/FrameView.h"

namespace vorn {

class DataFrameHeaderButton;

class DataFrameHeaderViewPicker : public DataFrameWidget {
    Q_OBJECT

public:
    // `spacing`: the gap between the two buttons (the header passes 4).
    DataFrameHeaderViewPicker(DataFrame& frame, int spacing, QWidget* parent = nullptr);

    [[nodiscard]] DataFrameHeaderButton* previewImageButton() const noexcept { return m_preview; }
    [[nodiscard]] DataFrameHeaderButton* distributionsImageButton() const noexcept { return m_distributions; }

    void updateIcons(FrameView view);
    // Tints the button of the frame's current view with the accent colour.
    void updateColors();

protected:
    void changeEvent(QEvent* event) override;

private:
    void choose(FrameView view, const char* event);

    DataFrameHeaderButton* m_preview = nullptr;
    DataFrameHeaderButton* m_distributions = nullptr;
};

} // namespace vorn
