/*
 * Draws a column as a rounded, coloured pill and turns mouse and keyboard input into signals, a
 * menu or a drag. A left press is remembered in m_pressAt, and whichever comes first, a long
 * enough move, a double click or the release, uses it up, so one press cannot both drag and click.
 * The setters store a state flag and ask for a repaint; fillColor and paintEvent read the flags
 * together with the focus. The menu and the drag's data come from callbacks asked at the moment
 * they are needed.
 */
#include "VornTrevani/ExplorationViews/ExplorationShelfPill.h"

#include "VornTrevani/ControlsViews/ElidedLabel.h"
#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Controls/ColumnTypeSymbol.h"

#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineF>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vorn {

namespace {

constexpr int pillHeight = 30;
// Farther than this from the press, the pointer drags the pill.
constexpr double dragDistance = 4;

QColor qColor(const chart::Color& color)
{
    return QColor::fromRgbF(float(color.red), float(color.green), float(color.blue), float(color.alpha));
}

} // namespace

// Without a type there is no icon and m_typeFill stays empty, so the pill takes the palette's
// highlight colour.
ExplorationShelfPill::ExplorationShelfPill(const QString& columnName, const std::optional<CastableType>& type,
    QWidget* parent)
    : QWidget(parent)
    , m_columnName(columnName)
    , m_type(type)
{
    setObjectName(QStringLiteral("ExplorationShelfPill"));
    // The keyboard reaches the pill by Tab; the mouse focuses it only on a
    // click released inside (see mouseReleaseEvent), never on the press.
    setFocusPolicy(Qt::TabFocus);
    setFixedHeight(pillHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(type ? tr("%1, %2").arg(columnName, QString::fromStdString(typeDisplayName(*type)))
                           : columnName);

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(8, 0, 6, 0);
    m_layout->setSpacing(6);
    if (type) {
        const ColumnTypeSymbol badge = explorationColumnTypeSymbol(type->id);
        m_typeFill = qColor(badge.tint);
        m_iconBox = new QLabel(this);
        m_iconBox->setObjectName(QStringLiteral("ShelfPillTypeIcon"));
        m_iconBox->setFixedSize(18, 18);
        auto* icon = static_cast<QLabel*>(m_iconBox);
        icon->setAlignment(Qt::AlignCenter);
        // Rendered for the screen's pixel ratio, so the 16-point symbol stays sharp on dense
        // displays.
        icon->setPixmap(symbolPixmap(badge.symbol,
            QSize(16, 16), Qt::white, devicePixelRatioF()));
        // The engine's name of the type, as the columns list reads it.
        icon->setAccessibleName(QString::fromStdString(typeDisplayName(*type)));
        m_layout->addWidget(m_iconBox);
    }
    m_title = new ElidedLabel(columnName, this);
    m_title->setObjectName(QStringLiteral("ShelfPillTitle"));
    QFont font = m_title->font();
    font.setPointSizeF(11);
    font.setWeight(QFont::DemiBold);
    m_title->setFont(font);
    QPalette white = m_title->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(white);
    // Ignored lets the label shrink below the width of its text, so a long name elides instead of
    // widening the pill. The stretch of 1 gives it the room the icon and accessories leave.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_layout->addWidget(m_title, 1);
}

// The pill becomes the accessory's parent and so owns it.
void ExplorationShelfPill::addAccessory(QWidget* accessory)
{
    accessory->setParent(this);
    accessory->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_layout->addWidget(accessory);
    refitAccessories();
}

// The widths are fixed numbers, so call this again when an accessory's text changes. The title is
// skipped to stay flexible and the icon to keep its 18 points.
void ExplorationShelfPill::refitAccessories()
{
    // Fixed at what their text needs: the layout takes the name's width
    // first (its label is the one that elides).
    for (int i = 0; i < m_layout->count(); ++i)
        if (QWidget* widget = m_layout->itemAt(i)->widget(); widget && widget != m_title && widget != m_iconBox)
            widget->setFixedWidth(widget->sizeHint().width());
}

QSize ExplorationShelfPill::sizeHint() const
{
    return {QWidget::sizeHint().width(), pillHeight};
}

QSize ExplorationShelfPill::minimumSizeHint() const
{
    return {QWidget::minimumSizeHint().width(), pillHeight};
}

namespace {

QString suggestedText()
{
    return ExplorationShelfPill::tr("Suggested based on your data. Double-click to commit.");
}

QString missingText()
{
    return ExplorationShelfPill::tr("This column no longer exists in the chart's source. Click to replace or remove it.");
}

} // namespace

void ExplorationShelfPill::setSuggested(bool suggested)
{
    if (m_suggested == suggested)
        return;
    m_suggested = suggested;
    setToolTip(suggested ? suggestedText() : QString());
    describeState();
    update();
}

void ExplorationShelfPill::setMissing(bool missing)
{
    if (m_missing == missing)
        return;
    m_missing = missing;
    setToolTip(missing ? missingText() : QString());
    describeState();
    update();
}

// Both states can hold at once, so the description is rebuilt from the two flags; it is empty when
// neither is set.
void ExplorationShelfPill::describeState()
{
    QStringList states;
    if (m_missing)
        states.append(missingText());
    if (m_suggested)
        states.append(suggestedText());
    setAccessibleDescription(states.join(QLatin1Char(' ')));
}

void ExplorationShelfPill::setDragHighlighted(bool highlighted)
{
    if (m_dragHighlighted == highlighted)
        return;
    m_dragHighlighted = highlighted;
    update();
}

// The order matters: missing replaces the type's colour and the suggested transparency, and focus
// then darkens whatever colour came out.
QColor ExplorationShelfPill::fillColor() const
{
    QColor fill = m_typeFill.value_or(palette().color(QPalette::Highlight));
    if (m_suggested)
        fill.setAlphaF(0.5f);
    if (m_missing) {
        fill = QColor(142, 142, 147);
        fill.setAlphaF(0.45f);
    }
    if (hasFocus()) {
        // 30 % of the way to black, the alpha kept.
        const float alpha = fill.alphaF();
        // A grey part of 142 becomes about 99 (142 x 0.7), and a missing pill keeps its alpha of
        // 0.45.
        fill = QColor::fromRgbF(fill.redF() * 0.7f, fill.greenF() * 0.7f, fill.blueF() * 0.7f, alpha);
    }
    return fill;
}

// Paints from the bottom up: fill, stripes, dashed outline, white ring, drop outline. Later layers
// cover earlier ones.
void ExplorationShelfPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect());
    QPainterPath shape;
    shape.addRoundedRect(bounds, 8, 8);
    // Keeps the stripes from running over the rounded corners.
    painter.setClipPath(shape);
    painter.fillPath(shape, fillColor());

    if (m_missing) {
        // Diagonal stripes mark a column the source lost.
        QColor stripe = palette().color(QPalette::WindowText);
        stripe.setAlphaF(0.25f);
        QPen pen(stripe);
        pen.setWidthF(1.5);
        // Dashes of 4 points, gaps of 3 (Qt counts in pen widths).
        pen.setDashPattern({4 / 1.5, 3 / 1.5});
        painter.setPen(pen);
        const qreal h = bounds.height();
        // Each stripe leans right by the pill's height, so the first starts that far left of the
        // edge; otherwise the upper left corner would stay bare. At height 30 and width 100, x
        // runs from -30 to 96 in steps of 7, which gives 19 stripes.
        for (qreal x = bounds.left() - h; x < bounds.right(); x += 7)
            painter.drawLine(QLineF(x, bounds.bottom(), x + h, bounds.top()));
    }
    const QRectF inset = bounds.adjusted(2, 2, -2, -2);
    if (m_suggested) {
        QPen pen(QColor(255, 255, 255, int(0.85 * 255)));
        pen.setWidthF(1.5);
        pen.setDashPattern({4 / 1.5, 3 / 1.5});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inset, 6, 6);
    }
    // Its menu open or the keyboard on it: a white ring inside its edge.
    if (m_contextHighlighted || hasFocus()) {
        QPen pen(QColor(255, 255, 255, int(0.9 * 255)));
        pen.setWidthF(2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Follows the same path as the suggested dashes and is drawn over them.
        painter.drawRoundedRect(inset, 6, 6);
    }
    if (m_dragHighlighted) {
        QPen pen(palette().color(QPalette::Highlight));
        pen.setWidthF(2);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Inset by 1 with a pen of 2, the line covers the outermost 2 points and meets the pill's
        // edge without being cut.
        painter.drawRoundedRect(bounds.adjusted(1, 1, -1, -1), 7, 7);
    }
}

