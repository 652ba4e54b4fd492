// The intelligence road through the whole application, as a person walks
// it, on a virtual X display (run under xvfb-run with QT_QPA_PLATFORM=xcb):
// the application composed exactly as main() composes it, its model named
// by the build environment and served by a local fake server (a tiny model
// the test writes itself, sent slowly, with ranges). From the welcome
// window, Ctrl+, opens Settings › Intelligence; ticking "Enable
// intelligence features" shows the consent sheet, whose Enable starts the
// download; Cancel Download stops it and forgets it; Download starts it
// again; the application quits mid-download and the next launch resumes it
// by range (listed in the activity centre of a project opened meanwhile)
// until the model is installed, verified, and the pane says so.
// A second road starts with the model on the disk: a CSV's frame, its
// dictionary tab from the sidebar, "Generate Description…" from a column's
// menu (the consent sheet first), "Generate Missing Descriptions…" for the
// rest, the real runner answering, and Ctrl+Z taking the run back in one step.
// At each stage the screen under the window is saved to VORN_SCREENSHOTS.

#include "IntelligenceTestSupport.h"
#include "WindowSystemInput.h"

#include "VornTrevani/TestSupport/WidgetTest.h"

#include "VornTrevani/App/ComposedApplication.h"
#include "VornTrevani/Dictionary/DictionaryFramesModel.h"
#include "VornTrevani/Dictionary/DictionaryPage.h"
#include "VornTrevani/Dictionary/FrameDictionaries.h"
#include "VornTrevani/DictionaryDiscovery/DescriptionGenerationController.h"
#include "VornTrevani/DictionaryViews/DictionaryNavigatorView.h"
#include "VornTrevani/DictionaryViews/DictionaryPageView.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentLayoutManager.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Intelligence/ModelStore.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Platform/ObservableUndoManager.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"
#include "VornTrevani/PipelineViews/StatusBar.h"
#include "VornTrevani/SidebarViews/SidebarView.h"
#include "VornTrevani/Intelligence/ModelProvisioningCoordinator.h"
#include "VornTrevani/LightningFilterViews/LightningFilterPanel.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"

#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/MaterializedFrame.h>

#include <TinyGguf.h>

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTableView>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <csignal>

