// The Tab chains of the chart tab's inspector panels and of the canvas,
// through the composed application on a virtual display (xvfb-run,
// QT_QPA_PLATFORM=xcb; its own main registers the chart page's schemes, as
// the application's does): a CSV's chart of SUM(price) by region with a
// legend, a text, a band, a box, a rectangle and a picture on it, each
// element whose panel differs chosen in the Structure outline in turn and
// its panel's chain walked; then the project's canvas with its card, and
// with two cards. Each walk starts where a person lands
// and reads the focus from the screen (each stop drawn focused, every
// control reached, Shift+Tab the reverse). See KeyboardSweep.h for how a
// walk is read.

#include "InspectorRoadFixture.h"
#include "ChartRoadMain.h"
#include "KeyboardSweep.h"
#include "RoadFixture.h"
#include "WindowSystemInput.h"

#include "VornTrevani/Assets/DocumentAssetStore.h"
#include "VornTrevani/CanvasViews/CanvasElementItem.h"
#include "VornTrevani/CanvasViews/CanvasViewController.h"
#include "VornTrevani/CanvasViews/ZoomControls.h"
#include "VornTrevani/ChartInspectorViews/SegmentedControl.h"
#include "VornTrevani/ChartPanelsViews/AnnotationComponentInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AnnotationItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AnnotationLabelInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AxisItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/AxisPartInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/BackgroundInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/BarMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/CellMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/ColorChannelSectionView.h"
#include "VornTrevani/ChartPanelsViews/DataBackedFillSectionView.h"
#include "VornTrevani/ChartPanelsViews/GridInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/ImageItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LegendItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LegendPartInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/RectItemInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/TextItemInspectorPanel.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/ColorPaletteInput.h"
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/ChartInspectorViews/GradientViews.h"
#include "VornTrevani/ChartPanelsViews/AreaMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/LineMarkInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/MarkLabelsInspectorPanel.h"
#include "VornTrevani/ChartPanelsViews/PointMarkInspectorPanel.h"
#include "VornTrevani/ChartInspectorViews/NumberComboInputView.h"
#include "VornTrevani/ChartPanelsViews/FontSectionView.h"
#include "VornTrevani/Exploration/ExplorationMark.h"
#include "VornTrevani/ExplorationViews/ExplorationSidebar.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureModel.h"
#include "VornTrevani/ExplorationViews/ExplorationStructureView.h"
#include "VornTrevani/TableGridViews/TableGrid.h"
#include "VornTrevani/Tabs/DocumentTabBarAdapter.h"
#include "VornTrevani/Tabs/DocumentTabBarManager.h"

#include <ChartSpec/Items/AnnotationItem.h>
#include <ChartSpec/Items/CellMark.h>
#include <ChartSpec/Items/ImageItem.h>

#include <QBuffer>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace vorn {
namespace {

using namespace vorn::test;
using namespace vorn::test::sweep;

class InspectorTabChains : public InspectorRoadFixture {
protected:
    InspectorTabChains()
        : InspectorRoadFixture(QStringLiteral("inspector-tab-chains"), 300)
    {
    }

    const chart::Chart& live() const { return *page->controller()->chartCommit().liveChart(); }
    QScrollArea* panels() const { return page->inspectorView()->findChild<QScrollArea*>(QStringLiteral("ExplorationInspectorPanels")); }

    // The Structure scope with the inspector shown, `id`'s row chosen in
    // the outline as a click or the arrows choose it: true once a panel of
    // `Panel` shows it.
    template <class Panel>
    bool choose(const std::string& id)
    {
        editing();
        ExplorationStructureView* outline = page->structureView();
        const QModelIndex index = outline->structureModel().indexOfId(id);
        if (!index.isValid())
            return false;
        if (index.parent().isValid())
            outline->expand(index.parent());
        outline->setCurrentIndex(index);
        outline->setFocus(Qt::OtherFocusReason);
        const bool shown = processEventsUntil(
            [&] { return qobject_cast<Panel*>(page->inspectorView()->currentPanel()) && panels() && panels()->isVisible() && settled(); },
            20000);
        settle(10);
        return shown;
    }

    // The keyboard on the canvas itself, as a click on its background leaves it.
    static void onTheCanvas(CanvasView* canvas)
    {
        canvas->scene()->setFocusItem(nullptr);
        canvas->setFocus(Qt::OtherFocusReason);
        settle(3);
    }

