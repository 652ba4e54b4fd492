#include "VornTrevani/DistributionsViews/ColumnDistributionWindow.h"

#include "SharedFrame.h"

#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/DistributionsViews/DistributionColumnItem.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameController.h"
#include "VornTrevani/Platform/NotificationCenter.h"

#include <VornCore/Preview/Schema.h>

#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

ColumnDistributionWindow::ColumnDistributionWindow(DataFrame& frame, std::string column, CastableType type, QWidget* parent)
    : DataFrameWidget(frame, parent)
    , m_column(std::move(column))
{
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setObjectName(QStringLiteral("ColumnDistributionWindow"));
    const QString name = QString::fromStdString(m_column);
    setWindowTitle(tr("%1 — %2").arg(QString::fromStdString(frame.name()), name));
    setAccessibleName(tr("Distribution of %1").arg(name));
    m_item = new DistributionColumnItem(sharedFrame(frame), m_column, std::move(type), NotificationCenter::shared(), this);
    m_gone = new QLabel(tr("The column “%1” is no longer in the frame.").arg(name), this);
    m_gone->setAlignment(Qt::AlignCenter);
    m_gone->setForegroundRole(QPalette::PlaceholderText);
    m_gone->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_item, 1);
    layout->addWidget(m_gone, 1);
    resize(520, 640);
    if (FrameController* controller = this->controller())
        connect(controller, &FrameController::stateChanged, this, [this](FrameChanges changes) {
            if (changes & (FrameChange::distributions | FrameChange::schema))
                reload();
        });
    m_item->chart()->setFixedHeight(300);
    m_item->chart()->setAttached(true);
    reload();
}

void ColumnDistributionWindow::reload()
{
    const FrameStatePtr state = dataFrame().state();
    bool present = !state->schema;
    if (state->schema)
        for (const SchemaItem& item : state->schema->columns)
            present = present || item.name == m_column;
    m_item->setVisible(present);
    m_gone->setVisible(!present);
    if (present)
        m_item->update(*state);
}

} // namespace vorn
