#include "VornTrevani/ColumnOps/FrameEdits.h"

#include "VornTrevani/Document/DataFrame.h"

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <QPointer>

namespace vorn {

void addTransforms(DataFrame& frame, std::vector<AnyTransform> steps, UndoManager* undoManager,
    const std::optional<std::string>& actionName)
{
    if (steps.empty() || !frame.flowDataFrame())
        return;
    const std::vector<AnyTransform>& current = frame.flowDataFrame()->transforms();
    // Choosing the same single change twice in a row (a menu item clicked
    // again) must not stack a second identical step.
    if (steps.size() == 1 && !current.empty() && current.back() == steps.front())
        return;
    std::vector<AnyTransform> next = current;
    next.insert(next.end(), std::make_move_iterator(steps.begin()), std::make_move_iterator(steps.end()));
    replaceTransforms(frame, std::move(next), undoManager, actionName);
}

void replaceTransforms(DataFrame& frame, std::vector<AnyTransform> steps, UndoManager* undoManager,
    const std::optional<std::string>& actionName)
{
    if (!frame.flowDataFrame())
        return;
    std::vector<AnyTransform> previous = frame.flowDataFrame()->transforms();
    frame.flowDataFrame()->setTransforms(std::move(steps));
    if (!undoManager)
        return;
    QPointer<DataFrame> weak(&frame);
    undoManager->registerUndo(&frame, [weak, previous = std::move(previous), undoManager, actionName] {
        if (weak)
            replaceTransforms(*weak, previous, undoManager, actionName);
    });
    if (actionName)
        undoManager->setActionName(*actionName);
}

} // namespace vorn
