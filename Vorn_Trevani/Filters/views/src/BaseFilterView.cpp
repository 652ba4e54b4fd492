#include "VornTrevani/FiltersViews/BaseFilterView.h"

#include <VornCore/Analyses/DistributionReader.h>

#include <QHBoxLayout>
#include <QLabel>

namespace vorn {

BaseFilterView::BaseFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule, QWidget* parent)
    : QWidget(parent)
    , m_reader(std::move(reader))
    , m_existingRule(std::move(existingRule))
{
}

QWidget* BaseFilterView::labeledRow(const QString& title, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* label = new QLabel(title, row);
    label->setMinimumWidth(40);
    label->setBuddy(control);
    layout->addWidget(label);
    layout->addWidget(control, 1);
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(title);
    return row;
}

} // namespace vorn
