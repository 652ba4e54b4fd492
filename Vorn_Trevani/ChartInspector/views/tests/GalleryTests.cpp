// The gallery of the inspector's kit: one window with every control, and
// pictures of it with each popover open, kept in the build folder's
// screenshots/ (or VORN_SCREENSHOTS) for a person to look at. Run on a
// virtual display (ctest runs it under xvfb-run) the popovers are real
// windows of the display; offscreen they are drawn where they would stand.

#include "InspectorTestSupport.h"

#include "VornTrevani/ChartInspector/ColorPalette.h"
#include "VornTrevani/ChartInspector/InspectorSectionBuilder.h"
#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/ChartInspectorViews/CategoryColorListView.h"
#include "VornTrevani/ChartInspectorViews/ChoiceInputs.h"
#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/ColorInputView.h"
#include "VornTrevani/ChartInspectorViews/ColorWellButton.h"
#include "VornTrevani/ChartInspectorViews/CornerRadiusControlView.h"
#include "VornTrevani/ChartInspectorViews/FillSectionView.h"
#include "VornTrevani/ChartInspectorViews/GradientPicker.h"
#include "VornTrevani/ChartInspectorViews/GradientViews.h"
#include "VornTrevani/ChartInspectorViews/InspectorControlsView.h"
#include "VornTrevani/ChartInspectorViews/NumberComboInputView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ChartInspectorViews/ValueFormatPickerView.h"
#include "VornTrevani/Controls/SystemColors.h"
#include "VornTrevani/ControlsViews/NumericInputView.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include "ChartSpec/Themes/ChartThemes.h"

