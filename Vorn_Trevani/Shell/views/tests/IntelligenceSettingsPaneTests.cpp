// Settings › Intelligence with the model services: the route written as
// chosen while intelligence is on, consent only through the sheet (Cancel leaves it off, unticking
// turns it off), and the model's row following the coordinator's state,
// a long message shown whole in the settings window, and the Cloud
// endpoint typed beside its token.

#include "MemoryKeyring.h"

#include "VornTrevani/Intelligence/IntelligenceProvider.h"
#include "VornTrevani/Intelligence/IntelligenceServices.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/TestSupport/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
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
            options.keyring = &keyring;
            made = std::make_unique<IntelligenceServices>(options);
        }
        return *made;
    }

    // Types `text` into the pane's field and presses Return, as a person does.
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // A model the build names, on a server that is not there.
    void nameAModelNoServerHas()
    {
        settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_URL"), QStringLiteral("http://127.0.0.1:9/m.gguf"));
        settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_MODEL_SHA256"), QString(64, QLatin1Char('a')));
    }
    // Settings over the intelligence services, not shown yet.
    SettingsWindow& makeWindow()
    {
        SettingsWindow::Services windowServices;
        windowServices.settings = &settings;
        windowServices.intelligence = &services().provider();
        windowServices.models = &services().models();
        window = std::make_unique<SettingsWindow>(std::move(windowServices));
        return *window;
    }
    // Opens Settings › Intelligence, as Settings… does.
    IntelligenceSettingsPane* openSettings()
    {
        makeWindow();
        window->present();
        window->selectPane(SettingsWindow::Pane::intelligence);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return static_cast<IntelligenceSettingsPane*>(window->pane(SettingsWindow::Pane::intelligence));
    }
    [[nodiscard]] std::optional<std::string> tokenOf(const char* host)
    {
        return keyring.read({intelligenceKeyringService, host, KeyringPlace::current}).value;
    }

    QTemporaryDir folder;
    QSettings settings;
    test::MemoryKeyring keyring;
    std::unique_ptr<IntelligenceServices> made;
    std::unique_ptr<SettingsWindow> window;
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
    nameAModelNoServerHas();
    SettingsWindow& window = makeWindow();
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

// The endpoint typed in the pane is the one requests go to, kept over a
// restart; a refused address says why under the field and stores nothing;
// a token never follows the endpoint to another origin, and the pane says
// to enter it again.
TEST_F(IntelligencePaneTest, TheEndpointTypedIsKeptCheckedAndTakesNoTokenToAnotherOrigin)
{
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("INTELLIGENCE_BASE_URL"));
    const QString key = QStringLiteral("BuildEnvironment/INTELLIGENCE_BASE_URL");
    IntelligenceSettingsPane* pane = openSettings();
    QLineEdit* field = pane->endpointField();
    EXPECT_FALSE(field->isReadOnly());
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(pane->tokenField()->isEnabled()) << "no endpoint, no token";

    typeInto(field, QStringLiteral("  https://models.example.org/v1  "));
    EXPECT_EQ(settings.value(key).toString(), QStringLiteral("https://models.example.org/v1"));
    EXPECT_EQ(services().provider().endpoint(), QUrl(QStringLiteral("https://models.example.org/v1")));
    ASSERT_TRUE(services().provider().remoteClient());
    EXPECT_EQ(services().provider().remoteClient()->endpoint(), QUrl(QStringLiteral("https://models.example.org/v1")));
    ASSERT_TRUE(pane->tokenField()->isEnabled());
    typeInto(pane->tokenField(), QStringLiteral("secret-1"));
    EXPECT_EQ(tokenOf("models.example.org"), std::optional<std::string>("secret-1"));

    // Refused: the sentence shows under the field; nothing changes.
    typeInto(field, QStringLiteral("http://models.example.org/v1"));
    test::drainEvents();
    EXPECT_TRUE(pane->endpointStateLabel()->isVisible());
    EXPECT_TRUE(pane->endpointStateLabel()->text().startsWith(QStringLiteral("This address cannot carry")))
        << pane->endpointStateLabel()->text().toStdString();
    const QLabel* refusal = pane->endpointStateLabel();
    EXPECT_GE(refusal->height(), refusal->heightForWidth(refusal->width())) << "the sentence is cut";
    EXPECT_LE(refusal->mapTo(window.get(), QPoint(0, refusal->height())).y(), window->height());
    EXPECT_EQ(field->text(), QStringLiteral("http://models.example.org/v1")) << "left to be mended";
    EXPECT_EQ(settings.value(key).toString(), QStringLiteral("https://models.example.org/v1"));
    EXPECT_EQ(tokenOf("models.example.org"), std::optional<std::string>("secret-1"));

    // The same origin, another path: the token stays.
    typeInto(field, QStringLiteral("https://models.example.org/v2"));
    EXPECT_EQ(settings.value(key).toString(), QStringLiteral("https://models.example.org/v2"));
    EXPECT_EQ(tokenOf("models.example.org"), std::optional<std::string>("secret-1"));

    // Settings closed and opened again after a restart (a new provider
    // over the same settings file): the field keeps it.
    window.reset();
    made.reset();
    settings.sync();
    pane = openSettings();
    field = pane->endpointField();
    EXPECT_EQ(field->text(), QStringLiteral("https://models.example.org/v2"));
    EXPECT_TRUE(pane->tokenStateLabel()->text().startsWith(QStringLiteral("Stored in the keyring")));

    // Another port of the same host is another origin: the token goes.
    typeInto(field, QStringLiteral("https://models.example.org:8443/v2"));
    EXPECT_EQ(tokenOf("models.example.org"), std::nullopt);
    EXPECT_TRUE(pane->tokenStateLabel()->text().contains(QStringLiteral("Enter the token")))
        << pane->tokenStateLabel()->text().toStdString();
    EXPECT_FALSE(pane->removeTokenButton()->isEnabled());

    // Emptied: the stored endpoint is removed, and Cloud sends nothing.
    typeInto(field, QString());
    EXPECT_FALSE(settings.contains(key));
    EXPECT_EQ(services().provider().endpoint(), std::nullopt);
    EXPECT_FALSE(pane->tokenField()->isEnabled());
    test::drainEvents();
}