    // Tab (forward) or Shift+Tab pressed from where the keyboard is along a
    // card whose content is `cardWindow`, until a stop keeps the key (its
    // grid, which keeps Tab for its cells): each stop added to `reached`.
    // Faults: a stop left that showed no focus, a press that leaves the
    // card or goes round it.
    static QStringList walkTheCard(CanvasView* canvas, QWidget* cardWindow, bool forward, QList<QWidget*>& reached)
    {
        QStringList faults;
        for (int step = 0; step < 60; ++step) {
            QWidget* from = focusedControl();
            const QImage before = from != canvas ? shownAround(from) : QImage();
            QTest::keyClick(keyboard(), forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            settle(3);
            QWidget* to = focusedControl();
            if (to == from)
                return faults;
            if (from != canvas && clearlyDifferentPixels(before, shownAround(from)) < 6)
                faults << QStringLiteral("%1 shows no focus").arg(named(from));
            if (keyboard() != canvas || !cardWindow->isAncestorOf(to)) {
                faults << QStringLiteral("%1 leaves the card for %2").arg(forward ? u"Tab" : u"Shift+Tab", named(to));
                return faults;
            }
            if (reached.contains(to) && !qobject_cast<TableGrid*>(to)) {
                faults << QStringLiteral("%1 goes round the card to %2").arg(forward ? u"Tab" : u"Shift+Tab", named(to));
                return faults;
            }
            reached << to;
        }
        faults << QStringLiteral("%1 never ends in the card").arg(forward ? u"Tab" : u"Shift+Tab");
        return faults;
    }

    // Every control of the card whose content is `cardWindow` that Tab
    // stops at and is not in `reached`.
    static QStringList notReached(QWidget* cardWindow, const QList<QWidget*>& reached)
    {
        QStringList faults;
        for (QWidget* each : cardWindow->findChildren<QWidget*>())
            if (vorn::test::detail::takesTab(each, cardWindow) && !reached.contains(each))
                faults << QStringLiteral("%1 is never reached by Tab").arg(named(each));
        return faults;
    }
};

// Each element whose inspector panel differs, chosen in the outline: Tab
// from the outline into its panel, then the panel's chain walked round the
// window, the panel's every control reached and drawn focused.
TEST_F(InspectorTabChains, EveryInspectorPanelsTabChain)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv(), QSize(1500, 1000)));
    ASSERT_NO_FATAL_FAILURE(newChart(2));
    ASSERT_NO_FATAL_FAILURE(drawPriceByRegion());
    const auto mark = firstMarkIndex(live());
    ASSERT_TRUE(mark);
    const std::string barsId = live().items[*mark].id();
    std::string axisId;
    for (const chart::ChartItem& each : live().items)
        if (const auto* axis = each.as<chart::AxisItem>(); axis && axis->axisEdge == chart::AxisEdge::left)
            axisId = axis->id();
    ASSERT_FALSE(axisId.empty()) << "the value axis is at the left";
    // A picture in the document's assets, as a document holding one loads.
    std::string pictureAsset;
    {
        QImage picture(120, 60, QImage::Format_ARGB32);
        picture.fill(QColor(40, 160, 90));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        DocumentAssetStore* assets = assetStore(*document);
        ASSERT_TRUE(assets);
        pictureAsset = DocumentAsset::sha256Hex(png);
        assets->store(DocumentAsset{pictureAsset, png, "image/png", 120, 60});
    }
    {
        chart::Chart chart = live();
        chart::LegendItem legend("chains-legend", chart::LegendSource{barsId});
        legend.title = "Regions";
        chart.items.emplace_back(legend);
        chart::TextItem text("chains-text", chart::ItemPosition::relative(chart::Anchor::topLeft, 120, 60), "Note", chart::Font{});
        text.zIndex = 51;
        chart.items.emplace_back(text);
        chart.items.emplace_back(chart::AnnotationItem::range("chains-band", chart::AnnotationAxis::y, chart::AnnotationAnchorValue::number(300),
            chart::AnnotationAnchorValue::number(600), chart::AnnotationLineStyle{},
            chart::AnnotationAreaStyle{chart::Color::srgb(0.9, 0.6, 0.1), 0.2}, std::string("Target"), {}));
        chart.items[*mark].as<chart::BarMark>()->label = chart::MarkLabel{chart::TextBinding::field("price", chart::TickFormat::automatic()),
            chart::LabelPlacement{chart::Anchor::top, true, 0, -4}};
        chart::RectItem rect("chains-rect", chart::ItemPosition::absolute(120, 80),
            chart::MarkStyle(chart::FillStyle::solid(chart::Color::srgb(0.2, 0.5, 0.9)), std::nullopt, chart::CornerRadii::zero(), std::nullopt, 0.6));
        rect.size = chart::ItemSize::fixed(160, 90);
        chart.items.emplace_back(rect);
        chart::ImageItem picture("chains-image", chart::ItemPosition::absolute(520, 140), pictureAsset, 120, 60);
        picture.size = chart::ItemSize::fixed(120, 60);
        picture.zIndex = 52;
        chart.items.emplace_back(picture);
        chart.items.emplace_back(chart::AnnotationItem::box("chains-box", chart::AnnotationAnchorValue::category("south"),
            chart::AnnotationAnchorValue::category("east"), chart::AnnotationAnchorValue::number(200), chart::AnnotationAnchorValue::number(400),
            chart::AnnotationLineStyle{}, chart::AnnotationAreaStyle{chart::Color::srgb(0.2, 0.7, 0.4), 0.2}, std::string("Focus"), {}));
        ASSERT_TRUE(page->controller()->commitChartKeepingRows(chart, QStringLiteral("Add Items")));
        ASSERT_TRUE(processEventsUntil([&] { return settled(); }, roadTimeoutMs));
    }
    // The bars filled with `fill`, as a chart holding it loads.
    const auto barsFilled = [&](chart::ColorBinding fill) {
        chart::Chart chart = live();
        chart.items[*mark].as<chart::BarMark>()->fill = std::move(fill);
        return page->controller()->commitChartKeepingRows(chart, QStringLiteral("Change Fill")) && processEventsUntil([&] { return settled(); }, roadTimeoutMs);
    };
    // The chart's mark drawn as another kind over the same columns (as a
    // chart holding it loads), its panel then shown.
    const auto markAs = [&]<class Mark, class Panel>(const std::string& id) {
        chart::Chart chart = live();
        const chart::BarMark* bars = chart.items[*mark].as<chart::BarMark>();
        if (bars && bars->x) {
            Mark other(id, *bars->x, bars->y);
            chart.items[*mark] = chart::ChartItem(other);
        } else if (const auto* line = chart.items[*mark].as<chart::LineMark>()) {
            chart.items[*mark] = chart::ChartItem(Mark(id, line->x, line->y));
        } else if (const auto* points = chart.items[*mark].as<chart::PointMark>()) {
            chart.items[*mark] = chart::ChartItem(Mark(id, points->x, points->y));
        } else if (const auto* area = chart.items[*mark].as<chart::AreaMark>()) {
            chart.items[*mark] = chart::ChartItem(Mark(id, area->x, area->y));
        }
        return page->controller()->commitChartKeepingRows(chart, QStringLiteral("Change Mark"))
            && processEventsUntil([&] { return settled(); }, roadTimeoutMs) && choose<Panel>(id);
    };
    // The bars' panel shown once the section for their fill shows.
    const auto barsShowing = [&](const std::function<bool(panels::BarMarkInspectorPanel&)>& section) {
        if (!choose<panels::BarMarkInspectorPanel>(barsId))
            return false;
        auto* panel = qobject_cast<panels::BarMarkInspectorPanel*>(page->inspectorView()->currentPanel());
        return processEventsUntil([&] { return panel->fillChannel() && section(*panel); }, 10000);
    };

    // A segmented control is one stop, as a radio group: the arrows go
    // along its segments, both ways, and reach the ones Tab passes by.
    const auto segmentsByArrows = [](const QString& name, QWidget* root, QStringList& faults) {
        TabChainRules rules;
        for (inspector::SegmentedControl* control : root->findChildren<inspector::SegmentedControl*>()) {
            if (!control->isVisibleTo(root->window()) || !control->isEnabled())
                continue;
            QToolButton* landing = nullptr;
            for (int index = 0; index < control->count() && !landing; ++index)
                if (control->segment(index)->focusPolicy() & Qt::TabFocus)
                    landing = control->segment(index);
            if (!landing) {
                faults << QStringLiteral("%1: Tab lands on no segment of %2").arg(name, named(control->segment(0)));
                continue;
            }
            landing->setFocus(Qt::TabFocusReason);
            settle();
            for (const auto& [arrow, wanted] : {std::pair{Qt::Key_Right, control->count() - 1}, std::pair{Qt::Key_Left, 0}}) {
                for (int presses = 1; presses < control->count(); ++presses)
                    pressKeys(QKeySequence(arrow));
                settle();
                if (keyboard() != control->segment(wanted))
                    faults << QStringLiteral("%1: the arrows do not reach %2 (%3 has the keyboard)").arg(name, named(control->segment(wanted)), named(keyboard()));
            }
            // The segment Tab lands on is the one it was on: the first, now.
            for (int index = 0; index < control->count(); ++index)
                if (!(control->segment(index)->focusPolicy() & Qt::TabFocus))
                    rules.reachedOtherwise << control->segment(index);
        }
        return rules;
    };
    // A well's popover, opened with Space on the well: its chain walked from
    // where the keyboard lands, then Escape closes it with the keyboard back
    // on the well.
    const auto popoverChain = [this, segmentsByArrows](const QString& name, QWidget* well, const std::function<QWidget*()>& content) -> QString {
        if (!well)
            return QStringLiteral("no %1 well").arg(name);
        for (QWidget* up = well->parentWidget(); up; up = up->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                area->ensureWidgetVisible(well);
                break;
            }
        well->setFocus(Qt::TabFocusReason);
        settle();
        pressKeys(QKeySequence(Qt::Key_Space));
        QWidget* shown = nullptr;
        if (!processEventsUntil([&] { return (shown = content()) && shown->isVisible() && QApplication::activePopupWidget() == shown->window(); }, 10000))
            return QStringLiteral("Space on the %1 well shows no popover with the keys").arg(name);
        settle(6);
        // A popover that opens with no control chosen takes the keys
        // itself: the first Tab chooses its first control.
        const auto inside = [&] { return keyboard() && shown->window()->isAncestorOf(keyboard()); };
        if (!inside()) {
            QTest::keyClick(shown->window(), Qt::Key_Tab);
            settle(3);
        }
        if (!inside())
            return QStringLiteral("Tab in the %1 popover chooses no control (%2 has the keyboard)").arg(name, named(keyboard()));
        QStringList faults;
        QWidget* start = keyboard();
        screenshot(shown->window(), qPrintable(QStringLiteral("%1-popover").arg(name)));
        TabChainRules rules = segmentsByArrows(name, shown->window(), faults);
        start->setFocus(Qt::TabFocusReason);
        settle();
        for (const QString& fault : tabChainFaults(shown->window(), rules))
            faults << QStringLiteral("%1 popover: %2").arg(name, fault);
        pressKeys(QKeySequence(Qt::Key_Escape));
        if (!processEventsUntil([&] { return !shown->isVisible() && keyboard() == well; }, 5000))
            faults << QStringLiteral("Escape on the %1 popover leaves %2 with the keyboard").arg(name, named(keyboard()));
        return faults.join(QStringLiteral("; "));
    };
    // A pop-up button's list, opened with Space on it: Down goes along the
    // list, Escape closes it with the keyboard back on the button and the
    // choice as it was.
    const auto listByKeys = [](const QString& name, QComboBox* button) -> QString {
        if (!button || !button->isVisible())
            return QStringLiteral("no %1 pop-up shown").arg(name);
        const int chosen = button->currentIndex();
        button->setFocus(Qt::TabFocusReason);
        settle();
        if (keyboard() != button)
            return QStringLiteral("the %1 pop-up takes no keyboard (%2 has it)").arg(name, named(keyboard()));
        pressKeys(QKeySequence(Qt::Key_Space));
        if (!processEventsUntil([&] { return button->view()->isVisible() && keyboard() && button->view()->window()->isAncestorOf(keyboard()); }, 5000))
            return QStringLiteral("Space on the %1 pop-up shows no list with the keys (%2 has them)").arg(name, named(keyboard()));
        settle(3);
        QStringList faults;
        const int before = button->view()->currentIndex().row();
        pressKeys(QKeySequence(before + 1 < button->count() ? Qt::Key_Down : Qt::Key_Up));
        settle(2);
        if (button->count() > 1 && button->view()->currentIndex().row() == before)
            faults << QStringLiteral("the arrows do not go along the %1 list").arg(name);
        pressKeys(QKeySequence(Qt::Key_Escape));
        if (!processEventsUntil([&] { return !button->view()->isVisible() && keyboard() == button; }, 5000))
            faults << QStringLiteral("Escape on the %1 list leaves %2 with the keyboard").arg(name, named(keyboard()));
        else if (button->currentIndex() != chosen)
            faults << QStringLiteral("Escape on the %1 list changed the choice").arg(name);
        return faults.join(QStringLiteral("; "));
    };
    // The colour popover opened with Space on `well`, the keyboard on the
    // control `inside` gives; empty when it is.
    const auto colourPopoverAt = [](inspector::ColorWellButton* well, QWidget* (*inside)(inspector::ColorWellPopoverContent&)) -> QWidget* {
        if (!well)
            return nullptr;
        well->setFocus(Qt::TabFocusReason);
        settle();
        pressKeys(QKeySequence(Qt::Key_Space));
        inspector::ColorWellPopoverContent* content = nullptr;
        if (!processEventsUntil([&] { return (content = well->popoverContent()) && content->isVisible(); }, 10000))
            return nullptr;
        settle(4);
        QWidget* control = inside(*content);
        control->setFocus(Qt::TabFocusReason);
        settle();
        return keyboard() == control ? control : nullptr;
    };
    // The colour popover's own pop-ups and dialog, opened by keys: the
    // palette list walked and closed, then Space on the wheel button shows
    // the colour dialog with the keys (the popover closes as the dialog
    // takes them), its chain walked, and Escape closes it with the keyboard
    // back on the well the popover came from.
    const auto colourPopoverByKeys = [&](inspector::ColorWellButton* well) -> QString {
        QStringList faults;
        if (!colourPopoverAt(well, [](inspector::ColorWellPopoverContent& content) -> QWidget* { return content.paletteInput()->palettePickerMenu(); }))
            return QStringLiteral("the colour popover's palette pop-up takes no keyboard (%1 has it)").arg(named(keyboard()));
        faults << listByKeys(QStringLiteral("palette"), well->popoverContent()->paletteInput()->palettePickerMenu());
        if (QApplication::activePopupWidget() != well->popoverContent()->window())
            faults << QStringLiteral("closing the palette list closes the colour popover too");
        closeMenus();
        settle(3);
        QWidget* wheel = colourPopoverAt(well, [](inspector::ColorWellPopoverContent& content) -> QWidget* { return content.colorWheelButton(); });
        if (!wheel)
            return QStringLiteral("Tab in the colour popover never reaches its wheel button (%1 has the keyboard)").arg(named(keyboard()));
        pressKeys(QKeySequence(Qt::Key_Space));
        QColorDialog* dialog = nullptr;
        if (!processEventsUntil([&] { return (dialog = well->popoverContent()->colorDialog()) && dialog->isVisible() && keyboard() && dialog->isAncestorOf(keyboard()); }, 10000)) {
            faults << QStringLiteral("Space on the wheel button shows no colour dialog with the keys (%1 has them)").arg(named(keyboard()));
            closeMenus();
            if (dialog)
                dialog->reject();
            faults.removeAll(QString());
            return faults.join(QStringLiteral("; "));
        }
        settle(6);
        screenshot(dialog, "colour-dialog");
        for (const QString& fault : sweep::tabChainFaults(dialog, TabChainRules{}))
            faults << QStringLiteral("colour dialog: %1").arg(fault);
        pressKeys(QKeySequence(Qt::Key_Escape));
        if (!processEventsUntil([&] { return !dialog->isVisible() && keyboard() == well; }, 5000))
            faults << QStringLiteral("Escape on the colour dialog leaves %1 with the keyboard").arg(named(keyboard()));
        closeMenus();
        settle(3);
        faults.removeAll(QString());
        return faults.join(QStringLiteral("; "));
    };
    struct Chain {
        QString name;
        // Chooses the element; false when its panel did not show.
        std::function<bool()> choose;
        // What a stop the walk passed then does (empty: as it should).
        std::function<QString()> then = {};
    };
    // The font size's presets: Tab from the size field reaches the chevron,
    // Space opens the menu, Escape closes it with the keyboard back there.
    const auto presetsByKeys = [&]() -> QString {
        auto* panel = qobject_cast<panels::TextItemInspectorPanel*>(page->inspectorView()->currentPanel());
        inspector::NumberComboInputView* size = panel && panel->fontSection() ? panel->fontSection()->sizeInput() : nullptr;
        if (!size)
            return QStringLiteral("no font size");
        size->inputTextField()->setFocus(Qt::TabFocusReason);
        settle();
        pressKeys(QKeySequence(Qt::Key_Tab));
        settle();
        if (keyboard() != size->chevronButton())
            return QStringLiteral("Tab from the size goes to %1, not its presets").arg(named(keyboard()));
        pressKeys(QKeySequence(Qt::Key_Space));
        if (!processEventsUntil([&] { return size->presetMenu()->isVisible() && !size->presetMenu()->actions().isEmpty(); }, 5000))
            return QStringLiteral("Space on the presets opens no menu");
        closeMenus();
        if (!processEventsUntil([&] { return !size->presetMenu()->isVisible() && keyboard() == size->chevronButton(); }, 5000))
            return QStringLiteral("Escape leaves the keyboard on %1").arg(named(keyboard()));
        return {};
    };
    const std::vector<Chain> chains{
        {QStringLiteral("the plot area's panel"), [&] { return choose<panels::BackgroundInspectorPanel>("__background__"); },
            [&]() -> QString {
                auto* panel = qobject_cast<panels::BackgroundInspectorPanel*>(page->inspectorView()->currentPanel());
                return listByKeys(QStringLiteral("theme"), panel ? panel->themePicker() : nullptr);
            }},
        {QStringLiteral("the value axis's panel"), [&] { return choose<panels::AxisItemInspectorPanel>(axisId); }},
        {QStringLiteral("the legend's panel"), [&] { return choose<panels::LegendItemInspectorPanel>("chains-legend"); }},
        {QStringLiteral("the text's panel"), [&] { return choose<panels::TextItemInspectorPanel>("chains-text"); },
            [&]() -> QString {
                QStringList faults{presetsByKeys()};
                auto* panel = qobject_cast<panels::TextItemInspectorPanel*>(page->inspectorView()->currentPanel());
                inspector::ColorWellButton* well = panel && panel->colorWell() ? panel->colorWell()->colorWell() : nullptr;
                faults << popoverChain(QStringLiteral("colour"), well, [well]() -> QWidget* { return well ? well->popoverContent() : nullptr; });
                faults << colourPopoverByKeys(well);
                faults.removeAll(QString());
                return faults.join(QStringLiteral("; "));
            }},
        {QStringLiteral("the value axis's title's panel"), [&] { return choose<panels::TextItemInspectorPanel>(axisId + "::label"); }},
        {QStringLiteral("the legend's symbols' panel"), [&] { return choose<panels::LegendPartInspectorPanel>("chains-legend::symbols"); }},
        {QStringLiteral("the legend's labels' panel"), [&] { return choose<panels::LegendPartInspectorPanel>("chains-legend::labels"); }},
        {QStringLiteral("the bars' labels' panel"), [&] { return choose<panels::MarkLabelsInspectorPanel>(barsId + "::labels"); }},
        {QStringLiteral("the band's panel"), [&] { return choose<panels::AnnotationItemInspectorPanel>("chains-band"); }},
        {QStringLiteral("the value axis's ticks' panel"), [&] { return choose<panels::AxisPartInspectorPanel>(axisId + "::ticks"); }},
        {QStringLiteral("the value axis's grid's panel"), [&] { return choose<panels::GridInspectorPanel>("grid-left"); }},
        {QStringLiteral("the legend's title's panel"), [&] { return choose<panels::LegendPartInspectorPanel>("chains-legend::title"); }},
        {QStringLiteral("the band's start line's panel"),
            [&] { return choose<panels::AnnotationComponentInspectorPanel>("chains-band::comp::startLine"); }},
        {QStringLiteral("the band's label's panel"), [&] { return choose<panels::AnnotationLabelInspectorPanel>("chains-band::label"); }},
        {QStringLiteral("the rectangle's panel"), [&] { return choose<panels::RectItemInspectorPanel>("chains-rect"); }},
        {QStringLiteral("the picture's panel"), [&] { return choose<panels::ImageItemInspectorPanel>("chains-image"); }},
        {QStringLiteral("the box's panel"), [&] { return choose<panels::AnnotationItemInspectorPanel>("chains-box"); }},
        {QStringLiteral("the bars' panel, a solid fill"),
            [&] {
                return barsShowing([](panels::BarMarkInspectorPanel& panel) {
                    return panel.fillChannel()->constantEditor()->isVisible() && panel.fillChannel()->constantEditor()->fillTypeSegment()->selectedIndex() == 0;
                });
            }},
        {QStringLiteral("the bars' panel, a gradient fill"),
            [&] {
                return barsFilled(chart::ColorBinding::gradient(chart::GradientSpec(chart::GradientType::linear,
                           {chart::GradientStop(0, chart::Color::srgb(1, 0, 0)), chart::GradientStop(1, chart::Color::srgb(0, 0, 1))})))
                    && barsShowing([](panels::BarMarkInspectorPanel& panel) {
                           return panel.fillChannel()->constantEditor()->isVisible() && panel.fillChannel()->constantEditor()->fillTypeSegment()->selectedIndex() == 1;
                       });
            },
            [&]() -> QString {
                auto* panel = qobject_cast<panels::BarMarkInspectorPanel*>(page->inspectorView()->currentPanel());
                inspector::GradientWellButton* well = panel ? panel->fillChannel()->constantEditor()->gradientWell() : nullptr;
                return popoverChain(QStringLiteral("gradient"), well, [well]() -> QWidget* { return well ? well->popoverContent() : nullptr; });
            }},
        {QStringLiteral("the bars' panel, coloured by region"),
            [&] {
                return barsFilled(chart::ColorBinding::field("region",
                           chart::ColorScaleSpec(chart::ColorScaleKind::ordinal, {chart::Color::srgb(0.1, 0.2, 0.3), chart::Color::srgb(0.4, 0.5, 0.6)})))
                    && barsShowing([](panels::BarMarkInspectorPanel& panel) { return panel.fillChannel()->dataBackedEditor()->isVisible(); });
            }},
        // Last: the bars are gone after these.
        {QStringLiteral("the line's panel"), [&] { return markAs.template operator()<chart::LineMark, panels::LineMarkInspectorPanel>("chains-line"); }},
        {QStringLiteral("the points' panel"), [&] { return markAs.template operator()<chart::PointMark, panels::PointMarkInspectorPanel>("chains-points"); }},
        {QStringLiteral("the area's panel"), [&] { return markAs.template operator()<chart::AreaMark, panels::AreaMarkInspectorPanel>("chains-area"); }},
        {QStringLiteral("the cells' panel"), [&] { return markAs.template operator()<chart::CellMark, panels::CellMarkInspectorPanel>("chains-cells"); }},
    };

    QStringList faults;
    int shot = 0;
    for (const Chain& chain : chains) {
        if (!chain.choose()) {
            faults << QStringLiteral("%1: choosing its element in the outline shows no such panel").arg(chain.name);
            continue;
        }
        // Tab from the outline goes on into the panel.
        QWidget* root = panels();
        for (int step = 0; step < 12 && !(keyboard() && root->isAncestorOf(keyboard())); ++step) {
            pressKeys(QKeySequence(Qt::Key_Tab));
            settle(2);
        }
        if (!keyboard() || !root->isAncestorOf(keyboard())) {
            faults << QStringLiteral("%1: Tab from the outline never comes into it (%2 has the keyboard)").arg(chain.name, named(keyboard()));
            continue;
        }
        screenshot(window, qPrintable(QStringLiteral("%1-panel").arg(++shot)));
        QWidget* start = keyboard();
        TabChainRules rules = segmentsByArrows(chain.name, root, faults);
        if (start)
            start->setFocus(Qt::TabFocusReason);
        settle();
        for (const QString& fault : tabChainFaults(window, rules, root))
            faults << QStringLiteral("%1: %2").arg(chain.name, fault);
        if (const QString fault = chain.then ? chain.then() : QString(); !fault.isEmpty())
            faults << QStringLiteral("%1: %2").arg(chain.name, fault);
    }
    EXPECT_EQ(lines(faults), "");
}

