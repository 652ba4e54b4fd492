/*
 * Draws one tab of the strip and turns mouse, menu-key and drag-over input into selection, closing
 * and menu actions on the tab bar manager. Whether the tab is selected or temporary is asked of
 * the manager each time, and the manager's signals prompt the repaint. A left press may become a
 * drag, which is reported through signals in global coordinates; the release ends it and then
 * selects the tab. The close mark is a child widget with its own press tracking and fade, shown
 * while the pointer is over the tab and no drag is under way.
 */
#include "VornTrevani/TabsViews/EditorTabView.h"

#include "VornTrevani/ControlsViews/StandardKeys.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/FrameViewViews/DataFrameIcon.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/TabContextMenuModel.h"
#include "VornTrevani/TabsViews/SpringLoading.h"
#include "VornTrevani/TabsViews/TabBarPalette.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QPainterPath>

namespace vorn {

namespace {

// Presses that move at least this far (points) are drags of the tab.
constexpr double dragThreshold = 2;

QString iconName(const DocumentTabBarItem& item)
{
    if (const std::optional<QString> symbol = item.iconSymbolName())
        return *symbol;
    return dataFrameIconSymbol(item.sourceLocation());
}

// Calls itself for submenus. An entry with a submenu only opens it: its own action is never
// connected to perform.
void addEntries(QMenu& menu, const std::vector<TabMenuEntry>& entries,
                const std::function<void(const TabMenuEntry&)>& perform)
{
    for (const TabMenuEntry& entry : entries) {
        if (entry.separatorBefore)
            menu.addSeparator();
        if (!entry.submenu.empty()) {
            QMenu* submenu = menu.addMenu(entry.title);
            submenu->setEnabled(entry.enabled);
            addEntries(*submenu, entry.submenu, perform);
            continue;
        }
        QAction* action = menu.addAction(entry.title);
        action->setEnabled(entry.enabled);
        // Shown, as the File menu binds it: the menu is the tab's own.
        if (entry.action == TabMenuAction::closeTab)
            action->setShortcuts(standardKeys(QKeySequence::Close));
        // The entry is copied into the handler because the list is a temporary of the caller, gone
        // before the menu runs.
        QObject::connect(action, &QAction::triggered, &menu, [perform, entry] { perform(entry); });
    }
}

} // namespace

// Paints from the bottom up, and the order decides the final colour, as the layers above the base
// are translucent: base and tint of an active tab, the dark wash, the drag and press fills of an
// inactive tab, then the spring highlight. An idle tab in light appearance paints nothing here.
void paintTabBackground(QPainter& painter, const QRectF& rect, const QPalette& palette,
                        const TabBackgroundState& state)
{
    const bool dark = tabBarPalette::isDark(palette);
    if (state.isActive) {
        painter.fillRect(rect, palette.color(QPalette::Base));
        QColor tint = tabBarPalette::accent(palette);
        // Turns the hue back by 5 degrees. The added 1 keeps the result from going below zero for
        // reds: hue 0 becomes 355 degrees, while 210 becomes 205.
        tint.setHsvF(std::fmod(tint.hsvHueF() + 1.0 - 5.0 / 360.0, 1.0), tint.hsvSaturationF(), tint.valueF());
        tint.setAlphaF(tabBarPalette::selectedTintOpacity(dark, state.windowActive, state.isPressing || state.isDragging));
        painter.fillRect(rect, tint);
    }
    if (dark) {
        QColor wash(Qt::white);
        wash.setAlphaF(tabBarPalette::darkWashOpacity(state.isActive, state.windowActive, state.isPressing,
                                                      state.isDragging));
        painter.fillRect(rect, wash);
    }
    if (!state.isActive && state.isDragging) {
        QColor fill = palette.color(QPalette::Inactive, QPalette::Highlight);
        // About 0.3. An inactive tab that is pressed and dragged gets this fill and the next one,
        // which together cover about 0.54 of what is below.
        fill.setAlphaF(0.85 * 0.35);
        painter.fillRect(rect, fill);
    }
    if (!state.isActive && state.isPressing) {
        QColor fill = palette.color(QPalette::Inactive, QPalette::Highlight);
        fill.setAlphaF(0.35);
        painter.fillRect(rect, fill);
    }
    if (state.springHighlight > 0) {
        QColor highlight = tabBarPalette::accent(palette);
        // The blink runs between 1 and 0.2, so the alpha runs between 0.3 and 0.06.
        highlight.setAlphaF(0.3 * state.springHighlight);
        painter.fillRect(rect, highlight);
    }
}

// The item must not be null: its name is read here and again for each size hint and paint.
EditorTabView::EditorTabView(DocumentTabBarManager& manager, DocumentTabBarItemPtr item,
                             std::function<void(const Uuid&)> rename, QWidget* parent)
    : QWidget(parent)
    , m_manager(&manager)
    , m_item(std::move(item))
    , m_rename(std::move(rename))
{
    setObjectName(QStringLiteral("EditorTab"));
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setFixedHeight(28);
    setAccessibleName(m_item->name());
    m_closeButton = new EditorTabCloseButton(this);
    m_closeButton->hide();
    // Reads m_item when the request comes, so after setItem the new item is the one closed.
    connect(m_closeButton, &EditorTabCloseButton::closeRequested, this, [this] {
        if (m_manager)
            m_manager->closeTab(m_item, false);
    });
    m_springLoading = new SpringLoading(
        this,
        [this] { return isSelected() ? SpringLoading::Options::noHover : SpringLoading::Options::enabled; },
        [this] {
            if (!m_manager)
                return;
            // Looked up again by id, since the tab may have been closed while the delay ran; then
            // nothing happens. Unlike select, this calls none of the history functions.
            if (const DocumentTabBarItemPtr tab = m_manager->openTabWithId(m_item->id())) {
                m_manager->setSelectedTab(tab);
                m_manager->postSelectedFramesChanged(tab);
            }
        });
    connect(&manager, &DocumentTabBarManager::selectedTabChanged, this, [this] {
        updateCloseButton();
        updateFocusPolicy();
        update();
    });
    connect(&manager, &DocumentTabBarManager::temporaryTabChanged, this, [this] {
        updateGeometry();
        update();
    });
    updateCloseButton();
    updateFocusPolicy();
}

void EditorTabView::updateFocusPolicy()
{
    // The strip is one stop of the Tab chain, as a tab bar is: its selected
    // tab, whose menu the Menu key and Shift+F10 open.
    setFocusPolicy(isSelected() ? Qt::TabFocus : Qt::NoFocus);
}

// Lets the strip keep a view, with its hover and press state, when the manager publishes its tabs
// again. A longer or shorter name takes effect on the width only when the strip lays out its row,
// which it does after this call.
void EditorTabView::setItem(DocumentTabBarItemPtr item)
{
    m_item = std::move(item);
    setAccessibleName(m_item->name());
    updateGeometry();
    update();
}

bool EditorTabView::isSelected() const
{
    return m_manager && isSameTab(m_manager->selectedTab(), m_item);
}

bool EditorTabView::isTemporary() const
{
    return m_manager && isSameTab(m_manager->temporaryTab(), m_item);
}

void EditorTabView::setDragged(bool dragged)
{
    // During a drag the strip calls this for its tabs on every move, so an unchanged value must
    // not cost a repaint.
    if (m_isDragged == dragged)
        return;
    m_isDragged = dragged;
    update();
}

// The strip sets this on its other tabs too, not just the dragged one, so that no close mark
// appears on a tab sliding under the pointer.
void EditorTabView::setDragUnderWay(bool underWay)
{
    m_dragUnderWay = underWay;
    updateCloseButton();
}

QFont EditorTabView::titleFont() const
{
    QFont font = this->font();
    font.setPointSizeF(titlePointSize);
    font.setItalic(isTemporary());
    return font;
}

bool EditorTabView::windowIsActive() const
{
    return !window() || window()->isActiveWindow() || !window()->isVisible();
}

QSize EditorTabView::sizeHint() const
{
    // Measured upright even when titleFont is italic, so a tab keeps its width when it stops being
    // temporary.
    QFont plain = font();
    plain.setPointSizeF(titlePointSize);
    const double titleWidth = QFontMetricsF(plain).horizontalAdvance(m_item->name());
    // The 2 is one edge point on each side, matching the 1 + horizontalPadding where paintEvent
    // starts the icon. Rounding up keeps the title from losing a fraction: 83.2 becomes 84.
    const int width = qCeil(2 + 2 * horizontalPadding + iconSize + iconTitleSpacing + titleWidth);
    return QSize(width, 28);
}

void EditorTabView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const bool selected = isSelected();
    const bool active = windowIsActive();
    paintTabBackground(painter, bounds.adjusted(0, 1, 0, 0), palette(),
                       {selected, m_isPressing, m_isDragged, active, m_springLoading->highlightOpacity()});

