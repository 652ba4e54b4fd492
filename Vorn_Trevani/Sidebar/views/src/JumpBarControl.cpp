/*
 * Turns the levels of a data source into a row of buttons and fits them to the bar's width.
 * reloadItems() copies the levels into m_items and makes one button for each, so an index means
 * the same level in both vectors until the next reload. layoutSegments() and paintEvent() both
 * work from placements(), which is computed afresh each time, so the chevrons fall in the gaps
 * between the buttons. Clicks and context menu requests build a menu on the spot, and the choice
 * made there goes through choose() to the delegate or, without one, to revealInFileManager.
 */
#include "VornTrevani/SidebarViews/JumpBarControl.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ControlsViews/TextWidth.h"

#include <QContextMenuEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QSysInfo>
#include <QToolButton>

#include <algorithm>

#include <cmath>

namespace vorn {

namespace {

// Between two segments: 2 px of spacing, the 8 px chevron, 2 px of spacing.
constexpr int chevronWidth = 12;
constexpr int iconSide = 16;
constexpr int iconGap = 3;
// A button's own room around its text.
constexpr int buttonPadding = 6;

// What a segment is called by assistive technology: a file's or folder's
// name with what it is (a bare "sales.csv" reads as an identifier).
QString accessibleNameOf(const JumpBarItem& item)
{
    // Symbol and plain levels fall through to the bare title.
    switch (item.icon.kind) {
    case JumpBarIcon::Kind::file: return JumpBarControl::tr("File %1").arg(item.title);
    case JumpBarIcon::Kind::folder: return JumpBarControl::tr("Folder %1").arg(item.title);
    case JumpBarIcon::Kind::volume: return JumpBarControl::tr("Volume %1").arg(item.title);
    case JumpBarIcon::Kind::symbol:
    case JumpBarIcon::Kind::none: break;
    }
    return item.title;
}

} // namespace

// Measures all segments, drops leading ones until the rest fits, then places what is left from x =
// 0. The last segment is never dropped, so a list that is not empty yields at least one placement,
// however small the width.
std::vector<JumpBarPlacement> placeJumpBarSegments(const QStringList& segments, const QFontMetricsF& metrics, int width,
    int chevronWidth, const std::vector<int>& leading)
{
    // A short or empty `leading` is allowed: segments beyond its end take no extra room.
    const auto extra = [&](qsizetype i) { return size_t(i) < leading.size() ? leading[size_t(i)] : 0; };
    // Whole pixels rounded up: a width rounded down elided segments that fit
    // ("2024" drawn as "2…4", one or two letters as nothing at all).
    std::vector<int> widths;
    for (qsizetype i = 0; i < segments.size(); ++i)
        widths.push_back(textWidth(metrics, segments[i]) + extra(i));
    // The last segments matter most: the ones in front give way first, whole.
    qsizetype first = 0;
    int needed = 0;
    for (size_t i = 0; i < widths.size(); ++i)
        needed += widths[i] + (i > 0 ? chevronWidth : 0);
    // Widths 50, 60 and 70 with a chevron of 12 need 204. In a bar of 150 the first goes with its
    // chevron, and 204 - 62 = 142 fits. In a bar of 60 the second goes too, and the loop stops at
    // the last although its 70 is still too much.
    while (needed > width && first + 1 < segments.size()) {
        needed -= widths[size_t(first)] + chevronWidth;
        ++first;
    }
    std::vector<JumpBarPlacement> placements;
    int x = 0;
    for (qsizetype i = first; i < segments.size(); ++i) {
        if (i > first)
            x += chevronWidth;
        const bool last = i == segments.size() - 1;
        const int natural = widths[size_t(i)];
        if (!last) {
            placements.push_back({i, segments[i], x, natural});
            x += natural;
            continue;
        }
        // The last segment takes all the room that remains, not just its own width. In the bar of
        // 150 above, the second stands at 0 and the last at 72, with 78 for its 70.
        const int room = std::max(0, width - x);
        // Only the text can shrink, so the icon's share comes off first: a room of 60 with an
        // extra of 25 leaves 35 for the elided title.
        const int textRoom = std::max(0, room - extra(i));
        placements.push_back(
            {i, room >= natural ? segments[i] : metrics.elidedText(segments[i], Qt::ElideMiddle, textRoom), x, room});
    }
    return placements;
}

JumpBarControl::JumpBarControl(std::shared_ptr<JumpBarDataSource> dataSource, QWidget* parent)
    : QWidget(parent)
    , m_dataSource(std::move(dataSource))
{
    setObjectName(QStringLiteral("JumpBarControl"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // The font has to be set before reloadItems(), which hands it to the buttons and measures the
    // titles with it.
    QFont small = font();
    small.setPixelSize(12);
    setFont(small);
    reloadItems();
}

void JumpBarControl::setDataSource(std::shared_ptr<JumpBarDataSource> dataSource)
{
    // The old levels and buttons stay until reloadItems() is called, so the source and m_items may
    // disagree in between; makeSiblingMenu() allows for that.
    m_dataSource = std::move(dataSource);
}

QStringList JumpBarControl::segments() const
{
    QStringList titles;
    for (const JumpBarItem& item : m_items)
        titles.append(item.title);
    return titles;
}

QIcon JumpBarControl::iconOf(const JumpBarItem& item, const QColor& symbolColor)
{
    switch (item.icon.kind) {
    case JumpBarIcon::Kind::none: return {};
    case JumpBarIcon::Kind::symbol: return symbolIcon(item.icon.symbol, symbolColor, QSize(iconSide, iconSide));
    case JumpBarIcon::Kind::folder: return symbolIcon(QStringLiteral("folder.fill"), symbolColor, QSize(iconSide, iconSide));
    case JumpBarIcon::Kind::volume: {
        const QIcon drive = QIcon::fromTheme(QStringLiteral("drive-harddisk"));
        // Icon themes differ by desktop; where this one has no such icon, the drawn symbol stands
        // in.
        return drive.isNull() ? symbolIcon(QStringLiteral("internaldrive"), symbolColor, QSize(iconSide, iconSide)) : drive;
    }
    case JumpBarIcon::Kind::file: {
        // The file's own icon as the desktop shows it.
        static const QFileIconProvider provider;
        // A file item without a path has no icon to look up and gets the document symbol, as does
        // a file for which the provider returns none.
        const QIcon icon = item.path ? provider.icon(QFileInfo(*item.path)) : QIcon();
        return icon.isNull() ? symbolIcon(QStringLiteral("doc"), symbolColor, QSize(iconSide, iconSide)) : icon;
    }
    }
    return {};
}

std::vector<int> JumpBarControl::iconWidths() const
{
    // A segment's button needs its style's own margins and icon besides the
    // text: measured from the button with its whole title, so a segment
    // given its natural width is never elided by the style when drawn.
    std::vector<int> widths;
    const QFontMetricsF metrics(font());
    for (size_t i = 0; i < m_items.size(); ++i) {
        const JumpBarItem& item = m_items[i];
        // The least a segment takes: 6 + 16 + 3 = 25 with an icon, 6 without. It also serves alone
        // where a level has no button yet.
        int extra = buttonPadding + (item.icon.kind == JumpBarIcon::Kind::none ? 0 : iconSide + iconGap);
        if (i < m_buttons.size()) {
            QToolButton* button = m_buttons[i];
            // The button may hold an elided title, which would give too small a hint. The whole
            // title is put in for the measurement and the shown text put back afterwards. A hint
            // of 95 for a title of 62 makes the extra 33, which then replaces the 25.
            const QString shown = button->text();
            button->setText(item.title);
            extra = std::max(extra, button->sizeHint().width() - textWidth(metrics, item.title));
            button->setText(shown);
        }
        widths.push_back(extra);
    }
    return widths;
}

std::vector<JumpBarPlacement> JumpBarControl::placements() const
{
    return placeJumpBarSegments(segments(), QFontMetricsF(font()), width(), chevronWidth, iconWidths());
}

void JumpBarControl::reloadItems()
{
    // Hidden at once so that old segments do not show beside the new ones, but deleted later: a
    // button whose own signal led to this reload must live until its handler has returned.
    for (QToolButton* button : m_buttons) {
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    m_items.clear();
    // Without a data source the bar is simply empty.
    if (m_dataSource)
        for (int i = 0; i < m_dataSource->numberOfItems(); ++i)
            m_items.push_back(m_dataSource->item(i));
    const QColor symbolColor = palette().color(QPalette::PlaceholderText);
    for (size_t level = 0; level < m_items.size(); ++level) {
        const JumpBarItem& item = m_items[level];
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("JumpBarSegment"));
        button->setAutoRaise(true);
        button->setFont(font());
        button->setFocusPolicy(Qt::TabFocus);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(iconOf(item, symbolColor));
        button->setIconSize(QSize(iconSide, iconSide));
        button->setAccessibleName(accessibleNameOf(item));
        // The whole path, or the title where there is none, stays readable here when the segment
        // is elided.
        button->setToolTip(item.path.value_or(item.title));
        // Borderless, with a ring while it has the keyboard (the border
        // takes the place of as much padding: the text does not move).
        button->setStyleSheet(QStringLiteral("QToolButton { padding: 0px %1px; border: none; }"
                                             " QToolButton:focus { padding: 0px %2px; border: 1px solid palette(highlight);"
                                             " border-radius: 3px; }")
                                  .arg(buttonPadding / 2)
                                  .arg(std::max(0, buttonPadding / 2 - 1)));
        // The level is captured by value and stays right because the buttons are rebuilt along
        // with the items.
        connect(button, &QToolButton::clicked, this, [this, level] { segmentClicked(int(level)); });
        m_buttons.push_back(button);
    }
    // The name joins all levels, including those that have given way, and the tooltip repeats it.
    setAccessibleName(segments().join(QStringLiteral(" \u203A ")));
    setToolTip(accessibleName());
    // A reload brings no resize event, so the new buttons are placed here. The size hint depends
    // on the titles, hence updateGeometry(); update() redraws the chevrons, which the bar paints
    // itself.
    layoutSegments();
    updateGeometry();
    update();
}

void JumpBarControl::layoutSegments()
{
    // All are hidden first and only the placed ones shown again, which is how the leading segments
    // disappear.
    for (QToolButton* button : m_buttons)
        button->hide();
    // Every level in the same secondary colour: the bar is a quiet path,
    // the frame's own name stands elsewhere in the header.
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    // The placements are computed once, before the loop changes the first button's text.
    for (const JumpBarPlacement& placement : placements()) {
        QToolButton* button = m_buttons[size_t(placement.index)];
        button->setText(placement.shown);
        QPalette colors = button->palette();
        colors.setColor(QPalette::ButtonText, secondary);
        button->setPalette(colors);
        button->setGeometry(placement.x, 0, placement.width, height());
        button->show();
    }
}

void JumpBarControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSegments();
}

QMenu* JumpBarControl::makeSiblingMenu(int level)
{
    // The level is checked against both the shown items and the live source. If a new source has 2
    // levels while the bar still shows 4, a click on level 3 gets no menu instead of asking the
    // source for a level it lacks.
    if (!m_dataSource || level < 0 || level >= int(m_items.size()) || level >= m_dataSource->numberOfItems())
        return nullptr;
    const std::vector<JumpBarItem> siblings = m_dataSource->siblings(level);
    if (siblings.empty())
        return nullptr;
    const QString current = m_dataSource->item(level).title;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("JumpBarSiblings"));
    const QColor symbolColor = palette().color(QPalette::PlaceholderText);
    for (const JumpBarItem& sibling : siblings) {
        QAction* action = menu->addAction(iconOf(sibling, symbolColor), sibling.title);
        action->setCheckable(true);
        // The current level is recognised by its title alone.
        action->setChecked(sibling.title == current);
        // The sibling is copied into the handler, as the vector it comes from ends with this call
        // while the menu lives on.
        connect(action, &QAction::triggered, this, [this, sibling, level] { choose(sibling, level); });
    }
    return menu;
}

QMenu* JumpBarControl::makeContextMenu()
{
    if (m_items.empty())
        return nullptr;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("JumpBarLevels"));
    const QColor symbolColor = palette().color(QPalette::PlaceholderText);
    for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
        // A copy, because a reload may replace m_items while the menu is open.
        const JumpBarItem item = *it;
        QAction* action = menu->addAction(iconOf(item, symbolColor), item.title);
        // No sibling level is given, and by that choose() knows to reveal the item.
        connect(action, &QAction::triggered, this, [this, item] { choose(item, std::nullopt); });
    }
    // Where the levels end: this computer, shown but not chosen.
    const QString computer = QSysInfo::machineHostName().isEmpty() ? tr("This Computer") : QSysInfo::machineHostName();
    QAction* machine = menu->addAction(symbolIcon(QStringLiteral("desktopcomputer"), symbolColor, QSize(iconSide, iconSide)), computer);
    machine->setEnabled(false);
    return menu;
}

