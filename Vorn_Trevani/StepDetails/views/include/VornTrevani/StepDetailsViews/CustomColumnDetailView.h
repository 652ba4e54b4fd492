#pragma once
// The detail view of a custom-column step: the expression in the code
// editor (the expression language's colours and completion of the columns
// before the step, the document's editor theme), the new column's name and
// the columns the expression reads. The columns before the step are read
// on a worker; a spinner shows while they are read.
//
// Read-only for the change history (no editing support). Switched into
// editing by its host, the editor and the name accept typing and the
// referenced columns follow the typed expression; nothing is written back.
//
// Main thread only.

#include "VornTrevani/StepDetailsViews/ChangeHistoryDetailView.h"

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace vorn {

class CustomColumnDetailViewModel;
class SpinnerView;
namespace editor {
class VornEditorView;
}

class CustomColumnDetailView final : public ChangeHistoryDetailView {
    Q_OBJECT

public:
    explicit CustomColumnDetailView(QWidget* parent = nullptr);

    [[nodiscard]] editor::VornEditorView* editorView() const noexcept { return m_editor; }
    [[nodiscard]] SpinnerView* spinner() const noexcept { return m_spinner; }
    [[nodiscard]] QLabel* nameLabel() const noexcept { return m_nameLabel; }
    [[nodiscard]] QLineEdit* nameField() const noexcept { return m_nameField; }

protected:
    void refresh() override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] CustomColumnDetailViewModel& customModel() const;
    void showEditing(bool editing);
    void updateCompletions();
    void updateTheme();

    editor::VornEditorView* m_editor = nullptr;
    SpinnerView* m_spinner = nullptr;
    QStackedWidget* m_name = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLineEdit* m_nameField = nullptr;
};

} // namespace vorn
