#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"

#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

ExplorationShelvesView::ExplorationShelvesView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationShelves"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    auto* title = new QLabel(tr("Shelves"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    const std::pair<ExplorationShelfKey, QString> shelves[] = {
        {ExplorationShelfKey::bottom, tr("X Axis")}, {ExplorationShelfKey::left, tr("Y Axis")}};
    for (const auto& [shelf, name] : shelves) {
        auto* zone = new ShelfDropZone(name, this);
        zone->setObjectName(QStringLiteral("ShelfDropZone.%1").arg(QString::fromLatin1(rawValue(shelf).data())));
        m_zones[shelf] = zone;
        layout->addWidget(zone);
        const ExplorationShelfKey key = shelf;
        connect(zone, &ShelfDropZone::columnDropped, this,
            [this, key](const std::string& column) { emit bindRequested(key, column); });
        connect(zone, &ShelfDropZone::clearRequested, this, [this, key] { emit clearRequested(key); });
    }
    layout->addStretch(1);
}

void ExplorationShelvesView::setBindings(const std::map<ExplorationShelfKey, QString>& texts)
{
    for (const auto& [shelf, zone] : m_zones) {
        const auto found = texts.find(shelf);
        zone->setPillText(found == texts.end() ? std::nullopt : std::optional<QString>(found->second));
    }
}

ShelfDropZone* ExplorationShelvesView::zone(ExplorationShelfKey shelf) const
{
    const auto found = m_zones.find(shelf);
    return found == m_zones.end() ? nullptr : found->second;
}

ShelfDropZone::ShelfDropZone(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    setAccessibleName(title);
    setMinimumHeight(64);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(6);
    auto* name = new QLabel(title, this);
    name->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(name);
    m_prompt = new QLabel(tr("Drop a column here"), this);
    m_prompt->setForegroundRole(QPalette::PlaceholderText);
    m_prompt->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_prompt);

    m_pill = new QWidget(this);
    m_pill->setObjectName(QStringLiteral("ShelfPill"));
    m_pill->setAttribute(Qt::WA_StyledBackground);
    m_pill->setStyleSheet(QStringLiteral(
        "#ShelfPill { background: palette(highlight); border-radius: 11px; } #ShelfPill QLabel, #ShelfPill QToolButton "
        "{ color: palette(highlighted-text); background: transparent; border: none; }"));
    auto* pillLayout = new QHBoxLayout(m_pill);
    pillLayout->setContentsMargins(10, 2, 4, 2);
    m_pillLabel = new QLabel(m_pill);
    m_pillLabel->setObjectName(QStringLiteral("ShelfPillText"));
    auto* clear = new QToolButton(m_pill);
    clear->setObjectName(QStringLiteral("ShelfPillClear"));
    clear->setText(QStringLiteral("×"));
    clear->setAccessibleName(tr("Remove %1 column").arg(title));
    clear->setToolTip(tr("Remove"));
    pillLayout->addWidget(m_pillLabel, 1);
    pillLayout->addWidget(clear);
    layout->addWidget(m_pill);
    m_pill->hide();
    connect(clear, &QToolButton::clicked, this, &ShelfDropZone::clearRequested);
}

void ShelfDropZone::setPillText(const std::optional<QString>& text)
{
    m_pillLabel->setText(text.value_or(QString()));
    m_pill->setVisible(text.has_value());
    m_prompt->setVisible(!text);
}

std::optional<QString> ShelfDropZone::pillText() const
{
    return m_pill->isHidden() ? std::nullopt : std::optional<QString>(m_pillLabel->text());
}

void ShelfDropZone::dragEnterEvent(QDragEnterEvent* event)
{
    // One column per shelf: a drag of several binds its first.
    if (!draggedColumns(*event->mimeData()).empty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        setTargeted(true);
        return;
    }
    event->ignore();
}

void ShelfDropZone::dragLeaveEvent(QDragLeaveEvent* event)
{
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void ShelfDropZone::dropEvent(QDropEvent* event)
{
    setTargeted(false);
    const auto columns = draggedColumns(*event->mimeData());
    if (columns.empty()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit columnDropped(columns.front());
}

void ShelfDropZone::setTargeted(bool targeted)
{
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    update();
}

void ShelfDropZone::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_targeted ? palette().color(QPalette::Highlight) : palette().color(QPalette::Mid));
    pen.setWidthF(m_targeted ? 2 : 1);
    pen.setStyle(m_targeted ? Qt::SolidLine : Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(m_targeted ? QBrush(palette().color(QPalette::Highlight).lighter(190)) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

} // namespace vorn