TEST_F(IntelligencePaneTest, AnEndpointOfTheEnvironmentWinsAndIsShownReadOnly)
{
    settings.setValue(QStringLiteral("BuildEnvironment/INTELLIGENCE_BASE_URL"), QStringLiteral("https://user.example.org"));
    qputenv("INTELLIGENCE_BASE_URL", "https://fixed.example.org/api");
    IntelligenceSettingsPane pane(services().provider(), services().models());
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    EXPECT_EQ(pane.endpointField()->text(), QStringLiteral("https://fixed.example.org/api"));
    EXPECT_TRUE(pane.endpointField()->isReadOnly());
    EXPECT_TRUE(pane.endpointStateLabel()->text().contains(QStringLiteral("environment variable INTELLIGENCE_BASE_URL")));
    EXPECT_FALSE(services().provider().setEndpoint(QStringLiteral("https://other.example.org")).problem.isEmpty());
    EXPECT_EQ(settings.value(QStringLiteral("BuildEnvironment/INTELLIGENCE_BASE_URL")).toString(), QStringLiteral("https://user.example.org"));
    qunsetenv("INTELLIGENCE_BASE_URL");
}

// By keys alone: the address typed, Tab goes to the token's field (it opens
// as an address it would accept is typed), the token typed there is kept
// for that address, and nothing ticks "Enable intelligence features"
// behind the user's back. An address it refuses keeps the token's field
// shut: Tab passes it, and no token goes to the address stored before.
TEST_F(IntelligencePaneTest, TabFromTheTypedEndpointReachesTheTokenField)
{
    ASSERT_TRUE(qEnvironmentVariableIsEmpty("INTELLIGENCE_BASE_URL"));
    IntelligenceSettingsPane* pane = openSettings();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QLineEdit* field = pane->endpointField();
    QLineEdit* token = pane->tokenField();
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::processEventsUntil([&] { return field->hasFocus(); }));
    EXPECT_FALSE(token->isEnabled()) << "no address yet, no token";

    QTest::keyClicks(field, QStringLiteral("https://models.example.org/v1"));
    EXPECT_TRUE(token->isEnabled()) << "the token's field waits for the address to be left";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), token)
        << "Tab went to " << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName()) : "nothing");
    EXPECT_EQ(services().provider().endpoint(), QUrl(QStringLiteral("https://models.example.org/v1"))) << "leaving the address stores it";
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("secret-2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(tokenOf("models.example.org"), std::optional<std::string>("secret-2"));
    EXPECT_TRUE(token->text().isEmpty());
    EXPECT_EQ(pane->tokenStateLabel()->text(), QStringLiteral("Stored in the keyring; type a new one to replace it."));
    EXPECT_FALSE(pane->enableCheckbox()->isChecked());
    EXPECT_FALSE(IntelligenceActivationGate::presented()) << "the consent sheet opened";
    // Shift+Tab goes back the same way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), field);

    // Refused as typed: the token's field stays shut and Tab passes it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("http://other.example.org/v1"));
    EXPECT_FALSE(token->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), token);
    EXPECT_TRUE(pane->endpointStateLabel()->text().startsWith(QStringLiteral("This address cannot carry")))
        << pane->endpointStateLabel()->text().toStdString();
    EXPECT_EQ(services().provider().endpoint(), QUrl(QStringLiteral("https://models.example.org/v1")));
    EXPECT_EQ(tokenOf("models.example.org"), std::optional<std::string>("secret-2"));
    EXPECT_FALSE(IntelligenceActivationGate::presented());
    test::drainEvents();
}

// The assistant's "Open Settings" shows the Intelligence pane with the
// keyboard where what it lacks is set up.
TEST_F(IntelligencePaneTest, TheAssistantOpensThePaneOnTheControlOfWhatItLacks)
{
    using Place = IntelligenceSetupNeed::Place;
    nameAModelNoServerHas();
    makeWindow();
    const auto focusedFor = [&](Place place) -> QWidget* {
        window->showIntelligence(place);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_EQ(window->currentPane(), SettingsWindow::Pane::intelligence);
        test::drainEvents();
        return QApplication::focusWidget();
    };
    auto* pane = static_cast<IntelligenceSettingsPane*>(window->pane(SettingsWindow::Pane::intelligence));
    EXPECT_EQ(focusedFor(Place::cloudEndpoint), pane->endpointField());
    EXPECT_EQ(focusedFor(Place::modelDownload), pane->downloadButton());
    EXPECT_EQ(focusedFor(Place::route), pane->enableCheckbox()) << "the route waits for the box";
    services().provider().setEnabled(true);
    EXPECT_EQ(focusedFor(Place::route), pane->routePopUp());
    test::drainEvents();
}