    const bool dark = tabBarPalette::isDark(palette());
    // Neighbours overlap by one point, so a tab's right divider and the next one's left divider
    // fall on the same column: an 80 point tab at 0 has its right one at 79, where the next tab
    // starts. At height 28 they run from 9 to 20.
    if (!(selected || m_isPressing || m_isDragged)) {
        const QColor divider = tabBarPalette::dividerColor(dark);
        painter.fillRect(QRectF(0, 9, 1, bounds.height() - 17), divider);
        painter.fillRect(QRectF(bounds.width() - 1, 9, 1, bounds.height() - 17), divider);
    }

    // Set only after background and dividers are painted, so that an inactive window dims just the
    // icon and title.
    painter.setOpacity(active ? 1.0 : (selected ? 0.6 : 0.4));
    const QColor iconColor = active ? tabBarPalette::accent(palette()) : palette().color(QPalette::PlaceholderText);
    const double contentLeft = 1 + horizontalPadding;
    const QRectF iconRect(contentLeft, 1 + (bounds.height() - 1 - iconSize) / 2.0, iconSize, iconSize);
    drawSymbol(painter, iconName(*m_item), iconRect, iconColor);

    const QColor titleColor = selected && !dark ? tabBarPalette::accent(palette()) : palette().color(QPalette::Text);
    painter.setPen(titleColor);
    painter.setFont(titleFont());
    const QRectF titleRect(iconRect.right() + iconTitleSpacing, 1, bounds.width() - iconRect.right() - iconTitleSpacing,
                           bounds.height() - 1);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_item->name());
    if (hasFocus()) {
        // The painter still carries the dimming from above, which the focus ring must not take on.
        painter.setOpacity(1.0);
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 3, -2, -2);
        // Some styles draw the ring only with this flag, so it is set however the focus came.
        focus.state |= QStyle::State_KeyboardFocusChange;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void EditorTabView::resizeEvent(QResizeEvent*)
{
    // The mark sits at the leading edge of the padded area, centred vertically.
    m_closeButton->move(1 + 4, 1 + (height() - 1 - EditorTabCloseButton::buttonSize) / 2);
}

