/*
 * Carries out the frame menu's commands. View, filter, editor, rename and record limit commands
 * act on the frames that frameMenuTargets returns, and the editor commands prefer the selected
 * tab. Sheets and duplicate dropping instead read the document's selection and need an exact
 * number of frames. The toggles return false when there is nothing to act on, and per-frame work
 * goes through the frame's controller where one exists.
 */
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

// One target showing distributions is enough for true. toggleFrameView relies on this to bring a
// mixed set to a single view.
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
    // Chosen once, before the loop, because setView may change what the check reads. With one
    // frame in distributions and one in preview, both end in preview; with both in preview, both
    // go to distributions.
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
            // The flag is a plain field, so the change has to be announced for others to learn of
            // it.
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

// Gives whether the entry is enabled and whether it would hide the editor. A selected tab decides
// alone, and without a frame for it the entry is disabled.
EditorToggleState editorToggleState(const Document& document)
{
    if (const DocumentTabBarItemPtr tab = selectedTab(document)) {
        const auto frame = tabEditorFrame(document, *tab);
        return frame ? EditorToggleState{true, frame->showEditor} : EditorToggleState{};
    }
    const auto targets = frameMenuTargets(document);
    // The entry hides only when every target shows its editor, so one closed editor makes it a
    // show command. With no targets all_of is true, but the first value already disables the
    // entry.
    return {!targets.empty(), std::all_of(targets.begin(), targets.end(), [](const auto& frame) { return frame->showEditor; })};
}

bool toggleFrameEditor(Document& document)
{
    // Read once before anything is posted, so all targets get the same order even if handling one
    // post changes its frame. With one editor open and one closed, collapse is false and both end
    // open.
    const bool collapse = editorToggleState(document).hides;
    if (const DocumentTabBarItemPtr tab = selectedTab(document)) {
        const auto frame = tabEditorFrame(document, *tab);
        // The flag in the area id tells a tab's editor from the same frame's editor elsewhere; the
        // loop below passes false. When no frame is found, the tab's own id names the area.
        postToggleEditorArea(editorAreaId(frame ? frame->id() : tab->id(), true), collapse);
        return true;
    }
    const auto targets = frameMenuTargets(document);
    for (const auto& frame : targets)
        postToggleEditorArea(editorAreaId(frame->id(), false), collapse);
    return !targets.empty();
}

// A rename needs one name to edit, so zero or several targets give no id.
std::optional<Uuid> frameToRename(const Document& document)
{
    const auto targets = frameMenuTargets(document);
    return targets.size() == 1 ? std::optional<Uuid>(targets.front()->id()) : std::nullopt;
}

bool everyTargetHasRecordLimit(const Document& document, int64_t limit)
{
    const auto targets = frameMenuTargets(document);
    // Without the empty test, all_of would report a match for no frames at all.
    return !targets.empty()
        && std::all_of(targets.begin(), targets.end(), [limit](const auto& frame) { return frame->recordLimit == limit; });
}

bool setTargetsRecordLimit(Document& document, int64_t limit)
{
    const auto targets = frameMenuTargets(document);
    if (targets.empty())
        return false;
    for (const auto& frame : targets) {
        // The field holds 32 bits, so the limit is clamped before narrowing: -1 is stored as 0,
        // and 5,000,000,000 as 2,147,483,647 instead of wrapping. It is stored before computeFrame
        // so that the new run sees it, and is kept even when the frame has no controller.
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
    // Stays empty when the selection is not one of columns, or when its columns belong to another
    // frame.
    if (const auto* selection = std::get_if<ColumnsSelection>(&document.selectionManager().selection))
        if (selection->frameId == frameId)
            columns.assign(selection->values.begin(), selection->values.end());
    return columns;
}

// The frames the document's selection names, when it names exactly `count`
// items and every one of them is a frame (in the document's order); none
// otherwise. Sort, Group By, Drop Duplicates, Union and Join read the
// selection itself, not the tab: a frame's tab may be shown while the
// selection names other items, and then they have nothing to act on.
std::optional<std::vector<std::shared_ptr<DataFrame>>> selectedFramesExactly(const Document& document, size_t count)
{
    const std::set<Uuid> selected = document.selectionManager().selectedItemIds();
    if (selected.size() != count)
        return std::nullopt;
    std::vector<std::shared_ptr<DataFrame>> frames;
    for (const auto& frame : document.frames())
        if (selected.count(frame->id()))
            frames.push_back(frame);
    // Catches selections that include something other than a frame. A frame and a chart pass the
    // size test above with 2 ids, but only 1 frame is found here.
    if (frames.size() != count)
        return std::nullopt;
    return frames;
}

std::shared_ptr<DataFrame> selectedFrame(const Document& document)
{
    const auto frames = selectedFramesExactly(document, 1);
    // The exact count of 1 guarantees that front() exists.
    return frames ? frames->front() : nullptr;
}

// Shared by the sheets that work on one frame. Request must be default constructible and have
// frameId and columns fields; any columns selected in that frame are filled in beforehand.
template <class Request>
bool openFrameSheet(Document& document)
{
    const auto frame = selectedFrame(document);
    if (!frame || !document.sheetsManager()->canPresent<Request>())
        return false;
    Request request;
    request.frameId = frame->id();
    request.columns = selectedColumnsOf(document, request.frameId);
    document.sheetsManager()->request(std::move(request));
    return true;
}

template <class Request>
bool openMergeSheet(Document& document)
{
    const auto pair = selectedFramesExactly(document, 2);
    if (!pair || !document.sheetsManager()->canPresent<Request>())
        return false;
    Request request;
    // A is the frame that comes first in the document, whichever was selected first. Joins and
    // unions therefore start from document order, not click order.
    request.frameIdA = pair->at(0)->id();
    request.frameIdB = pair->at(1)->id();
    document.sheetsManager()->request(std::move(request));
    return true;
}

} // namespace

// Takes the request as a type_index so the caller can ask about a sheet without building its
// request.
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
    return frameMenuTargets(document).size() == 2 && document.sheetsManager()->canPresent(request);
}

bool openUnion(Document& document)
{
    return openMergeSheet<UnionItem>(document);
}

bool openJoin(Document& document)
{
    return openMergeSheet<JoinItem>(document);
}

bool dropSelectedFrameDuplicates(Document& document, DropDuplicatesKeepOption keep)
{
    const auto frame = selectedFrame(document);
    if (!frame)
        return false;
    // Passes the columns selected in this frame, which may be none, and the document's undo
    // manager so the change can be recorded there.
    dropDuplicates(*frame, selectedColumnsOf(document, frame->id()), keep, &document.undoManager());
    return true;
}

} // namespace vorn
