#pragma once
// An icon button that opens a small popover anchored to it — above the
// button, or below it where the screen has no room above; or, with the
// right edge preferred, beside the button's right, on its left where the
// screen has no room to the right. A click on the
// button again (or anywhere outside, or Escape) closes it. When the owner
// gives detach options, the user can drag the popover by its background and
// it tears off into a small window of its own, titled by the options; the
// drag goes on moving that window.
//
// The owner hands over no content view but a factory: it is asked once for
// the popover's content (`detached` false; later openings reuse that view)
// and once more for every torn-off window (`detached` true: the window has
// its own title, so the content may leave out its title line). The two are
// separate views: state both must show lives with the owner.
//
// The popover and the torn-off window belong to this view and go with it.
// Main thread only.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QToolButton;

namespace vorn {

struct PopoverDetachOptions {
    QString title; // the torn-off window's title
};

class Popover : public QWidget {
    Q_OBJECT

public:
    using ContentMaker = std::function<QWidget*(bool detached)>;

    // `symbol`: the button's icon, a name of the application's symbols.
    Popover(QString symbol, std::optional<PopoverDetachOptions> detachOptions, ContentMaker makeContent,
        QWidget* parent = nullptr);
    ~Popover() override;

    // The button's action: closes a torn-off window first (the popover then
    // opens at the button again), then opens the popover or closes it.
    void togglePopover();
    enum class Edge { top, right };
    // The side of the button the popover opens on (top by default). With
    // the right edge, `anchor` (the button when none) is the view it opens
    // beside: a popover whose button sits inside a larger control opens
    // clear of that control, on either side.
    void setPreferredEdge(Edge edge, QWidget* anchor = nullptr)
    {
        m_preferredEdge = edge;
        m_anchor = anchor;
    }
    [[nodiscard]] Edge preferredEdge() const noexcept { return m_preferredEdge; }

    // Whether the popover may be torn off (detach options were given).
    [[nodiscard]] bool popoverShouldDetach() const noexcept { return m_detachOptions.has_value(); }
    // Tears the shown popover off into its window, where the popover stood,
    // and closes the popover. Answers the window (none without detach
    // options). The drag of the popover's background ends here.
    QWidget* detach();

    [[nodiscard]] QToolButton* button() const noexcept { return m_button; }
    [[nodiscard]] bool isPopoverShown() const;
    // The popover's window (none until first shown) and its content.
    [[nodiscard]] QFrame* popoverWindow() const noexcept { return m_popover; }
    [[nodiscard]] QWidget* popoverContent() const noexcept { return m_content; }
    // The torn-off window while one is open (closing it deletes it).
    [[nodiscard]] QWidget* detachedWindow() const noexcept { return m_detachedWindow; }

    [[nodiscard]] QSize sizeHint() const override;

signals:
    void popoverShown();
    void popoverClosed();
    void detached(QWidget* window);

protected:
    void changeEvent(QEvent* event) override;

private:
    class Frame;
    friend class Frame;

    void preparePopover();
    void showPopover();
    void updateIcon();

    QString m_symbol;
    std::optional<PopoverDetachOptions> m_detachOptions;
    ContentMaker m_makeContent;
    QToolButton* m_button = nullptr;
    QFrame* m_popover = nullptr;
    QWidget* m_content = nullptr;
    QPointer<QWidget> m_detachedWindow;
    Edge m_preferredEdge = Edge::top;
    QPointer<QWidget> m_anchor;
};

} // namespace vorn
