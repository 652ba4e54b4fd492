#pragma once
// What every edit rule of the panels answers: the changed item, the patch
// that shows it and the undo step's name, or nothing when the item would
// stay as it was, so an edit that changes nothing records no step. Private
// to the rules.

#include "VornTrevani/ChartPanels/MarkEditRules.h"

#include <QCoreApplication>

#include <optional>
#include <utility>

namespace vorn::panels::rules {

[[nodiscard]] inline QString actionName(const char* text)
{
    return QCoreApplication::translate("ChartPanels", text);
}

template <class Item>
[[nodiscard]] std::optional<MarkEdit> editOf(const Item& before, Item after, std::optional<chart::PropertyPatch> patch,
    const char* name)
{
    if (after == before)
        return std::nullopt;
    return MarkEdit {chart::ChartItem(std::move(after)), std::move(patch), actionName(name)};
}

} // namespace vorn::panels::rules