// May be called after any change of hover, drag or selection: setShown ignores a value it already
// has, so no fade restarts.
void EditorTabView::updateCloseButton()
{
    m_closeButton->setTabSelected(isSelected());
    m_closeButton->setShown(m_isHovering && !m_dragUnderWay);
}

void EditorTabView::enterEvent(QEnterEvent*)
{
    m_isHovering = true;
    updateCloseButton();
    update();
}

void EditorTabView::leaveEvent(QEvent*)
{
    m_isHovering = false;
    updateCloseButton();
    update();
}

void EditorTabView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_isPressing = true;
    m_pressIsDrag = false;
    // Global, because the tab itself moves with the pointer during a drag and local positions
    // would shift along with it.
    m_pressStartX = event->globalPosition().x();
    emit pressChanged();
    update();
}

void EditorTabView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_isPressing)
        return;
    const double x = event->globalPosition().x();
    // A press at 100 is still a click at 101 and a drag at 102. Once it is a drag the threshold no
    // longer counts, so the tab can be brought back to where it started.
    if (!m_pressIsDrag && std::abs(x - m_pressStartX) < dragThreshold)
        return;
    m_pressIsDrag = true;
    emit dragMoved(m_item->id(), m_pressStartX, x);
}

void EditorTabView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressing = m_isPressing;
    const bool wasDrag = m_pressIsDrag;
    // Cleared before pressChanged goes out, because the strip restacks its tabs on that signal and
    // should find the press over.
    m_isPressing = false;
    m_pressIsDrag = false;
    emit pressChanged();
    update();
    // The strip hears of the drag's end first and gives the tabs their places, so the scroll that
    // a new selection causes aims at the right one.
    if (wasDrag)
        emit dragReleased(m_item->id());
    // A press selects on release, wherever it ends.
    if (wasPressing)
        select();
}

// Qt sends this instead of a second press, so m_isPressing stays false and the release that
// follows does not select again. The first click has selected the tab already; the second only
// ends its temporary state.
void EditorTabView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_manager && isTemporary())
        m_manager->setTemporaryTab(nullptr);
}

void EditorTabView::select()
{
    // A click on the selected tab ends here, which keeps the forward history and adds no second
    // entry for the same tab.
    if (!m_manager || isSelected())
        return;
    // Forward entries go before the selection changes, and the visit is recorded after it.
    m_manager->dropForwardHistory();
    if (const DocumentTabBarItemPtr tab = m_manager->openTabWithId(m_item->id())) {
        m_manager->setSelectedTab(tab);
        m_manager->postSelectedFramesChanged(tab);
    }
    m_manager->recordHistory(m_item);
}