void JumpBarControl::segmentClicked(int level)
{
    QMenu* menu = makeSiblingMenu(level);
    if (!menu)
        return;
    // Each click builds a new menu with the bar as parent; without this attribute they would pile
    // up until the bar is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Over the segment, its top-left corner on the segment's: the menu
    // takes the segment's place as a pop-up button's does.
    const QToolButton* button = m_buttons[size_t(level)];
    menu->popup(button->mapToGlobal(QPoint(0, 0)));
}

void JumpBarControl::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu();
    if (!menu)
        return;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // From the keyboard the menu opens at the bar's start.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : mapToGlobal(QPoint(0, height()));
    menu->popup(at);
}

void JumpBarControl::choose(const JumpBarItem& item, std::optional<int> siblingLevel)
{
    // A delegate takes the choice over entirely: the return keeps the file manager from opening as
    // well.
    if (delegate) {
        if (siblingLevel)
            delegate->jumpBarDidSelectSibling(item, *siblingLevel);
        else
            delegate->jumpBarRevealItem(item);
        return;
    }
    // Levels without a path, such as those of a service, have nothing to reveal, and the callback
    // may be unset.
    if (item.path && revealInFileManager)
        revealInFileManager(*item.path);
}

QSize JumpBarControl::sizeHint() const
{
    const QFontMetricsF metrics(font());
    int width = 0;
    const std::vector<int> extra = iconWidths();
    // Counts a chevron for the last segment too, so the hint has 12 to spare over what placement
    // needs: 216 against 204 for widths 50, 60 and 70.
    for (size_t i = 0; i < m_items.size(); ++i)
        width += textWidth(metrics, m_items[i].title) + extra[i] + chevronWidth;
    return {width, barHeight};
}

QSize JumpBarControl::minimumSizeHint() const
{
    // No least width: a layout may squeeze the bar as far as it likes, and the segments give way.
    return {0, barHeight};
}

void JumpBarControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor chevron = palette().color(QPalette::PlaceholderText);
    const std::vector<JumpBarPlacement> shown = placements();
    for (const JumpBarPlacement& placement : shown) {
        // The first placed segment has no chevron before it. It is told by its address, so the
        // loop must go by reference. For a segment at 72 the 9 pixel symbol starts at 72 - 12 + 2
        // - 0.5 = 61.5 and ends at 70.5, centred in the gap from 60 to 72.
        if (&placement != &shown.front())
            drawSymbol(painter, QStringLiteral("chevron.compact.right"),
                QRectF(placement.x - chevronWidth + 2 + (8 - 9) / 2.0, (height() - 9) / 2.0, 9, 9), chevron);
    }
}

} // namespace vorn
