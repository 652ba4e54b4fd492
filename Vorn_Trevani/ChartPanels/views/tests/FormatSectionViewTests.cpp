// The format editor offscreen: what each control commits, that typing in the
// template field previews and only its end commits, that a format the
// controls cannot show survives a prefix edit, and the labels panel's
// "Format" row committing one named step.

#include "FakePanelPage.h"

#include "VornTrevani/ChartPanelsViews/FormatSectionView.h"
#include "VornTrevani/ChartPanelsViews/MarkLabelsInspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/AnchoredPopup.h"
#include "VornTrevani/ChartInspectorViews/CollapsibleSectionView.h"
#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"
#include "VornTrevani/ControlsViews/StepperButtons.h"

#include <QToolButton>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vorn::panels {
namespace {

using namespace chart;

// The pop-up's item of that title chosen as a user does.
void choose(QComboBox* popUp, const QString& title)
{
    // A failed ASSERT here leaves this helper but not the test that called it, so the caller goes
    // on with the selection unchanged.
    const int index = popUp->findText(title);
    ASSERT_GE(index, 0) << title.toStdString();
    popUp->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), the signal a user's pick sends, so it is sent
    // by hand.
    Q_EMIT popUp->activated(index);
}

// Fixture that records commits alone. Previews are read from the section's preview label, so a
// test can tell a changed preview from a commit.
class FormatSection : public ::testing::Test {
protected:
    FormatSection()
    {
        QObject::connect(&section, &FormatSectionView::formatCommitted, &section,
            [this](const TickFormat& format) { commits.push_back(format); });
        section.resize(248, 300);
        section.show();
    }

    // Finds a control by its exact accessible name in the current controls host. It gives nullptr
    // when there is none, which the tests also use to show that a control is hidden. Controls come
    // and go with the kind, so look them up again after a change.
    template <class Widget>
    Widget* find(const QString& accessibleName) const
    {
        for (auto* widget : section.controlsHost()->findChildren<Widget*>())
            if (widget->accessibleName() == accessibleName)
                return widget;
        return nullptr;
    }
    void typeInTemplate(const QString& text)
    {
        TemplateField* field = section.templateField();
        field->setFocus();
        // A fresh cursor stands at the start of the document, ahead of the value's pill, so the
        // typed text becomes the prefix.
        QTextCursor start(field->document());
        field->setTextCursor(start);
        QTest::keyClicks(field, text);
    }

    FormatSectionView section;
    std::vector<TickFormat> commits;
};

