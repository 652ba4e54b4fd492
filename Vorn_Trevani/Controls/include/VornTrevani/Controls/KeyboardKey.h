#pragma once
// The identity of a key, as key handlers compare it: which physical key of
// an ANSI keyboard was pressed, whatever the modifiers made of its text.
//
// Read from Qt's key and modifiers (the window system's own key codes are
// not portable): the shifted symbols of an ANSI layout give their key ("+"
// is `equal`), the numeric keypad gives `keypadEnter` for Enter and
// `unmapped` for its other keys, and Return is never the keypad's Enter. Qt
// does not tell left from right modifiers, so the right-hand cases and
// `function` are never produced here; they exist for the handlers that
// name them.

#include <QtCore/qnamespace.h>

namespace vorn {

enum class KeyboardKey {
    shift, rightShift, control, rightControl, option, rightOption, command, rightCommand, capsLock, function,
    upArrow, downArrow, leftArrow, rightArrow, home, end, pageUp, pageDown, forwardDelete, delete_,
    returnKey, keypadEnter, tab, escape, space,
    f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12, f13, f14, f15, f16, f17, f18, f19, f20,
    zero, one, two, three, four, five, six, seven, eight, nine,
    a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w, x, y, z,
    equal, minus, semicolon, quote, comma, period, slash, backslash, leftBracket, rightBracket, grave,
    unmapped,
};

// Never fails: a key with no case gives `unmapped`.
[[nodiscard]] KeyboardKey keyboardKey(int qtKey, Qt::KeyboardModifiers modifiers = {});

} // namespace vorn
