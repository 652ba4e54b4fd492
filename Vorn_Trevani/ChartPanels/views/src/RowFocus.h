#pragma once
// Keeping the keyboard focus on the same row while a panel builds its rows
// again (after a commit, an undo or a redo). Private to the panels.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace vorn::panels {

// The controls under the contents that take focus from the keyboard, in the
// order they were built — the same order in every rebuild. Hidden ones do
// not count: a pop-up a row once opened (a format's) stays among the
// children, hidden, and its controls change with what it shows.
inline std::vector<QWidget*> keyboardControls(const std::vector<QPointer<QWidget>>& contents)
{
    std::vector<QWidget*> controls;
    for (const auto& content : contents)
        if (content)
            for (QWidget* widget : content->findChildren<QWidget*>())
                if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(content))
                    controls.push_back(widget);
    return controls;
}

// The place of the focused control among them; none when the focus is elsewhere.
inline std::optional<size_t> focusedControl(const std::vector<QPointer<QWidget>>& contents)
{
    const auto controls = keyboardControls(contents);
    const auto found = std::find(controls.begin(), controls.end(), QApplication::focusWidget());
    if (found == controls.end())
        return std::nullopt;
    return size_t(found - controls.begin());
}

// The focus goes to the control at that place of the new contents once the
// event that rebuilt them has returned: a rebuild may run inside the old
// row's end of edit, while the focus is still moving on from it. Called
// after the new rows are in place; when the focus has gone elsewhere by
// then (the user clicked another control), it stays there.
inline void restoreFocus(std::vector<QPointer<QWidget>> contents, std::optional<size_t> place)
{
    if (!place || contents.empty() || !contents.front())
        return;
    const QPointer<QWidget> landed(QApplication::focusWidget());
    QWidget* context = contents.front();
    QTimer::singleShot(0, context, [contents = std::move(contents), place = *place, landed] {
        if (QWidget* now = QApplication::focusWidget(); now && now != landed)
            return;
        const auto controls = keyboardControls(contents);
        if (place < controls.size())
            controls[place]->setFocus(Qt::TabFocusReason);
    });
}

} // namespace vorn::panels
