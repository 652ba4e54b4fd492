#include "VornTrevani/Shell/FrameMenuCommands.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/ColumnOps/TransformSheetRequests.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/DocumentActions/FrameRequests.h"
#include "VornTrevani/DocumentActions/SelectedFrames.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarItem.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <VornCore/Analyses/DistributionChartData.h>
#include <VornCore/Analyses/DistributionReader.h>
#include <VornCore/Preview/MaterializedFrame.h>

#include <algorithm>
#include <limits>

namespace vorn {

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

bool frameMenuHidesFilters(const Document& document)
{
    const auto targets = frameMenuTargets(document);
    return std::all_of(targets.begin(), targets.end(), [](const auto& frame) { return frame->showFilters; });
}

bool toggleFrameFilters(Document& document)
{
    const auto targets = frameMenuTargets(document);
    if (targets.empty())
        return false;
    // A frame without a controller (its document going) is skipped.
    for (const auto& frame : targets)
        if (const FrameControllerPtr controller = document.existingFrameController(frame->id())) {
            frame->showFilters = !frame->showFilters;
            controller->announce(FrameChange::showFilters);
        }
    return true;
}

namespace {

// The frame whose editor area the entry opens or closes while a tab is
// selected: the tab's frame, else the timeline edit's working frame.
std::shared_ptr<DataFrame> tabEditorFrame(const Document& document, const DocumentTabBarItem& tab)
{
    if (auto frame = std::dynamic_pointer_cast<DataFrame>(document.item(tab.id())))
        return frame;
    return timelineEditFrame(document);
}

} // namespace

EditorToggleState editorToggleState(const Document& document)
{
    if (const DocumentTabBarItemPtr tab = selectedTab(document)) {
        const auto frame = tabEditorFrame(document, *tab);
        return frame ? EditorToggleState{true, frame->showEditor} : EditorToggleState{};
    }
    const auto targets = frameMenuTargets(document);
    return {!targets.empty(), std::all_of(targets.begin(), targets.end(), [](const auto& frame) { return frame->showEditor; })};
}

bool toggleFrameEditor(Document& document)
{
    const bool collapse = editorToggleState(document).hides;
    if (const DocumentTabBarItemPtr tab = selectedTab(document)) {
        const auto frame = tabEditorFrame(document, *tab);
        postToggleEditorArea(editorAreaId(frame ? frame->id() : tab->id(), true), collapse);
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

namespace {

// The selected columns of the frame, in its schema's order where it has one.
std::vector<std::string> selectedColumnsOf(const Document& document, const Uuid& frameId)
{
    std::vector<std::string> columns;
    if (const auto* selection = std::get_if<ColumnsSelection>(&document.selectionManager().selection))
        if (selection->frameId == frameId)
            columns.assign(selection->values.begin(), selection->values.end());
    return columns;
}

std::optional<std::pair<Uuid, Uuid>> mergePair(const Document& document)
{
    const auto frames = selectedDataFrames(document);
    if (frames.size() != 2)
        return std::nullopt;
    std::pair<Uuid, Uuid> pair{frames[0]->id(), frames[1]->id()};
    if (const DocumentTabBarItemPtr tab = selectedTab(document); tab && tab->id() == pair.second)
        std::swap(pair.first, pair.second);
    return pair;
}

template <class Request>
bool openFrameSheet(Document& document)
{
    const auto targets = frameMenuTargets(document);
    if (targets.size() != 1 || !document.sheetsManager()->canPresent<Request>())
        return false;
    Request request;
    request.frameId = targets.front()->id();
    request.columns = selectedColumnsOf(document, request.frameId);
    document.sheetsManager()->request(std::move(request));
    return true;
}

template <class Request>
bool openMergeSheet(Document& document)
{
    const auto pair = mergePair(document);
    if (!pair || !document.sheetsManager()->canPresent<Request>())
        return false;
    Request request;
    request.frameIdA = pair->first;
    request.frameIdB = pair->second;
    document.sheetsManager()->request(std::move(request));
    return true;
}

} // namespace

bool canOpenFrameSheet(const Document& document, std::type_index request)
{
    return frameMenuTargets(document).size() == 1 && document.sheetsManager()->canPresent(request);
}

bool openSortBy(Document& document)
{
    return openFrameSheet<SortByItem>(document);
}

bool openGroupBy(Document& document)
{
    return openFrameSheet<GroupByItem>(document);
}

bool canOpenMergeSheet(const Document& document, std::type_index request)
{
    return mergePair(document).has_value() && document.sheetsManager()->canPresent(request);
}

bool openUnion(Document& document)
{
    return openMergeSheet<UnionItem>(document);
}

bool openJoin(Document& document)
{
    return openMergeSheet<JoinItem>(document);
}

bool dropTargetDuplicates(Document& document, DropDuplicatesKeepOption keep)
{
    const auto targets = frameMenuTargets(document);
    if (targets.empty())
        return false;
    for (const auto& frame : targets)
        dropDuplicates(*frame, selectedColumnsOf(document, frame->id()), keep, &document.undoManager());
    return true;
}

} // namespace vorn
