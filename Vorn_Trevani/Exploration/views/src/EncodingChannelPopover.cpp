/*
 * Shows a popup that asks which encoding channel a column should be attached to, with one tile per
 * option. Opening it builds the grid of tiles, wraps it in a popup frame and places that beside an
 * anchor rectangle. Pointer hover or keyboard focus starts a tile's short delay, after which its
 * icon runs a looping demonstration; the demonstration stops once neither holds the tile. The
 * icon's animations only ask for repaints, and painting reads their current values. Choosing a
 * tile closes the popup first and then hands over the plan, while hiding it by whatever route
 * reports the close once and schedules its deletion.
 */
#include "VornTrevani/ExplorationViews/EncodingChannelPopover.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <cmath>

namespace vorn {

using chart::EncodingChannel;

namespace {

// The colours the colour channel's icon cycles through, back to the first.
const std::vector<QColor>& demoPalette()
{
    // The seven entries make six steps, the number given to easedSteps in startDemo. A colour
    // added or removed here needs that number changed too, or the easing no longer meets the key
    // values.
    static const std::vector<QColor> colours {QColor(0, 122, 255), QColor(52, 199, 89), QColor(255, 149, 0),
        QColor(255, 59, 48), QColor(175, 82, 222), QColor(255, 45, 85), QColor(0, 122, 255)};
    return colours;
}

const std::vector<QString>& shapeSequence()
{
    // Filtered once, on the first call, and kept for the life of the program. Symbols that cannot
    // be drawn are left out, so the list may be short or even empty and callers must check its
    // size.
    static const std::vector<QString> names = [] {
        std::vector<QString> out;
        for (const char* name : {"circle.fill", "square.fill", "cross.fill", "diamond.fill", "triangle.fill"})
            if (hasSymbol(QString::fromLatin1(name)))
                out.push_back(QString::fromLatin1(name));
        return out;
    }();
    return names;
}

const std::vector<QString>& labelSequence()
{
    static const std::vector<QString> names = [] {
        std::vector<QString> out;
        for (const char* name : {"a.square", "b.square", "c.square", "n.square"})
            if (hasSymbol(QString::fromLatin1(name)))
                out.push_back(QString::fromLatin1(name));
        return out;
    }();
    return names;
}

// Null means the channel has one fixed symbol, which iconSymbol gives. A non-null result may still
// point to an empty list. The lists are static, so the pointer stays valid.
const std::vector<QString>* symbolSequence(EncodingChannel channel)
{
    if (channel == EncodingChannel::shape)
        return &shapeSequence();
    if (channel == EncodingChannel::label)
        return &labelSequence();
    return nullptr;
}

QString iconSymbol(EncodingChannel channel)
{
    switch (channel) {
    case EncodingChannel::color: return QStringLiteral("paintpalette.fill");
    case EncodingChannel::size: return QStringLiteral("circle.circle");
    case EncodingChannel::opacity: return QStringLiteral("circle.lefthalf.filled");
    // These two take their symbol from symbolSequence, so currentSymbol does not get here for
    // them.
    case EncodingChannel::shape:
    case EncodingChannel::label: break;
    }
    return {};
}

// Key values evenly spaced from 0 to 1.
void setKeyValues(QVariantAnimation& animation, const std::vector<QVariant>& values)
{
    // Three values land at 0, 0.5 and 1; seven land a sixth apart. A single value sits at 0, which
    // also avoids dividing by zero.
    QVariantAnimation::KeyValues keys;
    const size_t n = values.size();
    for (size_t i = 0; i < n; ++i)
        keys.append({n > 1 ? qreal(i) / qreal(n - 1) : 0.0, values[i]});
    animation.setKeyValues(keys);
}

// Each step between two key values eases in and out on its own, as the
// demonstrations' keyframes do: the colour cycle has six steps, the pulse
// and the fade two.
template <int steps>
qreal easedSteps(qreal progress)
{
    // The animation has one easing curve for its whole run, so the curve itself is cut into steps.
    // With two steps, progress 0.125 scales to 0.25 of the first step, eases to 0.125 and comes
    // back as 0.0625. For the size pulse from 1.0 to 1.4 that gives 1.05 instead of the linear
    // 1.1. The ends return directly, so the result stays within 0 to 1.
    if (progress <= 0 || progress >= 1)
        return std::clamp<qreal>(progress, 0, 1);
    const qreal scaled = progress * steps;
    const qreal step = std::floor(scaled);
    return (step + QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(scaled - step)) / steps;
}

QColor faint(const QPalette& palette)
{
    return palette.color(QPalette::PlaceholderText);
}

} // namespace

// ---------------------------------------------------------------- icon

EncodingChannelIcon::EncodingChannelIcon(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(26, 26);
    // Hover and clicks over the icon go to the tile beneath it, which handles both.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Loops without end, so a demonstration runs until stopDemo is called.
    m_animation.setLoopCount(-1);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The pause between symbol changes is longer than the 300 ms flip, so each flip finishes and
    // the new symbol rests before the next one.
    m_replaceTimer.setInterval(1100);
    connect(&m_replaceTimer, &QTimer::timeout, this, &EncodingChannelIcon::advance);
    m_replaceTransition.setStartValue(0.0);
    m_replaceTransition.setEndValue(1.0);
    m_replaceTransition.setDuration(300);
    m_replaceTransition.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_replaceTransition, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void EncodingChannelIcon::configure(EncodingChannel channel, bool enabled)
{
    // Stopping comes before the channel changes: the current* methods interpret the running
    // animation's value by channel, and a colour left running would otherwise be read as a scale
    // or an opacity.
    stopDemo();
    m_channel = channel;
    m_enabled = enabled;
    m_replaceIndex = 0;
    update();
}

bool EncodingChannelIcon::isDemonstrating() const
{
    // The symbol channels count by their repeating timer, not by the flip, which is idle for most
    // of each interval.
    return m_animation.state() == QAbstractAnimation::Running || m_replaceTimer.isActive();
}

void EncodingChannelIcon::startDemo()
{
    if (!m_enabled)
        return;
    switch (m_channel) {
    case EncodingChannel::color: {
        std::vector<QVariant> values;
        for (const QColor& colour : demoPalette())
            values.push_back(QVariant::fromValue(colour));
        setKeyValues(m_animation, values);
        QEasingCurve steps;
        // A custom easing type takes a plain function pointer, so the step count is a template
        // argument and not a captured value.
        steps.setCustomType(&easedSteps<6>);
        m_animation.setEasingCurve(steps);
        // Half a second per step: seven colours make six steps, so 3000 ms for one cycle.
        m_animation.setDuration(int((values.size() - 1) * 500));
        m_animation.start();
        break;
    }
    case EncodingChannel::size: {
        QEasingCurve steps;
        steps.setCustomType(&easedSteps<2>);
        m_animation.setEasingCurve(steps);
        // Full size at both ends, so the loop restarts without a jump. Three values make the two
        // steps the curve above expects.
        setKeyValues(m_animation, {1.0, 1.4, 1.0});
        m_animation.setDuration(1000);
        m_animation.start();
        break;
    }
    case EncodingChannel::opacity: {
        QEasingCurve steps;
        steps.setCustomType(&easedSteps<2>);
        m_animation.setEasingCurve(steps);
        setKeyValues(m_animation, {1.0, 0.2, 1.0});
        m_animation.setDuration(1000);
        m_animation.start();
        break;
    }
    case EncodingChannel::shape:
    case EncodingChannel::label: {
        const auto* sequence = symbolSequence(m_channel);
        // With fewer than two symbols there is nothing to change to, so the icon stays still and
        // isDemonstrating remains false.
        if (!sequence || sequence->size() < 2)
            return;
        // The first change happens at once; the timer alone would leave the icon still for another
        // 1100 ms.
        advance();
        m_replaceTimer.start();
        break;
    }
    }
}

void EncodingChannelIcon::stopDemo()
{
    // The timer, the animation and the flip are all stopped, whichever the channel uses. With the
    // index back at 0 and no flip running, the next paint shows the resting symbol at full size.
    m_replaceTimer.stop();
    m_animation.stop();
    m_replaceTransition.stop();
    m_replaceIndex = 0;
    update();
}

void EncodingChannelIcon::advance()
{
    const auto* sequence = symbolSequence(m_channel);
    if (!sequence || sequence->empty())
        return;
    // The old symbol must be taken before the index moves, since currentSymbol reads that index.
    // The index wraps: with five symbols, 4 is followed by 0.
    m_outgoingSymbol = currentSymbol();
    m_replaceIndex = (m_replaceIndex + 1) % int(sequence->size());
    // Starting an animation that is already running does nothing, so it is stopped first to make
    // the flip begin again from 0.
    m_replaceTransition.stop();
    m_replaceTransition.start();
    update();
}

QString EncodingChannelIcon::currentSymbol() const
{
    if (const auto* sequence = symbolSequence(m_channel))
        return sequence->empty() ? QString() : (*sequence)[size_t(m_replaceIndex) % sequence->size()];
    return iconSymbol(m_channel);
}

QColor EncodingChannelIcon::currentTint() const
{
    if (!m_enabled)
        return faint(palette());
    // The animation keeps its last value after it stops, so its state is checked as well.
    // Otherwise a stopped icon would hold the colour it had reached; currentScale and
    // currentOpacity check for the same reason.
    if (m_channel == EncodingChannel::color && m_animation.state() == QAbstractAnimation::Running)
        return m_animation.currentValue().value<QColor>();
    return palette().color(QPalette::WindowText);
}

qreal EncodingChannelIcon::currentScale() const
{
    return m_channel == EncodingChannel::size && m_animation.state() == QAbstractAnimation::Running
        ? m_animation.currentValue().toReal()
        : 1.0;
}

qreal EncodingChannelIcon::currentOpacity() const
{
    return m_channel == EncodingChannel::opacity && m_animation.state() == QAbstractAnimation::Running
        ? m_animation.currentValue().toReal()
        : 1.0;
}

void EncodingChannelIcon::paintEvent(QPaintEvent*)
{
    QString symbol = currentSymbol();
    qreal scale = currentScale();
    // A flip: the old symbol shrinks to nothing in the first half, the new
    // one grows back in the second.
    if (m_replaceTransition.state() == QAbstractAnimation::Running) {
        // At progress 0.25 the old symbol is at half size, at 0.5 the scale is 0, and at 0.75 the
        // new symbol is at half size. currentSymbol already names the new one, because advance
        // moved the index before the flip started.
        const qreal progress = m_replaceTransition.currentValue().toReal();
        if (progress < 0.5) {
            symbol = m_outgoingSymbol;
            scale = 1 - 2 * progress;
        } else {
            scale = 2 * progress - 1;
        }
    }
    // Covers the midpoint of a flip and a channel whose symbols are all unavailable.
    if (symbol.isEmpty() || scale <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(currentOpacity());
    // The size pulse grows from the centre and may reach past the bounds.
    const qreal side = 19 * scale;
    const QRectF box(width() / 2.0 - side / 2, height() / 2.0 - side / 2, side, side);
    drawSymbol(painter, symbol, box, currentTint());
}

// ---------------------------------------------------------------- tile

EncodingChannelTile::EncodingChannelTile(QWidget* parent)
    : QWidget(parent)
{
    setMinimumHeight(minimumTileHeight);
    setAttribute(Qt::WA_Hover);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(6, 4, 6, 4);
    stack->setSpacing(3);
    stack->addStretch(1);
    m_icon = new EncodingChannelIcon(this);
    stack->addWidget(m_icon, 0, Qt::AlignHCenter);
    stack->addSpacing(1);
    m_name = new QLabel(this);
    QFont nameFont = m_name->font();
    nameFont.setPointSizeF(11);
    nameFont.setWeight(QFont::Medium);
    m_name->setFont(nameFont);
    m_name->setAlignment(Qt::AlignHCenter);
    stack->addWidget(m_name);
    m_reason = new QLabel(this);
    QFont reasonFont = m_reason->font();
    reasonFont.setPointSizeF(9);
    m_reason->setFont(reasonFont);
    m_reason->setForegroundRole(QPalette::PlaceholderText);
    m_reason->setWordWrap(true);
    // Two lines at most; the tooltip gives a longer reason whole.
    m_reason->setMaximumHeight(2 * m_reason->fontMetrics().lineSpacing());
    m_reason->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    stack->addWidget(m_reason);
    stack->addStretch(1);

    // The demonstration waits 250 ms, so a pointer that merely crosses the tiles does not set each
    // of them moving. Hover and focus are checked again when the time is up.
    m_hoverIntent.setSingleShot(true);
    m_hoverIntent.setInterval(250);
    connect(&m_hoverIntent, &QTimer::timeout, this, [this] {
        if (m_hovering || hasFocus())
            m_icon->startDemo();
    });
}

void EncodingChannelTile::configure(const EncodingChannelOption& option)
{
    // An option can be chosen exactly when it carries a plan. This one flag then decides the
    // colours, the cursor, the focus policy and whether hover, keys and clicks have an effect.
    m_enabled = option.plan.has_value();
    m_icon->configure(option.channel, m_enabled);
    m_name->setText(displayName(option.channel));
    m_name->setForegroundRole(m_enabled ? QPalette::WindowText : QPalette::PlaceholderText);
    const QString reason = option.disabledReason.value_or(QString());
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
    // 64 high, taller where this platform's fonts need more for the icon,
    // the name and a reason's two lines.
    const QMargins margins = layout()->contentsMargins();
    int content = margins.top() + m_icon->sizeHint().height() + 4 + m_name->fontMetrics().height() + margins.bottom();
    if (!reason.isEmpty())
        content += 3 + m_reason->maximumHeight();
    setMinimumHeight(std::max(minimumTileHeight, content));
    // An option that can be chosen gets no tooltip, even if it has a reason text.
    setToolTip(!m_enabled && !reason.isEmpty() ? reason : QString());
    setAccessibleName(displayName(option.channel));
    setAccessibleDescription(reason);
    setCursor(m_enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The keyboard reaches the channels that can be chosen.
    setFocusPolicy(m_enabled ? Qt::StrongFocus : Qt::NoFocus);
}

void EncodingChannelTile::hoverEntered()
{
    // Returns before m_hovering is set, so a disabled tile gets neither outline nor demonstration.
    if (!m_enabled)
        return;
    m_hovering = true;
    update();
    m_hoverIntent.start(); // re-entering waits again
}

void EncodingChannelTile::hoverLeft()
{
    m_hovering = false;
    update();
    // The delay timer is left alone too: if it is still running, its timeout finds the focus and
    // starts the demonstration.
    if (hasFocus())
        return; // still outlined and demonstrating for the keyboard
    m_hoverIntent.stop();
    m_icon->stopDemo();
}

void EncodingChannelTile::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
    // If hovering has already started the demonstration, taking the focus must not begin it again.
    if (m_enabled && !m_icon->isDemonstrating())
        m_hoverIntent.start();
}

void EncodingChannelTile::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
    // The mirror of hoverLeft: the pointer still holds the tile, so the outline and the
    // demonstration stay until it leaves.
    if (m_hovering)
        return;
    m_hoverIntent.stop();
    m_icon->stopDemo();
}

void EncodingChannelTile::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_enabled && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        if (m_onClick)
            m_onClick();
        return;
    }
    // Other keys go to the base class, so that Tab, Escape and the like keep their usual handling.
    QWidget::keyPressEvent(event);
}

