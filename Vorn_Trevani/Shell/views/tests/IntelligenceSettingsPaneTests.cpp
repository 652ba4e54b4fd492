// Settings › Intelligence with the model services: the route written as
// chosen while intelligence is on, consent only through the sheet (Cancel leaves it off, unticking
// turns it off), and the model's row following the coordinator's state,
// a long message shown whole in the settings window.

#include "VornTrevani/Intelligence/IntelligenceServices.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

class IntelligencePaneTest : public ::testing::Test {
protected:
    IntelligencePaneTest()
        : settings(folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
    }
    IntelligenceServices& services()
    {
        if (!made) {
            IntelligenceServices::Options options;
            options.settings = &settings;
            options.modelsDirectory = folder.filePath(QStringLiteral("Models"));
            made = std::make_unique<IntelligenceServices>(options);
        }
        return *made;
    }

    QTemporaryDir folder;
    QSettings settings;
    std::unique_ptr<IntelligenceServices> made;
};

} // namespace

TEST_F(IntelligencePaneTest, TheRouteIsWrittenAndConsentGoesThroughTheSheet)
{
    IntelligenceSettingsPane pane(services().provider(), services().models());
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    EXPECT_FALSE(pane.routePopUp()->isEnabled()) << "intelligence off: the route waits";
    EXPECT_EQ(pane.routePopUp()->currentText(), QStringLiteral("On-Device")) << "and still shows the stored one";
    EXPECT_EQ(pane.modelStateLabel()->text(), QStringLiteral("This build names no on-device model."));
    EXPECT_FALSE(pane.downloadButton()->isVisible());

    QTest::mouseClick(pane.enableCheckbox(), Qt::LeftButton, {}, QPoint(4, pane.enableCheckbox()->height() / 2));
    IntelligenceConsentSheet* sheet = IntelligenceActivationGate::presented();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(pane.enableCheckbox()->isChecked());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(pane.enableCheckbox()->isChecked());
    EXPECT_FALSE(services().provider().isEnabled());

    QTest::mouseClick(pane.enableCheckbox(), Qt::LeftButton, {}, QPoint(4, pane.enableCheckbox()->height() / 2));
    sheet = IntelligenceActivationGate::presented();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->enableButton(), Qt::LeftButton);
    EXPECT_TRUE(pane.enableCheckbox()->isChecked());
    EXPECT_TRUE(services().provider().isEnabled());
    ASSERT_TRUE(pane.routePopUp()->isEnabled());

    pane.routePopUp()->setCurrentIndex(1);
    emit pane.routePopUp()->activated(1);
    EXPECT_EQ(services().provider().storedRoute(), IntelligenceLocalityRoute::remote);
    EXPECT_EQ(settings.value(QStringLiteral("Intelligence.Route")).toString(), QStringLiteral("remote"));

    QTest::mouseClick(pane.enableCheckbox(), Qt::LeftButton, {}, QPoint(4, pane.enableCheckbox()->height() / 2));
    EXPECT_FALSE(services().provider().isEnabled()) << "Settings may turn it off again";
    EXPECT_FALSE(pane.routePopUp()->isEnabled());
    test::drainEvents();
}

// A download's failure is a sentence or two: it wraps within the window
// at a width that reads as a sentence, every line given its room; a
// message longer than the pane has room for makes the window grow.
TEST_F(IntelligencePaneTest, AFailedDownloadIsShownWholeAndTheWindowGrowsForALongerMessage)
{
    // A model the build names, on a server that is not there.
    settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_URL"), QStringLiteral("http://127.0.0.1:9/m.gguf"));
    settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_SHA256"), QString(64, QLatin1Char('a')));
    SettingsWindow::Services windowServices;
    windowServices.settings = &settings;
    windowServices.intelligence = &services().provider();
    windowServices.models = &services().models();
    SettingsWindow window(std::move(windowServices));
    window.present();
    window.selectPane(SettingsWindow::Pane::intelligence);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* pane = static_cast<IntelligenceSettingsPane*>(window.pane(SettingsWindow::Pane::intelligence));
    QLabel* state = pane->modelStateLabel();
    const auto whole = [&](const QLabel* label) {
        return label->height() >= label->heightForWidth(label->width())
            && label->mapTo(&window, QPoint(0, label->height())).y() <= window.height();
    };
    const auto shownWhole = [&] { return whole(state); };

    const test::CapturedMessages logged; // the failure is logged
    pane->downloadButton()->click();
    ASSERT_TRUE(test::processEventsUntil([&] { return services().models().state().kind == ModelInstallState::Kind::failed; }));
    test::drainEvents();
    EXPECT_TRUE(state->text().startsWith(QStringLiteral("The model could not be downloaded:"))) << state->text().toStdString();
    EXPECT_TRUE(state->wordWrap());
    EXPECT_GE(state->width(), 300) << "a sentence, not a column of words";
    EXPECT_TRUE(shownWhole()) << state->height() << " of " << state->heightForWidth(state->width());
    EXPECT_TRUE(whole(pane->tokenStateLabel())) << "the token's note below it is cut";
    const int before = window.height();

    state->setText(QStringList(8, state->text()).join(u' '));
    test::drainEvents();
    EXPECT_TRUE(shownWhole()) << state->height() << " of " << state->heightForWidth(state->width());
    EXPECT_GT(window.height(), before) << "the window did not grow for the longer message";
}
