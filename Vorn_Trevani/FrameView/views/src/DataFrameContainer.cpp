#include "VornTrevani/FrameViewViews/DataFrameContainer.h"

#include "VornTrevani/ControlsViews/SymbolIcons.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/FrameViewViews/DataFrameIcon.h"

#include <VornCore/Frame/FlowDataFrame.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vorn {

DataFrameContainer::DataFrameContainer(std::shared_ptr<DataFrame> frame, QWidget* parent)
    : QWidget(parent)
    , m_frame(std::move(frame))
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    m_view = new QWidget(this);
    m_view->setObjectName(QStringLiteral("DataFrameView"));
    m_view->setFocusPolicy(Qt::StrongFocus);

    auto* icon = new QLabel(m_view);
    const QColor tint = palette().color(QPalette::PlaceholderText);
    icon->setPixmap(symbolPixmap(dataFrameIconSymbol(m_frame->flowDataFrame()->source().flowSourceLocation()), QSize(20, 20),
                                 tint, devicePixelRatioF()));
    m_name = new QLabel(m_view);
    m_name->setObjectName(QStringLiteral("DataFrameName"));
    QFont font = m_name->font();
    font.setPointSizeF(font.pointSizeF() * 1.4);
    font.setBold(true);
    m_name->setFont(font);
    m_source = new QLabel(m_view);
    m_source->setForegroundRole(QPalette::PlaceholderText);
    m_source->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* title = new QHBoxLayout;
    title->addWidget(icon);
    title->addWidget(m_name, 1);
    auto* column = new QVBoxLayout(m_view);
    column->setContentsMargins(24, 20, 24, 20);
    column->addLayout(title);
    column->addWidget(m_source);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);

    connect(m_frame.get(), &DataFrame::flowDataFrameChanged, this, &DataFrameContainer::refresh);
    connect(m_frame.get(), &DocumentItem::nameChanged, this, &DataFrameContainer::refresh);
    refresh();
}

void DataFrameContainer::refresh()
{
    m_name->setText(QString::fromStdString(m_frame->name()));
    m_source->setText(QString::fromStdString(m_frame->flowDataFrame()->source().description()));
}

} // namespace vorn
