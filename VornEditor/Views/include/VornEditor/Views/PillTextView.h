#pragma once
// The editor's text view: plain text, monospaced, with its own undo. Hosts
// find it among their subviews to give it the keyboard focus; the pills, the
// diagnostics and the quick help grow on this class.
//
// Main thread only.

#include <QPlainTextEdit>

namespace vorn::editor {

class PillTextView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit PillTextView(QWidget* parent = nullptr);
    explicit PillTextView(const QString& text, QWidget* parent = nullptr);

    // The editor text with every pill written out in its textual form; with
    // no pills yet it is the plain text.
    [[nodiscard]] QString rawText() const { return toPlainText(); }

private:
    void commonInit();
};

} // namespace vorn::editor
