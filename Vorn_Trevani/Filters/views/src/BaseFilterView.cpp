/*
 * Holds what the filter views of a column share, the reader and the rule given at construction,
 * and builds the labelled rows and captions they lay out.
 */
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
    // Titles keep one width, so the controls of a stack of rows line up.
    QLabel* label = caption(title, row);
    label->setFixedWidth(60);
    label->setBuddy(control);
    row->setMinimumHeight(28);
    layout->addWidget(label);
    layout->addWidget(control, 1);
    // A name the control already has is kept; otherwise the row's title becomes the name a screen
    // reader announces.
    if (control->accessibleName().isEmpty())
        control->setAccessibleName(title);
    return row;
}

QLabel* BaseFilterView::caption(const QString& title, QWidget* parent)
{
    auto* label = new QLabel(title, parent);
    QFont font = label->font();
    // Scales with the label's own font: 13 points give 12, 26 points give 24.
    font.setPointSizeF(font.pointSizeF() * 12.0 / 13.0);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace vorn
