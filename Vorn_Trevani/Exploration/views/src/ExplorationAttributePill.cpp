/*
 * Builds the shelf pill for one encoding attribute, with the column name as its text and the
 * channel's name as a badge. Deleting the pill or choosing from its menu changes nothing here:
 * each emits a signal that carries the stored attribute or its column name, and the receiver does
 * the work.
 */
#include "VornTrevani/ExplorationViews/ExplorationAttributePill.h"

#include "VornTrevani/Exploration/EncodingAttachment.h"
#include "VornTrevani/ExplorationViews/ExplorationColumnDrag.h"

#include <QLabel>
#include <QMenu>

namespace vorn {

// The base is initialised before the members, so it reads the column name before the attribute is
// moved from. The body has to read m_attribute, not the parameter.
ExplorationAttributePill::ExplorationAttributePill(ExplorationEncodingAttribute attribute,
    const std::optional<CastableType>& type, std::optional<Uuid> datasetFrameId, bool isMissing, QWidget* parent)
    : ExplorationShelfPill(QString::fromStdString(attribute.columnName), type, parent)
    , m_attribute(std::move(attribute))
{
    setObjectName(QStringLiteral("ExplorationAttributePill"));
    const QString column = QString::fromStdString(m_attribute.columnName);
    const QString channel = displayName(m_attribute.channel);
    setAccessibleName(tr("%1 on %2").arg(column, channel));
    setMissing(isMissing);

    m_badge = new QLabel(channel);
    m_badge->setObjectName(QStringLiteral("AttributePillBadge"));
    QFont font = m_badge->font();
    font.setPointSizeF(10);
    font.setWeight(QFont::Medium);
    m_badge->setFont(font);
    m_badge->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 217); background: transparent;"));
    // The badge is the only accessory: the pill is removed with Delete or
    // Backspace while it has the focus, or from its menu.
    addAccessory(m_badge);
    connect(this, &ExplorationShelfPill::deleteRequested, this, [this] { emit removeRequested(m_attribute); });
    setContextMenuProvider([this](QWidget* menuParent) { return makeContextMenu(menuParent); });
    // Both values are captured by copy, so the drag data does not reach back into the pill.
    setDragPayload([column = m_attribute.columnName, datasetFrameId] { return makeColumnDragData({column}, datasetFrameId); });
}

QMenu* ExplorationAttributePill::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    // Asked as the menu is built, so replacements are offered only if the column is missing at
    // that moment.
    if (isMissing())
        addReplacementMenu(*menu, m_replacements, this,
            [this](const std::string& column) { emit replaceRequested(m_attribute.columnName, column); });
    menu->addAction(tr("Reveal in Columns List"), this, [this] { emit revealRequested(m_attribute.columnName); });
    menu->addSeparator();
    menu->addAction(tr("Remove"), this, [this] { emit removeRequested(m_attribute); });
    return menu;
}

} // namespace vorn
