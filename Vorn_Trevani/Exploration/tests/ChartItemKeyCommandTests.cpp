// The keys that nudge, delete and duplicate the chart's selected item, and
// those that start placing an annotation.

#include "VornTrevani/Exploration/ChartItemKeyCommand.h"

#include <gtest/gtest.h>

using namespace vorn;

TEST(ChartItemKeyCommand, ArrowsNudgeDeleteKeysDeleteCtrlDDuplicates)
{
    // An empty command means the key is not one of these and is left to others.
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<ChartItemKeyCommand> command;
    };
    // Shift makes a nudge ten times as long, and y grows downwards, so Up is -1. The keypad flag
    // has to be ignored because Qt sets it for ordinary arrow keys on macOS. Ctrl cancels arrows
    // and deletion but is required for D, where Shift may join it and Alt may not.
    const Case cases[] = {
        {Qt::Key_Right, Qt::NoModifier, ChartItemNudge {1, 0}},
        {Qt::Key_Right, Qt::ShiftModifier, ChartItemNudge {10, 0}},
        {Qt::Key_Up, Qt::KeypadModifier, ChartItemNudge {0, -1}},
        {Qt::Key_Down, Qt::NoModifier, ChartItemNudge {0, 1}},
        {Qt::Key_Right, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Delete, Qt::NoModifier, ChartItemDelete {}},
        {Qt::Key_Backspace, Qt::NoModifier, ChartItemDelete {}},
        {Qt::Key_Delete, Qt::ControlModifier, std::nullopt},
        {Qt::Key_D, Qt::ControlModifier, ChartItemDuplicate {}},
        {Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier, ChartItemDuplicate {}},
        {Qt::Key_D, Qt::ControlModifier | Qt::AltModifier, std::nullopt},
        {Qt::Key_D, Qt::NoModifier, std::nullopt},
        {Qt::Key_A, Qt::NoModifier, std::nullopt},
    };
    // The modifiers are printed as a number so that a failing row can be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(chartItemKeyCommand(c.key, c.modifiers), c.command) << c.key << " " << int(c.modifiers);
}

TEST(ChartItemKeyCommand, BLAndRStartAnAnnotationOnlyWithoutAChord)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<ExplorationElementKind> kind;
    };
    // Shift alone does not count as a chord, so a capital letter works as well; Ctrl, Alt or Meta
    // each stop the key from starting an annotation.
    const Case cases[] = {
        {Qt::Key_B, Qt::NoModifier, ExplorationElementKind::annotationBox},
        {Qt::Key_L, Qt::NoModifier, ExplorationElementKind::annotationLine},
        {Qt::Key_R, Qt::ShiftModifier, ExplorationElementKind::annotationRange},
        {Qt::Key_B, Qt::ControlModifier, std::nullopt}, // the window's own shortcuts
        {Qt::Key_L, Qt::AltModifier, std::nullopt},
        {Qt::Key_R, Qt::MetaModifier, std::nullopt},
        {Qt::Key_P, Qt::NoModifier, std::nullopt},
        {Qt::Key_T, Qt::NoModifier, std::nullopt}, // the text tool, not an annotation
    };
    // Placing an annotation is a separate function from the item commands above, so a caller has
    // to ask both about a key.
    for (const Case& c : cases)
        EXPECT_EQ(chartAnnotationKeyKind(c.key, c.modifiers), c.kind) << c.key << " " << int(c.modifiers);
}

TEST(ChartItemKeyCommand, TAndEscapeWorkTheToolsWithShiftButNoChord)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::optional<ChartToolKey> tool;
    };
    // B belongs to the annotation keys and must give nothing here, so that one press is not
    // claimed by two functions.
    const Case cases[] = {
        {Qt::Key_T, Qt::NoModifier, ChartToolKey::textTool},
        {Qt::Key_T, Qt::ShiftModifier, ChartToolKey::textTool},
        {Qt::Key_T, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Escape, Qt::NoModifier, ChartToolKey::escape},
        {Qt::Key_Escape, Qt::ShiftModifier, ChartToolKey::escape},
        {Qt::Key_Escape, Qt::AltModifier, std::nullopt},
        {Qt::Key_B, Qt::NoModifier, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chartToolKey(c.key, c.modifiers), c.tool) << c.key << " " << int(c.modifiers);
}
