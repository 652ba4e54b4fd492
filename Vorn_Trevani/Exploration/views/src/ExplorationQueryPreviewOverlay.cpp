#include "VornTrevani/ExplorationViews/ExplorationQueryPreviewOverlay.h"

#include "VornTrevani/ControlsViews/DecorativeViews.h"
#include "VornTrevani/TableGridViews/SimplePreviewTables.h"

#include "VornTrevani/Exploration/PreviewNumberText.h"

#include <VornCore/Preview/ArrowPreviewData.h>

#include <QIdentityProxyModel>
#include <QPalette>
#include <QResizeEvent>

#include <set>

namespace vorn {

// The preview's cells, the floating-point columns' numbers shortened.
class PreviewFloatColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    void setFloatColumns(std::set<int> columns)
    {
        m_columns = std::move(columns);
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        QVariant value = QIdentityProxyModel::data(index, role);
        if ((role == Qt::DisplayRole || role == Qt::ToolTipRole) && m_columns.contains(index.column())
            && !index.data(previewIsNullRole).toBool())
            return previewFloatText(value.toString());
        return value;
    }

private:
    std::set<int> m_columns;
};

ExplorationQueryPreviewOverlay::ExplorationQueryPreviewOverlay(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ExplorationQueryPreviewOverlay"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_table = new ArrowPreviewTableView(nullptr, this);
    m_table->setObjectName(QStringLiteral("ExplorationQueryPreviewTable"));
    m_table->setAccessibleName(tr("Query results"));
    m_floats = new PreviewFloatColumns(this);
    m_floats->setSourceModel(m_table->model());
    m_table->setModel(m_floats);
    m_border = new DashedBorder(palette().color(QPalette::Highlight), true, 2, this);
    m_border->showDashedBorder = true;
    m_border->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ExplorationQueryPreviewOverlay::showContent(std::shared_ptr<const DynamicFrameContent> content)
{
    m_content = std::move(content);
    m_table->setPreview(m_content ? m_content->preview : nullptr);
    std::set<int> floats;
    if (m_content && m_content->preview) {
        const std::vector<CastableType> types = m_content->preview->columnTypes();
        for (size_t column = 0; column < types.size(); ++column)
            if (types[column].id == CastableTypeId::Float || types[column].id == CastableTypeId::Double)
                floats.insert(int(column));
    }
    m_floats->setFloatColumns(std::move(floats));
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
    m_table->setGeometry(rect().adjusted(2, 2, -2, -2));
    m_border->setGeometry(rect());
}

} // namespace vorn
