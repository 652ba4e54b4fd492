#pragma once
// Where the expression of a new column is typed. Every change of the text
// becomes the frame's custom-column expression, which the frame's controller
// previews page by page; Shift+Return commits through the footer, Escape
// ends the edit as the footer's Cancel does.
//
// Main thread only. The frame and the footer must outlive the editor.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

namespace vorn::editor {
class PillTextView;
}

namespace vorn {

class InsertColumnFooter;

class InsertColumnEditor : public DataFrameWidget {
    Q_OBJECT

public:
    InsertColumnEditor(DataFrame& frame, InsertColumnFooter& footer, QWidget* parent = nullptr);

    // The first text view among the editor's children (none when gone).
    [[nodiscard]] editor::PillTextView* firstPillTextView() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    InsertColumnFooter& m_footer;
    editor::PillTextView* m_textView = nullptr;
};

} // namespace vorn
