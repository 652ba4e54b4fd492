#pragma once
// The placement rows a text item and a picture share: "Position" (Auto or
// Pinned), the pin control and "Show Guides", and their loading from the
// item. Private to the panels.

#include "VornTrevani/ChartPanels/FreeItemEditRules.h"
#include "VornTrevani/ChartPanelsViews/ItemAnchorHost.h"
#include "VornTrevani/ChartPanelsViews/PositionPinControl.h"

#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"

#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLayout>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <optional>

namespace vorn::panels {

struct PlacementRows {
    QPointer<inspector::SegmentedControl> mode;
    QPointer<PositionPinControl> pins;
    QPointer<inspector::BoolInput> guides;
};

// `placed` answers the item being placed (none: the panel shows nothing
// placeable, and the rows edit nothing); `commit` records an edit; `showGuides`
// turns the page's pin guides on or off; `page` answers the panel's page,
// which anchors a pinned item where it stands when it can.
inline PlacementRows addPlacementRows(inspector::InspectorControlsView* rows,
    std::function<std::optional<chart::ChartItem>()> placed, std::function<void(const std::optional<MarkEdit>&)> commit,
    std::function<void(bool)> showGuides, std::function<InspectorPanelDelegate*()> page)
{
    PlacementRows made;
    made.mode = rows->addSegmentedRow(QCoreApplication::translate("ChartPanels", "Position"),
        {QCoreApplication::translate("ChartPanels", "Auto"), QCoreApplication::translate("ChartPanels", "Pinned")}, 0,
        [placed, commit](int segment) {
            if (const auto item = placed())
                commit(itemPinnedEdit(*item, segment == 1));
        });
    made.pins = new PositionPinControl(rows);
    made.pins->setAccessibleName(QCoreApplication::translate("ChartPanels", "Pin"));
    const QPointer<PositionPinControl> pins = made.pins;
    const QPointer<inspector::SegmentedControl> mode = made.mode;
    QObject::connect(made.pins, &PositionPinControl::pinsPicked, made.pins, [placed, commit, page, pins, mode](PinAxes picked) {
        const auto item = placed();
        if (!item)
            return;
        const chart::Anchor anchor =
            InspectorSectionBuilder::anchorForCell(std::clamp(picked.h, 0, 2), std::clamp(picked.v, 0, 2));
        if (!anchorOnPage(page ? page() : nullptr, item->id(), anchor))
            commit(itemAnchorEdit(*item, picked));
        // A click pins the item: the rows show it at once, before the
        // chart's reload reaches them (the commit may have ended the panel).
        if (!pins || !mode)
            return;
        mode->setSelectedIndex(1);
        pins->setAutoMode(false);
    });
    rows->layout()->addWidget(made.pins);
    made.guides = rows->addCheckboxRow(QCoreApplication::translate("ChartPanels", "Show Guides"), false, false,
        [showGuides](bool on) {
            if (showGuides)
                showGuides(on);
        });
    return made;
}

inline void showPlacement(const PlacementRows& rows, const chart::ChartItem& item, const chart::ItemPosition& position,
    bool guidesShown)
{
    if (!rows.pins || !rows.mode || !rows.guides)
        return;
    rows.pins->setPinAxes(pinsOf(position));
    const bool pinned = isPositionPinned(item);
    rows.pins->setAutoMode(!pinned);
    rows.mode->setSelectedIndex(pinned ? 1 : 0);
    rows.guides->checkbox()->setChecked(guidesShown);
}

} // namespace vorn::panels
