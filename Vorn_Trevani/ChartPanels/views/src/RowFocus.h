#pragma once
// Keeping the keyboard focus on the same row while a panel builds its rows
// again (after a commit, an undo or a redo). Private to the panels.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace vorn::panels {

// The controls under the contents that take focus from the keyboard, in the
// order they were built — the same order in every rebuild.
inline std::vector<QWidget*> keyboardControls(const std::vector<QPointer<QWidget>>& contents)
{
    std::vector<QWidget*> controls;
    for (const auto& content : contents)
        if (content)
            for (QWidget* widget : content->findChildren<QWidget*>())
                if (widget->focusPolicy() & Qt::TabFocus)
                    controls.push_back(widget);
    return controls;
}

// Which of the controls has the focus now; −1 for none.
inline int focusedControl(const std::vector<QPointer<QWidget>>& contents)
{
    const auto controls = keyboardControls(contents);
    const auto found = std::find(controls.begin(), controls.end(), QApplication::focusWidget());
    return found == controls.end() ? -1 : int(found - controls.begin());
}

// The focus put on the control at `index` of the new contents once the
// current turn has returned (a rebuild may run inside the old row's end of
// edit, while the focus is moving on).
inline void restoreFocus(QObject* context, std::vector<QPointer<QWidget>> contents, int index)
{
    if (index < 0)
        return;
    QTimer::singleShot(0, context, [contents = std::move(contents), index] {
        const auto controls = keyboardControls(contents);
        if (size_t(index) < controls.size())
            controls[size_t(index)]->setFocus(Qt::TabFocusReason);
    });
}

} // namespace vorn::panels