// The canvas tab with the frame's card: the keyboard on the canvas as a
// click on its background gives it, then the window's chain walked from
// there (the canvas and its zoom controls reached and drawn focused), and
// the card's own chain, which the window sees as the canvas's.
TEST_F(InspectorTabChains, TheCanvasTabChain)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv(), QSize(1500, 1000)));
    tabBarManager(*document)->setSelectedTab(nullptr);
    CanvasView* canvas = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] {
            canvas = visibleChild<CanvasView>(window);
            return canvas && canvas->element(frame->id()) && canvas->element(frame->id())->content();
        },
        roadTimeoutMs))
        << "the canvas with the frame's card, live";
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, roadTimeoutMs));
    canvas->scene()->setFocusItem(nullptr);
    canvas->setFocus(Qt::OtherFocusReason);
    settle(10);
    ASSERT_EQ(keyboard(), canvas);
    // The canvas and its zoom controls, which lie on it.
    QWidget* root = canvas;
    screenshot(window, "canvas");
    // The window's chain round from the canvas: Tab goes into the cards
    // (walked below), Shift+Tab on to the rest of the window and back.
    EXPECT_EQ(lines(tabChainFaults(window, TabChainRules{{canvas}, {}, {}}, root)), "");

    // Shift+Tab with the keyboard on the canvas itself (as a click on its
    // background leaves it) goes back to the stop before the canvas, and
    // Tab from there comes into the canvas again. The canvas with the
    // keyboard and nothing chosen shows it.
    canvas->scene()->setFocusItem(nullptr);
    canvas->setFocus(Qt::OtherFocusReason);
    settle(3);
    const QImage focused = shownAround(canvas);
    QTest::keyClick(canvas, Qt::Key_Backtab, Qt::ShiftModifier);
    settle(3);
    QWidget* beforeTheCanvas = keyboard();
    EXPECT_TRUE(beforeTheCanvas && beforeTheCanvas != canvas && !canvas->isAncestorOf(beforeTheCanvas))
        << "Shift+Tab on the canvas went to " << named(focusedControl()).toStdString();
    EXPECT_GE(clearlyDifferentPixels(focused, shownAround(canvas)), 6) << "the canvas shows no focus";
    if (beforeTheCanvas && beforeTheCanvas != canvas) {
        QTest::keyClick(beforeTheCanvas, Qt::Key_Tab);
        settle(3);
        EXPECT_EQ(keyboard(), canvas) << "Tab from " << named(beforeTheCanvas).toStdString() << " went to " << named(keyboard()).toStdString();
    }

    // The card's own chain, which the window sees as the canvas's: Tab from
    // the canvas goes along the card's controls to its grid, which keeps
    // Tab for its cells; Shift+Tab from the stop after the canvas comes
    // into the card from its end, back to the grid. Each stop drawn
    // focused, every control of the card reached.
    CanvasElementItem* card = canvas->element(frame->id());
    ASSERT_TRUE(card && card->content());
    QWidget* cardWindow = card->content()->window();
    QList<QWidget*> reached;
    QStringList cardFaults;
    onTheCanvas(canvas);
    cardFaults << walkTheCard(canvas, cardWindow, true, reached);
    // The stop after the canvas: the first of its zoom controls.
    auto* zoom = visibleChild<ZoomControls>(window);
    ASSERT_TRUE(zoom);
    QWidget* afterTheCanvas = nullptr;
    for (QWidget* each : zoom->findChildren<QWidget*>())
        if (!afterTheCanvas && vorn::test::detail::takesTab(each, window))
            afterTheCanvas = each;
    ASSERT_TRUE(afterTheCanvas);
    canvas->scene()->setFocusItem(nullptr);
    afterTheCanvas->setFocus(Qt::TabFocusReason);
    settle(3);
    QTest::keyClick(afterTheCanvas, Qt::Key_Backtab, Qt::ShiftModifier);
    settle(3);
    if (keyboard() != canvas || !cardWindow->isAncestorOf(focusedControl()))
        cardFaults << QStringLiteral("Shift+Tab from %1 goes to %2, not into the card").arg(named(afterTheCanvas), named(focusedControl()));
    else {
        reached << focusedControl();
        cardFaults << walkTheCard(canvas, cardWindow, false, reached);
    }
    cardFaults << notReached(cardWindow, reached);
    EXPECT_EQ(lines(cardFaults), "");
    onTheCanvas(canvas);
}