void EncodingChannelTile::enterEvent(QEnterEvent* event)
{
    hoverEntered();
    QWidget::enterEvent(event);
}

void EncodingChannelTile::leaveEvent(QEvent* event)
{
    hoverLeft();
    QWidget::leaveEvent(event);
}

void EncodingChannelTile::mousePressEvent(QMouseEvent* event)
{
    // Another button clears the flag, so pressing it during a left press cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void EncodingChannelTile::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs the left button pressed and released on this tile; dragging off before letting
    // go cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared before the handler runs, because the handler may close the popup this tile is in.
    m_pressed = false;
    event->accept();
    if (click && m_enabled && m_onClick)
        m_onClick();
}

void EncodingChannelTile::paintEvent(QPaintEvent*)
{
    if (!(m_enabled && (m_hovering || hasFocus())))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(palette().color(QPalette::Highlight));
    pen.setWidthF(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen is 2 wide and centred on its path, so insetting by 1 keeps the whole outline inside
    // the tile.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

// ---------------------------------------------------------------- content

int EncodingChannelPopoverView::tilesPerRow(size_t optionCount)
{
    // Up to three options share one row, four make two rows of two, and more go three to a row:
    // five become three and two. No options gives 1, so the result is never zero.
    if (optionCount < 4)
        return int(std::max<size_t>(optionCount, 1));
    return optionCount == 4 ? 2 : 3;
}

EncodingChannelPopoverView::EncodingChannelPopoverView(const QString& columnName,
    const std::vector<EncodingChannelOption>& options, std::function<void(const chart::EncodingPlan&)> onSelect,
    QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("EncodingChannelPopover"));
    // The choice itself holds the focus when it opens, so no tile looks
    // chosen before the pointer or Tab reaches one.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tr("Choose which attribute to attach to"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    constexpr int minimumWidth = 240;
    constexpr int maximumWidth = 320;
    constexpr int inset = 12;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(inset, inset, inset, inset);
    layout->setSpacing(10);

    auto* header = new QVBoxLayout;
    header->setSpacing(1);
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("EncodingChannelPopoverTitle"));
    QFont titleFont = m_header->font();
    titleFont.setPointSizeF(13);
    titleFont.setWeight(QFont::DemiBold);
    m_header->setFont(titleFont);
    // The name is cut in the middle to the widest the popover gets; the
    // tooltip then gives it whole.
    const QFontMetricsF metrics(titleFont);
    // 320 less an inset of 12 on both sides leaves 296.
    const double room = maximumWidth - 2 * inset;
    const QString shown = metrics.elidedText(columnName, Qt::ElideMiddle, room);
    m_header->setText(shown);
    if (shown != columnName)
        m_header->setToolTip(columnName);
    // Screen readers get the whole name even when the visible text is cut.
    m_header->setAccessibleName(columnName);
    header->addWidget(m_header);
    auto* subtitle = new QLabel(tr("Choose which attribute to attach to"), this);
    QFont subtitleFont = subtitle->font();
    subtitleFont.setPointSizeF(11);
    subtitle->setFont(subtitleFont);
    subtitle->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(subtitle);
    layout->addLayout(header);

    auto* grid = new QVBoxLayout;
    grid->setSpacing(6);
    const int perRow = tilesPerRow(options.size());
    QHBoxLayout* row = nullptr;
    int inRow = 0;
    for (const EncodingChannelOption& option : options) {
        if (!row || inRow == perRow) {
            row = new QHBoxLayout;
            row->setSpacing(6);
            grid->addLayout(row);
            ++m_rows;
            inRow = 0;
        }
        auto* tile = new EncodingChannelTile(this);
        tile->setObjectName(QStringLiteral("EncodingChannelTile.%1")
                                .arg(QString::fromLatin1(chart::rawValue(option.channel).data())));
        tile->configure(option);
        if (option.plan && onSelect) {
            // The handler keeps its own copies of the plan and the callback, since the options
            // belong to the caller and may be gone by the time of the click.
            const chart::EncodingPlan plan = *option.plan;
            tile->setOnClick([onSelect, plan] { onSelect(plan); });
        }
        row->addWidget(tile, 1);
        m_tiles.push_back(tile);
        ++inRow;
    }
    // The last row is filled up so every tile is as wide as the others.
    for (; row && inRow < perRow; ++inRow, ++m_fillers)
        row->addWidget(new QWidget(this), 1);
    layout->addLayout(grid);
    setMinimumWidth(minimumWidth);
    setMaximumWidth(maximumWidth);
}

