#pragma once
// The editor's text view: where an expression or a query is typed. Hosts
// find the first one among their children to give it the keyboard.
//
// Main thread only.

#include <QPlainTextEdit>

namespace vorn::editor {

class PillTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit PillTextView(QWidget* parent = nullptr)
        : QPlainTextEdit(parent)
    {
        setObjectName(QStringLiteral("PillTextView"));
    }
};

} // namespace vorn::editor
