#pragma once
// A one-line toggle that shows or hides a block of long technical text (an
// engine's error message): collapsed, the toggle alone ("chevron.right" and
// the collapsed title); expanded, the toggle ("chevron.down", the expanded
// title) above a read-only, selectable text area of a fixed height that
// scrolls vertically and wraps at its width. The frame error card shows its
// details with it (150 high), the import discovery sheet its failure (220).
//
// The owner sets the text on textView() and may listen to expandedChanged
// (a user's toggle) to resize its window.
//
// Main thread only.

#include <QString>
#include <QWidget>

#include <functional>

class QPlainTextEdit;
class QToolButton;

namespace vorn {

class DisclosureDetailView : public QWidget {
    Q_OBJECT

public:
    DisclosureDetailView(QString collapsedTitle, QString expandedTitle, int maxHeight, QWidget* parent = nullptr);

    [[nodiscard]] bool isExpanded() const noexcept { return m_expanded; }
    // Sets the state; with `notify`, expandedChanged (and the handler) follows.
    void setExpanded(bool expanded, bool notify);
    // The toggle clicked: the other state, notified.
    void toggle() { setExpanded(!m_expanded, true); }
    // Called with the new state after a notified change (the owner holds
    // itself weakly in it).
    std::function<void(bool expanded)> onToggleExpanded;

    [[nodiscard]] QToolButton* toggleButton() const noexcept { return m_toggle; }
    [[nodiscard]] QPlainTextEdit* textView() const noexcept { return m_text; }
    [[nodiscard]] int maxHeight() const noexcept { return m_maxHeight; }
    void setText(const QString& text);
    // Refreshes the toggle's chevron and title from the state.
    void updateToggleAppearance();

signals:
    void expandedChanged(bool expanded);

protected:
    void changeEvent(QEvent* event) override;

private:
    QString m_collapsedTitle;
    QString m_expandedTitle;
    int m_maxHeight;
    bool m_expanded = false;
    QToolButton* m_toggle = nullptr;
    QPlainTextEdit* m_text = nullptr;
};

} // namespace vorn
