#include "VornTrevani/ExplorationViews/ExplorationFilterShelf.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"
#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"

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
#include <QVBoxLayout>

namespace vorn {

ExplorationFilterPill::ExplorationFilterPill(std::string column, int ruleCount, std::optional<Uuid> datasetFrameId,
    QWidget* parent)
    : QWidget(parent)
    , m_column(std::move(column))
    , m_frameId(datasetFrameId)
{
    setObjectName(QStringLiteral("ExplorationFilterPill"));
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(30);
    const QString name = QString::fromStdString(m_column);
    setAccessibleName(tr("Filter on %1").arg(name));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 2, 4, 2);
    layout->setSpacing(6);
    auto* title = new QLabel(name, this);
    title->setObjectName(QStringLiteral("FilterPillText"));
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(11);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);
    title->setMinimumWidth(20);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("FilterPillSummary"));
    QFont summaryFont = m_summary->font();
    summaryFont.setPointSizeF(10);
    summaryFont.setWeight(QFont::Medium);
    m_summary->setFont(summaryFont);
    const std::optional<QString> summary = filterPillSummary(ruleCount);
    m_summary->setText(summary.value_or(QString()));
    m_summary->setVisible(summary.has_value());
    auto* remove = new QToolButton(this);
    remove->setObjectName(QStringLiteral("FilterPillRemove"));
    remove->setIcon(symbolIcon(QStringLiteral("xmark.circle.fill"), QColor(255, 255, 255, 217)));
    remove->setAccessibleName(tr("Remove"));
    remove->setToolTip(tr("Remove"));
    remove->setAutoRaise(true);
    layout->addWidget(title, 1);
    layout->addWidget(m_summary);
    layout->addWidget(remove);
    setStyleSheet(QStringLiteral("QLabel#FilterPillText, QToolButton { color: white; background: transparent; "
                                 "border: none; } QLabel#FilterPillSummary { color: rgba(255, 255, 255, 217); }"));
    connect(remove, &QToolButton::clicked, this, [this] { emit removeRequested(m_column); });
}

QMenu* ExplorationFilterPill::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->addAction(tr("Configure…"), this, [this] { emit configureRequested(m_column, this); });
    menu->addAction(tr("Reveal in Columns List"), this, [this] { emit revealRequested(m_column); });
    menu->addSeparator();
    menu->addAction(tr("Remove"), this, [this] { emit removeRequested(m_column); });
    return menu;
}

void ExplorationFilterPill::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void ExplorationFilterPill::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        emit removeRequested(m_column);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ExplorationFilterPill::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressAt = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void ExplorationFilterPill::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressAt || !(event->buttons() & Qt::LeftButton))
        return;
    if ((event->position().toPoint() - *m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_pressAt.reset();
    // The pill and its filter stay wherever the column is dropped.
    auto* drag = new QDrag(this);
    drag->setMimeData(makeColumnDragData({m_column}, m_frameId));
    drag->setPixmap(grab());
    drag->exec(Qt::CopyAction);
}

void ExplorationFilterPill::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressAt && rect().contains(event->position().toPoint());
    m_pressAt.reset();
    if (click) {
        setFocus(Qt::MouseFocusReason);
        emit configureRequested(m_column, this);
    }
    QWidget::mouseReleaseEvent(event);
}

void ExplorationFilterPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Highlight);
    if (hasFocus())
        fill = fill.darker(140);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(shape, fill);
}

ExplorationFilterShelf::ExplorationFilterShelf(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationFilterShelf"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_pills = new QVBoxLayout;
    m_pills->setSpacing(6);
    layout->addLayout(m_pills);
    m_dropZone = new ShelfDropZone(tr("Filter"), this);
    m_dropZone->setObjectName(QStringLiteral("ShelfDropZone.filter"));
    layout->addWidget(m_dropZone);
    connect(m_dropZone, &ShelfDropZone::columnDropped, this, &ExplorationFilterShelf::addRequested);
}

void ExplorationFilterShelf::setEntries(const std::vector<FilterShelfEntry>& entries, const std::optional<Uuid>& frameId)
{
    for (ExplorationFilterPill* pill : pills()) {
        m_pills->removeWidget(pill);
        pill->hide();
        pill->deleteLater();
    }
    for (const FilterShelfEntry& entry : entries) {
        auto* pill = new ExplorationFilterPill(entry.column, entry.ruleCount, frameId, this);
        m_pills->addWidget(pill);
        connect(pill, &ExplorationFilterPill::configureRequested, this, &ExplorationFilterShelf::configureRequested);
        connect(pill, &ExplorationFilterPill::removeRequested, this, &ExplorationFilterShelf::removeRequested);
        connect(pill, &ExplorationFilterPill::revealRequested, this, &ExplorationFilterShelf::revealRequested);
    }
}

std::vector<ExplorationFilterPill*> ExplorationFilterShelf::pills() const
{
    std::vector<ExplorationFilterPill*> out;
    for (int i = 0; i < m_pills->count(); ++i)
        if (auto* pill = qobject_cast<ExplorationFilterPill*>(m_pills->itemAt(i)->widget()))
            out.push_back(pill);
    return out;
}

ExplorationFilterPill* ExplorationFilterShelf::pill(const std::string& column) const
{
    for (ExplorationFilterPill* each : pills())
        if (each->column() == column)
            return each;
    return nullptr;
}

} // namespace vorn
