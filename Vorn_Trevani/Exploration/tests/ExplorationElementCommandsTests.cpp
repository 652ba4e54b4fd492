// What the chart's keys and the Edit menu do to the selected element while
// the chart's elements are edited: which element, and which commands it
// allows.

#include "ChartStructureFixtures.h"

#include "VornTrevani/Exploration/ExplorationElementCommands.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace vorn;

namespace {

// Records each edit as "<command> <id>".
struct Tab {
    // The lambdas below capture this, so a Tab must stay where it was built: a copy's selection
    // and commands would still read and write the first one. They run only when called, which lets
    // a test change chart, editing, clipboardFull or textTool after construction.
    std::optional<chart::Chart> chart = test::structureChart();
    bool editing = true;
    bool clipboardFull = false;
    bool textTool = false;
    std::vector<std::string> edits;
    // Must be declared before commands, since members are initialised in declaration order and
    // commands is built from this selection.
    ExplorationElementSelection selection {[this]() -> const std::optional<chart::Chart>& { return chart; }, sinks()};
    ExplorationElementCommands commands {selection, [this]() -> const std::optional<chart::Chart>& { return chart; },
        [this] { return editing; }, targets()};

    ExplorationElementSelection::Sinks sinks()
    {
        // Only deselectPage is filled in. Selecting an element in these tests therefore runs with
        // the other sinks left at their defaults, and adds nothing to the log.
        ExplorationElementSelection::Sinks s;
        s.deselectPage = [this] { edits.push_back("deselect page"); };
        return s;
    }

