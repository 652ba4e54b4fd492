#pragma once
// The bar of the insert-column pane, between the frame's table and the
// expression (the divider of its split): the editor theme picker, the new
// column's name, and at the right a warning sign whose tool tip says why the
// column cannot be applied yet (the first reason), Cancel and Apply. The name
// is the frame's custom-column name, written on every edit; everything else
// it shows is read again from the frame's state whenever its controller
// announces the custom column. Apply is the one gate of every way of
// applying: the button, Ctrl+Shift+Return in the name field or the editor.
//
// Main thread only. The frame must outlive the footer.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

class QLabel;
class QPushButton;

namespace vorn {

class AccessoryBarTextInput;
class EditorThemePicker;
class FrameControllerFollower;
class VerticalDivider;

class InsertColumnFooter : public DataFrameWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 28;

    explicit InsertColumnFooter(DataFrame& frame, QWidget* parent = nullptr);

    [[nodiscard]] AccessoryBarTextInput* textInput() const noexcept { return m_name; }
    [[nodiscard]] QWidget* textField() const;
    [[nodiscard]] QPushButton* applyButton() const noexcept { return m_apply; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }
    [[nodiscard]] QLabel* warningImage() const noexcept { return m_warning; }
    [[nodiscard]] VerticalDivider* warningDivider() const noexcept { return m_warningDivider; }
    [[nodiscard]] EditorThemePicker* themePicker() const noexcept { return m_picker; }

    // The name field in step with the frame, and the reasons checked again.
    void updateState();
    // Commits the column when Apply is enabled; the alert sound otherwise.
    void apply();
    // Ends the edit: the frame's steps and undo history stay as they were.
    void cancel();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyAppearance();

    EditorThemePicker* m_picker = nullptr;
    AccessoryBarTextInput* m_name = nullptr;
    VerticalDivider* m_warningDivider = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
    FrameControllerFollower* m_follower = nullptr;
};

} // namespace vorn
