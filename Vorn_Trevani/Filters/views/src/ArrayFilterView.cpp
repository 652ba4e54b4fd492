/*
 * Filters an array column through a ValueCheckboxListView it embeds, forwarding rule, reset, style
 * and focus calls to that list and passing the list's change signal on as its own.
 */
#include "VornTrevani/FiltersViews/ArrayFilterView.h"

#include "VornTrevani/FiltersViews/ValueCheckboxListView.h"

#include <QVBoxLayout>

namespace vorn {

ArrayFilterView::ArrayFilterView(std::shared_ptr<DistributionReader> reader, std::optional<FilterRule> existingRule, QWidget* parent)
    : BaseFilterView(reader, existingRule, parent)
    , m_checkboxList(new ValueCheckboxListView(reader, existingRule, false, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_checkboxList);
    connect(m_checkboxList, &BaseFilterView::changed, this, &BaseFilterView::changed);
}

std::optional<FilterRule> ArrayFilterView::currentRule() const { return m_checkboxList->currentRule(); }

void ArrayFilterView::reset() { m_checkboxList->reset(); }

void ArrayFilterView::applyPanelStyle()
{
    // FilterPanelMainView styles just the view it made, so the style has to be handed on to the
    // embedded list here, before the list applies it.
    m_checkboxList->setPanelStyle(panelStyle());
    m_checkboxList->applyPanelStyle();
}

QWidget* ArrayFilterView::preferredFirstResponder() const { return m_checkboxList->preferredFirstResponder(); }

} // namespace vorn