// Returns false if there is no provider or it gives no menu, so callers can fall back to something
// else.
bool ExplorationShelfPill::popUpMenu(QPoint globalPosition)
{
    QMenu* menu = m_menuProvider ? m_menuProvider(this) : nullptr;
    if (!menu)
        return false;
    // The menu deletes itself on closing, so the provider has to build a new one for each call.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_contextHighlighted = true;
    update();
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_contextHighlighted = false;
        update();
    });
    // popup returns at once while the menu is still open, which is why the highlight is taken off
    // in aboutToHide and not after this line.
    menu->popup(globalPosition);
    return true;
}

void ExplorationShelfPill::contextMenuEvent(QContextMenuEvent* event)
{
    // The keyboard's menu key opens it at the pill's corner.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse ? event->globalPos() : mapToGlobal(QPoint(0, height()));
    // The base class ignores the event, which lets a parent widget offer its own menu.
    if (popUpMenu(at))
        event->accept();
    else
        QWidget::contextMenuEvent(event);
}

// Only asks for the removal; the pill changes nothing itself.
void ExplorationShelfPill::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        emit deleteRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExplorationShelfPill::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

// Qt sends press, release, double click, release, so clicked has already been emitted once before
// doubleClicked. The base class is not called because it would run mousePressEvent and record a
// new press.
void ExplorationShelfPill::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click leaves no pending click: its release does nothing.
    m_pressAt.reset();
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    event->accept();
}

