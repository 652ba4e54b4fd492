/*
 * Shows a query's preview rows in a table on an opaque base-coloured background, inside a dashed
 * border that lets the mouse through to the table. No layout is used, so resizeEvent places both
 * children.
 */
#include "VornTrevani/ExplorationViews/ExplorationQueryPreviewOverlay.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/TableGridViews/SimplePreviewTables.h"

#include <VornCore/Preview/ArrowPreviewData.h>

#include <QPalette>
#include <QResizeEvent>

namespace vorn {

ExplorationQueryPreviewOverlay::ExplorationQueryPreviewOverlay(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationQueryPreviewOverlay"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_table = new ArrowPreviewTableView(nullptr, this);
    m_table->setObjectName(QStringLiteral("ExplorationQueryPreviewTable"));
    m_table->setAccessibleName(tr("Query results"));
    m_border = new DashedBorder(palette().color(QPalette::Highlight), true, 2, this);
    m_border->showDashedBorder = true;
    m_border->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Null content empties the table. With a column count of 3 and 4 columns in the model, column 3 is
// hidden; columns 0 to 2 are set visible again in case a narrower result had hidden them.
void ExplorationQueryPreviewOverlay::showContent(std::shared_ptr<const DynamicFrameContent> content)
{
    m_content = std::move(content);
    m_table->setPreview(m_content ? m_content->preview : nullptr);
    // The trailing count of all rows belongs to the run, not to the result.
    if (m_content && m_content->preview)
        for (int column = 0; column < m_table->model()->columnCount(); ++column)
            m_table->setColumnHidden(column, column >= m_content->columnCount());
    m_border->raise();
    m_border->update();
}

void ExplorationQueryPreviewOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A 400 by 300 overlay gives the table 396 by 296 at (2, 2).
    m_table->setGeometry(rect().adjusted(2, 2, -2, -2));
    m_border->setGeometry(rect());
}

} // namespace vorn
