#pragma once
// One tab of a document's tab strip: the item's icon and name between two
// hairline dividers, the close mark (shown while the pointer is over the tab
// and no tab is dragged), and the background that marks the selected, pressed
// and dragged states; the name is italic while the tab is temporary.
//
// A press selects the tab on release (not when it began on the close mark),
// dropping the forward history and recording the tab; the selected tab is
// left alone. A double click keeps a temporary tab open. The context menu
// offers the tab's entries (TabContextMenuModel); the selected tab is a stop
// of the Tab chain, drawn with the focus frame, whose menu the Menu key and
// Shift+F10 open under it. A drag hovering over the
// tab springs it open (SpringLoading). Presses that move are the strip's:
// it reorders tabs (EditorTabs).
//
// Main thread only.

#include "VornTrevani/Tabs/DocumentTabBarItem.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace vorn {

class DocumentTabBarManager;
class EditorTabCloseButton;
class SpringLoading;

class EditorTabView : public QWidget {
    Q_OBJECT

public:
    static constexpr int horizontalPadding = 20;
    static constexpr int iconSize = 16;
    static constexpr int iconTitleSpacing = 3;
    static constexpr double titlePointSize = 11;

    EditorTabView(DocumentTabBarManager& manager, DocumentTabBarItemPtr item,
                  std::function<void(const Uuid&)> rename, QWidget* parent = nullptr);

    [[nodiscard]] const DocumentTabBarItemPtr& item() const noexcept { return m_item; }
    void setItem(DocumentTabBarItemPtr item);
    [[nodiscard]] EditorTabCloseButton* closeButton() const noexcept { return m_closeButton; }
    [[nodiscard]] SpringLoading* springLoading() const noexcept { return m_springLoading; }

    [[nodiscard]] bool isSelected() const;
    [[nodiscard]] bool isTemporary() const;
    [[nodiscard]] bool isHovering() const noexcept { return m_isHovering; }
    [[nodiscard]] bool isPressing() const noexcept { return m_isPressing; }

    // Set by the strip.
    void setDragged(bool dragged);
    void setDragUnderWay(bool underWay);

    // The tab's width: its title in the 11-point font, icon, padding.
    [[nodiscard]] QSize sizeHint() const override;

    // The press ended on the tab (or anywhere, once it began on the tab).
    void select();
    // Opens the tab's context menu at a global position (blocking).
    void showContextMenu(const QPoint& globalPosition);

signals:
    // A press on the tab began or ended (the strip draws a pressed tab above
    // its idle neighbours).
    void pressChanged();
    // A press moved (global x): the strip drags the tab.
    void dragMoved(const vorn::Uuid& id, double startX, double x);
    void dragReleased(const vorn::Uuid& id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateCloseButton();
    void updateFocusPolicy();
    [[nodiscard]] QFont titleFont() const;
    [[nodiscard]] bool windowIsActive() const;

    QPointer<DocumentTabBarManager> m_manager;
    DocumentTabBarItemPtr m_item;
    std::function<void(const Uuid&)> m_rename;
    EditorTabCloseButton* m_closeButton = nullptr;
    SpringLoading* m_springLoading = nullptr;
    bool m_isHovering = false;
    bool m_isPressing = false;
    bool m_isDragged = false;
    bool m_dragUnderWay = false;
    bool m_pressIsDrag = false;
    double m_pressStartX = 0;
};

// The close mark of a tab: a 16-point square, clear until the pointer is over
// it or it is pressed; a press released inside it (strictly) closes the tab.
// It fades in and out (0.08 s) as the pointer comes onto the tab and leaves.
class EditorTabCloseButton : public QWidget {
    Q_OBJECT

public:
    static constexpr int buttonSize = 16;
    static constexpr int fadeMs = 80;

    explicit EditorTabCloseButton(QWidget* parent = nullptr);

    [[nodiscard]] bool isHoveringClose() const noexcept { return m_isHovering; }
    [[nodiscard]] bool isPressingClose() const noexcept { return m_isPressing; }
    void setTabSelected(bool selected);
    // Fades the mark in (shown at once) or out (hidden once faded).
    void setShown(bool shown);
    // How opaque the mark is drawn now.
    [[nodiscard]] double opacity() const;

    // Whether a press released at `position` (local) closes: strictly inside.
    [[nodiscard]] static bool closesAt(const QPointF& position);

signals:
    void closeRequested();
    void pressChanged(bool pressing);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_isHovering = false;
    bool m_isPressing = false;
    bool m_tabSelected = false;
    bool m_shown = false;
    QVariantAnimation* m_fade = nullptr;
};

// The layered background of a tab or of the canvas button.
struct TabBackgroundState {
    bool isActive = false; // selected (canvas showing)
    bool isPressing = false;
    bool isDragging = false;
    bool windowActive = true;
    double springHighlight = 0; // SpringLoading::highlightOpacity()
};
void paintTabBackground(QPainter& painter, const QRectF& rect, const QPalette& palette,
                        const TabBackgroundState& state);

} // namespace vorn