// Walks one section through its kinds without reloading it, so each step builds on the values left
// by the one before. The order matters: the decimals raised to 1 and the symbol EUR are expected
// again several kinds later.
TEST_F(FormatSection, EachControlCommitsItsKind)
{
    ASSERT_TRUE(section.kindPopUp());
    EXPECT_EQ(section.kindPopUp()->count(), 5);
    EXPECT_EQ(section.kindPopUp()->currentText(), "Automatic");
    EXPECT_EQ(section.previewLabel()->text(), "1,234.5");

    choose(section.kindPopUp(), "Currency");
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits.back(), TickFormat::currency("$", 0));
    auto* decimals = find<inspector::NumberInputView>("Decimals");
    ASSERT_TRUE(decimals);
    decimals->stepper()->upButton()->click();
    ASSERT_EQ(commits.size(), 2u) << "a stepper click commits once";
    EXPECT_EQ(commits.back(), TickFormat::currency("$", 1));
    auto* symbol = find<inspector::TextInputView>("Symbol");
    ASSERT_TRUE(symbol);
    symbol->inputTextField()->setFocus();
    symbol->inputTextField()->selectAll();
    QTest::keyClicks(symbol->inputTextField(), QStringLiteral("EUR"));
    EXPECT_EQ(commits.size(), 2u) << "typing the symbol commits nothing";
    QTest::keyClick(symbol->inputTextField(), Qt::Key_Return);
    ASSERT_EQ(commits.size(), 3u);
    EXPECT_EQ(commits.back(), TickFormat::currency("EUR", 1));

    choose(section.kindPopUp(), "Number");
    EXPECT_EQ(commits.back(), TickFormat::number(1)) << "the decimals of the other kind stay";
    // Compact carries no decimals, yet the section has to keep the 1 aside, because the return to
    // Currency below expects both EUR and 1.
    find<QCheckBox>("Compact")->click();
    EXPECT_EQ(commits.back(), TickFormat::siCompact(true));
    EXPECT_FALSE(find<inspector::NumberInputView>("Decimals")) << "compact hides Decimals";
    choose(section.kindPopUp(), "Currency");
    EXPECT_EQ(commits.back(), TickFormat::currency("EUR", 1)) << "switching back keeps symbol and decimals";
    const auto before = commits.size();
    // The helper emits activated() even for the entry already shown, so the section itself has to
    // notice that nothing changed.
    choose(section.kindPopUp(), "Currency");
    EXPECT_EQ(commits.size(), before) << "re-picking the kind shown commits nothing";

    choose(section.kindPopUp(), "Unit");
    EXPECT_EQ(commits.back(), TickFormat::measurement(UnitDimension::mass, "g", std::nullopt, 1));
    // Another measure brings its own unit: "g" gives way to "s", with no display unit set.
    // Choosing Minutes then fills the display unit and leaves "s" as the unit of the data.
    choose(find<QComboBox>("Measure"), "Duration");
    EXPECT_EQ(commits.back(), TickFormat::measurement(UnitDimension::duration, "s", std::nullopt, 1));
    choose(find<QComboBox>("Display as"), "Minutes (min)");
    EXPECT_EQ(commits.back(), TickFormat::measurement(UnitDimension::duration, "s", "min", 1));
}

TEST_F(FormatSection, TemplateTypingPreviewsAndItsEndCommitsOnce)
{
    section.load(TickFormat::percent(1), {0.25});
    typeInTemplate(QStringLiteral("~ "));
    EXPECT_TRUE(commits.empty()) << "keystrokes preview only";
    // The sample 0.25 reads 25.0% with one decimal, and the prefix goes in front of it before
    // anything is committed.
    EXPECT_EQ(section.previewLabel()->text(), "~ 25.0%");
    QTest::keyClick(section.templateField(), Qt::Key_Return);
    ASSERT_EQ(commits.size(), 1u);
    // The template wraps the format and does not alter it: percent(1) stays whole inside, with an
    // empty suffix.
    EXPECT_EQ(commits.back(), TickFormat::wrapped("~ ", "", TickFormat::percent(1)));

    // The pill deleted comes back at the end, the caret before it.
    TemplateField* field = section.templateField();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("ab"));
    // The pill is one object replacement character in the text, and parts() gives what stands
    // before and after it. Typing over the whole selection removes it, so the field must put it
    // back or the template would have no place for the value.
    EXPECT_EQ(field->parts(), (std::pair<QString, QString>("ab", "")));
    EXPECT_EQ(field->toPlainText(), QStringLiteral("ab") + QChar::ObjectReplacementCharacter);
    EXPECT_EQ(field->textCursor().position(), 2);
}

// The controls can show these formats only roughly, or just as Custom. A prefix edit must
// therefore wrap the format as loaded; one rebuilt from the controls would lose, for example, the
// "%.3f".
TEST_F(FormatSection, FormatsTheControlsCannotShowSurviveAPrefix)
{
    struct Case {
        TickFormat loaded;
        QString shownKind;
    };
    for (const auto& each : std::vector<Case> {{TickFormat::siCompact(false), "Number"},
             {TickFormat::custom("%.3f"), "Custom"}, {TickFormat::none(), "Custom"}}) {
        SCOPED_TRACE(each.shownKind.toStdString());
        // Emptied for each case, so that the count of 1 below belongs to this format alone.
        commits.clear();
        section.load(each.loaded, {1234.5});
        EXPECT_EQ(section.kindPopUp()->currentText(), each.shownKind);
        typeInTemplate(QStringLiteral("about "));
        QTest::keyClick(section.templateField(), Qt::Key_Return);
        ASSERT_EQ(commits.size(), 1u);
        EXPECT_EQ(commits.back(), TickFormat::wrapped("about ", "", each.loaded));
    }
    // A kind chosen lets the held format go.
    section.load(TickFormat::custom("%.3f"), {1234.5});
    choose(section.kindPopUp(), "Percent");
    EXPECT_EQ(commits.back(), TickFormat::percent(0));
    // The Custom entry exists while such a format is held and goes away once another kind is
    // chosen.
    EXPECT_EQ(section.kindPopUp()->findText("Custom"), -1);
}