#include <QColorDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vorn::inspector {
namespace {

// The environment variable wins over the folder compiled in, and one set to an empty text counts
// as not set. With neither present the result is empty, which save() takes as "write nothing".
// mkpath() also creates missing parent folders and succeeds when the folder already exists.
QString screenshotFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("VORN_SCREENSHOTS");
#ifdef VORN_SCREENSHOTS
    // The macro must expand to a string literal, because QStringLiteral accepts nothing else. It
    // shares its name with the environment variable but is separate from it: the quoted name above
    // is not touched by the preprocessor.
    const QString folder = fromEnvironment.isEmpty() ? QStringLiteral(VORN_SCREENSHOTS) : fromEnvironment;
#else
    const QString folder = fromEnvironment;
#endif
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

// The window and the open popups over it, as the screen shows them.
QImage composite(QWidget* window, const QList<QWidget*>& popups)
{
    // For a top-level window frameGeometry() is in screen coordinates and includes the title bar
    // and borders, so the union below is the smallest screen rectangle that holds the window and
    // the popups.
    QRect area = window->frameGeometry();
    for (QWidget* popup : popups)
        area = area.united(popup->frameGeometry());
    // The image has the size of the area but starts at (0, 0), so each drawing position below
    // subtracts area.topLeft(). With a frameless window at (100, 50) and a popup at (80, 400), the
    // area begins at (80, 50) and the window is drawn at (20, 0).
    QImage image(area.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The grey also remains visible where a window frame
    // would be, since grab() renders a widget without its frame; that is why the positions below
    // use geometry() and not frameGeometry().
    image.fill(QColor(90, 90, 90));
    QPainter painter(&image);
    painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
    // Popups are painted after the window and in list order, so they cover it, and a later popup
    // covers an earlier one.
    for (QWidget* popup : popups)
        painter.drawPixmap(popup->geometry().topLeft() - area.topLeft(), popup->grab());
    return image;
}

// The name comes without an extension; the ".png" added here also tells QImage which format to
// write. Without a folder the function returns quietly, so the checks of a test still run where no
// pictures are kept.
void save(const QImage& image, const QString& name)
{
    const QString folder = screenshotFolder();
    if (folder.isEmpty())
        return;
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// The returned view has no parent yet. The caller has to add it to a layout that belongs to a
// widget, which then takes over its ownership. Passing true makes the section start open.
QWidget* section(const QString& title, QWidget* content)
{
    auto* view = new CollapsibleSectionView(title, true);
    view->setContentView(content);
    return view;
}

// The label has stretch 1 and the control none, so the label takes the spare width and the control
// stays at the right edge. The control becomes a child of the row; the row itself has no parent
// until the caller adds it to a layout.
QWidget* labelled(const QString& text, QWidget* control)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(text);
    label->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(label, 1);
    layout->addWidget(control);
    return row;
}

// The window is a plain member and the root of the widget tree. Controls are created with new and
// handed to parents through layouts, so the pointers here own nothing and are valid only while the
// Gallery lives.
struct Gallery {
    QWidget window;
    ColorWellButton* colorWell = nullptr;
    GradientWellButton* gradientWell = nullptr;
    CategoryColorListView* categories = nullptr;
    NumberComboInputView* fontSize = nullptr;
    FontFamilySelector* family = nullptr;

    Gallery()
    {
        window.setWindowTitle(QStringLiteral("Inspector controls"));
        window.resize(1180, 860);
        auto* columns = new QHBoxLayout(&window);
        columns->setContentsMargins(12, 12, 12, 12);
        columns->setSpacing(16);
        // Builds one column and returns its layout for the caller to fill. Four columns of 270,
        // three gaps of 16 and two margins of 12 make 1152, which fits the window's width of 1180.
        // Qt::AlignTop keeps a short column at its natural height.
        auto column = [&]() {
            auto* widget = new QWidget;
            widget->setFixedWidth(270);
            auto* layout = new QVBoxLayout(widget);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            columns->addWidget(widget, 0, Qt::AlignTop);
            return layout;
        };

        // Rows of the section builder.
        QVBoxLayout* first = column();
        auto* rows = new InspectorControlsView;
        rows->addColorRow(QStringLiteral("Fill"), systemColors::indigo, true, nullptr, nullptr);
        rows->addNumberFieldsRow({{QStringLiteral("Width"), QStringLiteral("pt"), 0, 20, 1, 2, nullptr, nullptr},
            {QStringLiteral("Dash"), std::nullopt, 0, 20, 1, 4, nullptr, nullptr}, {QStringLiteral("Gap"), std::nullopt, 0, 20, 1, 2, nullptr, nullptr}});
        rows->addCheckboxRow(QStringLiteral("Show border"), true, false, nullptr);
        // A title far longer than its neighbours, so the picture shows how a row shares its width
        // between long text and a control.
        rows->addColorRow(QStringLiteral("Colour of the grid lines drawn above every series"), systemColors::gray, false, nullptr, nullptr);
        rows->addSegmentedRow(QStringLiteral("Cap"), {"Butt", "Round", "Square"}, 1, nullptr);
        rows->addSymbolSegmentedRow({{"text.alignleft", "Left"}, {"text.aligncenter", "Center"}, {"text.alignright", "Right"}}, 0, nullptr);
        rows->addSymbolSegmentedRow(
            {{"align.vertical.top", "Top"}, {"align.vertical.center", "Middle"}, {"align.vertical.bottom", "Bottom"}}, 2, nullptr);
        rows->addAnchorRow(QStringLiteral("Anchor"), chart::Anchor::topRight, true, nullptr);
        rows->addDateRow(QStringLiteral("Start"), QDate(2024, 3, 1), false, nullptr);
        rows->addSeparator();
        std::vector<ThemeEntry> themes;
        // The length is passed along with the pointer, so the id and the name need not end in a
        // null character. fromLatin1() copies the text, which leaves the entries independent of
        // the registry's storage.
        for (const chart::ChartThemeProvider& provider : chart::ChartThemeRegistry::all())
            themes.push_back({QString::fromLatin1(provider.themeId.data(), qsizetype(provider.themeId.size())),
                QString::fromLatin1(provider.displayName.data(), qsizetype(provider.displayName.size())), provider.theme()});
        rows->addThemePickerRow(themes, QStringLiteral("bold"), nullptr);
        rows->addButton(QStringLiteral("Reset Plot Area"), nullptr);
        first->addWidget(section(QStringLiteral("Rows"), rows));
        auto* corners = new CornerRadiusControlView(chart::CornerRadii(4, 4, 0, 0));
        first->addWidget(section(QStringLiteral("Corners"), corners));

        // Fills and wells.
        QVBoxLayout* second = column();
        second->addWidget(section(QStringLiteral("Fill"), new FillSectionView(FillValue::solid(systemColors::teal.withAlpha(0.6)))));
        second->addWidget(section(QStringLiteral("Gradient Fill"),
            new FillSectionView(FillValue::gradient(chart::GradientSpec(chart::GradientType::linear,
                {chart::GradientStop(0, systemColors::yellow), chart::GradientStop(0.5, systemColors::orange), chart::GradientStop(1, systemColors::purple)}, 45)))));
        auto* wells = new QWidget;
        auto* wellsLayout = new QVBoxLayout(wells);
        wellsLayout->setContentsMargins(0, 0, 0, 0);
        colorWell = new ColorWellButton;
        colorWell->setColor(systemColors::orange.withAlpha(0.7));
        wellsLayout->addWidget(labelled(QStringLiteral("Colour well"), colorWell));
        gradientWell = new GradientWellButton;
        gradientWell->setStops({{0, systemColors::mint}, {0.5, systemColors::blue}, {1, systemColors::purple}});
        wellsLayout->addWidget(labelled(QStringLiteral("Gradient well"), gradientWell));
        // Points of this picker take the colour first and a position that runs here from 0 to 100,
        // whereas the stops of the wells take the position first, from 0 to 1. The 40 given here
        // would be 0.4 in a well.
        auto* gradientPicker = new GradientPicker({{systemColors::red, 0}, {systemColors::yellow, 40}, {systemColors::blue, 100}});
        gradientPicker->setFixedHeight(96);
        wellsLayout->addWidget(gradientPicker);
        second->addWidget(section(QStringLiteral("Wells and stops"), wells));

        // Text, numbers and fonts.
        QVBoxLayout* third = column();
        auto* texts = new QWidget;
        auto* textsLayout = new QVBoxLayout(texts);
        textsLayout->setContentsMargins(0, 0, 0, 0);
        auto* title = new TextInputView;
        title->setText(QStringLiteral("Revenue by region"));
        title->setLabel(QStringLiteral("Text"));
        textsLayout->addWidget(title);
        auto* hex = new HexInputView;
        hex->setText(QStringLiteral("5856D6"));
        hex->setLabel(QStringLiteral("Hex"));
        auto* number = new NumberInputView;
        number->setLabel(QStringLiteral("Opacity"));
        number->setSuffixText(QStringLiteral("%"));
        number->setShowsDecimal(false);
        number->setValue(80);
        auto* hexAndNumber = new QHBoxLayout;
        hexAndNumber->addWidget(hex);
        hexAndNumber->addWidget(number);
        textsLayout->addLayout(hexAndNumber);
        family = new FontFamilySelector(fontFamilyNames());
        textsLayout->addWidget(labelled(QStringLiteral("Family"), family));
        auto* style = new FontStyleSelector;
        style->addItems({QStringLiteral("Regular"), QStringLiteral("Bold"), QStringLiteral("Italic")});
        textsLayout->addWidget(labelled(QStringLiteral("Style"), style));
        fontSize = new NumberComboInputView;
        fontSize->setMinimumValue(1);
        fontSize->setMaximumValue(400);
        fontSize->setShowsDecimal(false);
        fontSize->setSuffixText(QStringLiteral("px"));
        fontSize->setPresets({9, 10, 11, 12, 14, 18, 24, 36});
        fontSize->setValue(14);
        textsLayout->addWidget(labelled(QStringLiteral("Size"), fontSize));
        // The input starts without options and its popup is filled by hand with the titles alone;
        // the values paired with them are not needed for a picture. The index is set last because
        // it refers to items that must exist by then, and 6 is the seventh.
        auto* weight = new EnumPropertyInput(QStringLiteral("Weight"), {});
        for (const auto& [titleText, value] : InspectorSectionBuilder::fontWeightOptions())
            weight->popup()->addItem(titleText);
        weight->popup()->setCurrentIndex(6);
        textsLayout->addWidget(weight);
        third->addWidget(section(QStringLiteral("Text and fonts"), texts));
        auto* format = new ValueFormatPickerView;
        // Assigning formatType only stores the type; updateVisibility() then brings the visible
        // controls in line with it, so the two lines must keep this order.
        format->formatType = FormatType::number;
        format->updateVisibility();
        third->addWidget(section(QStringLiteral("Value format"), format));
        auto* shared = new NumericInputField(QStringLiteral("Size"), true, 0, 100, 36);
        third->addWidget(section(QStringLiteral("Shared number field"), shared));

        // Category colours.
        QVBoxLayout* fourth = column();
        std::vector<CategoryColorListView::Entry> entries;
        // Copying the vector keeps the colours alive after this statement even if basic() returns
        // a temporary.
        const std::vector<chart::Color> colors = ColorPalette::basic().colors;
        int i = 0;
        for (const char* name : {"North", "Nordic", "South", "East", "West", "Central", "Coast", "Mountains", "Islands"})
            entries.push_back({QString::fromLatin1(name), colors[size_t(i++ * 3 % 24)]});
        categories = new CategoryColorListView(entries);
        fourth->addWidget(section(QStringLiteral("Category colours"), categories));
        auto* folded = new CollapsibleSectionView(QStringLiteral("A folded section"), false);
        folded->setContentView(new QLabel(QStringLiteral("hidden")));
        fourth->addWidget(folded);
        // Takes the width left over, so that the columns stay together at the left.
        columns->addStretch(1);
    }
};

// Each popup goes through the same steps: open, wait, picture, hide. ASSERT guards the steps
// without which the following ones make no sense; EXPECT lets the remaining pictures be made after
// a failed comparison.
TEST(Gallery, EveryControlAndItsPopoversOpen)
{
    Gallery gallery;
    gallery.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gallery.window));
    // qWait() keeps the event loop running, unlike a plain sleep, so pending layout and paint
    // events are handled before the window is grabbed.
    QTest::qWait(250);
    const QImage whole = composite(&gallery.window, {});
    // A window that painted nothing would yield just a few colours. The bound tells drawn from
    // blank and says nothing about whether the drawing is right.
    EXPECT_GT(vorn::test::distinctColours(whole, 64), 40);
    save(whole, QStringLiteral("inspector-gallery"));

