#include "VornTrevani/Shell/FrameMenuCommands.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/DocumentActions/SelectedFrames.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <algorithm>
#include <limits>

namespace vorn {

std::vector<std::shared_ptr<DataFrame>> frameMenuTargets(const Document& document)
{
    if (const DocumentTabBarItemPtr tab = selectedTab(document)) {
        if (auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(tab->id())))
            return {frame};
        return {};
    }
    return selectedDataFrames(document); // with no tab: the canvas's selection
}

bool frameMenuShowsDataPreview(const Document& document)
{
    const auto targets = frameMenuTargets(document);
    return std::any_of(targets.begin(), targets.end(), [](const auto& frame) { return frame->view == FrameView::distributions; });
}

bool toggleFrameView(Document& document)
{
    const auto targets = frameMenuTargets(document);
    if (targets.empty())
        return false;
    const FrameView view = frameMenuShowsDataPreview(document) ? FrameView::preview : FrameView::distributions;
    for (const auto& frame : targets) {
        if (const auto controller = DataFrameController::existing(document, frame->id()))
            controller->setView(view);
        document.services().track(
            view == FrameView::distributions ? QStringLiteral("Show Distribution View") : QStringLiteral("Show Preview View"));
    }
    return true;
}

EditorToggleState editorToggleState(const Document& document)
{
    if (const DocumentTabBarItemPtr tab = selectedTab(document)) {
        const auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(tab->id()));
        return frame ? EditorToggleState{true, frame->showEditor} : EditorToggleState{};
    }
    const auto targets = frameMenuTargets(document);
    return {!targets.empty(), std::all_of(targets.begin(), targets.end(), [](const auto& frame) { return frame->showEditor; })};
}

bool toggleFrameEditor(Document& document)
{
    const bool collapse = editorToggleState(document).hides;
    if (const DocumentTabBarItemPtr tab = selectedTab(document)) {
        postToggleEditorArea(editorAreaId(tab->id(), true), collapse);
        return true;
    }
    const auto targets = frameMenuTargets(document);
    for (const auto& frame : targets)
        postToggleEditorArea(editorAreaId(frame->id(), false), collapse);
    return !targets.empty();
}

std::optional<Uuid> frameToRename(const Document& document)
{
    const auto targets = frameMenuTargets(document);
    return targets.size() == 1 ? std::optional<Uuid>(targets.front()->id()) : std::nullopt;
}

bool showFrameDictionary(Document& document)
{
    const auto targets = frameMenuTargets(document);
    DocumentTabBarManager* tabs = tabBarManager(document);
    if (targets.size() != 1 || !tabs)
        return false;
    tabs->openTab(DocumentTabBarItem::dictionary(*targets.front()), false);
    return true;
}

bool everyTargetHasRecordLimit(const Document& document, int64_t limit)
{
    const auto targets = frameMenuTargets(document);
    return !targets.empty()
        && std::all_of(targets.begin(), targets.end(), [limit](const auto& frame) { return frame->recordLimit == limit; });
}

bool setTargetsRecordLimit(Document& document, int64_t limit)
{
    const auto targets = frameMenuTargets(document);
    if (targets.empty())
        return false;
    for (const auto& frame : targets) {
        frame->recordLimit = int32_t(std::clamp<int64_t>(limit, 0, std::numeric_limits<int32_t>::max()));
        if (const auto controller = DataFrameController::existing(document, frame->id()))
            controller->computeFrame(true);
    }
    return true;
}

} // namespace vorn
