#pragma once
// The collapsible area under a frame's table: the frame's query editor (its
// text view, holding the frame's query text) above a 28-pixel editor footer.
// Running, validating and applying the query come with the query editor.
//
// Main thread only. The frame must outlive the area.

#include "VornTrevani/DocumentViews/FrameWidgets.h"

namespace vorn::editor {
class PillTextView;
}

namespace vorn {

class DataFrameEditorBody : public DataFrameWidget {
    Q_OBJECT

public:
    explicit DataFrameEditorBody(DataFrame& frame, QWidget* parent = nullptr);
    [[nodiscard]] editor::PillTextView* textView() const noexcept { return m_textView; }

private:
    editor::PillTextView* m_textView = nullptr;
};

class DataFrameEditorFooter : public DataFrameWidget {
    Q_OBJECT

public:
    static constexpr int height = 28;
    explicit DataFrameEditorFooter(DataFrame& frame, QWidget* parent = nullptr);
};

class DataFrameCollapsableArea : public DataFrameWidget {
    Q_OBJECT

public:
    explicit DataFrameCollapsableArea(DataFrame& frame, QWidget* parent = nullptr);
    [[nodiscard]] DataFrameEditorBody* editorBody() const noexcept { return m_body; }
    [[nodiscard]] DataFrameEditorFooter* editorFooter() const noexcept { return m_footer; }

private:
    DataFrameEditorBody* m_body = nullptr;
    DataFrameEditorFooter* m_footer = nullptr;
};

} // namespace vorn
