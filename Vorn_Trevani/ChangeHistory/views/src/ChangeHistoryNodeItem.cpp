/*
 * Draws one node of the change history graph as a scene item: its picture in a box, marks for what
 * a change does to it, and a caption below. State arrives through setSelectedNode and setMark,
 * which store it and schedule a repaint; paint and the accessibility methods read those same
 * fields, so a new state must be stored before it is announced. The mouse handlers share the press
 * position, timer and drag flag to tell a click from a drag. They change nothing in the graph
 * themselves and report through signals.
 */
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"

#include <VornTrevani/ChangeHistory/ChangeHistoryTexts.h>
#include <VornTrevani/ColumnOps/StepKindTexts.h>
#include <VornTrevani/ControlsViews/ServiceLogos.h>
#include <VornTrevani/ControlsViews/SymbolIcons.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QTextLayout>
#include <QWidget>

// The step symbols are compiled into this static library: their resource is
// registered explicitly, since nothing else refers to it.
static void registerChangeHistoryResources()
{
    // The macro declares a function where it expands, so this wrapper has to stay outside
    // namespace vorn; inside it, the linker would look for a namespaced name that does not exist.
    Q_INIT_RESOURCE(changehistory);
}

namespace vorn {

namespace {

// Spans x 10 to 70 and y 5 to 65 in item coordinates, with its centre at (40, 35); the icon, badge
// and caption are all placed from it.
constexpr QRectF box(10, 5, 60, 60); // its centre is the edge line, 35 below the top
constexpr double titleTop = 71;      // the caption, 6 below the box
constexpr double titleWidth = 164;
constexpr int titleLines = 3;

const QColor systemRed(0xff, 0x3b, 0x30);
const QColor systemBlue(0x00, 0x7a, 0xff);
const QColor systemOrange(0xff, 0x95, 0x00);
const QColor systemPurple(0xaf, 0x52, 0xde);

void ensureResources()
{
    // The comma expression turns a void call into an initial value, so the registration runs once,
    // when the first item is built.
    static const bool registered = (registerChangeHistoryResources(), true);
    (void)registered;
}


// The caption broken into at most three lines, the last one elided.
QStringList titleLinesOf(const QString& title, const QFont& font)
{
    QStringList lines;
    QTextLayout layout(title, font);
    layout.setTextOption(QTextOption(Qt::AlignHCenter));
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before textStart and textLength are read, since this call is
        // what fits text into the line.
        line.setLineWidth(titleWidth);
        // With two lines stored, this is the last one allowed: it takes all the remaining text,
        // not just what the layout put on this line, so the ellipsis shows that something was cut.
        // simplified() turns line breaks in that rest into single spaces.
        if (lines.size() == titleLines - 1) {
            lines << QFontMetricsF(font).elidedText(title.mid(line.textStart()).simplified(), Qt::ElideRight, titleWidth);
            break;
        }
        // Trimming drops the space left at the break, which would otherwise widen the measured
        // line and shift it off centre.
        lines << title.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

QPixmap blank(int side, qreal dpr)
{
    // The pixels are scaled and the ratio is then set, so callers draw in logical units: a side of
    // 50 at ratio 2 gives 100 by 100 pixels, still painted on as 0 to 50.
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// The union, join and query pictures: white on a blue rounded square.
QPixmap drawnIcon(FlowSourceType type, qreal dpr)
{
    QPixmap pixmap = blank(50, dpr);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(systemBlue);
    painter.drawRoundedRect(QRectF(0, 0, 50, 50), 8, 8);
    QPen ring(Qt::white, 2.5);
    switch (type) {
    case FlowSourceType::union_:
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        // Radius 12 with centres 12 apart makes the rings overlap, and together they reach from y
        // 7 to 43 inside the 50-unit square.
        painter.drawEllipse(QPointF(25, 19), 12, 12);
        painter.drawEllipse(QPointF(25, 31), 12, 12);
        break;
    case FlowSourceType::join: {
        QPainterPath left;
        left.addEllipse(QPointF(19, 25), 12, 12);
        QPainterPath right;
        right.addEllipse(QPointF(31, 25), 12, 12);
        // The pen is still off here, so the shared lens is filled without an outline; the two
        // rings are drawn afterwards to cover its edges.
        painter.setBrush(Qt::white);
        painter.drawPath(left.intersected(right));
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(left);
        painter.drawPath(right);
        break;
    }
    // sourceIcon sends only userProvidedQuery here from this group; the other types have pictures
    // of their own and are listed to keep the switch complete without a default.
    case FlowSourceType::userProvidedQuery:
    case FlowSourceType::local:
    case FlowSourceType::athena:
    case FlowSourceType::bigQuery:
    case FlowSourceType::clickhouse:
    case FlowSourceType::motherduck:
    case FlowSourceType::snowflake:
    case FlowSourceType::postgres:
        drawSymbol(painter, QStringLiteral("apple.terminal.fill"), QRectF(13, 13, 24, 24), Qt::white);
        break;
    }
    return pixmap;
}

} // namespace

QString stepSymbolName(TransformType type) { return QString::fromLatin1(stepKindTexts(type).symbolName); }

// symbolColor tints only the local drive symbol; the other pictures carry fixed colours or are
// logos that do not receive it.
QPixmap sourceIcon(FlowSourceType type, const QColor& symbolColor, qreal dpr)
{
    switch (type) {
    case FlowSourceType::local: return symbolPixmap(QStringLiteral("internaldrive"), QSize(50, 50), symbolColor, dpr);
    case FlowSourceType::athena: return serviceLogo(QStringLiteral("Athena"), 50, 5, dpr);
    case FlowSourceType::bigQuery: return serviceLogo(QStringLiteral("BigQuery"), 50, 5, dpr);
    case FlowSourceType::clickhouse: return serviceLogo(QStringLiteral("clickhouse"), 50, 20, dpr);
    case FlowSourceType::motherduck: return serviceLogo(QStringLiteral("motherduck"), 50, 20, dpr);
    case FlowSourceType::postgres: return serviceLogo(QStringLiteral("postgres"), 50, 20, dpr);
    case FlowSourceType::snowflake:
        return symbolPixmap(QStringLiteral("snowflake"), QSize(50, 50), QColor(0x29, 0xb5, 0xe8), dpr);
    case FlowSourceType::union_:
    case FlowSourceType::join:
    case FlowSourceType::userProvidedQuery: return drawnIcon(type, dpr);
    }
    // Reached only by a value that matches no case; the result is a null pixmap.
    return {};
}

QFont ChangeHistoryNodeItem::titleFont()
{
    QFont font = QApplication::font();
    font.setPointSizeF(8.5);
    font.setWeight(QFont::Medium);
    return font;
}

QRectF ChangeHistoryNodeItem::iconBox() { return box; }

ChangeHistoryNodeItem::ChangeHistoryNodeItem(GraphNodePtr node, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_node(std::move(node))
{
    ensureResources();
    setAcceptHoverEvents(true);
    setCursor(Qt::PointingHandCursor);
    updateToolTip();
}

void ChangeHistoryNodeItem::setSelectedNode(bool selected)
{
    // Returning early keeps a repeated selection from announcing a change to assistive tools that
    // did not happen.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
    // The flag names which state changed, not its new value: it is set on deselection too, and the
    // value is read from accessibleItemState, hence m_selected is stored first.
    QAccessible::State changed;
    changed.selected = true;
    announceAccessibleStateChange(this, changed);
}

void ChangeHistoryNodeItem::setMark(const NodeMark& mark)
{
    m_mark = mark;
    // Only edited and none touch the flag; other states leave it alone. A node marked edited and
    // then impacted therefore keeps its dashes beneath the orange border until a mark of none
    // clears them.
    if (mark.impactState == NodeImpactState::edited)
        m_editedBorder = true;
    else if (mark.impactState == NodeImpactState::none)
        m_editedBorder = false;
    // An alpha given by the mark wins, even for a deleted node; without one, deleted nodes are
    // drawn at half opacity and the rest in full.
    setOpacity(mark.alpha.value_or(mark.impactState == NodeImpactState::deleted ? 0.5 : 1.0));
    setCursor(mark.interactive ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    updateToolTip();
    update();
}

void ChangeHistoryNodeItem::updateToolTip()
{
    // The title must stay the first line, because accessibleItemDescription drops that line and
    // reads out the rest.
    QStringList lines {QString::fromStdString(m_node->title)};
    if (m_mark.impactState == NodeImpactState::impacted && m_mark.impact) {
        // Why the node breaks, as its popover says it.
        lines << impactErrorCategoryText(m_mark.impact->errorCategory()) << impactMessage(*m_mark.impact, true);
    } else if (m_mark.impactState == NodeImpactState::deleted) {
        lines << tr("Deleted by this change");
    } else if (m_mark.impactState == NodeImpactState::edited) {
        lines << tr("Edited by this change");
    }
    // A null string compares equal to an empty one, so this removes every empty line and the
    // tooltip shows no gaps.
    lines.removeAll(QString());
    setToolTip(lines.join(QLatin1Char('\n')));
}

QString ChangeHistoryNodeItem::accessibleItemName() const { return QString::fromStdString(m_node->title); }

QString ChangeHistoryNodeItem::accessibleItemDescription() const
{
    // The tooltip's lines after the title: why the node breaks, or what
    // the change does to it.
    QStringList lines = toolTip().split(QLatin1Char('\n'));
    if (!lines.isEmpty())
        lines.removeFirst();
    return lines.join(QLatin1Char(' '));
}

QAccessible::State ChangeHistoryNodeItem::accessibleItemState() const
{
    QAccessible::State state;
    state.selectable = true;
    state.selected = m_selected;
    state.disabled = !m_mark.interactive;
    return state;
}

QRectF ChangeHistoryNodeItem::boundingRect() const
{
    // The caption may overhang the node on both sides; the badge its corner.
    const double overhang = (titleWidth + 16 - m_node->size.width()) / 2;
    // The node's width cancels out, so the area is 180 wide, centred on the node: at a width of 80
    // the overhang is 50 and x runs from -50 to 130. The height is 71 + 42 + 8 = 121, counted from
    // y -4.
    return QRectF(-overhang, -4, m_node->size.width() + 2 * overhang, titleTop + titleLines * 14 + 8);
}

void ChangeHistoryNodeItem::paintIcon(QPainter& painter, const QPalette& palette) const
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The node type holds either a step kind or a source type; whatever is not a step is read as a
    // source below.
    if (const auto* step = std::get_if<TransformType>(&m_node->nodeType)) {
        // The step's triangle, 54 points, with its symbol in white.
        const QRectF triangle(box.center().x() - 27, box.center().y() - 27, 54, 54);
        QPainterPath path;
        // The bounds run from (13, 8) to (67, 62), which puts the tip at (40, 12) and the base at
        // y 57 from x 15 to 65. The insets leave room for the 5-wide pen, whose round joins soften
        // the corners.
        path.moveTo(triangle.center().x(), triangle.top() + 4);
        path.lineTo(triangle.right() - 2, triangle.bottom() - 5);
        path.lineTo(triangle.left() + 2, triangle.bottom() - 5);
        path.closeSubpath();
        painter.save();
        painter.setPen(QPen(systemPurple, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(systemPurple);
        painter.drawPath(path);
        painter.restore();
        // The symbol's centre lies at y 41, six below the box's centre, where the triangle is wide
        // enough to hold it.
        drawSymbol(painter, stepSymbolName(*step), QRectF(box.center().x() - 10, box.center().y() + 4 - 8, 20, 20), Qt::white);
        return;
    }
    const QPixmap icon = sourceIcon(std::get<FlowSourceType>(m_node->nodeType), palette.color(QPalette::Text), dpr);
    // The source rectangle is in the pixmap's own pixels, so the whole picture fills 50 by 50
    // units at any pixel ratio.
    painter.drawPixmap(QRectF(box.center().x() - 25, box.center().y() - 25, 50, 50), icon, QRectF(QPointF(0, 0), icon.size()));
}

void ChangeHistoryNodeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    // Without a widget the application's palette is used, and a selected node takes the grey look.
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    // The selection is blue while the window is active, grey otherwise.
    const bool emphasized = widget && widget->isActiveWindow();
    painter->setRenderHint(QPainter::Antialiasing);

    QColor boxFill = Qt::transparent;
    QColor captionFill = Qt::transparent;
    QColor captionText = palette.color(QPalette::Text);
    if (m_selected && emphasized) {
        boxFill = QColor::fromRgbF(0, 0.5, 1, 0.1);
        captionFill = palette.color(QPalette::Highlight);
        captionText = palette.color(QPalette::HighlightedText);
    } else if (m_selected) {
        boxFill = QColor::fromRgbF(0.67, 0.67, 0.67, 0.1);
        captionFill = QColor::fromRgbF(0.67, 0.67, 0.67, 0.25);
        captionText = palette.color(QPalette::Dark);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(boxFill);
    painter->drawRoundedRect(box, 8, 8);
    paintIcon(*painter, palette);

    // The marks: a border on the box, the edit's dashes under it.
    if (m_editedBorder) {
        QPen dashes(systemBlue, 2);
        dashes.setDashPattern({5, 2.5}); // 10 on, 5 off, in pen widths
        painter->setPen(dashes);
        painter->setBrush(Qt::NoBrush);
        // Insetting by 1 keeps the 2-wide pen within the box's edge.
        painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
    }
    if (m_mark.impactState == NodeImpactState::deleted || m_mark.impactState == NodeImpactState::impacted) {
        painter->setPen(QPen(m_mark.impactState == NodeImpactState::deleted ? systemRed : systemOrange, 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
    }
    if (showsImpactBadge()) {
        // Over the box's top-left corner.
        const QRectF badge(box.left() - 6, box.top() - 4, 18, 18);
        painter->setPen(Qt::NoPen);
        painter->setBrush(systemOrange);
        painter->drawRoundedRect(badge, 9, 9);
        drawSymbol(*painter, QStringLiteral("exclamationmark.triangle.cutout"),
            QRectF(badge.center().x() - 7, badge.center().y() - 7.5, 14, 14), Qt::white);
    }

    // The caption, centred under the box, on its selection fill.
    const QFont font = ChangeHistoryNodeItem::titleFont();
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    const QStringList lines = titleLinesOf(QString::fromStdString(m_node->title), font);
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const double lineHeight = metrics.height();
    // Eight units of padding go on each side: a widest line of 100 gives a caption from x -18 to
    // 98.
    const QRectF caption(box.center().x() - widest / 2 - 8, titleTop, widest + 16, lines.size() * lineHeight + 4);
    if (captionFill.alpha() > 0) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(captionFill);
        painter->drawRoundedRect(caption, 4, 4);
    }
    painter->setPen(captionText);
    for (int i = 0; i < lines.size(); ++i)
        painter->drawText(QRectF(caption.left(), caption.top() + 2 + i * lineHeight, caption.width(), lineHeight), Qt::AlignHCenter | Qt::AlignVCenter, lines[i]);
}

void ChangeHistoryNodeItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Accepted before the checks, so a press on a node that is not interactive does not fall
    // through to what lies behind it.
    event->accept();
    if (!m_mark.interactive || event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->scenePos();
    m_pressTime.start();
    m_dragged = false;
}

void ChangeHistoryNodeItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // A press shorter than the delay never drags; one drag per press.
    if (!m_pressAt || m_dragged || m_pressTime.elapsed() < dragDelayMs)
        return;
    // The distance is measured in scene units, so the pointer travel it takes on screen varies
    // with the zoom.
    if (QLineF(*m_pressAt, event->scenePos()).length() >= dragThreshold) {
        // Set before the signal, so a move delivered while a slot is still running cannot request
        // a second drag.
        m_dragged = true;
        emit dragRequested(this);
    }
}

void ChangeHistoryNodeItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    // The outcome is kept in a local and the press cleared before any signal, so slots find the
    // item ready for the next press.
    const bool wasClicked = m_pressAt && !m_dragged;
    m_pressAt.reset();
    m_dragged = false;
    // The release selects: a press that became a drag selects nothing.
    if (wasClicked && m_mark.interactive)
        emit clicked(this);
    // The mark is tested again because a slot of clicked may have changed it; the popover request
    // comes after the selection.
    if (wasClicked && m_mark.interactive && m_mark.impactState == NodeImpactState::impacted && m_mark.impact)
        emit impactPopoverRequested(this);
}

void ChangeHistoryNodeItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (m_mark.interactive)
        emit menuRequested(this, event->screenPos());
    event->accept();
}

} // namespace vorn
