#include "VornTrevani/ExplorationViews/ExplorationAttributePill.h"

#include "VornTrevani/Exploration/EncodingAttachment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace vorn {

ExplorationAttributePill::ExplorationAttributePill(ExplorationEncodingAttribute attribute,
    std::optional<Uuid> datasetFrameId, bool isMissing, QWidget* parent)
    : ExplorationColumnPill(attribute.columnName, datasetFrameId, parent)
    , m_attribute(std::move(attribute))
    , m_missing(isMissing)
{
    setObjectName(QStringLiteral("ExplorationAttributePill"));
    setFixedHeight(26);
    const QString column = QString::fromStdString(m_attribute.columnName);
    const QString channel = displayName(m_attribute.channel);
    setAccessibleName(tr("%1 on %2").arg(column, channel));
    if (m_missing)
        setToolTip(tr("This column no longer exists in the chart's source. Click to replace or remove it."));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 2, 4, 2);
    layout->setSpacing(6);
    QLabel* title = makeTitleLabel(column, "AttributePillText");
    m_badge = makeDetailLabel(channel, "AttributePillBadge");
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

void ExplorationAttributePill::removeFromKeyboard()
{
    emit removeRequested(m_attribute);
}

void ExplorationAttributePill::clicked(QPoint globalPosition)
{
    if (!m_missing)
        return;
    QMenu* menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPosition);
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
    paintPill(painter, fill);
    if (m_missing) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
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