// The canvas with two frame cards side by side, each card's grid keeping
// Tab for its cells: each card chosen by the arrows (Left with nothing
// chosen the first, Right the last), then Tab from the canvas walks it from
// its first control to its grid and Shift+Tab from the canvas from its last
// control (its footer) back to the grid; every control of each card
// reached and drawn focused.
TEST_F(InspectorTabChains, TheCanvasWithTwoCardsReachesEveryCardsControls)
{
    ASSERT_NO_FATAL_FAILURE(openCsv(QStringLiteral("sales.csv"), regionPriceCsv(), QSize(1500, 1000)));
    const std::vector<std::shared_ptr<DataFrame>> copies = document->duplicateItems({frame->id()}, false);
    ASSERT_EQ(copies.size(), 1u);
    const std::shared_ptr<DataFrame> copy = copies.front();
    tabBarManager(*document)->setSelectedTab(nullptr);
    CanvasView* canvas = nullptr;
    const auto live = [&](const Uuid& id) { return canvas->element(id) && canvas->element(id)->content(); };
    ASSERT_TRUE(processEventsUntil(
        [&] {
            canvas = visibleChild<CanvasView>(window);
            return canvas && live(frame->id()) && live(copy->id()) && copy->state()->schema && !copy->state()->isLoadingPreview;
        },
        roadTimeoutMs))
        << "the canvas with both frames' cards, live";
    // The copy beside the first card, not over it, as a drag leaves it, and
    // both in view.
    const QRectF beside = frame->rect().translated(frame->rect().width() + 60, 0);
    copy->setRect(beside);
    canvas->element(copy->id())->setFrame(beside);
    canvas->zoomToFit();
    ASSERT_TRUE(processEventsUntil([&] { return !canvas->isAnimatingView() && live(frame->id()) && live(copy->id()); }, roadTimeoutMs));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, roadTimeoutMs));
    settle(10);
    screenshot(window, "two-cards");

    // Nothing chosen, the keyboard on the canvas; the arrow chooses the card.
    const auto chosenBy = [&](Qt::Key arrow) {
        document->updateSelectionManager([](DocumentSelectionManager& manager) { manager.select({}); });
        onTheCanvas(canvas);
        QTest::keyClick(canvas, arrow);
        settle(3);
        return document->selectionManager().selectedItemIds();
    };
    QStringList faults;
    for (const auto& [arrow, card] : {std::pair{Qt::Key_Left, DocumentItemPtr(frame)}, std::pair{Qt::Key_Right, DocumentItemPtr(copy)}}) {
        const QString name = QStringLiteral("%1 (chosen by %2)").arg(card->qName(), arrow == Qt::Key_Left ? u"Left" : u"Right");
        QWidget* cardWindow = canvas->element(card->id())->content()->window();
        QList<QWidget*> reached;
        QStringList cardFaults;
        for (const bool forward : {true, false}) {
            if (chosenBy(arrow) != std::set<Uuid>{card->id()}) {
                cardFaults << QStringLiteral("the arrow does not choose it");
                break;
            }
            cardFaults << walkTheCard(canvas, cardWindow, forward, reached);
            if (forward)
                screenshot(window, qPrintable(QStringLiteral("two-cards-%1").arg(arrow == Qt::Key_Left ? u"first" : u"second")));
        }
        cardFaults << notReached(cardWindow, reached);
        for (const QString& fault : cardFaults)
            faults << QStringLiteral("%1: %2").arg(name, fault);
    }
    EXPECT_EQ(lines(faults), "");
    onTheCanvas(canvas);
}

} // namespace
} // namespace vorn

int main(int argc, char** argv)
{
    return vorn::test::runChartRoadTests(argc, argv);
}
