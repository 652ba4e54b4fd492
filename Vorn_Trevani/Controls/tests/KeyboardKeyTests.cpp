/*
 * Checks the mapping from a Qt key code and its modifiers to a KeyboardKey, one table row per
 * rule, and then pins the numeric positions of two enumerators. The modifiers are part of the
 * input because the key code alone does not settle the result.
 */
#include "VornTrevani/Controls/KeyboardKey.h"

#include <gtest/gtest.h>

#include <string>

namespace vorn {
namespace {

struct KeyCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    KeyboardKey expected;
};

class KeyboardKeyTest : public ::testing::TestWithParam<KeyCase> {};

// Each row runs as a test of its own, named by the row, so the names must stay unique and free of
// blanks.
TEST_P(KeyboardKeyTest, QtKeysGiveThePhysicalKey)
{
    EXPECT_EQ(keyboardKey(GetParam().key, GetParam().modifiers), GetParam().expected);
}

// Qt reports the shifted symbol, so Exclam must lead back to the key for one, Plus to equal and
// AsciiTilde to grave. The keypad modifier separates Key_5 on the keypad, which is unmapped, from
// the same code in the digit row. Keys without a case, such as F21, give unmapped instead of a
// neighbouring key.
INSTANTIATE_TEST_SUITE_P(Keys, KeyboardKeyTest,
    ::testing::Values(KeyCase { "Return", Qt::Key_Return, {}, KeyboardKey::returnKey },
        KeyCase { "KeypadEnterIsNotReturn", Qt::Key_Enter, Qt::KeypadModifier, KeyboardKey::keypadEnter },
        KeyCase { "KeypadDigitIsUnmapped", Qt::Key_5, Qt::KeypadModifier, KeyboardKey::unmapped },
        KeyCase { "Digit", Qt::Key_5, {}, KeyboardKey::five },
        KeyCase { "ShiftedDigit", Qt::Key_Exclam, Qt::ShiftModifier, KeyboardKey::one },
        KeyCase { "LetterFirst", Qt::Key_A, {}, KeyboardKey::a },
        KeyCase { "LetterLast", Qt::Key_Z, Qt::ControlModifier, KeyboardKey::z },
        KeyCase { "Backspace", Qt::Key_Backspace, {}, KeyboardKey::delete_ },
        KeyCase { "ForwardDelete", Qt::Key_Delete, {}, KeyboardKey::forwardDelete },
        KeyCase { "Escape", Qt::Key_Escape, {}, KeyboardKey::escape },
        KeyCase { "Backtab", Qt::Key_Backtab, Qt::ShiftModifier, KeyboardKey::tab },
        KeyCase { "F20", Qt::Key_F20, {}, KeyboardKey::f20 },
        KeyCase { "F21HasNoCase", Qt::Key_F21, {}, KeyboardKey::unmapped },
        KeyCase { "PlusIsEqual", Qt::Key_Plus, Qt::ShiftModifier, KeyboardKey::equal },
        KeyCase { "Tilde", Qt::Key_AsciiTilde, Qt::ShiftModifier, KeyboardKey::grave },
        KeyCase { "Super", Qt::Key_Meta, {}, KeyboardKey::command },
        KeyCase { "VolumeUp", Qt::Key_VolumeUp, {}, KeyboardKey::unmapped },
        KeyCase { "Help", Qt::Key_Help, {}, KeyboardKey::unmapped }),
    [](const ::testing::TestParamInfo<KeyCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(KeyboardKey, TheCasesKeepTheirOrderWithUnmappedLast)
{
    // Counting from 0, a last value of 92 means 93 cases; inserting one before it shifts the
    // number and fails here.
    EXPECT_EQ(static_cast<int>(KeyboardKey::unmapped), 92) << "93 keys";
    EXPECT_EQ(static_cast<int>(KeyboardKey::upArrow), 10);
}

} // namespace
} // namespace vorn