// ---------------------------------------------------------------- popup

EncodingChannelPopover::EncodingChannelPopover(EncodingChannelPopoverView* content, QWidget* anchor, QRect anchorRect)
    : QFrame(anchor ? anchor->window() : nullptr, Qt::Popup)
    , m_content(content)
    , m_anchor(anchor)
    , m_anchorRect(anchorRect)
{
    setObjectName(QStringLiteral("EncodingChannelPopoverWindow"));
    setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Keeps the frame at its content's size hint, so the content's limits of 240 and 320 also
    // bound the popup's width.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);
}

EncodingChannelPopover* EncodingChannelPopover::open(const QString& columnName,
    const std::vector<EncodingChannelOption>& options, QWidget* anchor, QRect anchorRect,
    std::function<void(const chart::EncodingPlan&)> chosen, std::function<void()> closed)
{
    // The content's callback has to close a popup that does not exist until the content is built.
    // The shared pointer is captured empty and filled in below, and it reads as null once the
    // popup is destroyed.
    auto popover = std::make_shared<QPointer<EncodingChannelPopover>>();
    auto* content = new EncodingChannelPopoverView(columnName, options,
        [popover, chosen = std::move(chosen)](const chart::EncodingPlan& plan) {
            // Closing first means the closed callback runs before chosen. A dismissal without a
            // choice runs closed alone.
            if (*popover)
                (*popover)->close();
            if (chosen)
                chosen(plan);
        });
    auto* shown = new EncodingChannelPopover(content, anchor, anchorRect);
    *popover = shown;
    connect(shown, &EncodingChannelPopover::closed, shown, [shown, closed = std::move(closed)] {
        if (closed)
            closed();
        // Deletion is deferred because the close may come from a tile's own click handler, which
        // is still running inside this popup. The pointer that open returns is valid only until
        // then.
        shown->deleteLater();
    });
    shown->showAtAnchor();
    return shown;
}

