#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"

#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <QEvent>
#include <QSizePolicy>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace vorn {

namespace {

bool collapsibleComesFirst(CollapsableSide side)
{
    return side == CollapsableSide::leading || side == CollapsableSide::top;
}

} // namespace

CollapsibleSplitView::CollapsibleSplitView(CollapsibleSplitViewOptions options, QWidget* mainView,
                                           QWidget* collapsibleView, QWidget* dividerView, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_mainView(mainView)
{
    const bool sideBySide = m_options.side == CollapsableSide::leading || m_options.side == CollapsableSide::trailing;
    m_splitter = new QSplitter(sideBySide ? Qt::Horizontal : Qt::Vertical, this);
    m_splitter->setHandleWidth(m_options.dividerSize);
    m_splitter->setChildrenCollapsible(m_options.canCollapseDragging);

    // The collapsible content sits in a container that leaves room for the
    // divider at its outer edge when the divider hides on collapse.
    m_collapsibleContainer = new QWidget;
    auto* inner = new QVBoxLayout(m_collapsibleContainer);
    const int inset = m_options.showDividerOnCollapse ? 0 : m_options.dividerSize;
    inner->setContentsMargins(m_options.side == CollapsableSide::leading ? inset : 0,
                              m_options.side == CollapsableSide::top ? inset : 0,
                              m_options.side == CollapsableSide::trailing ? inset : 0,
                              m_options.side == CollapsableSide::bottom ? inset : 0);
    if (collapsibleView)
        inner->addWidget(collapsibleView);
    m_collapsibleContainer->setMinimumSize(sideBySide ? m_options.minimumCollapsibleThickness : 0,
                                           sideBySide ? 0 : m_options.minimumCollapsibleThickness);
    mainView->setMinimumSize(sideBySide ? m_options.minimumMainThickness : 0,
                             sideBySide ? 0 : m_options.minimumMainThickness);
    if (collapsibleComesFirst(m_options.side)) {
        m_splitter->addWidget(m_collapsibleContainer);
        m_splitter->addWidget(mainView);
    } else {
        m_splitter->addWidget(mainView);
        m_splitter->addWidget(m_collapsibleContainer);
    }
    m_splitter->setCollapsible(m_splitter->indexOf(mainView), false);
    m_splitter->setStretchFactor(m_splitter->indexOf(mainView), 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_splitter);
    m_isCollapsed = m_options.initiallyCollapsed;
    if (m_isCollapsed)
        m_collapsibleContainer->hide();
    // The splitter lays its handle out later than a toggle asks for new
    // sizes: the bar follows the handle wherever it ends up.
    if (m_splitter->count() >= 2)
        m_splitter->handle(1)->installEventFilter(this);
    connect(m_splitter, &QSplitter::splitterMoved, this, &CollapsibleSplitView::splitterMoved);
    if (dividerView)
        setDividerView(dividerView);

    NotificationCenter::shared().addObserver(
        NotificationNames::toggleCollapsibleView(), this, [this](const Notification& notification) {
            const std::optional<QString> id = notification.string(NotificationKeys::id());
            const std::optional<bool> collapsed = notification.boolean(NotificationKeys::isCollapsed());
            if (!id || !collapsed || *id != m_options.id || *collapsed == m_isCollapsed)
                return;
            toggle();
        });
}

CollapsibleSplitView::~CollapsibleSplitView()
{
    NotificationCenter::shared().removeObservers(this);
}

bool CollapsibleSplitView::eventFilter(QObject* watched, QEvent* event)
{
    if (m_splitter->count() >= 2 && watched == m_splitter->handle(1)
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeDividerView();
    return QWidget::eventFilter(watched, event);
}

int CollapsibleSplitView::collapsibleIndex() const
{
    return m_splitter->indexOf(m_collapsibleContainer);
}

int CollapsibleSplitView::collapsibleThickness() const
{
    return m_splitter->sizes().value(collapsibleIndex());
}

void CollapsibleSplitView::toggle()
{
    setCollapsedState(!m_isCollapsed);
    if (m_options.onCollapse)
        m_options.onCollapse(m_isCollapsed);
}

void CollapsibleSplitView::setCollapsedState(bool collapsed)
{
    // A slide under way gives way to the next one, from where it got to.
    const bool wasSliding = isSliding();
    if (wasSliding)
        m_slide->stop();
    const int from = m_collapsibleContainer->isVisible() ? collapsibleThickness() : 0;
    if (collapsed) {
        if (from > 0 && !wasSliding)
            m_expandedThickness = from;
        m_isCollapsed = true;
    } else {
        if (m_options.beforeExpanding)
            m_options.beforeExpanding();
        m_isCollapsed = false;
        m_collapsibleContainer->show();
    }
    const QList<int> sizes = m_splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    int to = 0;
    if (!collapsed) {
        // Opened for the first time (it started collapsed): the preferred
        // share of the extent, as at a first layout; later, where it was.
        const int extent = total + m_splitter->handleWidth();
        const int firstOpen = m_options.defaultHeightRatio ? qRound(extent * *m_options.defaultHeightRatio) : total / 3;
        to = qMax(m_options.minimumCollapsibleThickness, m_expandedThickness > 0 ? m_expandedThickness : firstOpen);
        // A split not laid out yet keeps the wish; it is shared out when it is.
        if (total > 0)
            to = std::min(total, to);
    }
    // Unseen, or with nowhere to go, the pane takes its place at once.
    if (!isVisible() || total <= 0 || from == to) {
        restoreLimits();
        setCollapsibleThickness(to);
        endSlide();
        return;
    }
    if (!m_slide) {
        m_slide = new QVariantAnimation(this);
        m_slide->setDuration(slideMilliseconds);
        m_slide->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_slide, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) { setCollapsibleThickness(value.toInt()); });
        connect(m_slide, &QVariantAnimation::finished, this, [this] {
            restoreLimits();
            endSlide();
        });
    }
    // The pane passes below its smallest thickness while it slides: its
    // limits are lifted until the slide ends.
    if (!m_restingMinimum) {
        m_restingPolicy = m_collapsibleContainer->sizePolicy();
        m_restingMinimum = m_collapsibleContainer->minimumSize();
    }
    m_collapsibleContainer->setMinimumSize(0, 0);
    m_collapsibleContainer->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setCollapsibleThickness(from);
    m_slide->setStartValue(from);
    m_slide->setEndValue(to);
    m_slide->start();
}

