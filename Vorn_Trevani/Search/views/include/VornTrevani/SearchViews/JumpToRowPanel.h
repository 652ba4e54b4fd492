#pragma once
// The panel of File > Jump to Row: the user types the number of a row of the
// frame in the current tab. Return hands a valid number (from 1, in the
// user's locale: "1,000" in English) to onLineProvided and hides the panel;
// anything else sounds the beep and selects the text for a new try, and the
// panel stays. An empty field makes Return do nothing. Escape hides the panel
// without a number.
//
// It knows nothing of frames: its creator turns the number into a request
// for its frame. Main thread only.

#include "VornTrevani/SearchViews/AbstractSearchPanel.h"

#include <cstdint>
#include <functional>

namespace vorn {

class JumpToRowPanel : public AbstractSearchPanel {
    Q_OBJECT

public:
    // Takes the creator's configuration with the panel's own title,
    // placeholder and sizes.
    explicit JumpToRowPanel(SearchPanelConfiguration configuration, QWidget* parent = nullptr);

    // Called once, with a valid row number (1-based).
    std::function<void(int64_t rowNumber)> onLineProvided;
    // The alert sound for a number that is no row (the system's unless set).
    std::function<void()> beep;

    // A row number from the typed text, in the current locale; none for
    // anything but a whole number from 1.
    [[nodiscard]] static std::optional<int64_t> parseRowNumber(const QString& text);

    bool doCommand(SearchFieldCommand command) override;
};

} // namespace vorn
