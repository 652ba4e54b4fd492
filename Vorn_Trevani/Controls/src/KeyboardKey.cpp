/*
 * Translates a Qt key code and its modifiers into a KeyboardKey. Letters, digits and function keys
 * are converted by offset, the rest by a switch, and whatever is left becomes unmapped. Qt reports
 * the character produced, so shifted symbols are led back to the key that types them on an ANSI
 * layout.
 */
#include "VornTrevani/Controls/KeyboardKey.h"

namespace vorn {

KeyboardKey keyboardKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    using K = KeyboardKey;
    // This must come before the keypad test: Qt reports the keypad's Enter with KeypadModifier
    // set, so the next check would otherwise turn it into unmapped.
    if (qtKey == Qt::Key_Enter)
        return K::keypadEnter;
    // Keypad digits and operators have no case of their own.
    if (modifiers.testFlag(Qt::KeypadModifier))
        return K::unmapped;
    // The offset works only while KeyboardKey lists a to z without gaps and in order; Key_C, for
    // example, is K::a + 2. The digit and function key ranges below rely on the same rule for zero
    // to nine and f1 to f20.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<K>(static_cast<int>(K::a) + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<K>(static_cast<int>(K::zero) + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F20)
        return static_cast<K>(static_cast<int>(K::f1) + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Shift: return K::shift;
    case Qt::Key_Control: return K::control;
    case Qt::Key_Alt: return K::option;
    case Qt::Key_Meta: return K::command;
    case Qt::Key_CapsLock: return K::capsLock;
    case Qt::Key_Up: return K::upArrow;
    case Qt::Key_Down: return K::downArrow;
    case Qt::Key_Left: return K::leftArrow;
    case Qt::Key_Right: return K::rightArrow;
    case Qt::Key_Home: return K::home;
    case Qt::Key_End: return K::end;
    case Qt::Key_PageUp: return K::pageUp;
    case Qt::Key_PageDown: return K::pageDown;
    case Qt::Key_Delete: return K::forwardDelete;
    case Qt::Key_Backspace: return K::delete_;
    case Qt::Key_Return: return K::returnKey;
    // Qt sends Key_Backtab for Shift+Tab, so both codes mean the same physical key.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return K::tab;
    case Qt::Key_Escape: return K::escape;
    case Qt::Key_Space: return K::space;
    // The shifted digits of an ANSI layout.
    case Qt::Key_ParenRight: return K::zero;
    case Qt::Key_Exclam: return K::one;
    case Qt::Key_At: return K::two;
    case Qt::Key_NumberSign: return K::three;
    case Qt::Key_Dollar: return K::four;
    case Qt::Key_Percent: return K::five;
    case Qt::Key_AsciiCircum: return K::six;
    case Qt::Key_Ampersand: return K::seven;
    case Qt::Key_Asterisk: return K::eight;
    case Qt::Key_ParenLeft: return K::nine;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return K::equal;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return K::minus;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return K::semicolon;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return K::quote;
    case Qt::Key_Comma:
    case Qt::Key_Less: return K::comma;
    case Qt::Key_Period:
    case Qt::Key_Greater: return K::period;
    case Qt::Key_Slash:
    case Qt::Key_Question: return K::slash;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return K::backslash;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return K::leftBracket;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return K::rightBracket;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return K::grave;
    default: return K::unmapped;
    }
}

} // namespace vorn
