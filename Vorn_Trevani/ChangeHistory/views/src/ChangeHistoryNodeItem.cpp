#include "VornTrevani/ChangeHistoryViews/ChangeHistoryNodeItem.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTextOption>
#include <QWidget>

namespace vorn {

namespace {

constexpr QRectF iconBox(12, 7, 56, 56); // its centre is the edge line, 35 below the top

QColor markColour(NodeImpactState state)
{
    switch (state) {
    case NodeImpactState::deleted: return QColor(0xd9, 0x3f, 0x3f);
    case NodeImpactState::edited: return QColor(0x2f, 0x7c, 0xf6);
    case NodeImpactState::impacted: return QColor(0xf0, 0x8c, 0x1a);
    case NodeImpactState::none: break;
    }
    return {};
}

} // namespace

QString nodeGlyph(const ChangeHistoryNodeType& type)
{
    if (const auto* source = std::get_if<FlowSourceType>(&type)) {
        switch (*source) {
        case FlowSourceType::local: return QStringLiteral("▤");
        case FlowSourceType::union_: return QStringLiteral("∪");
        case FlowSourceType::join: return QStringLiteral("⋈");
        case FlowSourceType::userProvidedQuery: return QStringLiteral("SQL");
        default: return QStringLiteral("DB");
        }
    }
    switch (std::get<TransformType>(type)) {
    case TransformType::filter: return QStringLiteral("⏷");
    case TransformType::sort: return QStringLiteral("↕");
    case TransformType::renameColumn: return QStringLiteral("Aa→");
    case TransformType::groupBy: return QStringLiteral("Σ");
    case TransformType::customColumn: return QStringLiteral("ƒx");
    case TransformType::deleteColumns: return QStringLiteral("−");
    case TransformType::keepColumns: return QStringLiteral("▥");
    case TransformType::dropDuplicates: return QStringLiteral("⧉");
    case TransformType::columnCast: return QStringLiteral("#");
    default: return QStringLiteral("✎");
    }
}

ChangeHistoryNodeItem::ChangeHistoryNodeItem(GraphNodePtr node, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_node(std::move(node))
{
    setAcceptHoverEvents(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QString::fromStdString(m_node->title));
}

void ChangeHistoryNodeItem::setSelectedNode(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void ChangeHistoryNodeItem::setMark(const NodeMark& mark)
{
    m_mark = mark;
    if (mark.alpha)
        setOpacity(*mark.alpha);
    setCursor(mark.interactive ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    setToolTip(mark.impact ? QString::fromStdString(m_node->title) + "\n" + QString::fromStdString(mark.impact->debugMessage())
                           : QString::fromStdString(m_node->title));
    update();
}

QRectF ChangeHistoryNodeItem::boundingRect() const
{
    return QRectF(-4, -4, m_node->size.width() + 8, m_node->size.height() + 8);
}

void ChangeHistoryNodeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget)
{
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor mark = markColour(m_mark.impactState);
    QPen border(mark.isValid() ? mark : palette.color(QPalette::Mid), mark.isValid() ? 2.5 : 1);
    if (m_mark.impactState == NodeImpactState::deleted)
        border.setStyle(Qt::DashLine);
    painter->setPen(border);
    painter->setBrush(palette.color(QPalette::Base));
    painter->drawRoundedRect(iconBox, 12, 12);
    if (m_selected) {
        painter->setPen(QPen(palette.color(QPalette::Highlight), 3));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(iconBox.adjusted(-4, -4, 4, 4), 15, 15);
    }
    QFont glyphFont = painter->font();
    glyphFont.setPointSizeF(15);
    painter->setFont(glyphFont);
    painter->setPen(palette.color(QPalette::Text));
    painter->drawText(iconBox, Qt::AlignCenter, nodeGlyph(m_node->nodeType));
    if (m_mark.impactState == NodeImpactState::impacted) {
        const QRectF badge(iconBox.right() - 12, iconBox.top() - 6, 18, 18);
        painter->setPen(Qt::NoPen);
        painter->setBrush(mark);
        painter->drawEllipse(badge);
        painter->setPen(Qt::white);
        QFont badgeFont = painter->font();
        badgeFont.setPointSizeF(9);
        badgeFont.setBold(true);
        painter->setFont(badgeFont);
        painter->drawText(badge, Qt::AlignCenter, QStringLiteral("!"));
    }
    QFont titleFont = QApplication::font();
    titleFont.setPointSizeF(8.5);
    painter->setFont(titleFont);
    painter->setPen(palette.color(QPalette::Text));
    const QRectF titleBox(-10, 66, m_node->size.width() + 20, 26);
    const QString title = QFontMetricsF(titleFont).elidedText(QString::fromStdString(m_node->title), Qt::ElideRight, titleBox.width() * 1.8);
    QTextOption option(Qt::AlignHCenter | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter->drawText(titleBox, title, option);
}

void ChangeHistoryNodeItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_mark.interactive) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_pressAt = event->scenePos();
        emit pressed(this);
    }
    event->accept();
}

void ChangeHistoryNodeItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_pressAt && QLineF(*m_pressAt, event->scenePos()).length() >= 4) {
        m_pressAt.reset();
        emit dragRequested(this);
    }
}

void ChangeHistoryNodeItem::mouseReleaseEvent(QGraphicsSceneMouseEvent*) { m_pressAt.reset(); }

void ChangeHistoryNodeItem::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (m_mark.interactive)
        emit menuRequested(this, event->screenPos());
    event->accept();
}

} // namespace vorn
