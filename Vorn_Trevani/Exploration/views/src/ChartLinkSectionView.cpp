/*
 * Shows one row per chart link, each with a button to show it and one to remove it. setLinks is
 * the single way in: it drops the old rows and has makeRow build new ones. A click passes through
 * requestShow or requestRemove, which check the row and emit a signal. The section never changes
 * its own list on a click; a row stays until setLinks is called again.
 */
#include "VornTrevani/ExplorationViews/ChartLinkSectionView.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vorn {

ChartLinkSectionView::ChartLinkSectionView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ChartLinkSection"));
    setAccessibleName(tr("Chart placements"));
    m_rows = new QVBoxLayout(this);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
}

void ChartLinkSectionView::setLinks(std::vector<std::string> linkTypes)
{
    m_links = std::move(linkTypes);
    // A row leaves the section at once but is deleted later: its own button
    // may be what asked for the change, and is still emitting its click.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            // Unparenting takes the old row out of findChild's reach at once. New rows reuse the
            // same button names, so showButton(0) could otherwise return the button of a row
            // awaiting deletion.
            row->setParent(nullptr);
            row->deleteLater();
        }
        // takeAt hands over the layout item, and deleting it leaves the row widget alone.
        delete item;
    }
    for (int row = 0; row < int(m_links.size()); ++row)
        m_rows->addWidget(makeRow(row));
}

QWidget* ChartLinkSectionView::makeRow(int row)
{
    auto* line = new QWidget(this);
    line->setMinimumWidth(100);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // Every kind reads as the canvas: the one place a chart is shown.
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    auto* icon = new QLabel(line);
    icon->setPixmap(symbolPixmap(QStringLiteral("square.on.square"), QSize(16, 16), secondary, devicePixelRatioF()));
    icon->setAccessibleName(tr("Canvas"));
    auto* title = new QLabel(tr("Canvas"), line);
    QFont small = title->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    title->setFont(small);
    title->setTextFormat(Qt::PlainText);
    layout->addWidget(icon);
    layout->addWidget(title);
    layout->addStretch(1);
    const auto button = [&](const QString& symbol, const QString& text, const QString& name) {
        auto* made = new QToolButton(line);
        made->setAutoRaise(true);
        made->setIcon(symbolIcon(symbol, palette().color(QPalette::ButtonText)));
        made->setToolTip(text);
        made->setAccessibleName(text);
        // The row number ends the object name, so row 2 gets "chart-link-jump-2" and
        // "chart-link-remove-2". showButton and removeButton rebuild these names and must change
        // with them.
        made->setObjectName(name + QString::number(row));
        layout->addWidget(made);
        return made;
    };
    QToolButton* show = button(QStringLiteral("arrow.up.forward"), tr("Show in Canvas"), QStringLiteral("chart-link-jump-"));
    QToolButton* remove = button(QStringLiteral("xmark.circle"), tr("Remove from Canvas"), QStringLiteral("chart-link-remove-"));
    // The row is captured by value as its position when built, which holds because setLinks
    // rebuilds all rows together.
    connect(show, &QToolButton::clicked, this, [this, row] { requestShow(row); });
    connect(remove, &QToolButton::clicked, this, [this, row] { requestRemove(row); });
    return line;
}

QAbstractButton* ChartLinkSectionView::showButton(int row) const
{
    // Null when the section has no such row.
    return findChild<QAbstractButton*>(QStringLiteral("chart-link-jump-") + QString::number(row));
}

QAbstractButton* ChartLinkSectionView::removeButton(int row) const
{
    return findChild<QAbstractButton*>(QStringLiteral("chart-link-remove-") + QString::number(row));
}

void ChartLinkSectionView::requestShow(int row)
{
    // With two links, rows 0 and 1 pass, while -1 and 2 are ignored silently.
    if (row >= 0 && row < int(m_links.size()))
        emit showRequested(row);
}

void ChartLinkSectionView::requestRemove(int row)
{
    if (row >= 0 && row < int(m_links.size()))
        emit removeRequested(row);
}

} // namespace vorn