bool CollapsibleSplitView::isSliding() const
{
    return m_slide && m_slide->state() == QAbstractAnimation::Running;
}

void CollapsibleSplitView::restoreLimits()
{
    if (!m_restingMinimum)
        return;
    m_collapsibleContainer->setSizePolicy(m_restingPolicy);
    m_collapsibleContainer->setMinimumSize(*m_restingMinimum);
    m_restingMinimum.reset();
}

// The pane where its state says, once it no longer slides.
void CollapsibleSplitView::endSlide()
{
    if (m_isCollapsed)
        m_collapsibleContainer->hide();
    placeDividerView();
}

// The collapsible pane takes `thickness`; the main pane the rest.
void CollapsibleSplitView::setCollapsibleThickness(int thickness)
{
    QList<int> sizes = m_splitter->sizes();
    if (sizes.size() < 2)
        return;
    const int total = sizes[0] + sizes[1];
    sizes[collapsibleIndex()] = thickness;
    sizes[1 - collapsibleIndex()] = qMax(0, total - thickness);
    m_splitter->setSizes(sizes);
    placeDividerView();
}

void CollapsibleSplitView::splitterMoved()
{
    // The user's drag takes over from a slide.
    if (isSliding()) {
        m_slide->stop();
        restoreLimits();
    }
    const bool collapsedNow = collapsibleThickness() == 0;
    if (collapsedNow != m_isCollapsed) {
        // The user collapsed or expanded the pane by dragging: views with
        // the same id follow; this one already is in that state.
        if (!collapsedNow && m_options.beforeExpanding)
            m_options.beforeExpanding();
        m_isCollapsed = collapsedNow;
        NotificationCenter::shared().post(NotificationNames::toggleCollapsibleView(), nullptr,
                                          {{NotificationKeys::id(), m_options.id},
                                           {NotificationKeys::isCollapsed(), collapsedNow}});
        if (m_options.onCollapse)
            m_options.onCollapse(collapsedNow);
    }
    if (!m_isCollapsed) {
        const int thickness = collapsibleThickness();
        const int delta = thickness - m_previousCollapsibleThickness;
        if (delta != 0 && m_options.onResize)
            m_options.onResize(delta);
        m_previousCollapsibleThickness = thickness;
    }
    placeDividerView();
}