void EncodingChannelPopover::showAtAnchor()
{
    // The layout is settled before the size is read, because the position below depends on it.
    layout()->activate();
    adjustSize();
    if (m_anchor) {
        const QSize size = sizeHint().expandedTo(minimumSizeHint());
        const QRect target(m_anchor->mapToGlobal(m_anchorRect.topLeft()), m_anchorRect.size());
        const QScreen* screen = m_anchor->screen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
        // Centred on the rectangle, then kept on the screen: a 300 wide popup centred at 50 would
        // start at -100 and is moved to a left edge of 0. The inner max keeps the upper bound from
        // falling below the lower one when the popup is wider than the screen, which std::clamp
        // does not allow.
        const int x = std::clamp(target.center().x() - size.width() / 2, available.left(),
            std::max(available.left(), available.right() - size.width()));
        // Below the rectangle, above it where the screen has no room.
        int y = target.bottom() + 4;
        // With the target from 680 to 700, a height of 200 and a screen ending at 800, 704 + 200
        // does not fit, so the popup goes to 680 - 200 - 4 = 476. If there is no room above
        // either, it starts at the screen's top and may cover the rectangle.
        if (y + size.height() > available.bottom())
            y = std::max(available.top(), target.top() - size.height() - 4);
        move(x, y);
    }
    show();
    raise();
    m_content->setFocus(Qt::PopupFocusReason);
}

void EncodingChannelPopover::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    // A choice and a dismissal both end in a hide, so the signal is sent from here. The flag lets
    // only the first hide emit it, so the caller's callback cannot run twice.
    if (!std::exchange(m_didClose, true))
        emit closed();
}

} // namespace vorn
