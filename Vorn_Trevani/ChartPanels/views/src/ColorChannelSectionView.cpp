/*
 * Puts an editor for a constant fill and one for a data-backed fill into a single widget and
 * leaves their handling to a ColorChannelSection. configure() passes a colour binding to that
 * section, and what the section reports or asks goes through the Relay to the handlers the owner
 * gave to setHandlers().
 */
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"

#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"

#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/Controls/SystemColors.h"

#include <QVBoxLayout>

namespace vorn::panels {

// The section's delegate: the owner's handlers, which may be missing.
class ColorChannelSectionView::Relay final : public inspector::ColorChannelSectionDelegate {
public:
    using ColorChannelSectionDelegate::ColorChannelSectionDelegate;

    // Any of these may be empty, so the overrides test a handler before calling it. The two that
    // return a value answer nullopt in that case.
    Handlers handlers;

    void fillChanged(const inspector::FillValue& fill) override
    {
        if (handlers.fillChanged)
            handlers.fillChanged(fill);
    }
    void fillCommitted(const inspector::FillValue& fill) override
    {
        if (handlers.fillCommitted)
            handlers.fillCommitted(fill);
    }
    std::optional<inspector::ScaleEditors> scaleEditors(const QString& column, const chart::ColorScaleSpec& scale) override
    {
        return handlers.scaleEditors ? handlers.scaleEditors(column, scale) : std::nullopt;
    }
    inspector::DataExtent dataExtent(const QString& column) override
    {
        return handlers.dataExtent ? handlers.dataExtent(column) : std::nullopt;
    }
    void revealColumn(const QString& column) override
    {
        if (handlers.revealColumn)
            handlers.revealColumn(column);
    }
};

ColorChannelSectionView::ColorChannelSectionView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ColorChannelSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_constant = new inspector::FillSectionView(inspector::FillValue::solid(systemColors::gray), this);
    m_dataBacked = new DataBackedFillSectionView(this);
    // Until the section decides otherwise, the constant editor is the visible one.
    m_dataBacked->hide();
    layout->addWidget(m_constant);
    layout->addWidget(m_dataBacked);
    m_relay = new Relay(this);
    m_section = new inspector::ColorChannelSection(*m_constant, *m_dataBacked, this);
    m_section->setDelegate(m_relay);
}

// Qt deletes children in the order they were added, which would take the editors before the
// section. An explicit delete also removes the section from its parent's list, so it is not
// deleted twice.
ColorChannelSectionView::~ColorChannelSectionView()
{
    // The section refers to the editors: it goes first.
    delete m_section;
}

void ColorChannelSectionView::setHandlers(Handlers handlers)
{
    // Replaces the whole set; the relay looks the handlers up at call time, so the new ones count
    // from the next call.
    m_relay->handlers = std::move(handlers);
}

void ColorChannelSectionView::configure(const chart::ColorBinding& binding)
{
    m_section->configure(binding);
}

} // namespace vorn::panels
