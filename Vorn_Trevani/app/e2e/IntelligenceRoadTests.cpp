// The intelligence road through the whole application, as a person walks
// it, on a virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb):
// the application composed exactly as main() composes it, its model named
// by the build environment and served by a local fake server (a tiny model
// the test writes itself, sent slowly, with ranges). From the welcome
// window, Ctrl+, opens Settings › Intelligence; ticking "Enable
// intelligence features" shows the consent sheet, whose Enable starts the
// download; Cancel Download stops it and forgets it; Download starts it
// again; the application quits mid-download and the next launch resumes it
// by range until the model is installed, verified, and the pane says so.
// At each stage the screen under the window is saved to VORN_SCREENSHOTS.

#include "IntelligenceTestSupport.h"
#include "WindowSystemInput.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/Intelligence/ModelProvisioningCoordinator.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"

#include <TinyGguf.h>

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <csignal>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int uiTimeoutMs = 60000;

// The model's bytes, sent in pieces; `held` stops the body after `holdAfter`
// bytes until the test lets it go (a download that is under way when the
// application quits).
struct SlowModelServer {
    std::string model;
    std::atomic<bool> held{false};
    std::atomic<size_t> holdAfter{0};
    std::atomic<bool> reachedHold{false};

    FakeHttpReply answer(const FakeHttpRequest& request)
    {
        size_t start = 0;
        if (const std::string range = request.header("range"); !range.empty() && request.header("if-range") == "\"tiny\"")
            start = std::stoul(range.substr(6));
        FakeHttpReply reply;
        reply.status = start > 0 ? 206 : 200;
        reply.headers = {{"ETag", "\"tiny\""}, {"Content-Length", std::to_string(model.size() - start)}};
        if (start > 0)
            reply.headers.emplace_back("Content-Range",
                "bytes " + std::to_string(start) + "-" + std::to_string(model.size() - 1) + "/" + std::to_string(model.size()));
        reply.stream = [this, start](const std::function<bool(const std::string&)>& send) {
            for (size_t at = start; at < model.size(); at += 16384) {
                while (held && at >= holdAfter) {
                    reachedHold = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                if (!send(model.substr(at, std::min<size_t>(16384, model.size() - at))))
                    return;
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
            }
        };
        return reply;
    }
};

class IntelligenceRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        for (const char* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
            setVariable(variable, QDir(home.path()).filePath(QString::fromLatin1(variable)));
        setVariable("VORN_MODEL_RUNNER_SOCKET", QDir(home.path()).filePath(QStringLiteral("run/model-runner.sock")));
        const QString modelPath = home.filePath(QStringLiteral("tiny.gguf"));
        ASSERT_EQ(writeTinyGguf(modelPath.toStdString(), scriptedDescriptionModel()), "");
        QFile file(modelPath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        server.model = file.readAll().toStdString();
        fake = std::make_unique<FakeHttpServer>([this](const FakeHttpRequest& request) { return server.answer(request); });
        setVariable("INTELLIGENCE_MODEL_URL", QString::fromStdString(fake->url("/models/tiny.gguf")));
        setVariable("INTELLIGENCE_MODEL_ID", QStringLiteral("tiny"));
        setVariable("INTELLIGENCE_MODEL_FILENAME", QStringLiteral("tiny.gguf"));
        setVariable("INTELLIGENCE_MODEL_SHA256",
            QString::fromLatin1(QCryptographicHash::hash(QByteArray::fromStdString(server.model), QCryptographicHash::Sha256).toHex()));
        setApplicationIdentity(QStringLiteral("test"));
    }

    void TearDown() override
    {
        server.held = false;
        quitApplication();
        fake.reset();
        // The runner the application started leaves with its last connection; not waited for here.
        const QByteArray socket = qgetenv("VORN_MODEL_RUNNER_SOCKET");
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(entry));
            if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().split('\0').contains(socket))
                ::kill(pid_t(entry.toLongLong()), SIGTERM);
        }
        for (const QByteArray& variable : std::as_const(setVariables))
            qunsetenv(variable.constData());
    }

    void setVariable(const char* name, const QString& value)
    {
        qputenv(name, value.toUtf8());
        setVariables.append(name);
    }

    void screenshot(QWidget* widget, const char* stage)
    {
        const QString folder = qEnvironmentVariable("VORN_SCREENSHOTS");
        if (folder.isEmpty() || !widget)
            return;
        drainEvents();
        QDir().mkpath(folder);
        const QRect area = widget->window()->frameGeometry();
        const QPixmap picture = widget->window()->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        const QString path = folder + QStringLiteral("/intelligence-road-%1.png").arg(QString::fromUtf8(stage));
        EXPECT_TRUE(picture.save(path)) << path.toStdString();
    }

    void launch()
    {
        application = std::make_unique<ComposedApplication>(*qApp);
        application->launch({});
        WelcomeWindow* welcome = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (welcome = visibleTopLevel<WelcomeWindow>()); }, uiTimeoutMs));
        welcome->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(welcome, uiTimeoutMs));
        press(welcome, Qt::Key_Comma, Qt::ControlModifier);
        ASSERT_TRUE(processEventsUntil([&] { return (settings = visibleTopLevel<SettingsWindow>()); }, uiTimeoutMs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(settings, uiTimeoutMs));
        click(settings->toolBar()->widgetForAction(settings->toolBar()->actions().at(int(SettingsWindow::Pane::intelligence))));
        ASSERT_TRUE(processEventsUntil([&] { return settings->currentPane() == SettingsWindow::Pane::intelligence; }, uiTimeoutMs));
        pane = static_cast<IntelligenceSettingsPane*>(settings->pane(SettingsWindow::Pane::intelligence));
    }

    void quitApplication()
    {
        if (!application)
            return;
        application->appController().closeAllDocuments();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() && widget->isWindow())
                widget->close();
        drainEvents();
        application.reset();
        drainEvents();
    }

    bool stateIs(const QString& prefix) { return processEventsUntil([&] { return pane->modelStateLabel()->text().startsWith(prefix); }, uiTimeoutMs); }

    QTemporaryDir home;
    QList<QByteArray> setVariables;
    SlowModelServer server;
    std::unique_ptr<FakeHttpServer> fake;
    std::unique_ptr<ComposedApplication> application;
    QPointer<SettingsWindow> settings;
    IntelligenceSettingsPane* pane = nullptr;
};

