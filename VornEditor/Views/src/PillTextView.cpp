#include "VornEditor/Views/PillTextView.h"

#include <QFontDatabase>

namespace vorn::editor {

PillTextView::PillTextView(QWidget* parent)
    : QPlainTextEdit(parent)
{
    commonInit();
}

PillTextView::PillTextView(const QString& text, QWidget* parent)
    : QPlainTextEdit(text, parent)
{
    commonInit();
}

void PillTextView::commonInit()
{
    setObjectName(QStringLiteral("PillTextView"));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(12);
    setFont(font);
    setUndoRedoEnabled(true);
    // Query text is code: wrapping would hide where a line ends.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
}

} // namespace vorn::editor