void EditorTabView::showContextMenu(const QPoint& globalPosition)
{
    if (!m_manager)
        return;
    QMenu menu(this);
    // The menu runs its own event loop, in which the manager may go away or setItem may change
    // this view's item. The handler therefore uses a guarded manager and the item the menu was
    // built for.
    QPointer<DocumentTabBarManager> manager = m_manager;
    const DocumentTabBarItemPtr item = m_item;
    const auto rename = m_rename;
    addEntries(menu, tabMenuEntries(*m_manager, m_item), [manager, item, rename](const TabMenuEntry& entry) {
        if (manager)
            performTabMenuEntry(*manager, item, entry, rename);
    });
    menu.exec(globalPosition);
}

void EditorTabView::contextMenuEvent(QContextMenuEvent* event)
{
    // From the keyboard: under the tab.
    showContextMenu(event->reason() == QContextMenuEvent::Keyboard ? mapToGlobal(QPoint(0, height())) : event->globalPos());
}

EditorTabCloseButton::EditorTabCloseButton(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EditorTabCloseButton"));
    setFixedSize(buttonSize, buttonSize);
    setAccessibleName(tr("Close"));
    setAttribute(Qt::WA_Hover);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(fadeMs);
    m_fade->setEasingCurve(QEasingCurve::InOutQuad);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(0.0);
    connect(m_fade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Fading in finishes here too, so the wanted state decides; only a finished fade-out hides the
    // widget.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_shown)
            hide();
    });
}

void EditorTabCloseButton::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    // Read before m_shown changes and the fade stops, as opacity depends on both. A mark left at
    // 0.4 on its way in thus fades from 0.4 to 0 without a jump.
    const double from = opacity();
    m_shown = shown;
    m_fade->stop();
    m_fade->setStartValue(from);
    m_fade->setEndValue(shown ? 1.0 : 0.0);
    // A fading mark is no longer a target.
    setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
    // A mark going away stays visible here; the finished handler hides it once the fade is
    // through.
    if (shown)
        show();
    m_fade->start();
}

// The animation's value counts only while it runs; at rest the wanted state gives 1 or 0.
double EditorTabCloseButton::opacity() const
{
    return m_fade->state() == QAbstractAnimation::Running ? m_fade->currentValue().toDouble() : (m_shown ? 1.0 : 0.0);
}

void EditorTabCloseButton::setTabSelected(bool selected)
{
    m_tabSelected = selected;
    update();
}

// Needed because Qt delivers the release to the widget that was pressed, even when the pointer has
// left it. The edges count as outside: 0 and buttonSize both fail.
bool EditorTabCloseButton::closesAt(const QPointF& position)
{
    return position.x() > 0 && position.x() < buttonSize && position.y() > 0 && position.y() < buttonSize;
}

void EditorTabCloseButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    const tabBarPalette::CloseMarkFill fill =
        tabBarPalette::closeMarkFill(palette(), m_tabSelected, m_isPressing, m_isHovering);
    if (fill.opacity > 0) {
        QColor color = fill.color;
        color.setAlphaF(fill.opacity);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 2, 2);
        painter.fillPath(path, color);
    }
    const bool dark = tabBarPalette::isDark(palette());
    const QColor mark = m_tabSelected ? (dark ? palette().color(QPalette::Text) : tabBarPalette::accent(palette()))
                                      : palette().color(QPalette::PlaceholderText);
    drawSymbol(painter, QStringLiteral("xmark"), QRectF(rect()).adjusted(3, 3, -3, -3), mark);
}

void EditorTabCloseButton::enterEvent(QEnterEvent*)
{
    m_isHovering = true;
    update();
}

void EditorTabCloseButton::leaveEvent(QEvent*)
{
    m_isHovering = false;
    update();
}

// The base handler is not called, so the event stays accepted and the tab below does not take it
// as a press of its own.
void EditorTabCloseButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_isPressing = true;
    emit pressChanged(true);
    update();
}

void EditorTabCloseButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Worked out before m_isPressing is cleared. Moving off the mark before letting go cancels the
    // close.
    const bool closes = m_isPressing && closesAt(event->position());
    m_isPressing = false;
    emit pressChanged(false);
    update();
    // Comes last, since closing the tab can lead to the removal of this button.
    if (closes)
        emit closeRequested();
}

} // namespace vorn
