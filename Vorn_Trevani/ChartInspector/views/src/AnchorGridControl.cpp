/*
 * Draws nine anchor dots in a framed field and lets the mouse or keyboard pick one. Both inputs go
 * through choose, which stores the anchor with setValue and then reports it, so code that calls
 * setValue directly changes the picture without anchorChosen. The title table and the painting
 * loop both index by the anchor's integer value, so the enum, the titles and the dot centres must
 * keep the same order.
 */
#include "VornTrevani/ChartInspectorViews/AnchorGridControl.h"

#include "VornTrevani/ChartInspector/AnchorGrid.h"
#include "VornTrevani/ControlsViews/ValueAccessibleWidget.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vorn::inspector {
namespace {

// Indexes the table directly, so the anchor must convert to 0 through 8 in the order listed: 0
// gives "Top Left", 4 "Center", 8 "Bottom Right".
QString anchorTitle(chart::Anchor anchor)
{
    // Marked in the class's own context, the one its tr() looks them up in.
    static const char* const titles[9] = {
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Top Left"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Top"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Top Right"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Left"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Center"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Right"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Bottom Left"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Bottom"),
        QT_TRANSLATE_NOOP("vorn::inspector::AnchorGridControl", "Bottom Right")};
    return AnchorGridControl::tr(titles[int(anchor)]);
}

// A group of nine choices whose value is the chosen one's title.
QAccessibleInterface* anchorGridFactory(const QString&, QObject* object)
{
    // The interface asks for the title each time through the lambda, so it needs no update when
    // the anchor changes. Null for other objects leaves them to Qt's other factories.
    if (auto* control = qobject_cast<AnchorGridControl*>(object))
        return new ValueAccessibleWidget(control, QAccessible::Grouping, [control] { return control->valueTitle(); });
    return nullptr;
}

} // namespace

AnchorGridControl::AnchorGridControl(QWidget* parent)
    : QWidget(parent)
{
    // A static initialiser runs once, so the first control built installs the factory for all
    // later ones.
    static const bool factoryInstalled = (QAccessible::installFactory(anchorGridFactory), true);
    (void)factoryInstalled;
    setAccessibleName(tr("Anchor"));
    setAccessibleDescription(anchorTitle(m_value));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
}

QString AnchorGridControl::valueTitle() const { return anchorTitle(m_value); }

void AnchorGridControl::setValue(chart::Anchor anchor)
{
    // Setting the same anchor again causes no redraw, no redraw count and no accessibility event.
    if (anchor == m_value)
        return;
    m_value = anchor;
    setAccessibleDescription(anchorTitle(m_value));
    ++m_redraws;
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ValueChanged);
        QAccessible::updateAccessibility(&event);
    }
}

// Reports even when setValue found nothing to change, so a click on the chosen dot, or Space,
// still emits anchorChosen. The value is stored first, so a receiver that reads it back gets the
// new one.
void AnchorGridControl::choose(chart::Anchor anchor)
{
    setValue(anchor);
    Q_EMIT anchorChosen(anchor);
}

void AnchorGridControl::mousePressEvent(QMouseEvent* event)
{
    choose(nearestAnchor(event->position(), QRectF(rect())));
}

void AnchorGridControl::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is ignored because macOS sets it on arrow keys and keypad Enter carries it
    // too. With Shift, Ctrl or another modifier the key is passed on.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    int columns = 0;
    int rows = 0;
    switch (event->key()) {
    case Qt::Key_Left: columns = -1; break;
    case Qt::Key_Right: columns = 1; break;
    case Qt::Key_Up: rows = -1; break;
    case Qt::Key_Down: rows = 1; break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose(m_value);
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Past the edge the arrow does nothing, and is still this control's.
    if (const std::optional<chart::Anchor> next = neighbouringAnchor(m_value, columns, rows))
        choose(*next);
}

void AnchorGridControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    QColor fill = palette().color(QPalette::WindowText);
    // The product is 0.03, a barely visible tint of the text colour; the brush fills whichever
    // frame is drawn below.
    fill.setAlphaF(0.12f * 0.25f);
    painter.setBrush(fill);
    const QColor accent = palette().color(QPalette::Highlight);
    // The keyboard's focus shows as an outline in the accent colour.
    if (hasFocus()) {
        // A pen 2 wide straddles its path, so the inset of 1 keeps the whole stroke inside the
        // widget.
        painter.setPen(QPen(accent, 2));
        painter.drawRoundedRect(bounds.adjusted(1, 1, -1, -1), 6, 6);
    } else {
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.drawRoundedRect(anchorGridBackground(bounds), 6, 6);
    }
    QColor guide = accent;
    guide.setAlphaF(0.45f);
    painter.setPen(QPen(guide, 1.5));
    for (const QLineF& line : anchorGuideLines(m_value, bounds))
        painter.drawLine(line);
    // Without this the dots would be outlined with the guide lines' pen.
    painter.setPen(Qt::NoPen);
    const auto centres = anchorDotCentres(bounds);
    QColor dot = palette().color(QPalette::PlaceholderText);
    for (int i = 0; i < 9; ++i) {
        const bool chosen = i == int(m_value);
        painter.setBrush(chosen ? accent : dot);
        const qreal radius = chosen ? 4 : 2;
        painter.drawEllipse(centres[size_t(i)], radius, radius);
    }
}

} // namespace vorn::inspector