namespace vorn {
namespace {

using namespace vorn::test;

constexpr int uiTimeoutMs = 60000;
constexpr int modelTimeoutMs = 120000;

bool isDownloadTask(const ActivityTaskPtr& task)
{
    return task->title() == "Downloading Intelligence Model\u2026";
}

// The activity pill of the one project window shown.
StatusBar* shownPill()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        for (StatusBar* pill : window->findChildren<StatusBar*>())
            if (pill->isVisible())
                return pill;
    return nullptr;
}

// Once it has stopped moving, the pill paints "Up to date" again: a run
// that ended leaves no title behind.
void expectPillBackToUpToDate()
{
    StatusBar* pill = shownPill();
    ASSERT_TRUE(pill);
    ASSERT_TRUE(processEventsUntil([&] { return !pill->isMoving(); }, uiTimeoutMs));
    const QStringList painted = paintedTexts(*pill);
    EXPECT_TRUE(painted.contains(QStringLiteral("Up to date"))) << painted.join(QStringLiteral(" | ")).toStdString();
}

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
        ASSERT_EQ(writeTinyGguf(modelPath.toStdString(), modelOptions()), "");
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
        // Each road starts as a first launch: what an earlier road of this
        // process left in the settings (consent given, a route) is forgotten.
        QSettings().clear();
    }

    // The model the server hands out.
    [[nodiscard]] virtual TinyModelOptions modelOptions() const
    {
        // Room for a description's whole prompt (the tiny vocabulary spells it by characters).
        TinyModelOptions model = scriptedDescriptionModel();
        model.contextLength = 4096;
        return model;
    }

    // The model on the disk, verified, as a finished download leaves it.
    void installModel()
    {
        const std::optional<ModelDescriptor> model = ModelDescriptor::configured(BuildEnvironment());
        ASSERT_TRUE(model);
        QString error;
        const QString copy = home.filePath(QStringLiteral("verified.gguf"));
        ASSERT_TRUE(QFile::copy(home.filePath(QStringLiteral("tiny.gguf")), copy));
        ASSERT_TRUE(ModelStore().install(*model, copy, &error)) << error.toStdString();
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

    // A CSV with these lines opened in a window, its frame read (the
    // application launched first when it is not yet).
    void openCsv(const QByteArray& lines)
    {
        const QString csv = home.filePath(QStringLiteral("orders.csv"));
        {
            QFile file(csv);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(lines);
        }
        if (!application) {
            application = std::make_unique<ComposedApplication>(*qApp);
            application->launch({});
        }
        bool opened = false;
        application->appController().openDocument(csv, true,
            [&](Document* made, bool, std::optional<OpenFailure> failure) { opened = made && !failure; });
        ASSERT_TRUE(processEventsUntil([&] { return opened; }, uiTimeoutMs));
        document = application->appController().documents().front();
        ASSERT_TRUE(processEventsUntil([&] { return (window = visibleTopLevel<QMainWindow>()) && window->findChild<SidebarView*>(); },
            uiTimeoutMs));
        window->resize(1300, 800);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
        ASSERT_TRUE(processEventsUntil([&] { return !document->frames().empty(); }, uiTimeoutMs));
        frame = document->frames().front();
        ASSERT_TRUE(processEventsUntil([&] { return frame->state()->schema && frame->state()->arrowPreview; }, uiTimeoutMs));
    }

    // A CSV's frame opened in a window, and its dictionary tab opened from
    // the sidebar's dictionary section.
    void openDictionaryOfACsv()
    {
        ASSERT_NO_FATAL_FAILURE(openCsv("id,city,qty\n1,Lyon,3\n2,Oslo,5\n3,Lima,1\n"));
        SidebarView* sidebar = window->findChild<SidebarView*>();
        screenshot(window, "5-frame");
        if (CollapsiblePane* pane = document->layoutManager()->sidebarPane(); pane && pane->isCollapsed()) {
            for (QToolButton* button : window->findChildren<QToolButton*>())
                if (button->isVisible() && button->toolTip() == QStringLiteral("Toggle Sidebar"))
                    click(button);
            ASSERT_TRUE(processEventsUntil([&] { return !pane->isCollapsed(); }, uiTimeoutMs));
            processEventsFor(400); // the pane's animation ends
        }
        click(sidebar->sectionButton(SidebarSectionType::dictionary));
        DictionaryNavigatorView* list = sidebar->dictionaryNavigator();
        ASSERT_TRUE(processEventsUntil([&] { return list->isVisible(); }, uiTimeoutMs));
        ASSERT_TRUE(processEventsUntil([&] { return list->framesModel()->rowCount() > 0; }, uiTimeoutMs));
        click(list->viewport(), list->visualRect(list->framesModel()->index(0, 0)).center());
        ASSERT_TRUE(processEventsUntil([&] {
            for (DictionaryPageView* shown : window->findChildren<DictionaryPageView*>())
                if (shown->isVisible())
                    page = shown;
            return page != nullptr;
        }, uiTimeoutMs));
        ASSERT_TRUE(page->generation());
    }

    // What a frame's dictionary says of a column (or of the frame itself).
    [[nodiscard]] std::string described(const std::optional<std::string>& column) const
    {
        const std::optional<FrameDictionary> dictionary = readFrameDictionary(*frame);
        const DescriptionEntry* entry = !dictionary ? nullptr : column ? dictionary->entry(*column) : dictionary->frameEntry();
        return entry && entry->description ? *entry->description : std::string();
    }

    // The consent sheet a first request presents, answered with Enable.
    void consent(const char* stage)
    {
        IntelligenceConsentSheet* sheet = nullptr;
        ASSERT_TRUE(processEventsUntil([&] { return (sheet = IntelligenceActivationGate::presented()) && sheet->isVisible(); },
            uiTimeoutMs));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet, uiTimeoutMs));
        screenshot(sheet, stage);
        click(sheet->enableButton());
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
    Document* document = nullptr;
    QPointer<QMainWindow> window;
    std::shared_ptr<DataFrame> frame;
    DictionaryPageView* page = nullptr;
};

