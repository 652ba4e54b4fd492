// The consent sheet and its gate as a person uses them: where requests go
// for each route, Enable (Return) storing the consent before the action
// runs and starting the offered download, Cancel (Escape) dropping the
// action, the privacy details shown and hidden.

#include "VornTrevani/Intelligence/IntelligenceServices.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/TestSupport/TestSupport.h"
#include "VornTrevani/TestSupport/WidgetTest.h"
#include "VornTrevani/TestSupport/WindowWalks.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

class ConsentSheetTest : public ::testing::Test {
protected:
    ConsentSheetTest()
        : m_settings(m_folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
    {
        // A model that can be offered (its server is never reached: the test cancels).
        m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_URL"), QStringLiteral("http://127.0.0.1:9/m.gguf"));
        m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_SHA256"), QString(64, QLatin1Char('a')));
    }
    IntelligenceServices& services()
    {
        if (!m_services) {
            IntelligenceServices::Options options;
            options.settings = &m_settings;
            options.modelsDirectory = m_folder.filePath(QStringLiteral("Models"));
            m_services = std::make_unique<IntelligenceServices>(options);
        }
        return *m_services;
    }
    IntelligenceConsentSheet* ask(std::function<void()> then)
    {
        m_host.show();
        EXPECT_FALSE(IntelligenceActivationGate::requireEnabled(&m_host, services().provider(), &services().models(), std::move(then)));
        IntelligenceConsentSheet* sheet = IntelligenceActivationGate::presented();
        EXPECT_TRUE(sheet);
        if (sheet) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet));
        }
        return sheet;
    }

    QTemporaryDir m_folder;
    QSettings m_settings;
    std::unique_ptr<IntelligenceServices> m_services;
    QWidget m_host;
};

} // namespace

TEST_F(ConsentSheetTest, EnableStoresTheConsentBeforeTheActionAndStartsTheOfferedDownload)
{
    int runs = 0;
    bool enabledWhenRun = false;
    IntelligenceConsentSheet* sheet = ask([&] {
        ++runs;
        enabledWhenRun = services().provider().isEnabled();
    });
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->destinationLabel()->text().contains(QStringLiteral("Nothing leaves this machine")));
    ASSERT_TRUE(sheet->downloadCheckbox());
    EXPECT_TRUE(sheet->downloadCheckbox()->isChecked());
    EXPECT_FALSE(sheet->privacyDetails()->isVisible());
    QTest::mouseClick(sheet->privacyButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->privacyDetails()->isVisible());
    QTest::mouseClick(sheet->privacyButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->privacyDetails()->isVisible());

    const test::CapturedMessages downloadFails; // the model's address answers nothing
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(enabledWhenRun);
    EXPECT_EQ(services().models().state().kind, ModelInstallState::Kind::downloading);
    services().models().cancelDownload();
    // Enabled now: the gate lets the caller go on at once, and runs nothing itself.
    EXPECT_TRUE(IntelligenceActivationGate::requireEnabled(&m_host, services().provider(), &services().models(), [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

TEST_F(ConsentSheetTest, CancelDropsTheActionAndAsksAgainNextTime)
{
    int runs = 0;
    IntelligenceConsentSheet* sheet = ask([&] { ++runs; });
    ASSERT_TRUE(sheet);
    QTest::keyClick(sheet, Qt::Key_Escape);
    test::drainEvents();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(services().provider().isEnabled());
    EXPECT_EQ(services().models().state().kind, ModelInstallState::Kind::notInstalled);
    IntelligenceConsentSheet* again = ask([&] { ++runs; });
    ASSERT_TRUE(again);
    QTest::mouseClick(again->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(runs, 0);
}

TEST_F(ConsentSheetTest, CloudSaysWhereRequestsGoAndOffersNoDownload)
{
    services().provider().setStoredRoute(IntelligenceLocalityRoute::remote);
    IntelligenceConsentSheet* sheet = ask({});
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->destinationLabel()->text().contains(QStringLiteral("no endpoint is configured")));
    EXPECT_FALSE(sheet->downloadCheckbox());
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);

    m_settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_BASE_URL"), QStringLiteral("https://assistant.example/v1"));
    IntelligenceConsentSheet* withEndpoint = ask({});
    ASSERT_TRUE(withEndpoint);
    EXPECT_TRUE(withEndpoint->destinationLabel()->text().contains(QStringLiteral("assistant.example")));
    EXPECT_TRUE(test::controlsWithoutHumanNames({withEndpoint}).isEmpty()) << test::controlsWithoutHumanNames({withEndpoint}).join(u',').toStdString();
    QTest::mouseClick(withEndpoint->enableButton(), Qt::LeftButton);
    EXPECT_TRUE(services().provider().isEnabled());
}
