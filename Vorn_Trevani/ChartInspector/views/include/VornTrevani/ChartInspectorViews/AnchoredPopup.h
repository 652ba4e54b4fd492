#pragma once
// The popover of a colour or gradient well: a Qt::Popup frame holding one
// content widget, shown at its control (above it where the screen has room,
// else below), closed by a click elsewhere or Escape. It is made once and
// kept; closing hides it. It tells when it shows and when it has closed, and
// refits itself to its content when that changes size.
//
// Main thread only.

#include <QFrame>
#include <QPointer>

namespace vorn::inspector {

class AnchoredPopup : public QFrame {
    Q_OBJECT

public:
    // `content` becomes the popup's child.
    AnchoredPopup(QWidget* content, QWidget* anchor);

    [[nodiscard]] QWidget* content() const { return m_content; }
    // Shows the popup at its anchor (already shown: moves it there).
    void showAtAnchor();
    // Refits the popup to its content's size hint.
    void refit();

Q_SIGNALS:
    void shown();
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* m_content;
    QPointer<QWidget> m_anchor;
};

} // namespace vorn::inspector
