#pragma once
// The detail view of a rename step, the one detail a user edits in place:
// "Original Name" and "New Name" under "Rename Column". In editing mode the
// new name becomes a text field; right under it the reason a typed name cannot
// be saved (taken by a column before the step, empty, with a line break, a
// reserved word), as the column menu gives it.
//
// Main thread only.

#include "VornTrevani/StepDetailsViews/ChangeHistoryDetailView.h"

class QLabel;
class QLineEdit;

namespace vorn {

class RenameColumnDetailViewModel;

class RenameColumnDetailView final : public ChangeHistoryDetailView {
    Q_OBJECT

public:
    explicit RenameColumnDetailView(QWidget* parent = nullptr);

    [[nodiscard]] QLabel* originalNameLabel() const noexcept { return m_original; }
    [[nodiscard]] QLineEdit* newNameField() const noexcept { return m_newName; }
    [[nodiscard]] QLabel* refusalLabel() const noexcept { return m_refusal; }

protected:
    void refresh() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] RenameColumnDetailViewModel& renameModel() const;
    void showEditing(bool editing);
    void showRefusal();
    void showNewName();

    QLabel* m_original = nullptr;
    QLineEdit* m_newName = nullptr;
    QLabel* m_refusal = nullptr;
};

} // namespace vorn
