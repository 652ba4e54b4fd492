#pragma once
// The popover of a colour or gradient well: a Qt::Popup frame holding one
// content widget, shown at its control (above it where the screen has room,
// else below), closed by a click elsewhere or Escape. Escape on a pop-up
// list inside it (a palette menu) closes only that list. It is made once and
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
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_content;
    QPointer<QWidget> m_anchor;
    // A list inside closed in this turn of the event loop: the Escape that
    // closed it is then passed on to the popup, which keeps it.
    bool m_innerListJustClosed = false;
};

} // namespace vorn::inspector