TEST_F(IntelligenceRoad, ConsentThenADownloadCancelledStartedAgainAndResumedAfterARestart)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_FALSE(pane->enableCheckbox()->isChecked());
    EXPECT_EQ(pane->modelStateLabel()->text(), QStringLiteral("Not downloaded"));
    EXPECT_TRUE(pane->endpointField()->text().isEmpty());
    EXPECT_TRUE(pane->endpointField()->placeholderText().startsWith(QStringLiteral("None configured")));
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
    server.reachedHold = false;
    server.holdAfter = server.model.size() * 3 / 4;
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_TRUE(pane->enableCheckbox()->isChecked());
    // A project opened while the resumed download runs lists it in its activity centre.
    ASSERT_TRUE(stateIs(QStringLiteral("Downloading")));
    Document* project = application->appController().newDocument();
    ASSERT_TRUE(project);
    DocumentActivityCenterManager* centre = activityCenterManager(*project);
    ASSERT_TRUE(centre);
    EXPECT_TRUE(std::ranges::any_of(centre->tasks(), isDownloadTask))
        << "the resumed download is not in a later project's activity centre";
    server.held = false;
    ASSERT_TRUE(stateIs(QStringLiteral("Installed")));
    screenshot(pane, "4-installed");
    // The finished download leaves the centre: the project's pill is idle again.
    EXPECT_TRUE(processEventsUntil([&] { return std::ranges::none_of(centre->tasks(), isDownloadTask); }, uiTimeoutMs))
        << "the installed download stays in the project's activity centre";
    ASSERT_TRUE(processEventsUntil([] { return shownPill() != nullptr; }, uiTimeoutMs)) << "the project's window shows no pill";
    EXPECT_EQ(shownPill()->statusText(), QStringLiteral("Up to date"));
    const std::vector<FakeHttpRequest> requests = fake->requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_FALSE(requests.back().header("range").empty()) << "the last request resumed the part";
    EXPECT_FALSE(QFile::exists(part));
}

// A file that is not the model the build names is refused: the pane says
// why in a whole sentence, and the project's pill does not go on showing a
// download.
TEST_F(IntelligenceRoad, ARefusedDownloadSaysWhyWholeAndLeavesThePillIdle)
{
    setVariable("INTELLIGENCE_MODEL_SHA256", QString(64, QLatin1Char('0')));
    // The refusal is logged as a warning of the model download's category.
    const CapturedMessages logged(QByteArrayLiteral("com.vorntrevani.ModelDownload"));
    ASSERT_NO_FATAL_FAILURE(launch());
    Document* project = application->appController().newDocument();
    ASSERT_TRUE(project);
    DocumentActivityCenterManager* centre = activityCenterManager(*project);
    ASSERT_TRUE(centre);
    settings->activateWindow();
    click(pane->enableCheckbox());
    ASSERT_NO_FATAL_FAILURE(consent("15-consent-before-refusal"));
    ASSERT_TRUE(processEventsUntil([&] { return pane->downloadButton()->text() == QStringLiteral("Download Again"); },
        modelTimeoutMs));
    settings->raise();
    settings->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(settings, uiTimeoutMs));
    QLabel* state = pane->modelStateLabel();
    EXPECT_EQ(state->text(),
        QStringLiteral("The downloaded model is not the one this build names (its checksum differs); it was deleted."));
    drainEvents();
    // Whole: wrapped within the pane, every line of it given room.
    EXPECT_TRUE(state->wordWrap());
    EXPECT_GE(state->height(), state->heightForWidth(state->width()));
    EXPECT_LE(state->geometry().right(), pane->width());
    screenshot(pane, "16-refused");
    EXPECT_TRUE(processEventsUntil([&] { return std::ranges::none_of(centre->tasks(), isDownloadTask); }, uiTimeoutMs))
        << "the refused download stays in the project's activity centre";
    ASSERT_TRUE(processEventsUntil([] { return shownPill() != nullptr; }, uiTimeoutMs));
    EXPECT_EQ(shownPill()->statusText(), QStringLiteral("Up to date"));
}

// A model whose context holds less than a description's prompt.
class SmallContextRoad : public IntelligenceRoad {
protected:
    [[nodiscard]] TinyModelOptions modelOptions() const override
    {
        TinyModelOptions model = scriptedDescriptionModel();
        model.contextLength = 256;
        return model;
    }
};

// The runner's refusal reaches the dictionary page where the run started:
// what went wrong, and what to do about it; nothing is written.
TEST_F(SmallContextRoad, AGenerationTheModelCannotTakeSaysWhyOnTheDictionaryPage)
{
    ASSERT_NO_FATAL_FAILURE(installModel());
    ASSERT_NO_FATAL_FAILURE(openDictionaryOfACsv());
    EXPECT_FALSE(page->generationProblem()->isVisible());
    // Each refused request is logged as a warning of the discovery category.
    const CapturedMessages logged(QByteArrayLiteral("com.vorntrevani.DictionaryDiscovery"));
    click(page->generateButton());
    ASSERT_NO_FATAL_FAILURE(consent("17-consent"));
    ASSERT_TRUE(processEventsUntil([&] { return page->generationProblem()->isVisible(); }, modelTimeoutMs))
        << "the failed run says nothing where it started";
    ASSERT_TRUE(processEventsUntil([&] { return !page->generation()->isGenerating(); }, modelTimeoutMs));
    const QString problem = page->generationProblem()->text();
    EXPECT_TRUE(problem.contains(QStringLiteral("the model's context holds 256"))) << problem.toStdString();
    EXPECT_TRUE(problem.contains(QStringLiteral("Settings \u203a Intelligence"))) << problem.toStdString();
    EXPECT_TRUE(described("city").empty());
    EXPECT_TRUE(described(std::nullopt).empty());
    EXPECT_EQ(page->generateButton()->text(), QStringLiteral("Generate Missing Descriptions\u2026"));
    EXPECT_TRUE(logged.messages().join(u'\n').contains(QStringLiteral("Column discovery failed for city")));
    screenshot(window, "18-generation-problem");
}