void ExplorationShelfPill::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt || !(event->buttons() & Qt::LeftButton))
        return;
    // A move of 3 across and 2 down is about 3.6 and still a click; 3 and 3 is about 4.2 and
    // starts the drag.
    if (QLineF(QPointF(*m_pressAt), event->position()).length() <= dragDistance)
        return;
    // Cleared before the drag starts, so the release that follows is no click, even when there
    // turns out to be nothing to drag.
    m_pressAt.reset();
    QMimeData* payload = m_payload ? m_payload() : nullptr;
    if (!payload)
        return;
    // The pill stays wherever its column is dropped.
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data.
    drag->setMimeData(payload);
    drag->setPixmap(grab());
    drag->setHotSpot(event->position().toPoint());
    drag->exec(Qt::CopyAction);
}

void ExplorationShelfPill::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before the reset below. A press released outside the pill is no click, which lets
    // the user back out.
    const bool click = m_pressAt && rect().contains(event->position().toPoint());
    m_pressAt.reset();
    QWidget::mouseReleaseEvent(event);
    if (!click)
        return;
    setFocus(Qt::MouseFocusReason);
    // A missing column's pill opens its menu on a plain click; clicked is emitted only if no menu
    // came up.
    if (m_missing && popUpMenu(event->globalPosition().toPoint()))
        return;
    emit clicked();
}

void ExplorationShelfPill::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // The fill and the white ring depend on the focus, so gaining or losing it needs a repaint.
    update();
}

void ExplorationShelfPill::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

// Adds the submenu and then a separator, so call it before adding the entries that should stand
// below. The actions hold copies of the callback and name, which may outlive this call, and stop
// working once the context object is destroyed.
void addReplacementMenu(QMenu& menu, const QStringList& columns, const QObject* context,
    const std::function<void(const std::string& column)>& replace)
{
    QMenu* replacements = menu.addMenu(ExplorationShelfPill::tr("Replace With"));
    replacements->setObjectName(QStringLiteral("ShelfPillReplaceMenu"));
    for (const QString& name : columns)
        replacements->addAction(name, context, [replace, name] { replace(name.toStdString()); });
    menu.addSeparator();
}

} // namespace vorn