    gallery.colorWell->showPopover();
    ASSERT_TRUE(gallery.colorWell->popover()->isVisible());
    QTest::qWait(250);
    save(composite(&gallery.window, {gallery.colorWell->popover()}), QStringLiteral("inspector-gallery-color-popover"));
    EXPECT_GT(vorn::test::distinctColours(gallery.colorWell->popover()->grab().toImage(), 64), 20) << "picker and swatches drawn";
    gallery.colorWell->popover()->hide();

    gallery.gradientWell->showPopover();
    ASSERT_TRUE(gallery.gradientWell->popover()->isVisible());
    QTest::qWait(250);
    save(composite(&gallery.window, {gallery.gradientWell->popover()}), QStringLiteral("inspector-gallery-gradient-popover"));
    EXPECT_GT(vorn::test::distinctColours(gallery.gradientWell->popover()->grab().toImage(), 64), 20);
    gallery.gradientWell->popover()->hide();

    gallery.colorWell->showPopover();
    gallery.colorWell->popoverContent()->showSystemColorPanel();
    QColorDialog* dialog = gallery.colorWell->popoverContent()->colorDialog();
    // The dialog is dereferenced by composite() and reject() below, so a null pointer has to end
    // the test here.
    ASSERT_TRUE(dialog);
    QTest::qWait(250);
    // Only the dialog is listed, so the popover that opened it does not appear in this picture.
    save(composite(&gallery.window, {dialog}), QStringLiteral("inspector-gallery-color-dialog"));
    dialog->reject();
    gallery.colorWell->popover()->hide();

