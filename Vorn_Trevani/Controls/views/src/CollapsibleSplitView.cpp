#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"

#include "VornTrevani/Platform/NotificationCenter.h"
#include "VornTrevani/Platform/NotificationNames.h"

#include <QEvent>
#include <QVBoxLayout>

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
    if (collapsed) {
        if (collapsibleThickness() > 0)
            m_expandedThickness = collapsibleThickness();
        m_isCollapsed = true;
        m_collapsibleContainer->hide();
    } else {
        if (m_options.beforeExpanding)
            m_options.beforeExpanding();
        m_isCollapsed = false;
        m_collapsibleContainer->show();
        QList<int> sizes = m_splitter->sizes();
        const int total = sizes[0] + sizes[1];
        const int wanted = qMax(m_options.minimumCollapsibleThickness,
                                m_expandedThickness > 0 ? m_expandedThickness : total / 3);
        sizes[collapsibleIndex()] = wanted;
        sizes[1 - collapsibleIndex()] = qMax(0, total - wanted);
        m_splitter->setSizes(sizes);
    }
    placeDividerView();
}

void CollapsibleSplitView::splitterMoved()
{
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
    const bool visible = !m_isCollapsed || m_options.showDividerOnCollapse;
    m_dividerView->setVisible(visible);
    // A bar kept on collapse gets room of its own at the edge, so it never
    // covers the end of the main pane.
    const int reserved = m_isCollapsed && visible ? m_options.dividerSize : 0;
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
    if (m_isCollapsed) {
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
