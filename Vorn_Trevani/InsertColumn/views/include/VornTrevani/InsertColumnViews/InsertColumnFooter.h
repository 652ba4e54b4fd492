#pragma once
// The bar under the expression of a new column: the column's name, a warning
// sign while the expression or its preview failed (its tool tip says why),
// "Cancel", which ends the edit without a step (as Escape does in the name
// field and the editor), and "Insert", which commits the column. In the
// frame's table it is the divider of the insert-column pane, so it stays
// visible between the table and the editor. Follows the frame's
// custom-column announcements.
//
// Main thread only. The frame must outlive the footer.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vorn {

class InsertColumnFooter : public DataFrameWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 28;

    explicit InsertColumnFooter(DataFrame& frame, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* textField() const noexcept { return m_name; }
    [[nodiscard]] QPushButton* applyButton() const noexcept { return m_apply; }
    [[nodiscard]] QPushButton* cancelButton() const noexcept { return m_cancel; }
    [[nodiscard]] QLabel* warningImage() const noexcept { return m_warning; }

    // Brings the name and the warning in step with the frame.
    void updateState();
    // Commits the column when "Insert" is enabled; the alert sound otherwise.
    void apply();
    // Ends the edit: the frame's steps and undo stack stay as they were.
    void cancel();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_name = nullptr;
    QFrame* m_warningDivider = nullptr;
    QLabel* m_warning = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace vorn
