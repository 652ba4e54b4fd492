// The sweep of the chart inspector's keys through the composed application
// on a virtual display (xvfb-run, QT_QPA_PLATFORM=xcb), with the real chart
// page: a CSV's chart of SUM(price) by region with a text on it, one table
// of what the inspector's controls promise a keyboard user — a text field
// and a margin field commit with Return and with Tab (Tab then goes on), the
// font family menu closes with Escape keeping the font it previewed over,
// the font size slider moves a step with each arrow (each step one edit),
// the colour popover's hex field commits with Return and with Tab, the
// gradient editor takes its chosen stop away with Delete and Backspace and
// keeps the last two (a stop chosen by a click on its handle) — each
// pressed where the keyboard is. See KeyboardSweep.h for how a row is read.

#include "InspectorRoadFixture.h"
#include "ChartRoadMain.h"
#include "KeyboardSweep.h"
#include "WindowSystemInput.h"

#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/ChartInspectorViews/ChoiceInputs.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"
#include "VornTrevani/ChartInspectorViews/CommittingSlider.h"
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/ChartInspectorViews/GradientViews.h"
#include "VornTrevani/ChartInspectorViews/HsbColorPickerView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartPanelsViews/BackgroundInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/BarMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/FontSectionView.h"
#include "VornTrevani/ChartPanelsViews/TextItemInspectorPanel.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/ExplorationViews/ExplorationSidebar.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureModel.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureView.h"
#include "VornTrevani/Exploration/ChartElementIds.h"
#include "VornTrevani/Exploration/ExplorationElementSelection.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ControlsViews/CollapsibleSplitView.h"
#include "VornTrevani/ControlsViews/ScopeSegmentedControl.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;
using namespace vorn::chart;

class InspectorKeys : public InspectorRoadFixture {
protected:
    InspectorKeys()
        : InspectorRoadFixture(QStringLiteral("inspector-keys"), 300)
    {
    }

    const Chart& live() const { return *page->controller()->chartCommit().liveChart(); }
    const TextItem* note() const
    {
        const ChartItem* found = findItem(live(), "keys-text");
        return found ? found->as<TextItem>() : nullptr;
    }
    ObservableUndoManager* undo() const { return ObservableUndoManager::forScope(&page->controller()->exploration()); }

    // `id`'s row chosen in the outline, as a click or the arrows choose it,
    // and its panel shown in the inspector.
    template <class Panel>
    Panel* chosen(const std::string& id)
    {
        editing();
        ExplorationStructureView* outline = page->structureView();
        outline->setCurrentIndex(outline->structureModel().indexOfId(id));
        Panel* panel = nullptr;
        processEventsUntil([&] { return (panel = qobject_cast<Panel*>(page->inspectorView()->currentPanel())) && settled(); }, 20000);
        return panel;
    }
    // The panel the inspector shows, when it is `Panel`; else `id` chosen
    // for it.
    template <class Panel>
    Panel* shown(const std::string& id)
    {
        auto* panel = qobject_cast<Panel*>(page->inspectorView()->currentPanel());
        return panel ? panel : chosen<Panel>(id);
    }
    panels::TextItemInspectorPanel* textPanel() { return shown<panels::TextItemInspectorPanel>("keys-text"); }
    panels::BackgroundInspectorPanel* plotAreaPanel() { return shown<panels::BackgroundInspectorPanel>("__background__"); }

    // `control` scrolled into the inspector's view and given the keyboard,
    // as Tab gives it (a field's text then chosen whole).
    void focus(QWidget* control)
    {
        if (!control)
            return;
        for (QWidget* up = control->parentWidget(); up; up = up->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(control);
                break;
            }
        control->setFocus(Qt::TabFocusReason);
        settle();
    }
    // `text` typed over what `field` holds.
    void typeOver(QLineEdit* field, const QString& text)
    {
        focus(field);
        if (!field)
            return;
        field->selectAll();
        type(field, text);
        settle();
    }
    // Undoes the chart's edits until the table's starting point is back.
    void undoToStart()
    {
        closeMenus();
        for (int step = 0; step < 8 && !isAsStarted() && undo() && undo()->canUndo(); ++step) {
            undo()->undo();
            processEventsUntil([&] { return settled(); }, roadTimeoutMs);
        }
    }
    bool isAsStarted() const
    {
        const TextItem* text = note();
        return text && *text == keptNote && live().margin == keptMargin && bars() && bars()->fill == keptFill;
    }
    const BarMark* bars() const
    {
        const ChartItem* found = findItem(live(), barsId);
        return found ? found->as<BarMark>() : nullptr;
    }
    // How many stops the bars' gradient has (none without one).
    size_t barStops() const
    {
        const auto* gradient = bars() ? std::get_if<ColorBinding::Gradient>(&bars()->fill.binding) : nullptr;
        return gradient ? gradient->gradient.stops().size() : 0;
    }

