#include "VornTrevani/ExplorationViews/ExplorationShelvesView.h"

#include "VornTrevani/ExplorationViews/ExplorationFilterShelf.h"

#include "VornTrevani/ExplorationViews/ExplorationAttributePill.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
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
        connect(zone, &ShelfDropZone::replaceRequested, this, &ExplorationShelvesView::replaceColumnRequested);
    }
    auto* filters = new QLabel(tr("Filters"), this);
    filters->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(filters);
    m_filterShelf = new ExplorationFilterShelf(this);
    layout->addWidget(m_filterShelf);
    addAttributesSection(layout);
    layout->addStretch(1);
}

void ExplorationShelvesView::addAttributesSection(QVBoxLayout* layout)
{
    auto* title = new QLabel(tr("Attributes"), this);
    title->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(title);
    m_attributes = new QVBoxLayout;
    m_attributes->setSpacing(6);
    layout->addLayout(m_attributes);
    m_attributeZone = new ShelfDropZone(tr("Attribute"), this);
    m_attributeZone->setObjectName(QStringLiteral("ShelfDropZone.attribute"));
    layout->addWidget(m_attributeZone);
    // The zone stays empty: the column goes to the channel choice.
    connect(m_attributeZone, &ShelfDropZone::columnDropped, this,
        [this](const std::string& column) { emit attributeDropped(column, m_attributeZone); });
}

void ExplorationShelvesView::setAttributes(const std::vector<ExplorationEncodingAttribute>& attributes,
    const std::set<std::string>& missing, const QStringList& replacements, const std::optional<Uuid>& frameId)
{
    for (ExplorationAttributePill* pill : attributePills()) {
        m_attributes->removeWidget(pill);
        pill->deleteLater();
    }
    for (const ExplorationEncodingAttribute& attribute : attributes) {
        auto* pill = new ExplorationAttributePill(attribute, frameId, missing.count(attribute.columnName) > 0, this);
        pill->setReplacementColumns(replacements);
        m_attributes->addWidget(pill);
        connect(pill, &ExplorationAttributePill::removeRequested, this, &ExplorationShelvesView::removeAttributeRequested);
        connect(pill, &ExplorationAttributePill::revealRequested, this, &ExplorationShelvesView::revealColumnRequested);
        connect(pill, &ExplorationAttributePill::replaceRequested, this, &ExplorationShelvesView::replaceColumnRequested);
    }
}

std::vector<ExplorationAttributePill*> ExplorationShelvesView::attributePills() const
{
    std::vector<ExplorationAttributePill*> out;
    for (int i = 0; m_attributes && i < m_attributes->count(); ++i)
        if (auto* pill = qobject_cast<ExplorationAttributePill*>(m_attributes->itemAt(i)->widget()))
            out.push_back(pill);
    return out;
}

void ExplorationShelvesView::setBindings(const std::map<ExplorationShelfKey, QString>& texts)
{
    for (const auto& [shelf, zone] : m_zones) {
        const auto found = texts.find(shelf);
        zone->setPillText(found == texts.end() ? std::nullopt : std::optional<QString>(found->second));
    }
}

void ExplorationShelvesView::setMissingColumns(const std::map<ExplorationShelfKey, std::string>& missing,
    const QStringList& replacements)
{
    for (const auto& [shelf, zone] : m_zones) {
        const auto found = missing.find(shelf);
        zone->setMissingColumn(found == missing.end() ? std::nullopt : std::optional<std::string>(found->second),
            replacements);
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
    m_pill->installEventFilter(this);
    connect(clear, &QToolButton::clicked, this, &ShelfDropZone::clearRequested);
}

void ShelfDropZone::setMissingColumn(const std::optional<std::string>& column, const QStringList& replacements)
{
    m_missingColumn = column;
    m_replacements = replacements;
    m_pill->setStyleSheet(QStringLiteral("#ShelfPill { background: %1; border-radius: 11px; } #ShelfPill QLabel, "
                                         "#ShelfPill QToolButton { color: palette(highlighted-text); background: "
                                         "transparent; border: none; }")
            .arg(column ? QStringLiteral("rgba(142, 142, 147, 115)") : QStringLiteral("palette(highlight)")));
    m_pill->setToolTip(column
            ? tr("This column no longer exists in the chart's source. Click to replace or remove it.")
            : QString());
}

bool ShelfDropZone::eventFilter(QObject* watched, QEvent* event)
{
    // A missing column's pill opens its menu on a click and a right click.
    if (watched == m_pill && m_missingColumn
        && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::ContextMenu)) {
        const QPoint at = event->type() == QEvent::ContextMenu
            ? static_cast<QContextMenuEvent*>(event)->globalPos()
            : static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        popUpReplaceMenu(at);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ShelfDropZone::popUpReplaceMenu(QPoint globalPosition)
{
    if (!m_missingColumn || m_replacements.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("ShelfPillMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QMenu* replace = menu->addMenu(tr("Replace With"));
    for (const QString& name : m_replacements)
        replace->addAction(name, this, [this, column = *m_missingColumn, name] {
            emit replaceRequested(column, name.toStdString());
        });
    menu->addSeparator();
    menu->addAction(tr("Remove"), this, &ShelfDropZone::clearRequested);
    menu->popup(globalPosition);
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
    const auto columns = draggedColumns(*event->mimeData());
    if (!columns.empty() && (!m_accepts || m_accepts(columns.front()).value_or(true))) {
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
