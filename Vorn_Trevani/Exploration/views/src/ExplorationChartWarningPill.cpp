/*
 * Draws a small rounded button that counts chart warnings and opens a popup listing their
 * messages. The warnings and the suppressed flag together decide visibility: both setters drop an
 * open popup and then go through updateVisibility, so the pill shows while there is something to
 * warn about and it is not suppressed. A click builds a fresh list from m_warnings and anchors it
 * to the pill. sizeHint and paintEvent use the same constants and text measure, so a change to one
 * must be matched in the other.
 */
#include "VornTrevani/ExplorationViews/ExplorationChartWarningPill.h"

#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/Controls/SystemColors.h"
#include "VornTrevani/ControlsViews/Appearance.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace vorn {

namespace {

constexpr const char* warningSymbol = "exclamationmark.triangle.fill";
constexpr int pillHeight = 22;
// The triangle drawn at 11 points, the count beside it.
constexpr int symbolSide = 12;
constexpr int symbolGap = 4;
// What the pill adds to its content's width, half on each side.
constexpr int horizontalPadding = 16;
constexpr int messageWidth = 260;
// The message width of 260 plus the list's side margins of 14 each.
constexpr int listWidth = 288;

QFont countFont(QFont font)
{
    font.setPointSizeF(11);
    font.setWeight(QFont::DemiBold);
    return font;
}

QColor warningOrange()
{
    const chart::Color& orange = systemColors::orange;
    return QColor::fromRgbF(float(orange.red), float(orange.green), float(orange.blue));
}

} // namespace

ExplorationChartWarningPill::ExplorationChartWarningPill(QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("ExplorationChartWarningPill"));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    // Kept as the widget's own font, so measuring and painting both read it back through font().
    setFont(countFont(font()));
    setAccessibleName(tr("Chart Warnings"));
    setToolTip(tr("Chart Warnings"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, &ExplorationChartWarningPill::toggleWarningsPopover);
    // Starts hidden, as there are no warnings yet; the explicit hide also keeps the pill from
    // appearing along with its parent.
    hide();
}

ExplorationChartWarningPill::~ExplorationChartWarningPill() = default;

// Rounded up, so a fractional advance such as 6.3 reserves 7 and the last digit is not cut.
int ExplorationChartWarningPill::textAdvance() const
{
    return int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
}

QSize ExplorationChartWarningPill::sizeHint() const
{
    // A count 7 wide gives 12 + 4 + 7 = 23, and 39 with the padding. Without text the gap goes
    // too.
    const int content = symbolSide + (text().isEmpty() ? 0 : symbolGap + textAdvance());
    return {content + horizontalPadding, pillHeight};
}

void ExplorationChartWarningPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkAppearance(palette());
    // Half a pixel in on each side, so the 1-wide pen falls on whole pixels and stays inside the
    // widget. At a height of 22 the bounds are 21 high and the radius is 10.5, which makes the
    // ends half circles.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = bounds.height() / 2;
    painter.setPen(QPen(palette().color(QPalette::Mid), 1)); // the separator colour
    painter.setBrush(dark ? QColor::fromRgbF(0.18f, 0.18f, 0.18f) : QColor::fromRgbF(0.95f, 0.95f, 0.95f));
    painter.drawRoundedRect(bounds, radius, radius);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        // Moved in by 1 because the pen is 2 wide: the ring then reaches no further out than the
        // bounds. The radius shrinks by the same 1 to keep the curves parallel.
        painter.drawRoundedRect(bounds.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }

    // The triangle and the count, centred as one line.
    const int textWidth = text().isEmpty() ? 0 : symbolGap + textAdvance();
    // For a pill 39 wide with 23 of content this is 8, half of the horizontal padding.
    const qreal left = (width() - (symbolSide + textWidth)) / 2.0;
    drawSymbol(painter, QString::fromLatin1(warningSymbol),
        QRectF(left, (height() - symbolSide) / 2.0, symbolSide, symbolSide), warningOrange());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(QRectF(left + symbolSide + symbolGap, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
        text());
}

