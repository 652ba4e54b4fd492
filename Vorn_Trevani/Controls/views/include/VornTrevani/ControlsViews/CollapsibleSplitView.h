#pragma once
// A two-pane container with a collapsible pane on one side of a main pane
// and an optional view laid over the divider (a footer bar, say). The pane
// collapses and expands by code (toggle()), by dragging the divider (when
// allowed) and by the notification "toggleCollapsibleView" addressed by the
// view's id ({"id": String, "isCollapsed": Bool}), so that menus and headers
// can open or close a pane they do not own. Opened or closed by code or the
// notification, the pane slides (slideMilliseconds); its state (isCollapsed,
// onCollapse) changes at once. A drag that collapses or expands
// the pane posts the same notification, so other views with that id follow.
// Nothing is persisted. A pane that may never open can be made on its first
// opening: the split starts without it, and `beforeExpanding` puts it in
// (setCollapsibleView) just before the pane shows.
//
// Main thread only.

#include <QPointer>
#include <QSizePolicy>
#include <QSplitter>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace vorn {

enum class CollapsableSide { leading, trailing, top, bottom };

struct CollapsibleSplitViewOptions {
    QString id;
    CollapsableSide side = CollapsableSide::bottom;
    int dividerSize = 1;
    int minimumMainThickness = 0;
    int minimumCollapsibleThickness = 0;
    bool canCollapseDragging = true;
    bool showDividerOnCollapse = false;
    std::optional<double> defaultHeightRatio; // share of the collapsible pane at first layout
    bool initiallyCollapsed = false;
    std::function<void(bool isCollapsed)> onCollapse;
    std::function<void(int delta)> onResize; // the collapsible pane's thickness changed
    // Runs each time the pane is about to open, however it is opened.
    std::function<void()> beforeExpanding;
};

class CollapsibleSplitView : public QWidget {
    Q_OBJECT

public:
    // `mainView`, `collapsibleView` and `dividerView` become children; the
    // last two may be null (put in later).
    CollapsibleSplitView(CollapsibleSplitViewOptions options, QWidget* mainView, QWidget* collapsibleView,
                         QWidget* dividerView = nullptr, QWidget* parent = nullptr);
    ~CollapsibleSplitView() override;

    static constexpr int slideMilliseconds = 250;

    [[nodiscard]] const QString& id() const noexcept { return m_options.id; }
    // While the pane slides, the state it is heading for.
    [[nodiscard]] bool isCollapsed() const noexcept { return m_isCollapsed; }
    [[nodiscard]] bool isSliding() const;
    [[nodiscard]] QSplitter* splitter() const noexcept { return m_splitter; }
    [[nodiscard]] QWidget* dividerView() const noexcept { return m_dividerView; }
    // Flips the pane's state and tells onCollapse.
    void toggle();
    // Puts a new view into the main pane (the old one is deleted).
    void replaceMainView(QWidget* view);
    // Puts the collapsible pane's content, or the view over the divider, in
    // a split made without it (once each).
    void setCollapsibleView(QWidget* view);
    void setDividerView(QWidget* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setCollapsedState(bool collapsed);
    void setCollapsibleThickness(int thickness);
    void restoreLimits();
    void endSlide();
    void splitterMoved();
    void applyInitialPosition();
    void placeDividerView();
    [[nodiscard]] int collapsibleIndex() const;
    [[nodiscard]] int collapsibleThickness() const;

    CollapsibleSplitViewOptions m_options;
    QSplitter* m_splitter = nullptr;
    QWidget* m_mainView = nullptr;
    QWidget* m_collapsibleContainer = nullptr;
    QPointer<QWidget> m_dividerView;
    bool m_isCollapsed = false;
    bool m_hasSetInitialPosition = false;
    int m_previousCollapsibleThickness = 0;
    int m_expandedThickness = 0;
    QVariantAnimation* m_slide = nullptr;
    // The pane's own limits, put back when a slide ends.
    QSizePolicy m_restingPolicy;
    std::optional<QSize> m_restingMinimum;
};

} // namespace vorn
