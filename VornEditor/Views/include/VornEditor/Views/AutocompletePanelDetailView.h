#pragma once
// The description of the selected completion entry, above or below the
// list: its rich title (a function's signature, a column with its type) at
// most five lines (a longer one cut with "…", its whole text the tool tip), a short trailing detail on the right (a value's count)
// and its description. Made once by the list view and updated with every
// selection.
//
// Main thread only.

#include "VornEditor/Completion/CompletionItem.h"
#include "VornEditor/Theme/VornEditorTheme.h"

#include <QWidget>

class QLabel;

namespace vorn::editor {

class AutocompletePanelDetailView : public QWidget {
    Q_OBJECT

public:
    static constexpr int padding = 8;
    static constexpr int titleMaxNumberOfLines = 5;
    static constexpr int maximumDetailWidth = 80;

    AutocompletePanelDetailView(CompletionItem item, VornEditorTheme editorTheme, QWidget* parent = nullptr);

    void update(CompletionItem item, VornEditorTheme editorTheme);
    [[nodiscard]] const CompletionItem& completionItem() const noexcept { return m_item; }

    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] QLabel* trailingDetailLabel() const noexcept { return m_detail; }
    [[nodiscard]] QLabel* descriptionLabel() const noexcept { return m_description; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyTheme();
    // The title, cut with "…" at the end of its fifth line when it is longer.
    void showTitle();

    CompletionItem m_item;
    VornEditorTheme m_editorTheme;
    QLabel* m_title = nullptr;
    QLabel* m_detail = nullptr;
    QLabel* m_description = nullptr;
};

} // namespace vorn::editor