    // popup() returns at once, where exec() would block until the menu closes. It expects screen
    // coordinates, hence mapToGlobal(); the point lies 4 pixels below the field's lower edge.
    gallery.fontSize->presetMenu()->popup(gallery.fontSize->mapToGlobal(QPoint(0, gallery.fontSize->height() + 4)));
    QTest::qWait(150);
    save(composite(&gallery.window, {gallery.fontSize->presetMenu()}), QStringLiteral("inspector-gallery-size-presets"));
    gallery.fontSize->presetMenu()->hide();
}

} // namespace
} // namespace vorn::inspector

namespace vorn::inspector {
namespace {

// Assistive technology reads a human name for every control a person can
// reach with the keyboard: no empty names, no identifiers.
TEST(Gallery, EveryFocusableControlHasAHumanName)
{
    // Names can be read without painted pixels, so this test neither waits for exposure nor takes
    // pictures.
    Gallery gallery;
    gallery.window.show();
    gallery.colorWell->showPopover();
    gallery.gradientWell->showPopover();
    // The popovers are handed over as roots of their own beside the window. They are opened first
    // so that their controls are there to be examined.
    const QStringList unnamed = vorn::test::controlsWithoutHumanNames(
        {&gallery.window, gallery.colorWell->popover(), gallery.gradientWell->popover()});
    // The offending controls are joined into the message, so one failing run lists them together.
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
    gallery.gradientWell->popover()->hide();
    gallery.colorWell->popover()->hide();
}

} // namespace
} // namespace vorn::inspector
