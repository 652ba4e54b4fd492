/*
 * Keeps the title drawn inside a chart in step with the chart's name. A rename works out the title
 * text for the old and the new name and replaces the title item still reading the old one; no
 * result means there is nothing to store.
 */
#include "VornTrevani/Charts/ChartTitle.h"

#include <ChartSpec/Chart/Chart.h>
#include <ChartSpec/Items/TextItem.h>

#include <QCoreApplication>
#include <QString>

#include <exception>

namespace vorn {

// "  Sales " gives "Sales"; a name of blanks alone gives the translated word "Title".
std::string chartTitleText(const std::string& chartName)
{
    const QString trimmed = QString::fromStdString(chartName).trimmed();
    if (trimmed.isEmpty())
        return QCoreApplication::translate("vorn::InitialChart", "Title").toStdString();
    return trimmed.toStdString();
}

std::optional<chart::Chart> chartFollowingRename(const chart::Chart& chart, const std::string& oldName,
    const std::string& newName)
{
    // Compared as title texts, so a rename from "Sales" to "Sales " changes nothing.
    const std::string before = chartTitleText(oldName);
    const std::string after = chartTitleText(newName);
    if (before == after)
        return std::nullopt;
    chart::Chart renamed = chart;
    bool changed = false;
    // The id and the old text must both match: a title the user has reworded is left alone.
    for (chart::ChartItem& item : renamed.items)
        if (auto* title = item.as<chart::TextItem>(); title && title->id() == chartTitleItemId && title->text == before) {
            title->text = after;
            changed = true;
        }
    if (!changed)
        return std::nullopt;
    renamed.animation.reset();
    return renamed;
}

std::optional<std::string> chartSpecFollowingRename(const std::string& specJSON, const std::string& oldName,
    const std::string& newName)
{
    try {
        const auto renamed = chartFollowingRename(chart::Chart::fromMigratingJson(specJSON), oldName, newName);
        if (!renamed)
            return std::nullopt;
        return renamed->jsonString();
    } catch (const std::exception&) {
        return std::nullopt; // an unreadable chart is kept as stored; its tab says so
    }
}

} // namespace vorn
