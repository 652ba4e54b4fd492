// The grid's keyboard is exactly its table: every row answers its action,
// Control stands for Command, keypad keys act like their twins, and other
// combinations do nothing.

#include "VornTrevani/TableGrid/TableGridKeyBindings.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace vorn {
namespace {

using A = TableGridAction;

// Checks the shortcut table from two sides through the lookup tableGridAction. This first test
// walks the table itself, so lookup and table must agree and a pair of key and modifiers may
// appear just once. The parameterised test then pins chosen combinations to fixed actions, so a
// changed or dropped binding among them shows up even when the table agrees with itself.
TEST(TableGridKeyBindings, EveryRowAnswersItsActionAndNoKeyIsBoundTwice)
{
    std::set<std::pair<int, int>> seen;
    for (const TableGridKeyBinding& binding : tableGridKeyBindings()) {
        EXPECT_EQ(tableGridAction(binding.key, binding.modifiers), binding.action);
        // The insert reports false in second when the pair is already present, which is how a
        // double binding is caught.
        EXPECT_TRUE(seen.insert({binding.key, binding.modifiers.toInt()}).second) << "key " << binding.key;
    }
}

// An empty action means that the combination must stay unbound.
struct KeyCase {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::optional<A> action;
};

class TableGridKey : public ::testing::TestWithParam<KeyCase> { };

TEST_P(TableGridKey, MapsToItsAction)
{
    EXPECT_EQ(tableGridAction(GetParam().key, GetParam().modifiers), GetParam().action);
}

// The keypad flag does not change the result for Down or Enter, and Shift does not change Return.
// Other modifiers do matter: C copies with Control and does nothing without it. Shift+Tab reaches
// Qt programs as Key_Backtab with Shift still set, hence that row.
INSTANTIATE_TEST_SUITE_P(Keys, TableGridKey,
    ::testing::Values(KeyCase{Qt::Key_Down, Qt::NoModifier, A::moveDown},
        KeyCase{Qt::Key_Down, Qt::KeypadModifier, A::moveDown},
        KeyCase{Qt::Key_Left, Qt::ShiftModifier, A::moveLeftAndModifySelection},
        KeyCase{Qt::Key_Up, Qt::ControlModifier, A::moveToBeginningOfDocument},
        KeyCase{Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier, A::moveToEndOfLineAndModifySelection},
        KeyCase{Qt::Key_Backtab, Qt::ShiftModifier, A::insertBacktab},
        KeyCase{Qt::Key_Enter, Qt::KeypadModifier, A::insertNewline},
        KeyCase{Qt::Key_Return, Qt::ShiftModifier, A::insertNewline},
        KeyCase{Qt::Key_Backspace, Qt::ControlModifier, A::deleteToBeginningOfLine},
        KeyCase{Qt::Key_Delete, Qt::NoModifier, A::deleteSelection},
        KeyCase{Qt::Key_C, Qt::ControlModifier, A::copy},
        KeyCase{Qt::Key_Home, Qt::NoModifier, A::scrollToBeginningOfDocument},
        KeyCase{Qt::Key_G, Qt::ShiftModifier | Qt::ControlModifier, A::findPrevious},
        KeyCase{Qt::Key_C, Qt::NoModifier, std::nullopt},
        KeyCase{Qt::Key_Up, Qt::AltModifier, std::nullopt},
        KeyCase{Qt::Key_Space, Qt::NoModifier, std::nullopt}));

} // namespace
} // namespace vorn
