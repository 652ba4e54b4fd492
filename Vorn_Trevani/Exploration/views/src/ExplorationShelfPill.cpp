#include "VornTrevani/ExplorationViews/ExplorationColumnPill.h"

#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace vorn {

namespace {

QLabel* pillLabel(const QString& text, const char* objectName, qreal pointSize, QFont::Weight weight, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(objectName));
    // Column names come from the user's data.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

} // namespace

ExplorationColumnPill::ExplorationColumnPill(std::string draggedColumn, std::optional<Uuid> datasetFrameId, QWidget* parent)
    : QWidget(parent)
    , m_draggedColumn(std::move(draggedColumn))
    , m_frameId(datasetFrameId)
{
    setFocusPolicy(Qt::StrongFocus);
}

QLabel* ExplorationColumnPill::makeTitleLabel(const QString& text, const char* objectName)
{
    QLabel* title = pillLabel(text, objectName, 11, QFont::DemiBold, this);
    title->setMinimumWidth(20);
    return title;
}

QLabel* ExplorationColumnPill::makeDetailLabel(const QString& text, const char* objectName)
{
    return pillLabel(text, objectName, 10, QFont::Medium, this);
}

void ExplorationColumnPill::paintPill(QPainter& painter, QColor fill) const
{
    if (hasFocus())
        fill = fill.darker(140);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, fill);
}

void ExplorationColumnPill::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void ExplorationColumnPill::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        removeFromKeyboard();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExplorationColumnPill::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void ExplorationColumnPill::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressAt.reset();
    // The pill stays wherever its column is dropped.
    auto* drag = new QDrag(this);
    drag->setMimeData(makeColumnDragData({m_draggedColumn}, m_frameId));
    drag->setPixmap(grab());
    drag->exec(Qt::CopyAction);
}

void ExplorationColumnPill::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressAt && rect().contains(event->position().toPoint());
    m_pressAt.reset();
    if (click) {
        setFocus(Qt::MouseFocusReason);
        clicked(event->globalPosition().toPoint());
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace vorn