    ExplorationElementCommands::Targets targets()
    {
        ExplorationElementCommands::Targets t;
        t.copy = [this](const std::string& id) { edits.push_back("copy " + id); };
        t.duplicate = [this](const std::string& id) { edits.push_back("duplicate " + id); };
        t.remove = [this](const std::string& id) { edits.push_back("delete " + id); };
        t.nudge = [this](const std::string& id, double dx, double dy) {
            // The distances are cut to whole numbers to keep the log readable: a step of -1.0 and
            // 0.0 becomes "-1,0". A fractional step would not show up here.
            edits.push_back("nudge " + id + " " + std::to_string(int(dx)) + "," + std::to_string(int(dy)));
        };
        t.paste = [this] { edits.push_back("paste"); };
        t.canPaste = [this] { return clipboardFull; };
        t.activateTextTool = [this] {
            edits.push_back("text tool on");
            return true;
        };
        t.startAnnotation = [this](ExplorationElementKind kind) {
            // Any kind but the box is logged as "draw other", so a key that starts the wrong shape
            // fails its case.
            edits.push_back(kind == ExplorationElementKind::annotationBox ? "draw box" : "draw other");
            return true;
        };
        t.isTextToolActive = [this] { return textTool; };
        t.endTextTool = [this] { edits.push_back("text tool off"); };
        return t;
    }
};

struct KeyCase {
    const char* name;
    std::optional<std::string> selected; // none: nothing selected
    bool editing;
    bool textTool;
    int key;
    Qt::KeyboardModifiers modifiers;
    // What handleKey must return. A key that finds nothing to act on gives false, which leaves it
    // free for other handlers.
    bool used;
    // The whole log in order, so an empty list also asserts that nothing was done.
    std::vector<std::string> edits;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure. Without it the struct would be dumped as raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class ElementKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(ElementKeys, ActOnTheSelectedElementWhereItAllowsIt)
{
    const KeyCase& c = GetParam();
    Tab tab;
    tab.editing = c.editing;
    tab.textTool = c.textTool;
    // Each id is selected with the same type "item", so the different outcomes for a text, an axis
    // and the background come from the id and the chart, not from the type.
    if (c.selected)
        tab.selection.selectElement(*c.selected, "item");
    EXPECT_EQ(tab.commands.handleKey(c.key, c.modifiers), c.used);
    EXPECT_EQ(tab.edits, c.edits);
}

// An arrow moves by 1, or by 10 with Shift, and y grows downwards: Shift+Down on "text" gives
// 0,10. Escape works from the inside out: an active text tool ends first and the selection is left
// for the next press, and with neither the key is not used. The background can be deselected by
// Escape although no other command accepts it as a target.
INSTANTIATE_TEST_SUITE_P(ExplorationElementCommands, ElementKeys,
    testing::Values(KeyCase {"ArrowNudgesAText", "text", true, false, Qt::Key_Left, Qt::NoModifier, true, {"nudge text -1,0"}},
        KeyCase {"ShiftArrowNudgesTenPoints", "text", true, false, Qt::Key_Down, Qt::ShiftModifier, true, {"nudge text 0,10"}},
        KeyCase {"DeleteKeyDeletesAText", "text", true, false, Qt::Key_Backspace, Qt::NoModifier, true, {"delete text"}},
        KeyCase {"CtrlDDuplicatesAText", "text", true, false, Qt::Key_D, Qt::ControlModifier, true, {"duplicate text"}},
        KeyCase {"AnAxisIsNotNudged", "x-axis", true, false, Qt::Key_Left, Qt::NoModifier, false, {}},
        KeyCase {"AnAxisIsNotDeleted", "x-axis", true, false, Qt::Key_Delete, Qt::NoModifier, false, {}},
        KeyCase {"AnAxisIsNotDuplicated", "x-axis", true, false, Qt::Key_D, Qt::ControlModifier, false, {}},
        KeyCase {"TheBackgroundIsNoTarget", "__background__", true, false, Qt::Key_Delete, Qt::NoModifier, false, {}},
        KeyCase {"NothingSelectedNothingDone", std::nullopt, true, false, Qt::Key_Delete, Qt::NoModifier, false, {}},
        KeyCase {"OutsideEditingNoTarget", "text", false, false, Qt::Key_Delete, Qt::NoModifier, false, {}},
        KeyCase {"EscapeEndsTheSelection", "text", true, false, Qt::Key_Escape, Qt::NoModifier, true, {"deselect page"}},
        KeyCase {"EscapeEndsABackgroundSelection", "__background__", true, false, Qt::Key_Escape, Qt::NoModifier, true,
            {"deselect page"}},
        KeyCase {"EscapeWithoutSelectionIsNotUsed", std::nullopt, true, false, Qt::Key_Escape, Qt::NoModifier, false, {}},
        KeyCase {"TSwitchesTheTextToolOn", "text", true, false, Qt::Key_T, Qt::NoModifier, true, {"text tool on"}},
        KeyCase {"BDrawsABox", std::nullopt, true, false, Qt::Key_B, Qt::ShiftModifier, true, {"draw box"}},
        KeyCase {"CtrlBDrawsNothing", "text", true, false, Qt::Key_B, Qt::ControlModifier, false, {}},
        KeyCase {"EscapeEndsTheTextToolBeforeTheSelection", "text", true, true, Qt::Key_Escape, Qt::NoModifier, true,
            {"text tool off"}},
        KeyCase {"OtherKeysAreNotUsed", "text", true, false, Qt::Key_A, Qt::NoModifier, false, {}}),
    [](const testing::TestParamInfo<KeyCase>& named) { return std::string(named.param.name); });

TEST(ExplorationElementCommands, EscapeClearsTheSharedSelection)
{
    Tab tab;
    tab.selection.selectElement("text", "text");
    // The log cannot show that the selection itself was emptied, so both objects are asked
    // afterwards: commands takes its target from the same selection and must lose it too.
    ASSERT_TRUE(tab.commands.handleKey(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(tab.selection.current());
    EXPECT_FALSE(tab.commands.target());
}

TEST(ExplorationElementCommands, TheEditMenuOffersWhatTheTargetAllows)
{
    struct Case {
        std::optional<std::string> selected;
        bool hasChart;
        bool copy;
        bool duplicate;
        bool remove;
    };
    const Case cases[] = {
        {"text", true, true, true, true},
        {"x-axis", true, false, false, false},
        {"bar::labels", true, false, false, true}, // a mark's labels go, the mark stays
        {"__background__", true, false, false, false},
        {std::nullopt, true, false, false, false},
        {"text", false, false, false, false}, // before the first chart
    };
    for (const Case& c : cases) {
        Tab tab;
        // The chart goes before anything is selected. The commands look it up on each call, so
        // they see it missing although they were built while it was there.
        if (!c.hasChart)
            tab.chart.reset();
        if (c.selected)
            tab.selection.selectElement(*c.selected, "item");
        // The loop reuses the same three checks for each row, so the label is what tells the
        // failing row apart, including "text" with and without a chart.
        const std::string label = c.selected.value_or("nothing") + (c.hasChart ? "" : " without chart");
        EXPECT_EQ(tab.commands.canPerform(ElementCommand::copy), c.copy) << label;
        EXPECT_EQ(tab.commands.canPerform(ElementCommand::duplicate), c.duplicate) << label;
        EXPECT_EQ(tab.commands.canPerform(ElementCommand::delete_), c.remove) << label;
    }
}

TEST(ExplorationElementCommands, PasteNeedsNoTargetAndTheOutlineActsOnItsRow)
{
    Tab tab;
    // Paste depends on canPaste and not on a selection. The same Tab answers no, then yes once the
    // flag changes, so the answer must not be cached.
    EXPECT_FALSE(tab.commands.canPerform(ElementCommand::paste));
    tab.clipboardFull = true;
    EXPECT_TRUE(tab.commands.canPerform(ElementCommand::paste));
    tab.commands.perform(ElementCommand::paste);
    tab.commands.perform(ElementCommand::delete_); // nothing selected
    // performOn takes its id from the caller, so the legend is copied while nothing is selected.
    // Without an id it does nothing.
    tab.commands.performOn(ElementCommand::copy, std::string("legend"));
    tab.commands.performOn(ElementCommand::delete_, std::nullopt);
    tab.selection.selectElement("text", "text");
    tab.commands.perform(ElementCommand::duplicate);
    // Five commands were given and three edits are logged: the two deletes without a target left
    // no trace.
    EXPECT_EQ(tab.edits, (std::vector<std::string> {"paste", "copy legend", "duplicate text"}));
}

} // namespace
