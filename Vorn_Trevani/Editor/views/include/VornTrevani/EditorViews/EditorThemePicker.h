#pragma once
// The small icon button at the left end of an editor's footer that chooses
// the code editors' theme for the document: follow the system's light or
// dark appearance, or always light, or always dark (the document layout's
// editorTheme, which also becomes the user's default for new documents).
// Its menu marks the current choice; the title entry cannot be chosen.
//
// Main thread only. The document must outlive the picker.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

#include <array>

class QAction;
class QMenu;

namespace vorn {

class AccessoryBarIconButton;

class EditorThemePicker : public DocumentWidget {
    Q_OBJECT

public:
    static constexpr int size = 20;

    explicit EditorThemePicker(Document& document, QWidget* parent = nullptr);

    [[nodiscard]] AccessoryBarIconButton* button() const noexcept { return m_button; }
    [[nodiscard]] QMenu* menu() const noexcept { return m_menu; }
    // "System", "Light mode", "Dark mode", their data the raw values 0, 1, 2.
    [[nodiscard]] const std::array<QAction*, 3>& items() const noexcept { return m_items; }

    // Marks the current theme and opens the menu at the picker's corner.
    void showMenu();
    // Marks the current theme's entry (and no other).
    void markCurrentTheme();
    // A choice of the menu; a value outside 0 … 2 is ignored.
    void chooseTheme(int rawValue);

protected:
    void changeEvent(QEvent* event) override;

private:
    QMenu* m_menu = nullptr;
    AccessoryBarIconButton* m_button = nullptr;
    std::array<QAction*, 3> m_items {};
};

} // namespace vorn
