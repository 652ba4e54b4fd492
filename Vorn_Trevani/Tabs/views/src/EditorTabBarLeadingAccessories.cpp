/*
 * Builds the controls in front of the tab strip, two history buttons and a canvas button, all
 * acting on one tab bar manager. Clicks and menu choices call the manager's history functions, and
 * its change signals come back to enable the history buttons or repaint the canvas button, so no
 * selection state is kept here. The canvas counts as showing while no tab is selected and no empty
 * tab page is up. A released press or a drag held over the canvas button clears the selection to
 * bring that about.
 */
#include "VornTrevani/TabsViews/EditorTabBarLeadingAccessories.h"

#include "VornTrevani/ControlsViews/IconButton.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/TextWidth.h"
#include "VornTrevani/FrameViewViews/DataFrameIcon.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"
#include "VornTrevani/Tabs/TabHistoryNavigation.h"
#include "VornTrevani/TabsViews/EditorTabView.h"
#include "VornTrevani/TabsViews/SpringLoading.h"
#include "VornTrevani/TabsViews/TabBarPalette.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace vorn {

namespace {

constexpr double labelPointSize = 11;

QIcon entryIcon(const DocumentTabBarItem& item, const QColor& color)
{
    // The frame symbol is worked out even when the item has one of its own, since value_or takes a
    // finished argument; it is used only when the item names none.
    const QString name = item.iconSymbolName().value_or(dataFrameIconSymbol(item.sourceLocation()));
    return symbolIcon(name, color);
}

} // namespace

// The button looks active or not by asking the manager at paint time. The two connections below
// cause that repaint; without them a selection made elsewhere would leave the old look standing.
TabBarCanvasButton::TabBarCanvasButton(DocumentTabBarManager& manager, QString label, QWidget* parent)
    : QWidget(parent)
    , m_manager(&manager)
    , m_label(std::move(label))
{
    setObjectName(QStringLiteral("tab-bar-canvas-item"));
    setAccessibleName(m_label);
    setFixedHeight(28);
    m_springLoading = new SpringLoading(
        this, [this] { return isCanvasActive() ? SpringLoading::Options::noHover : SpringLoading::Options::enabled; },
        [this] {
            if (!m_manager)
                return;
            // As in showCanvas, the empty page is updated while the old tab is still selected, and
            // the selection is cleared after it.
            m_manager->updateEmptyTabPage();
            m_manager->setSelectedTab(nullptr);
        });
    connect(&manager, &DocumentTabBarManager::selectedTabChanged, this, qOverload<>(&QWidget::update));
    connect(&manager, &DocumentTabBarManager::showsEmptyTabPageChanged, this, qOverload<>(&QWidget::update));
}

// False as well once the manager is gone, so the button then paints as idle.
bool TabBarCanvasButton::isCanvasActive() const
{
    return m_manager && !m_manager->selectedTab() && !m_manager->showsEmptyTabPage();
}

void TabBarCanvasButton::showCanvas()
{
    if (!m_manager)
        return;
    m_manager->updateEmptyTabPage();
    // With no tab selected there is nothing to clear, and a press only updates the empty page.
    if (m_manager->selectedTab())
        m_manager->setSelectedTab(nullptr);
}

QSize TabBarCanvasButton::sizeHint() const
{
    QFont font = this->font();
    font.setPointSizeF(labelPointSize);
    // Margin, icon, gap, label, margin: a label 40 points wide gives 79. paintEvent starts the
    // label at 10 + 16 + 3 = 29 and leaves it width - 39, so the numbers in both places must
    // change together.
    return QSize(10 + 16 + 3 + textWidth(font, m_label) + 10, 28);
}

void TabBarCanvasButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool active = isCanvasActive();
    // A window not yet visible counts as active, so a picture taken before it is shown has the
    // active look.
    const bool windowActive = !window() || window()->isActiveWindow() || !window()->isVisible();
    // The top point stays free of background. Icon and label are centred in what remains, hence
    // the 1 in their rectangles: at height 28 the icon starts at 1 + 11 / 2 = 6.5.
    paintTabBackground(painter, QRectF(rect()).adjusted(0, 1, 0, 0), palette(),
                       {active, m_isPressing, false, windowActive, m_springLoading->highlightOpacity()});
    const bool dark = tabBarPalette::isDark(palette());
    const QColor color = active && !dark ? tabBarPalette::accent(palette()) : palette().color(QPalette::Text);
    drawSymbol(painter, QStringLiteral("square.stack.3d.down.right"), QRectF(10, 1 + (height() - 17) / 2.0, 16, 16),
               color);
    QFont font = this->font();
    font.setPointSizeF(labelPointSize);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(29, 1, width() - 39, height() - 1), Qt::AlignLeft | Qt::AlignVCenter, m_label);
}

void TabBarCanvasButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_isPressing = true;
    raise();
    update();
}

void TabBarCanvasButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Released anywhere, the press shows the canvas.
    const bool wasPressing = m_isPressing;
    // Cleared before showCanvas, so that repaints caused by the selection change draw the button
    // unpressed.
    m_isPressing = false;
    update();
    if (wasPressing)
        showCanvas();
}

EditorTabBarLeadingAccessories::EditorTabBarLeadingAccessories(DocumentTabBarManager& manager, QWidget* parent)
    : QWidget(parent)
    , m_manager(&manager)
{
    // The menu filler below copies this colour, since the local is gone by the time a menu opens.
    const QColor color = palette().color(QPalette::PlaceholderText);
    const auto makeButton = [&](const char* symbol, const QString& help, const char* name) {
        IconButtonStyle style;
        style.pointSize = 14;
        auto* button = new IconButton(QString::fromLatin1(symbol), style, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setHorizontalPadding(4);
        button->setFixedHeight(26);
        // A direction with nowhere to go shows its chevron at half strength.
        button->setDisabledOpacity(0.5);
        button->setToolTip(help);
        button->setAccessibleName(help);
        // A click steps; the list opens on a long press.
        button->setPopupMode(QToolButton::DelayedPopup);
        button->setMenu(new QMenu(button));
        return button;
    };
    m_back = makeButton("chevron.left", tr("Navigate back"), "NavigateBack");
    m_forward = makeButton("chevron.right", tr("Navigate forward"), "NavigateForward");
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_manager)
            stepBack(*m_manager);
    });
    connect(m_forward, &QToolButton::clicked, this, [this] {
        if (m_manager)
            stepForward(*m_manager);
    });
    // Runs each time a menu is about to open, so the entries match the history of that moment. An
    // action remembers its position in the list, not its item, and the position is what the choose
    // functions take.
    const auto fillMenu = [this, color](QMenu* menu, bool back) {
        menu->clear();
        if (!m_manager)
            return;
        const QList<DocumentTabBarItemPtr> entries = back ? backHistory(*m_manager) : forwardHistory(*m_manager);
        for (int position = 0; position < entries.size(); ++position) {
            QAction* action = menu->addAction(entryIcon(*entries.at(position), color), entries.at(position)->name());
            connect(action, &QAction::triggered, this, [this, back, position] {
                if (!m_manager)
                    return;
                if (back)
                    chooseBackEntry(*m_manager, position);
                else
                    chooseForwardEntry(*m_manager, position);
            });
        }
    };
    // The filler is captured by copy because it is a local of this constructor.
    connect(m_back->menu(), &QMenu::aboutToShow, this, [this, fillMenu] { fillMenu(m_back->menu(), true); });
    connect(m_forward->menu(), &QMenu::aboutToShow, this, [this, fillMenu] { fillMenu(m_forward->menu(), false); });

    m_canvas = new TabBarCanvasButton(manager, tr("Canvas"), this);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 0, 5, 0);
    layout->setSpacing(0);
    layout->addWidget(m_back);
    layout->addWidget(m_forward);
    layout->addWidget(m_canvas);

    // The list and the offset within it can each change whether a step is possible, so both
    // refresh the buttons.
    connect(&manager, &DocumentTabBarManager::historyChanged, this, &EditorTabBarLeadingAccessories::refresh);
    connect(&manager, &DocumentTabBarManager::historyOffsetChanged, this, &EditorTabBarLeadingAccessories::refresh);
    // No signal has come yet, so the first enabled state is set by hand.
    refresh();
}

void EditorTabBarLeadingAccessories::refresh()
{
    if (!m_manager)
        return;
    m_back->setEnabled(canStepBack(*m_manager));
    m_forward->setEnabled(canStepForward(*m_manager));
}

} // namespace vorn
