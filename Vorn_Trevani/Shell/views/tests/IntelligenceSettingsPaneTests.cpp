// Settings › Intelligence with the model services: the route written as
// chosen, consent only through the sheet (Cancel leaves it off, unticking
// turns it off), and the model's row following the coordinator's state.

#include "VornTrevani/Intelligence/IntelligenceServices.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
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
    EXPECT_TRUE(pane.routePopUp()->isEnabled());
    EXPECT_EQ(pane.modelStateLabel()->text(), QStringLiteral("This build names no on-device model."));
    EXPECT_FALSE(pane.downloadButton()->isVisible());

    pane.routePopUp()->setCurrentIndex(1);
    emit pane.routePopUp()->activated(1);
    EXPECT_EQ(services().provider().storedRoute(), IntelligenceLocalityRoute::remote);
    EXPECT_EQ(settings.value(QStringLiteral("Intelligence.Route")).toString(), QStringLiteral("remote"));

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

    QTest::mouseClick(pane.enableCheckbox(), Qt::LeftButton, {}, QPoint(4, pane.enableCheckbox()->height() / 2));
    EXPECT_FALSE(services().provider().isEnabled()) << "Settings may turn it off again";
    test::drainEvents();
}