// The hint depends on the font through textAdvance, so a layout has to ask for it again.
void ExplorationChartWarningPill::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void ExplorationChartWarningPill::setWarnings(std::vector<charts::ChartValidationWarning> warnings)
{
    // An equal list changes nothing, which leaves an open popup standing when the same warnings
    // are set again.
    if (warnings == m_warnings)
        return;
    m_warnings = std::move(warnings);
    setText(QString::number(m_warnings.size()));
    setAccessibleDescription(tr("%n chart warnings", nullptr, int(m_warnings.size())));
    updateGeometry();
    // The open popup lists the old messages, so it goes before the pill is shown or hidden anew.
    closePopover();
    updateVisibility();
}

void ExplorationChartWarningPill::setSuppressed(bool suppressed)
{
    if (m_isSuppressed == suppressed)
        return;
    m_isSuppressed = suppressed;
    closePopover();
    updateVisibility();
}

void ExplorationChartWarningPill::updateVisibility()
{
    // The one place that decides visibility. adjustSize takes up the hint for the present count,
    // as 9 turning into 10 needs more width, and raise puts the pill above its siblings.
    setVisible(!m_warnings.empty() && !m_isSuppressed);
    if (isVisible()) {
        adjustSize();
        raise();
    }
}

// A popup that hid itself counts as closed, even while its object still exists.
bool ExplorationChartWarningPill::isPopoverShown() const
{
    return m_popover && m_popover->isVisible();
}

QWidget* ExplorationChartWarningPill::popover() const
{
    return isPopoverShown() ? m_popover.data() : nullptr;
}

void ExplorationChartWarningPill::closePopover()
{
    // A list is made for each opening: the warnings may change meanwhile.
    if (m_popover) {
        m_popover->hide();
        // Deleted from the event loop, since the popup may still be handling the event that led
        // here. The pointer is cleared at once, so the next opening starts afresh.
        m_popover->deleteLater();
        m_popover = nullptr;
    }
}

void ExplorationChartWarningPill::toggleWarningsPopover()
{
    if (isPopoverShown()) {
        closePopover();
        return;
    }
    closePopover(); // one that closed itself on a click elsewhere
    if (m_warnings.empty())
        return;
    m_popover = new inspector::AnchoredPopup(makeWarningsList(), this);
    m_popover->setObjectName(QStringLiteral("ChartWarningsPopover"));
    // A click on the pill while it shows only closes it, as a click elsewhere does.
    m_popover->setAttribute(Qt::WA_NoMouseReplay);
    m_popover->showAtAnchor();
}

QWidget* ExplorationChartWarningPill::makeWarningsList() const
{
    // Made without a parent; it is handed to the AnchoredPopup, and the labels below belong to it.
    auto* content = new QWidget;
    content->setMaximumWidth(listWidth);
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(14, 12, 14, 12);
    list->setSpacing(8);
    auto* title = new QLabel(tr("Chart Warnings"), content);
    QFont bold = title->font();
    bold.setPointSizeF(12);
    bold.setWeight(QFont::DemiBold);
    title->setFont(bold);
    list->addWidget(title);
    for (const charts::ChartValidationWarning& warning : m_warnings) {
        // The page's text, shown as written.
        auto* message = new QLabel(content);
        message->setObjectName(QStringLiteral("ChartWarningMessage"));
        // Set before the text: by default QLabel guesses the format, and a message with tags in it
        // would be rendered as rich text.
        message->setTextFormat(Qt::PlainText);
        message->setText(QString::fromStdString(warning.message));
        message->setWordWrap(true);
        message->setMaximumWidth(messageWidth);
        message->setForegroundRole(QPalette::PlaceholderText);
        QFont small = message->font();
        small.setPointSizeF(11);
        message->setFont(small);
        list->addWidget(message);
    }
    return content;
}

// Reads the labels of the open popup, not m_warnings, so it tells what is on screen. The title has
// no such object name and is left out; a closed popup gives an empty list.
QStringList ExplorationChartWarningPill::listedMessages() const
{
    QStringList out;
    if (!isPopoverShown())
        return out;
    for (const QLabel* label : m_popover->findChildren<QLabel*>(QStringLiteral("ChartWarningMessage")))
        out.append(label->text());
    return out;
}

} // namespace vorn