void CollapsibleSplitView::replaceMainView(QWidget* view)
{
    const int index = m_splitter->indexOf(m_mainView);
    QWidget* old = m_mainView;
    m_mainView = view;
    m_splitter->replaceWidget(index, view);
    m_splitter->setCollapsible(index, false);
    old->deleteLater();
}

void CollapsibleSplitView::setCollapsibleView(QWidget* view)
{
    m_collapsibleContainer->layout()->addWidget(view);
}

void CollapsibleSplitView::setDividerView(QWidget* view)
{
    m_dividerView = view;
    view->setParent(this);
    placeDividerView();
}

void CollapsibleSplitView::applyInitialPosition()
{
    if (m_hasSetInitialPosition || m_options.initiallyCollapsed || !m_options.defaultHeightRatio)
        return;
    const int extent = m_splitter->orientation() == Qt::Horizontal ? m_splitter->width() : m_splitter->height();
    if (extent <= 0)
        return;
    m_hasSetInitialPosition = true;
    const double ratio = *m_options.defaultHeightRatio;
    const int collapsible = qRound(extent * ratio);
    QList<int> sizes = m_splitter->sizes();
    sizes[collapsibleIndex()] = collapsible;
    sizes[1 - collapsibleIndex()] = extent - collapsible - m_options.dividerSize;
    m_splitter->setSizes(sizes);
    m_previousCollapsibleThickness = collapsibleThickness();
}

void CollapsibleSplitView::placeDividerView()
{
    if (!m_dividerView || m_splitter->count() < 2)
        return;
    QSplitterHandle* handle = m_splitter->handle(1);
    // While the pane slides shut the bar rides on the handle.
    const bool collapsed = m_isCollapsed && !isSliding();
    const bool visible = !collapsed || m_options.showDividerOnCollapse;
    m_dividerView->setVisible(visible);
    // A bar kept on collapse gets room of its own at the edge, so it never
    // covers the end of the main pane.
    const int reserved = collapsed && visible ? m_options.dividerSize : 0;
    const QMargins margins(m_options.side == CollapsableSide::leading ? reserved : 0,
                           m_options.side == CollapsableSide::top ? reserved : 0,
                           m_options.side == CollapsableSide::trailing ? reserved : 0,
                           m_options.side == CollapsableSide::bottom ? reserved : 0);
    if (layout()->contentsMargins() != margins) {
        layout()->setContentsMargins(margins);
        layout()->activate();
    }
    if (!visible)
        return;
    if (collapsed) {
        // Collapsed: the bar stands at the pane's outer edge.
        const bool horizontal = m_splitter->orientation() == Qt::Horizontal;
        const int thickness = m_options.dividerSize;
        m_dividerView->setGeometry(horizontal
                ? QRect(collapsibleComesFirst(m_options.side) ? 0 : width() - thickness, 0, thickness, height())
                : QRect(0, collapsibleComesFirst(m_options.side) ? 0 : height() - thickness, width(), thickness));
    } else {
        m_dividerView->setGeometry(handle->geometry().translated(m_splitter->pos()));
    }
    m_dividerView->raise();
}

void CollapsibleSplitView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyInitialPosition();
    placeDividerView();
}

void CollapsibleSplitView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyInitialPosition();
    placeDividerView();
}

} // namespace vorn
