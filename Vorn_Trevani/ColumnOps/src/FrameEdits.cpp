#include "VornTrevani/ColumnOps/FrameEdits.h"

#include "VornTrevani/ColumnOps/StepKindTexts.h"

#include "VornTrevani/Document/DataFrame.h"

#include <VornCore/Foundation/UndoManager.h>
#include <VornCore/Frame/FlowDataFrame.h>

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace vorn {

namespace {

// What the Edit menu calls a change of one kind of step (its row of the
// step kinds' texts).
QString stepActionName(TransformType type)
{
    return QCoreApplication::translate("vorn::FrameEdits", stepKindTexts(type).actionName);
}

// The name of going from `before` to `after`: the kind of the first step
// added, replaced or removed.
std::string changeName(const std::vector<AnyTransform>& before, const std::vector<AnyTransform>& after)
{
    const auto differs = std::mismatch(before.begin(), before.end(), after.begin(), after.end(),
        [](const AnyTransform& a, const AnyTransform& b) { return a.id() == b.id() && a == b; });
    const AnyTransform* changed = differs.second != after.end() ? &*differs.second
        : differs.first != before.end()                         ? &*differs.first
                                                                : nullptr;
    return changed ? stepActionName(changed->transformType()).toStdString() : std::string();
}

} // namespace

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
    undoManager->registerUndo(&frame, [weak, previous, undoManager, actionName] {
        if (weak)
            replaceTransforms(*weak, previous, undoManager, actionName);
    });
    // Unnamed, the change is named by its step, never a bare Undo (a caller
    // that names its group names it after this).
    const std::string name = actionName ? *actionName : changeName(previous, frame.flowDataFrame()->transforms());
    if (!name.empty())
        undoManager->setActionName(name);
}

} // namespace vorn