TEST_F(IntelligenceRoad, ADownloadedModelDescribesAColumnAndTheRestOfAFrame)
{
    ASSERT_NO_FATAL_FAILURE(installModel());
    ASSERT_NO_FATAL_FAILURE(openDictionaryOfACsv());
    EXPECT_TRUE(page->generateButton()->isEnabled()) << page->generateButton()->toolTip().toStdString();
    EXPECT_EQ(page->generateButton()->text(), QStringLiteral("Generate Missing Descriptions\u2026"));
    screenshot(window, "6-dictionary");

    // --- A column's menu: "Generate Description…"; the consent sheet first.
    QTableView* table = page->columnTable();
    const QPoint idRow = table->visualRect(table->model()->index(0, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, idRow);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, idRow, table->viewport()->mapToGlobal(idRow));
    QApplication::sendEvent(table->viewport(), &menuEvent);
    QMenu* menu = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (menu = visibleTopLevel<QMenu>()); }, uiTimeoutMs));
    QAction* describe = menu->findChild<QAction*>(QStringLiteral("GenerateColumnDescription"));
    ASSERT_TRUE(describe && describe->isEnabled());
    screenshot(window, "7-column-menu");
    describe->trigger();
    menu->close();
    ASSERT_NO_FATAL_FAILURE(consent("8-consent"));
    ASSERT_TRUE(processEventsUntil([&] { return !described("id").empty() && !page->generation()->isGenerating(); }, modelTimeoutMs));
    EXPECT_EQ(described("id"), "Unique ID for the caf\xC3\xA9.") << "the character split over two tokens is whole";
    EXPECT_TRUE(described("city").empty());
    ASSERT_NO_FATAL_FAILURE(expectPillBackToUpToDate());

    // --- The header's button for the rest; it reads Cancel while the run goes.
    click(page->generateButton());
    ASSERT_TRUE(processEventsUntil([&] { return page->generation()->isGenerating(); }, uiTimeoutMs));
    EXPECT_EQ(page->generateButton()->text(), QStringLiteral("Cancel"));
    DocumentActivityCenterManager* centre = activityCenterManager(*document);
    ASSERT_TRUE(centre);
    EXPECT_TRUE(std::ranges::any_of(centre->tasks(), [](const ActivityTaskPtr& task) {
        return task->title() == "Generating Missing Descriptions\u2026" && task->totalSubtaskCount() == 3;
    }));
    screenshot(window, "9-generating");
    ASSERT_TRUE(processEventsUntil([&] { return !page->generation()->isGenerating(); }, modelTimeoutMs));
    EXPECT_FALSE(described("city").empty());
    EXPECT_FALSE(described("qty").empty());
    EXPECT_FALSE(described(std::nullopt).empty());
    EXPECT_EQ(page->descriptionEditor()->toPlainText().toStdString(), described(std::nullopt));
    ASSERT_NO_FATAL_FAILURE(expectPillBackToUpToDate());
    screenshot(window, "10-described");

    // --- Edit › Undo on the tab takes the generated columns back one by one,
    // the last first; the frame's own description and the column's run stay.
    EXPECT_TRUE(page->page()->undoManager()->canUndo());
    QAction* undo = nullptr;
    for (QAction* action : window->findChildren<QAction*>())
        if (action->shortcut() == QKeySequence(QKeySequence::Undo))
            undo = action;
    ASSERT_TRUE(undo) << "no Undo in the window's menus";
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    page->columnTable()->setFocus();
    press(page->columnTable(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return described("qty").empty(); }, uiTimeoutMs));
    EXPECT_FALSE(described("city").empty());
    EXPECT_TRUE(undo->text().contains(QStringLiteral("Edit Column Description"))) << undo->text().toStdString();
    press(page->columnTable(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(processEventsUntil([&] { return described("city").empty(); }, uiTimeoutMs));
    EXPECT_FALSE(described(std::nullopt).empty()) << "a generated frame description is no undo step";
    EXPECT_FALSE(described("id").empty());
    screenshot(window, "11-undone");
}

// A model whose answer to any request is the clause "city" = 'Oslo' (each
// piece a word of its vocabulary: a scripted model says a token once).
class LightningFilterRoad : public IntelligenceRoad {
protected:
    [[nodiscard]] TinyModelOptions modelOptions() const override
    {
        TinyModelOptions model;
        model.weights = TinyModelOptions::Weights::scripted;
        model.controlTokens = {"<start_of_turn>", "<end_of_turn>"};
        model.wordTokens = {"\"city\"", "\xE2\x96\x81=", "\xE2\x96\x81'Oslo'"};
        model.script = model.wordTokens;
        // The quick filter's prompt (the frame's columns, the tools' catalogue) spelled by characters.
        model.contextLength = 16384;
        return model;
    }
};

TEST_F(LightningFilterRoad, ASentenceBecomesTheFramesFilterQuery)
{
    ASSERT_NO_FATAL_FAILURE(installModel());
    // --- Settings › Intelligence: "Enable intelligence features", the consent sheet's Enable.
    ASSERT_NO_FATAL_FAILURE(launch());
    click(pane->enableCheckbox());
    IntelligenceConsentSheet* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = IntelligenceActivationGate::presented()) && sheet->isVisible(); }, uiTimeoutMs));
    click(sheet->enableButton());
    ASSERT_TRUE(processEventsUntil([&] { return pane->enableCheckbox()->isChecked(); }, uiTimeoutMs));
    settings->close();

    ASSERT_NO_FATAL_FAILURE(openCsv("id,city,qty\n1,Lyon,3\n2,Oslo,5\n3,Lima,1\n4,Oslo,2\n"));

    // --- File › Lightning Filter… is enabled now; Alt+Shift+F opens its panel.
    QAction* lightning = nullptr;
    for (QAction* action : window->menuBar()->findChildren<QAction*>())
        if (action->objectName() == QStringLiteral("FileMenuLightningFilterMenuButton"))
            lightning = action;
    ASSERT_TRUE(lightning);
    for (QMenu* menu : window->menuBar()->findChildren<QMenu*>())
        if (menu->actions().contains(lightning))
            emit menu->aboutToShow();
    EXPECT_TRUE(lightning->isEnabled()) << lightning->toolTip().toStdString();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, uiTimeoutMs));
    press(window, Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier);
    LightningFilterPanel* panel = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (panel = visibleTopLevel<LightningFilterPanel>()); }, uiTimeoutMs));
    QPointer<LightningFilterPanel> watched = panel;
    screenshot(window, "12-lightning-panel");

    // --- A sentence, Return: the model's clause becomes the frame's query, shown in its editor and run.
    QTest::keyClicks(panel->searchField(), QStringLiteral("orders from Oslo"));
    screenshot(window, "13-lightning-sentence");
    QTest::keyClick(panel->searchField(), Qt::Key_Return);
    EXPECT_TRUE(panel->isProcessing());
    screenshot(window, "14-lightning-processing");
    const std::string expected = "SELECT * FROM frame_reference('" + frame->id().toString() + "') WHERE \"city\" = 'Oslo'";
    ASSERT_TRUE(processEventsUntil([&] { return !frame->sqlQuery.empty(); }, modelTimeoutMs));
    EXPECT_EQ(frame->sqlQuery, expected);
    EXPECT_TRUE(processEventsUntil([&] { return !watched || !watched->isVisible(); }, uiTimeoutMs)) << "a success closes the panel";
    ASSERT_TRUE(processEventsUntil(
        [&] { return frame->state()->previewType == PreviewType::Query && !frame->state()->isLoadingPreview && frame->state()->preview; },
        uiTimeoutMs));
    EXPECT_EQ(frame->state()->preview->nRows(), 2) << "the two Oslo rows";
    bool shown = false;
    for (QPlainTextEdit* editor : window->findChildren<QPlainTextEdit*>())
        shown = shown || (editor->isVisible() && editor->toPlainText().contains(QStringLiteral("'Oslo'")));
    EXPECT_TRUE(shown) << "the query shows in the frame's editor";
    screenshot(window, "15-lightning-filtered");
}

} // namespace
} // namespace vorn
