#pragma once
// The shelves make their pills anew on every change of the chart. A pill
// that had the keyboard hands it to its successor: the new pill of the same
// key (its column, its attribute), else the one now at its place, so that a
// keyboard user's next key (Delete, Space, the menu key) still reaches the
// pill they are on. Read which pill has it before the old pills go
// (`pillWithKeyboard`), give it back once the new ones are in
// (`giveKeyboardBack`). Main thread only.

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorn {

template <class Key>
struct PillWithKeyboard {
    Key key;
    size_t place = 0;
};

template <class Pill, class KeyOf>
auto pillWithKeyboard(const std::vector<Pill*>& pills, KeyOf keyOf)
    -> std::optional<PillWithKeyboard<std::decay_t<std::invoke_result_t<KeyOf, const Pill&>>>>
{
    const QWidget* focus = QApplication::focusWidget();
    for (size_t place = 0; focus && place < pills.size(); ++place)
        if (pills[place] == focus || pills[place]->isAncestorOf(focus))
            return PillWithKeyboard<std::decay_t<std::invoke_result_t<KeyOf, const Pill&>>>{keyOf(*pills[place]), place};
    return std::nullopt;
}

// The pill that took the keyboard back (none: nothing had it, or no pill is left).
template <class Pill, class KeyOf, class Key>
Pill* giveKeyboardBack(const std::vector<Pill*>& pills, KeyOf keyOf, const std::optional<PillWithKeyboard<Key>>& had)
{
    if (!had || pills.empty())
        return nullptr;
    const auto same = std::find_if(pills.begin(), pills.end(), [&](const Pill* pill) { return keyOf(*pill) == had->key; });
    Pill* heir = same != pills.end() ? *same : pills[std::min(had->place, pills.size() - 1)];
    // Shown now rather than on the layout's next turn: a hidden pill takes
    // the keyboard only once shown, and a key pressed before reaches nothing.
    heir->show();
    heir->setFocus(Qt::OtherFocusReason);
    return heir;
}

} // namespace vorn