    TextItem keptNote {"keys-text", ItemPosition::relative(Anchor::topLeft, 120, 60), "Note", Font {}};
    EdgeInsets keptMargin;
    std::string barsId;
    ColorBinding keptFill = ColorBinding::constant(Color::srgb(0, 0, 0));
    QString keptUndoName;
};

// Every key of the inspector's controls, each in its state.
TEST_F(InspectorKeys, TheInspectorsFieldsMenusAndSliders)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv()));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    editing();
    {
        Chart chart = live();
        TextItem text = keptNote;
        text.font.size = 14;
        text.zIndex = 51;
        chart.items.push_back(text);
        // The bars filled with a gradient of three stops, one of which a
        // keyboard user can take away.
        const auto mark = firstMarkIndex(chart);
        ASSERT_TRUE(mark);
        barsId = chart.items[*mark].id();
        BarMark* bars = chart.items[*mark].as<BarMark>();
        ASSERT_TRUE(bars);
        bars->fill = ColorBinding::gradient(GradientSpec(GradientType::linear,
            {GradientStop(0, Color::srgb(1, 0, 0)), GradientStop(0.5, Color::srgb(0, 1, 0)), GradientStop(1, Color::srgb(0, 0, 1))}));
        (void)page->controller()->commitChartKeepingRows(chart, QStringLiteral("Add Text"));
        ASSERT_TRUE(processEventsUntil([&] { return note() && barStops() == 3 && settled(); }, roadTimeoutMs));
        keptNote = *note();
        keptMargin = live().margin;
        keptFill = this->bars()->fill;
    }
    ASSERT_TRUE(chosen<panels::TextItemInspectorPanel>("keys-text")) << "the text's panel";
    ASSERT_TRUE(chosen<panels::BackgroundInspectorPanel>("__background__")) << "the plot area's panel";

    const auto inTextPanel = [this](const std::function<QWidget*(panels::TextItemInspectorPanel&)>& control) {
        return [this, control]() -> QWidget* {
            panels::TextItemInspectorPanel* panel = textPanel();
            return panel ? control(*panel) : nullptr;
        };
    };
    const auto textField = inTextPanel([](panels::TextItemInspectorPanel& panel) -> QWidget* {
        return panel.textField() ? panel.textField()->inputTextField() : nullptr;
    });
    const auto sizeSlider = inTextPanel([](panels::TextItemInspectorPanel& panel) -> QWidget* {
        return panel.fontSection() ? panel.fontSection()->sizeSlider() : nullptr;
    });
    const auto familyMenu = inTextPanel([](panels::TextItemInspectorPanel& panel) -> QWidget* {
        return panel.fontSection() ? panel.fontSection()->familySelector() : nullptr;
    });
    const auto leftMargin = [this]() -> QLineEdit* {
        panels::BackgroundInspectorPanel* panel = plotAreaPanel();
        inspector::NumberInputView* input = panel ? panel->marginInput(panels::BackgroundInspectorPanel::Side::left) : nullptr;
        return input ? input->inputTextField() : nullptr;
    };
    // The text's colour popover open (Space on its well), the hex field
    // with the keyboard and "00FF00" typed in it.
    const auto hexTyped = [this, inTextPanel] {
        QWidget* well = inTextPanel([](panels::TextItemInspectorPanel& panel) -> QWidget* {
            return panel.colorWell() ? panel.colorWell()->colorWell() : nullptr;
        })();
        focus(well);
        pressKeys(QKeySequence(Qt::Key_Space));
        auto* button = qobject_cast<inspector::ColorWellButton*>(well);
        inspector::HsbColorPickerView* picker = nullptr;
        processEventsUntil([&] {
            picker = button && button->popoverContent() ? button->popoverContent()->colorPicker() : nullptr;
            return picker && picker->isVisible();
        },
            10000);
        if (picker)
            typeOver(picker->field(0), QStringLiteral("00FF00"));
    };
    // The bars' gradient popover's stop editor, while it shows.
    const auto gradientEditor = [this]() -> inspector::GradientEditorView* {
        auto* panel = qobject_cast<panels::BarMarkInspectorPanel*>(page->inspectorView()->currentPanel());
        inspector::FillSectionView* fill = panel && panel->fillChannel() ? panel->fillChannel()->constantEditor() : nullptr;
        inspector::GradientWellButton* well = fill ? fill->gradientWell() : nullptr;
        inspector::GradientEditorView* editor = well && well->popoverContent() ? well->popoverContent()->gradientEditor() : nullptr;
        return editor && editor->isVisible() ? editor : nullptr;
    };
    // The bars' gradient popover open (Space on its well), its stop editor
    // with the keyboard and the middle stop chosen by the arrows.
    const auto stopChosen = [this, gradientEditor] {
        undoToStart();
        auto* panel = chosen<panels::BarMarkInspectorPanel>(barsId);
        inspector::FillSectionView* fill = panel && panel->fillChannel() ? panel->fillChannel()->constantEditor() : nullptr;
        focus(fill ? fill->gradientWell() : nullptr);
        pressKeys(QKeySequence(Qt::Key_Space));
        inspector::GradientEditorView* editor = nullptr;
        processEventsUntil([&] { return (editor = gradientEditor()) != nullptr; }, 10000);
        if (!editor)
            return;
        focus(editor);
        // Left three times reaches the first stop from wherever the choice
        // is (from none it starts at the last); Right then the middle one.
        for (int step = 0; step < 3; ++step)
            pressKeys(QKeySequence(Qt::Key_Left));
        pressKeys(QKeySequence(Qt::Key_Right));
        settle();
    };
    const auto stopRemoved = [this]() -> QString {
        if (barStops() != 2)
            return QStringLiteral("the bars' gradient has %1 stops").arg(barStops());
        const auto& stops = std::get<ColorBinding::Gradient>(bars()->fill.binding).gradient.stops();
        return stops.front().offset() == 0 && stops.back().offset() == 1 ? QString() : QStringLiteral("another stop went");
    };
    // Two stops left (the middle one taken away by Delete), then the first
    // chosen as the pointer chooses it: a click on its handle, which gives
    // the editor the keyboard. What was not so before the key is the row's
    // answer.
    QString twoStopsNotReady;
    const auto twoStopsFirstChosen = [this, gradientEditor, stopChosen, &twoStopsNotReady] {
        stopChosen();
        pressKeys(QKeySequence(Qt::Key_Delete));
        inspector::GradientEditorView* editor = nullptr;
        processEventsUntil([&] { return barStops() == 2 && (editor = gradientEditor()) && editor->stops().size() == 2 && settled(); }, 10000);
        if (!editor) {
            twoStopsNotReady = QStringLiteral("no stop editor shows with two stops (the bars' gradient has %1)").arg(barStops());
            return;
        }
        const QPoint handle = inspector::GradientStopEditing::handleFrame(editor->stops().front().position, editor->width()).center().toPoint();
        QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, handle);
        settle();
        if (editor->selectedStopIndex() != 0)
            twoStopsNotReady = QStringLiteral("a click on the first handle chose no stop");
        else if (keyboard() != editor)
            twoStopsNotReady = QStringLiteral("after the click %1 has the keyboard").arg(named(keyboard()));
        else
            twoStopsNotReady.clear();
    };
    // Nothing went: the editor shows both stops, the first still chosen and
    // the keyboard still there, and the bars keep both.
    const auto bothStopsKept = [this, gradientEditor, &twoStopsNotReady]() -> QString {
        if (!twoStopsNotReady.isEmpty())
            return twoStopsNotReady;
        inspector::GradientEditorView* editor = gradientEditor();
        if (!editor)
            return QStringLiteral("the stop editor went");
        if (editor->stops().size() != 2)
            return QStringLiteral("the editor shows %1 stops").arg(editor->stops().size());
        if (barStops() != 2)
            return QStringLiteral("the bars' gradient has %1 stops").arg(barStops());
        if (editor->selectedStopIndex() != 0)
            return QStringLiteral("the first stop is no longer chosen");
        return keyboard() == editor ? QString() : QStringLiteral("%1 has the keyboard").arg(named(keyboard()));
    };
    const auto typedInto = [this](const std::function<QWidget*()>& control, const QString& text) {
        return [this, control, text] {
            undoToStart();
            typeOver(qobject_cast<QLineEdit*>(control()), text);
        };
    };
    const auto given = [this](const std::function<QWidget*()>& control) {
        return [this, control] {
            undoToStart();
            keptUndoName = undo() ? undo()->undoActionName() : QString();
            focus(control());
        };
    };
    const auto noteReads = [this](const QString& wanted) {
        return [this, wanted]() -> QString {
            const TextItem* text = note();
            return text && QString::fromStdString(text->text) == wanted ? QString()
                                                                        : QStringLiteral("the text reads \"%1\"").arg(text ? QString::fromStdString(text->text) : QString());
        };
    };
    // What the person sees, then where the keyboard went: on in the
    // inspector (Tab), not in the field left.
    const auto andWentOn = [](std::function<QString()> seen, std::function<QWidget*()> left) {
        return [seen, left]() -> QString {
            if (const QString fault = seen(); !fault.isEmpty())
                return fault;
            QWidget* was = left();
            if (!keyboard() || keyboard() == was)
                return QStringLiteral("%1 keeps the keyboard").arg(named(keyboard()));
            return qobject_cast<QLineEdit*>(keyboard()) || qobject_cast<QAbstractButton*>(keyboard()) || qobject_cast<QAbstractSlider*>(keyboard())
                    || qobject_cast<QComboBox*>(keyboard())
                ? QString()
                : QStringLiteral("Tab went to %1").arg(named(keyboard()));
        };
    };
    const auto leftMarginIs = [this](double wanted) {
        return [this, wanted]() -> QString {
            const EdgeInsets now = live().margin;
            const EdgeInsets was = keptMargin;
            if (now.left != wanted)
                return QStringLiteral("the left margin is %1").arg(now.left);
            return now.top == was.top && now.right == was.right && now.bottom == was.bottom ? QString()
                                                                                             : QStringLiteral("another margin changed");
        };
    };
    const auto sizeMoved = [this](int direction) {
        return [this, direction]() -> QString {
            const TextItem* text = note();
            if (!text)
                return QStringLiteral("no text");
            const double change = text->font.size - keptNote.font.size;
            if (direction > 0 ? change <= 0 : change >= 0)
                return QStringLiteral("the size is %1, was %2").arg(text->font.size).arg(keptNote.font.size);
            // One step, one edit to undo.
            return undo() && undo()->undoActionName() != keptUndoName ? QString() : QStringLiteral("no edit to undo");
        };
    };
    const auto greenText = [this]() -> QString {
        const TextItem* text = note();
        return text && text->color.red < 0.01 && text->color.green > 0.99 && text->color.blue < 0.01
            ? QString()
            : QStringLiteral("the text's colour is %1").arg(text ? QString::fromStdString(text->color.hexString()) : QString());
    };
    const auto tidy = [this] {
        closeMenus();
        for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget()) {
            popup->close();
            settle();
        }
        page->structureView()->setFocus(Qt::OtherFocusReason);
        settle();
        undoToStart();
    };
    const QString textFieldTyped = QStringLiteral("the text's panel, \"Typed\" in its text field");
    const QString marginTyped = QStringLiteral("the plot area's panel, 24 in its Left margin");
    const QString hexField = QStringLiteral("the text's colour popover, 00FF00 in its hex field");
    const QString stopOn = QStringLiteral("the bars' gradient popover, the middle of its three stops chosen in the stop editor");
    const QString twoStops = QStringLiteral("the bars' gradient popover, two stops left, the first chosen by a click on its handle");

    bool menuOpened = false;
    std::vector<KeyRow> rows{
        {QStringLiteral("a text field: Return commits the text"), textFieldTyped, typedInto(textField, QStringLiteral("Typed")), QKeySequence(Qt::Key_Return),
            {}, {}, noteReads(QStringLiteral("Typed")), tidy},
        {QStringLiteral("a text field: Tab commits the text and goes on"), textFieldTyped, typedInto(textField, QStringLiteral("Typed")),
            QKeySequence(Qt::Key_Tab), {}, {}, andWentOn(noteReads(QStringLiteral("Typed")), textField), tidy},
        {QStringLiteral("a margin: Return commits the left margin alone"), marginTyped, typedInto(leftMargin, QStringLiteral("24")), QKeySequence(Qt::Key_Return),
            {}, {}, leftMarginIs(24), tidy},
        {QStringLiteral("a margin: Tab commits the left margin and goes on"), marginTyped, typedInto(leftMargin, QStringLiteral("24")), QKeySequence(Qt::Key_Tab),
            {}, {}, andWentOn(leftMarginIs(24), leftMargin), tidy},
        {QStringLiteral("the font family menu: Escape closes it and keeps the font"),
            QStringLiteral("the text's font family menu open (Alt+Down), the next family highlighted"),
            [&] {
                given(familyMenu)();
                pressKeys(QKeySequence(Qt::ALT | Qt::Key_Down));
                menuOpened = processEventsUntil([&] { return QApplication::activePopupWidget() != nullptr; }, 5000);
                pressKeys(QKeySequence(Qt::Key_Down));
                settle();
            },
            QKeySequence(Qt::Key_Escape), {}, {},
            [this, familyMenu, &menuOpened]() -> QString {
                if (!menuOpened)
                    return QStringLiteral("Alt+Down opened no menu");
                auto* menu = qobject_cast<QComboBox*>(familyMenu());
                if (!menu || (menu->view() && menu->view()->isVisible()))
                    return QStringLiteral("the menu stays open");
                const TextItem* text = note();
                if (!text || text->font != keptNote.font)
                    return QStringLiteral("the font changed to %1").arg(text ? QString::fromStdString(text->font.family) : QString());
                return undo() && undo()->undoActionName() == keptUndoName ? QString() : QStringLiteral("an edit was recorded");
            },
            tidy},
        {QStringLiteral("the font size slider: Right makes the text a step larger"), QStringLiteral("the text's panel, its size slider with the keyboard"),
            given(sizeSlider), QKeySequence(Qt::Key_Right), {}, {}, sizeMoved(+1), tidy},
        {QStringLiteral("the font size slider: Left makes the text a step smaller"), QStringLiteral("the text's panel, its size slider with the keyboard"),
            given(sizeSlider), QKeySequence(Qt::Key_Left), {}, {}, sizeMoved(-1), tidy},
        {QStringLiteral("the colour popover's hex field: Return commits the colour"), hexField,
            [&] {
                undoToStart();
                hexTyped();
            },
            QKeySequence(Qt::Key_Return), {}, {}, greenText, tidy},
        {QStringLiteral("the colour popover's hex field: Tab commits the colour"), hexField,
            [&] {
                undoToStart();
                hexTyped();
            },
            QKeySequence(Qt::Key_Tab), {}, {}, greenText, tidy},
        {QStringLiteral("the gradient editor: Delete takes the chosen stop away"), stopOn, stopChosen, QKeySequence(Qt::Key_Delete), {}, {}, stopRemoved,
            tidy},
        {QStringLiteral("the gradient editor: Backspace takes the chosen stop away"), stopOn, stopChosen, QKeySequence(Qt::Key_Backspace), {}, {},
            stopRemoved, tidy},
        {QStringLiteral("the gradient editor: Delete with two stops keeps both"), twoStops, twoStopsFirstChosen, QKeySequence(Qt::Key_Delete), {}, {},
            bothStopsKept, tidy},
        {QStringLiteral("the gradient editor: Backspace with two stops keeps both"), twoStops, twoStopsFirstChosen, QKeySequence(Qt::Key_Backspace), {},
            {}, bothStopsKept, tidy},
    };
    EXPECT_EQ(lines(runKeyTable(rows, window->menuBar())), "");
    shoot("1-inspector-keys");
    twoStopsFirstChosen();
    shoot("2-gradient-two-stops-first-chosen");
    tidy();
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