TEST_F(IntelligenceRoad, ConsentThenADownloadCancelledStartedAgainAndResumedAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_FALSE(pane->enableCheckbox()->isChecked());
    EXPECT_EQ(pane->modelStateLabel()->text(), QStringLiteral("Not downloaded"));
    EXPECT_TRUE(pane->endpointLabel()->text().startsWith(QStringLiteral("None configured")));
    screenshot(pane, "1-pane");

    // --- Consent: the sheet says where requests go and offers the model.
    click(pane->enableCheckbox());
    IntelligenceConsentSheet* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = IntelligenceActivationGate::presented()) && sheet->isVisible(); }, uiTimeoutMs));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet, uiTimeoutMs));
    EXPECT_FALSE(pane->enableCheckbox()->isChecked()) << "not before the answer";
    ASSERT_TRUE(sheet->downloadCheckbox());
    EXPECT_TRUE(sheet->destinationLabel()->text().contains(QStringLiteral("Nothing leaves this machine")));
    screenshot(sheet, "2-consent");
    server.held = true;
    server.holdAfter = server.model.size() / 2;
    click(sheet->enableButton());
    ASSERT_TRUE(processEventsUntil([&] { return pane->enableCheckbox()->isChecked(); }, uiTimeoutMs));
    ASSERT_TRUE(stateIs(QStringLiteral("Downloading")));
    ASSERT_TRUE(processEventsUntil([&] { return server.reachedHold.load(); }, uiTimeoutMs));
    EXPECT_EQ(pane->downloadButton()->text(), QStringLiteral("Cancel Download"));
    screenshot(pane, "3-downloading");

    // --- Cancel Download forgets it; Download starts it again.
    click(pane->downloadButton());
    ASSERT_TRUE(stateIs(QStringLiteral("Not downloaded")));
    server.held = false;
    processEventsFor(200);
    const QString part = QDir(home.path()).filePath(QStringLiteral("XDG_DATA_HOME/vorn-trevani/Models/.incoming/tiny.part"));
    EXPECT_FALSE(QFile::exists(part));
    server.reachedHold = false;
    server.held = true;
    click(pane->downloadButton());
    ASSERT_TRUE(stateIs(QStringLiteral("Downloading")));
    ASSERT_TRUE(processEventsUntil([&] { return server.reachedHold.load(); }, uiTimeoutMs));
    processEventsFor(300);

    // --- Quit mid-download: the part stays; the next launch resumes it by range.
    quitApplication();
    EXPECT_GT(QFileInfo(part).size(), 0);
    server.held = false;
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(pane->enableCheckbox()->isChecked());
    ASSERT_TRUE(stateIs(QStringLiteral("Installed")));
    screenshot(pane, "4-installed");
    const std::vector<FakeHttpRequest> requests = fake->requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_FALSE(requests.back().header("range").empty()) << "the last request resumed the part";
    EXPECT_FALSE(QFile::exists(part));
}

} // namespace
} // namespace vorn
