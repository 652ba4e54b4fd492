#include "VornTrevani/ExplorationViews/ExplorationAttributePill.h"

#include "VornTrevani/Exploration/EncodingAttachment.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace vorn {

ExplorationAttributePill::ExplorationAttributePill(ExplorationEncodingAttribute attribute,
    std::optional<Uuid> datasetFrameId, bool isMissing, QWidget* parent)
    : QWidget(parent)
    , m_attribute(std::move(attribute))
    , m_frameId(datasetFrameId)
    , m_missing(isMissing)
{
    setObjectName(QStringLiteral("ExplorationAttributePill"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(26);
    const QString column = QString::fromStdString(m_attribute.columnName);
    const QString channel = displayName(m_attribute.channel);
    setAccessibleName(tr("%1 on %2").arg(column, channel));
    if (m_missing)
        setToolTip(tr("This column no longer exists in the chart's source. Click to replace or remove it."));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 2, 4, 2);
    layout->setSpacing(6);
    auto* title = new QLabel(column, this);
    title->setObjectName(QStringLiteral("AttributePillText"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(11);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setMinimumWidth(20);
    m_badge = new QLabel(channel, this);
    m_badge->setObjectName(QStringLiteral("AttributePillBadge"));
    QFont badgeFont = m_badge->font();
    badgeFont.setPointSizeF(10);
    badgeFont.setWeight(QFont::Medium);
    m_badge->setFont(badgeFont);
    auto* remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("AttributePillRemove"));
    remove->setText(QStringLiteral("×"));
    remove->setAccessibleName(tr("Remove %1 attribute").arg(channel));
    remove->setToolTip(tr("Remove"));
    remove->setAutoRaise(true);
    layout->addWidget(title, 1);
    layout->addWidget(m_badge);
    layout->addWidget(remove);
    // White text on the pill's colour, the badge a little softer.
    setStyleSheet(QStringLiteral("QLabel#AttributePillText, QToolButton { color: white; background: transparent; "
                                 "border: none; } QLabel#AttributePillBadge { color: rgba(255, 255, 255, 217); }"));
    connect(remove, &QToolButton::clicked, this, [this] { emit removeRequested(m_attribute); });
}

QMenu* ExplorationAttributePill::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    if (m_missing && !m_replacements.isEmpty()) {
        QMenu* replace = menu->addMenu(tr("Replace With"));
        for (const QString& name : m_replacements)
            replace->addAction(name, this, [this, name] {
                emit replaceRequested(m_attribute.columnName, name.toStdString());
            });
        menu->addSeparator();
    }
    menu->addAction(tr("Reveal in Columns List"), this, [this] { emit revealRequested(m_attribute.columnName); });
    menu->addSeparator();
    menu->addAction(tr("Remove"), this, [this] { emit removeRequested(m_attribute); });
    return menu;
}

void ExplorationAttributePill::popUpMenu(QPoint globalPosition)
{
    QMenu* menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
}

void ExplorationAttributePill::contextMenuEvent(QContextMenuEvent* event)
{
    popUpMenu(event->globalPos());
    event->accept();
}

void ExplorationAttributePill::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        emit removeRequested(m_attribute);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExplorationAttributePill::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void ExplorationAttributePill::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressAt.reset();
    auto* drag = new QDrag(this);
    drag->setMimeData(makeColumnDragData({m_attribute.columnName}, m_frameId));
    drag->setPixmap(grab());
    drag->exec(Qt::CopyAction);
}

void ExplorationAttributePill::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressAt && rect().contains(event->position().toPoint());
    m_pressAt.reset();
    if (click) {
        setFocus(Qt::MouseFocusReason);
        if (m_missing)
            popUpMenu(event->globalPosition().toPoint());
    }
    QWidget::mouseReleaseEvent(event);
}

void ExplorationAttributePill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Highlight);
    if (m_missing) {
        fill = QColor(142, 142, 147);
        fill.setAlphaF(0.45f);
    }
    if (hasFocus())
        fill = fill.darker(140);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, fill);
    if (m_missing) {
        // Diagonal stripes mark a column the source lost.
        painter.setClipPath(shape);
        QColor stripe = palette().color(QPalette::WindowText);
        stripe.setAlphaF(0.25f);
        QPen pen(stripe);
        pen.setWidthF(1.5);
        pen.setDashPattern({4, 3});
        painter.setPen(pen);
        for (qreal x = -height(); x < width(); x += 7)
            painter.drawLine(QPointF(x, 0), QPointF(x + height(), height()));
    }
}

} // namespace vorn