// The type of the samples sets which kinds are offered: text gets no pop-up at all, and a date
// gets two entries.
TEST_F(FormatSection, SamplesDecideTheKindsAndAnEchoKeepsTheControls)
{
    section.load(TickFormat::automatic(), {std::string("Text")});
    EXPECT_FALSE(section.kindPopUp()) << "text offers only automatic";
    section.load(TickFormat::dateAuto(), {vorn::Date::fromSecondsSince1970(0)});
    ASSERT_TRUE(section.kindPopUp());
    EXPECT_EQ(section.kindPopUp()->count(), 2);
    EXPECT_EQ(section.kindPopUp()->currentText(), "Date");
    auto* style = section.controlsHost()->findChild<QComboBox*>(QString(), Qt::FindChildrenRecursively);
    ASSERT_TRUE(style);
    const QWidget* host = section.controlsHost();
    section.load(TickFormat::dateStyle(DatePresetStyle::medium), {vorn::Date::fromSecondsSince1970(5)});
    // Comparing the pointers shows that the host widget was kept and not rebuilt, although the
    // date sample moved from 0 to 5 seconds.
    EXPECT_EQ(section.controlsHost(), host) << "the same format on the same kind of sample keeps the controls";
}

// Fixture with a bar whose label shows the price field without decimals. The chart has to be live
// before panel.load() looks the bar up by its id.
class LabelsFormat : public test::PanelTest<MarkLabelsInspectorPanel, BarMark> {
protected:
    LabelsFormat()
    {
        BarMark bar("bars", ChannelBinding::field("price"));
        MarkLabel label;
        label.text = TextBinding::field("price", TickFormat::number(0));
        bar.label = label;
        load(bar);
        showSections(900);
        panel.load("bars");
    }
};

TEST_F(LabelsFormat, TheFormatRowCommitsOneNamedStep)
{
    FormatInputView* input = panel.formatInput();
    EXPECT_TRUE(panel.formatBlock()->isVisibleTo(&window));
    // The fake page answers 3 to 17 as the extent of any column, so the sample is 17. Under
    // percent(0) the same value reads 1,700% further down.
    EXPECT_EQ(input->well()->text(), "17") << "the column's largest value under the format";
    input->well()->click();
    ASSERT_TRUE(input->openSection());
    EXPECT_TRUE(input->popover()->isVisible());
    // The qualifier is needed: the fixture inherits a choose() that takes an index, and that one
    // hides the helper that takes a title.
    panels::choose(input->openSection()->kindPopUp(), "Percent");
    ASSERT_EQ(page.commits.size(), 1u);
    EXPECT_EQ(page.commits[0].name, "Change Format");
    EXPECT_EQ(mark().label->text, TextBinding::field("price", TickFormat::percent(0)));
    EXPECT_EQ(input->well()->text(), "1,700%");
    input->well()->click();
    EXPECT_FALSE(input->popover()->isVisible()) << "a second click closes the editor";

    // A constant text has no value to format, so the row has to disappear once the panel loads the
    // changed bar.
    BarMark constant = mark();
    constant.label->text = TextBinding::constant("Total");
    load(constant);
    panel.load("bars");
    EXPECT_FALSE(panel.formatBlock()->isVisibleTo(&window));
}

} // namespace
} // namespace vorn::panels
