#include "VornTrevani/Profile/ProfileOverlayFits.h"
#include "VornTrevani/App/ComposedApplication.h"

#include "VornTrevani/Accounts/AccountsServices.h"
#include "VornTrevani/Accounts/ExternalTableMonitor.h"
#include "VornTrevani/App/ApplicationStartup.h"
#include "VornTrevani/App/DocumentFeatures.h"
#include "VornTrevani/App/FirstScreenPrefetch.h"
#include "VornTrevani/App/QuickOpening.h"
#include "VornTrevani/Document/DocumentSheetsManager.h"
#include "VornTrevani/Search/SourceUsageKeys.h"
#include "VornTrevani/Shell/ProductLinks.h"
#include "VornTrevani/App/SignInFlow.h"
#include "VornTrevani/Analytics/AnalyticsClient.h"
#include "VornTrevani/Analytics/AnalyticsSuperProperties.h"
#include "VornTrevani/Analytics/SystemInformationReport.h"
#include "VornTrevani/Analytics/WebsiteLinkTagging.h"
#include "VornTrevani/Feedback/FeedbackRecordingFolder.h"
#include "VornTrevani/ControlsViews/KeyboardHelp.h"
#include "VornTrevani/ControlsViews/MenuAccelerators.h"
#include "VornTrevani/FeedbackViews/FeedbackToolbarItems.h"
#include "VornTrevani/SignIn/AuthController.h"
#include "VornTrevani/SignIn/CallableFunctions.h"
#include "VornTrevani/WindowViews/Toolbar.h"
#include "VornTrevani/SignInViews/AccountIdentityView.h"
#include "VornTrevani/SignInViews/AccountWindow.h"
#include "VornTrevani/SignInViews/OnboardingWindow.h"
#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Platform/BuildEnvironment.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/S3Folder/FileProviderManager.h"
#include "VornTrevani/Shell/AppController.h"
#include "VornTrevani/Shell/AppDelegate.h"
#include "VornTrevani/Shell/FileMenuCommands.h"
#include "VornTrevani/Shell/IncomingLinks.h"
#include "VornTrevani/Shell/RecentDocuments.h"
#include "VornTrevani/Shell/SingleInstance.h"
#include "VornTrevani/Shell/WindowManager.h"
#include "VornTrevani/ShellViews/ApplicationIcon.h"
#include "VornTrevani/ShellViews/DialogAlertPresenter.h"
#include "VornTrevani/ShellViews/FileDialogs.h"
#include "VornTrevani/ShellViews/FileManagerRevealer.h"
#include "VornTrevani/ShellViews/MenuManager.h"
#include "VornTrevani/ShellViews/SettingsPanes.h"
#include "VornTrevani/ShellViews/SettingsWindow.h"
#include "VornTrevani/ShellViews/ShellWindows.h"
#include "VornTrevani/Search/SentenceEmbedding.h"
#include "VornTrevani/Search/SourceSearchService.h"
#include "VornTrevani/SearchViews/SearchPanels.h"
#include "VornTrevani/ImportViews/ImportSheets.h"
#include "VornTrevani/TransformSheetsViews/TransformSheetRegistration.h"
#include "VornTrevani/MergeFramesViews/MergeFramesSheets.h"
#include "VornTrevani/Export/FrameExportStart.h"
#include "VornTrevani/ExportViews/ExportSheetRegistration.h"
#include "VornTrevani/ChartExport/ChartExportSheetRequests.h"
#include "VornTrevani/Canvas/CanvasItemsPasteboard.h"
#include "VornTrevani/Charts/ChartTabs.h"
#include "VornTrevani/Charts/DataChart.h"
#include "VornTrevani/ChartExportViews/ChartExportSheet.h"
#include "VornTrevani/Accounts/AccountsStore.h"
#include "VornTrevani/WindowViews/AfterFirstScreenSettles.h"
#include "VornTrevani/WindowViews/DocumentBodyView.h"
#include "VornTrevani/WindowViews/DocumentViewController.h"
#include "VornTrevani/WindowViews/DocumentWindowController.h"
#include "VornTrevani/SheetsViews/SheetPresenter.h"
#include "VornTrevani/Pages/PageMenuEntries.h"
#include "VornTrevani/PagesViews/DocumentPageRegistry.h"
#include "VornTrevani/ChangeHistory/ChangeHistoryMenuEntries.h"
#include "VornTrevani/ChangeHistoryViews/ChangeHistoryPageRegistration.h"
#include "VornTrevani/Dictionary/DictionaryMenuEntries.h"
#include "VornTrevani/DictionaryViews/DictionaryPageRegistration.h"
#include "VornTrevani/ExplorationViews/ExplorationPageRegistration.h"
#include "VornTrevani/Profile/ProfileMenuEntries.h"
#include "VornTrevani/ProfileViews/ProfilePageRegistration.h"
#include "VornTrevani/WindowViews/FramePageRegistration.h"
#include "VornTrevani/ShellViews/WelcomeWindow.h"
#include "VornTrevani/Dictionary/DictionaryDefaultsStore.h"
#include "VornTrevani/DictionaryDiscovery/DocumentDescriptionModel.h"
#include "VornTrevani/Intelligence/IntelligenceRouteClassifier.h"
#include "VornTrevani/Intelligence/IntelligenceServices.h"
#include "VornTrevani/IntelligencePanel/IntelligenceToolbarIndicator.h"
#include "VornTrevani/IntelligencePanelViews/ApplicationAssistant.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanelController.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/DocumentActions/SelectedFrames.h"
#include "VornTrevani/LightningFilter/LightningFilterActions.h"
#include "VornTrevani/LightningFilterViews/LightningFilterController.h"
#include "VornTrevani/Pipeline/DocumentActivityCenterManager.h"

#include "VornCharts/Views/ChartView.h"
#include "VornTrevani/ShellViews/ColumnDistributionWindows.h"
#include "VornTrevani/DistributionsViews/DistributionColumnChart.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include <QClipboard>
#include <QFile>
#include <QMimeData>

#include <QApplication>

#include <algorithm>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonObject>
#include <QMainWindow>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QSocketNotifier>
#include <QThreadPool>
#include <QTimer>

#include <VornCore/Export/ExportEngine.h>
#include <VornCore/Preview/ArrowPreviewData.h>
#include <VornCore/Preview/PreviewEngine.h>

#include <QPointer>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

namespace vorn {

namespace {

VORN_LOGGING_CATEGORY(lcApp, "App")

bool anyWindowVisible()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->isWindow() && !widget->graphicsProxyWidget())
            return true;
    return false;
}

void openURL(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

QStringList chooseFiles(QWidget* parent)
{
    return chooseFilesToOpen(parent);
}

DocumentServices makeDocumentServices(DialogAlertPresenter& alerts, FileManagerRevealer& revealer,
    DictionaryDefaultsStore& dictionaryDefaults)
{
    DocumentServices services;
    // A frame made from a file or a source takes the descriptions written
    // earlier for frames of the same content.
    services.applyDictionaryDefaults = [&dictionaryDefaults](DataFrame& frame) { dictionaryDefaults.applyDefaults(frame); };
    services.alertPresenter = &alerts;
    services.captureMessage = [](const QString& message) { qCInfo(lcApp).noquote() << message; };
    services.beep = [] { QApplication::beep(); };
    // A file no file manager can show is said so (the jump bar's, the sidebar's).
    services.revealFile = [&revealer, &alerts](const QString& path) { revealFileOrSaySo(revealer, alerts, path); };
    services.makeFrameController = DataFrameController::maker();
    services.openExploration = [](Document& document, const DataFrame& frame) { openExploration(document, frame); };
    services.copyItems = [](const Document& document, const std::set<Uuid>& ids) {
        if (std::unique_ptr<QMimeData> contents = canvasItemsMimeData(document, ids))
            QGuiApplication::clipboard()->setMimeData(contents.release());
    };
    return services;
}

// The chart page's asset scheme: every project offers its pictures to the
// charts under its own id while it is open (a picture that is no image the
// page may show stays out).
ChartAssetScheme chartAssets()
{
    ChartAssetScheme scheme;
    scheme.registerAsset = [](const QByteArray& data, const QString& mimeType, const QString& assetId, const Uuid& owner) {
        const auto refusal = charts::ChartAssetStore::shared().registerAsset(
            data, mimeType, assetId, QUuid::fromString(QString::fromStdString(owner.toString())));
        if (refusal != charts::ChartAssetStore::Refusal::none)
            qCInfo(lcApp).noquote() << "A picture of the project is not offered to its charts:" << assetId << mimeType;
    };
    scheme.releaseClaims = [](const Uuid& owner) {
        charts::ChartAssetStore::shared().releaseClaims(QUuid::fromString(QString::fromStdString(owner.toString())));
    };
    return scheme;
}

AppControllerServices makeControllerServices(DocumentServices documentServices, RecentDocuments& recentDocuments,
    FileDialogSaveLocations& saveLocations, std::function<ExternalCredentials()> credentials,
    IntelligenceServices& intelligence, DictionaryDefaultsStore& dictionaryDefaults, std::shared_ptr<FirstScreenPrefetch> prefetch)
{
    AppControllerServices services;
    services.documentServices = std::move(documentServices);
    // The first document's engine is the one that read the launch's files ahead.
    std::function<std::shared_ptr<PreviewEngine>()> engine;
    if (prefetch)
        engine = [prefetch = std::move(prefetch)] {
            std::shared_ptr<PreviewEngine> first = prefetch->takeEngine();
            return first ? first : std::make_shared<PreviewEngine>();
        };
    // Every document's dictionary pages write descriptions with the application's model.
    services.documentFeatures = [credentials = std::move(credentials), engine = std::move(engine), &intelligence, &dictionaryDefaults] {
        DocumentFeatures features = applicationDocumentFeatures(chartAssets(), credentials, engine);
        features.managers.push_back(DocumentDescriptionModel::managerType(intelligence.provider(), &intelligence.models()));
        // Each document tells the store of its dictionaries' changes.
        features.managers.push_back(dictionaryDefaults.managerType());
        return features;
    };
    services.recentDocuments = &recentDocuments;
    services.saveLocationChooser = &saveLocations;
    return services;
}

// The accounts as this process keeps them: read-write only in the process
// that owns the single instance; the services' addresses and Google's
// sign-in from the build environment; links open in the user's browser.
AccountsServices::Options accountsOptions(bool ownsInstance)
{
    AccountsServices::Options options;
    options.writer = ownsInstance;
    options.environment.cloudEndpoints = [] { return BuildEnvironment().cloudEndpoints(); };
    options.environment.google = GoogleOAuthSettings::fromBuildEnvironment(BuildEnvironment());
    options.environment.reportError = [](const QString& message) { qCInfo(lcApp).noquote() << message; };
    options.environment.openBrowser = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return options;
}

// The cached tables of one kind of account, read afresh (a sheet opening).
std::optional<std::vector<ExternalTableResult>> cachedTablesOfKind(const QString& storePath, const QString& rawType)
{
    QString problem;
    const auto store = AccountsStore::open(storePath, AccountsStore::Access::readOnly, &problem);
    if (!store) {
        if (!problem.isEmpty())
            qCInfo(lcApp).noquote() << "The cached tables cannot be read:" << problem;
        return problem.isEmpty() ? std::optional(std::vector<ExternalTableResult>{}) : std::nullopt;
    }
    auto tables = store->tables(QString(), &problem);
    if (!tables) {
        qCInfo(lcApp).noquote() << "The cached tables cannot be read:" << problem;
        return std::nullopt;
    }
    std::erase_if(*tables, [&](const ExternalTableResult& row) { return row.rawAccountType != rawType; });
    return tables;
}

// The model runner: beside the executable when installed, else where the build made it.
QString modelRunnerProgram()
{
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vorn-model-runner"));
    if (QFileInfo(beside).isExecutable())
        return beside;
#ifdef VORN_MODEL_RUNNER_BUILD_PATH
    if (QFileInfo(QStringLiteral(VORN_MODEL_RUNNER_BUILD_PATH)).isExecutable())
        return QStringLiteral(VORN_MODEL_RUNNER_BUILD_PATH);
#endif
    return {};
}

IntelligenceServices::Options intelligenceOptions(AccountsServices& accounts)
{
    IntelligenceServices::Options options;
    options.keyring = &accounts.keyring();
    options.runnerProgram = modelRunnerProgram();
    return options;
}

// How long an s3:// link waits for the S3 folder to be mounted (the mount's
// own time limit, and the accounts read before it).
constexpr int s3FolderWaitMs = 30000;

// The S3 folder's programs beside this one; its sign-in prompt opens this
// application; the usable AWS accounts are this process's.
FileProviderManager::Services s3FolderServices(AccountsServices& accounts)
{
    FileProviderManager::Services services;
    services.usableAwsAccounts = [&accounts] {
        return accounts.context() ? FileProviderManager::usableAwsAccounts(*accounts.context()) : 0;
    };
    services.applicationProgram = QCoreApplication::applicationFilePath();
    return services;
}

// What the File menu opens that lives in other features.
FileMenuTargets fileMenuTargets(QuickOpening& quickOpening, IntelligenceProvider& intelligence)
{
    FileMenuTargets targets;
    // The quick filter, once the assistant's model is set up; its panel floats
    // over the window the user works in.
    targets.lightningFilterUnavailableReason = [&intelligence] { return lightningFilterUnavailableReason(intelligence); };
    targets.showLightningFilter = [&intelligence](Document& document) {
        if (!lightningFilterUnavailableReason(intelligence).isEmpty())
            return;
        LightningFilterController::show(document,
            [&intelligence]() -> std::shared_ptr<IntelligenceClient> { return intelligence.makeClient(IntelligenceFeature::lightningFilter); },
            QApplication::activeWindow());
    };
    // Every document window registers the import's sheets (windowMade).
    targets.presentsSourcePicker = true;
    targets.presentsImportFileSheet = true;
    targets.showOpenQuickly = [&quickOpening](Document* document) { quickOpening.show(document); };
    targets.presentsExportSheet = true;
    // A chart tab's export is the chart export sheet of its window.
    targets.showChartExportSheet = [](Document& document, DataChart& chart) {
        document.sheetsManager()->request(ChartExportItem(chart.id()));
    };
    targets.showGoToColumn = showGoToColumnPanel;
    targets.showJumpToRow = showJumpToRowPanel;
    return targets;
}

// The screens as the launch report describes them; a laptop's own panel is
// named eDP, LVDS or DSI by the X server and the compositors.
QList<DisplayInfo> currentDisplays()
{
    QList<DisplayInfo> displays;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QString name = screen->name().toUpper();
        displays.append({screen->size().width(), screen->size().height(), screen->devicePixelRatio(),
            name.startsWith(u"EDP") || name.startsWith(u"LVDS") || name.startsWith(u"DSI")});
    }
    return displays;
}

// The distribution cards' charts, drawn through the chart page pool; the
// pool's size is the setting "VornCharts.ChartWebViewPool.size", 10 at most.
// As root without the web engine's sandbox turned off there are no charts.
// Answers the pages to make ahead.
int setUpChartPages()
{
    if (!charts::chartWebEngineCanRun())
        return 0;
    DistributionColumnChart::setChartViewMaker([](QWidget* parent) { return new charts::ChartView(parent); });
    // The fitted curves a profile card shows over its histogram.
    DistributionColumnChart::setOverlayExpression(
        [](const BinnedDistributionColumn& column, ProfileDistributionOverlay overlay) { return overlayFormula(column, overlay); });
    const int size = charts::ChartPagePool::sizeFromSetting(QSettings().value(QLatin1String(charts::ChartPagePool::sizeSettingKey)));
    charts::chartPagePool().setMaxRetained(size);
    return size;
}

// The window the user looks at first: the launch's project's (shown, or
// about to be), else the welcome window when it shows.
QWidget* firstShownWindow(const ShellWindows& shellWindows, WelcomeWindowController* welcome)
{
    if (const QList<QWidget*> projects = shellWindows.documentWindows(); !projects.isEmpty() && projects.first())
        return projects.first();
    QWidget* welcomeWindow = welcome ? welcome->window() : nullptr;
    return welcomeWindow && welcomeWindow->isVisible() ? welcomeWindow : nullptr;
}

} // namespace

namespace {

// The signal handler only writes a byte here; the main thread reads it.
int terminationSockets[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationSockets[1], &byte, 1);
}

} // namespace

void quitOnTerminationSignals()
{
    if (terminationSockets[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, terminationSockets) != 0) {
        qCWarning(lcApp) << "Termination signals will end the application without saving:" << strerror(errno);
        return;
    }
    auto* notifier = new QSocketNotifier(terminationSockets[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(terminationSockets[0], &byte, 1);
        qCInfo(lcApp) << "Ending on a termination signal";
        // exit(), not quit(): quit() closes the windows first, and a window
        // would ask its questions of a user who is no longer there.
        QCoreApplication::exit(0);
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

void setApplicationIdentity(const QString& version)
{
    QApplication::setOrganizationName(QStringLiteral("Vorn Trevani"));
    QApplication::setOrganizationDomain(QStringLiteral("vorntrevani.com"));
    QApplication::setApplicationName(QStringLiteral("Vorn Trevani"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vorn Trevani"));
    QApplication::setApplicationVersion(version);
    QApplication::setDesktopFileName(QStringLiteral("vorn-trevani"));
    QApplication::setWindowIcon(applicationIcon());
}

// The members in the order they are made; they go in the reverse order, so
// each outlives what refers to it.
struct ComposedApplication::Parts {
    Parts(QApplication& application, bool ownsInstance, std::shared_ptr<FirstScreenPrefetch> prefetch);

    void quit();

    // The launch's data files read ahead (none when it names none).
    std::shared_ptr<FirstScreenPrefetch> prefetch;

    // The process-wide services first: every document's engine reads the
    // accounts, so they outlive the documents.
    AccountsServices accounts;
    // The assistant's model: provider, local runner client, the model's download.
    IntelligenceServices intelligence;
    // The descriptions remembered for frames of the same content, across projects.
    DictionaryDefaultsStore dictionaryDefaults;
    ApplicationStartup startup;
    bool initialised;
    // The S3 folder follows the AWS accounts (started, told of changes, stopped).
    FileProviderManager fileProvider;
    DialogAlertPresenter alerts;
    FileManagerRevealer revealer;
    RecentDocuments recentDocuments;
    FileDialogSaveLocations saveLocations;
    AppController appController;
    QuickOpening quickOpening;
    // Usage events: sent only to a configured collector while the user shares them.
    AnalyticsClient analytics;
    // None when this build has no sign-in endpoints.
    std::unique_ptr<SignInFlow> signIn;
    // Feedback goes to the backend as the signed-in user; none without a sign-in.
    FeedbackToolbarItems feedback;
    WelcomeWindowController* welcomeWindow = nullptr; // owned by the window manager
    WindowManager windowManager;
    AppDelegate delegate;
    bool quitting = false;
    ShellWindows shellWindows;
    FileMenuCommands fileCommands;
    MenuManager menus;
    IncomingLinks links;
    // Made when first asked for; one for the life of the process.
    std::unique_ptr<SettingsWindow> settingsWindow;
    // The launch's data files whose frames wait for their read-ahead.
    std::shared_ptr<int> pendingDataFileAdditions = std::make_shared<int>(0);
    // The application's one assistant panel and every window's assistant item.
    ApplicationAssistant assistant;

    SettingsWindow& settings();
    // The launch sequence, once the stored sign-in is known.
    void launchWindows(const QList<QUrl>& urls);
    // The chart pages made ahead, once the first window's first screen settled.
    void prewarmChartPagesAfterTheFirstScreen();
    // Adds a new project's data file (`add`) once the launch has read it
    // ahead, or a second has passed; at once when it is not read ahead.
    void addWhenRead(const QStringList& paths, std::function<void()> add);
    // Logout: the quit's questions first (a cancel keeps the sign-in), then
    // the projects close and onboarding takes over.
    void signOut();
    void connectSignIn();
    // What the import's sheets reach of the application.
    ImportServices importServices();
    // Every feature's sheets, with the window's sheet presenter.
    void registerWindowSheets(DocumentWindowController& window);
    // What the document controller is made with (made before the members after it).
    AppControllerServices controllerServices();
    // The session's end and a quit by another road than quit().
    void connectSession(QApplication& application);
};

namespace {

WindowManager::Windows makeRegisteredWindows(AppController& appController, FileManagerRevealer& revealer,
    const AnalyticsClient& analytics, WelcomeWindowController*& welcomeWindow, SignInFlow* signIn)
{
    // The website learns which link of the application brought the user; the
    // usage id goes along only while the user shares usage data.
    auto tagWebsiteLink = [&analytics](const QUrl& url, const QString& campaign) {
        const bool shares = analytics.isConfigured() && analytics.isSharingEnabled();
        return taggedWebsiteURL(url, campaign, shares ? analytics.distinctId() : QString());
    };
    auto welcome = std::make_unique<WelcomeWindowController>(
        WelcomeWindowController::Services{&appController, &revealer, chooseFiles, openURL, tagWebsiteLink});
    welcomeWindow = welcome.get();
    WindowManager::Windows registered;
    registered.welcome = std::move(welcome);
    if (signIn) {
        registered.onboarding = signIn->takeOnboardingWindow();
        registered.account = signIn->takeAccountWindow();
    }
    return registered;
}

// The tab pages and the menu entries that open them, each from the feature
// that owns it, before any window.
void registerPages()
{
    DocumentPageRegistry& pages = DocumentPageRegistry::application();
    registerFramePage(pages);
    registerChangeHistoryPage(pages);
    registerProfilePage(pages);
    registerDictionaryPage(pages);
    registerExplorationPage(pages);
    PageMenuRegistry& menus = PageMenuRegistry::application();
    registerChangeHistoryMenuEntries(menus);
    registerProfileMenuEntries(menus);
    registerDictionaryMenuEntries(menus);
}

// A table an export created shows up in the pickers: with table monitoring
// on, a successful export refreshes every account's listing (asked from the
// export's pool thread, run on the main thread).
void refreshListingsAfterExports(AccountsServices& accounts)
{
    setAfterSuccessfulExport([services = QPointer<AccountsServices>(&accounts)] {
        QMetaObject::invokeMethod(
            qApp,
            [services] {
                ExternalTableMonitor* monitor = services ? services->monitor() : nullptr;
                if (monitor && monitor->isMonitoringEnabled())
                    monitor->refreshAll();
            },
            Qt::QueuedConnection);
    });
}

// The feedback form sends to the backend as the signed-in user; a build
// without sign-in has no feedback service.
std::optional<FeedbackToolbarItems::Service> feedbackService(SignInFlow* signIn)
{
    if (!signIn)
        return std::nullopt;
    return FeedbackToolbarItems::Service{CallableFunctions::baseUrlFromEnvironment(BuildEnvironment()).value_or(QUrl()),
        &signIn->network(), [signIn] { return signIn->auth().idToken(); }, slackInviteURL(BuildEnvironment()), openURL};
}

} // namespace

ComposedApplication::Parts::Parts(QApplication& application, bool ownsInstance, std::shared_ptr<FirstScreenPrefetch> read)
    : prefetch(std::move(read))
    , accounts(accountsOptions(ownsInstance))
    , intelligence(intelligenceOptions(accounts))
    , dictionaryDefaults(DictionaryDefaultsStore::defaultPath(), [](const QString& problem) { qCInfo(lcApp).noquote() << problem; })
    , startup(accounts, &intelligence, &dictionaryDefaults)
    , initialised((startup.initialise(), true))
    , fileProvider(s3FolderServices(accounts))
    , appController(controllerServices())
    , quickOpening({&appController, accounts.storePath(), ownsInstance, {}})
    , analytics(AnalyticsConfiguration::fromEnvironment(BuildEnvironment()),
          analyticsSuperProperties(AnalyticsSurface::app,
              {QCoreApplication::applicationVersion(), {}, QGuiApplication::desktopFileName()}))
    , signIn(SignInFlow::make(BuildEnvironment(), accounts.sharedKeyring()))
    , feedback(feedbackService(signIn.get()), alerts)
    , windowManager(makeRegisteredWindows(appController, revealer, analytics, welcomeWindow, signIn.get()),
          signIn ? std::function<bool()>([this] { return signIn->isSignedIn(); }) : std::function<bool()>(),
          [this](const QString& screen) { analytics.trackScreen(screen); })
    , delegate({&appController, &windowManager,
          signIn ? std::function<bool()>([this] { return signIn->isSignedIn(); }) : std::function<bool()>()})
    , shellWindows({&appController, &windowManager, nullptr,
          [this](bool quitNow) {
              if (quitting)
                  return;
              if (quitNow)
                  quit();
              else
                  delegate.showLaunchWindow();
          },
          [this](DocumentWindowController& window) {
              registerWindowSheets(window);
              feedback.connectItem(window.toolbar(), window.document());
              assistant.connectWindow(window);
          }})
    , fileCommands(appController, windowManager, fileMenuTargets(quickOpening, intelligence.provider()))
    , menus({&appController, &windowManager, &fileCommands,
          [this](QWidget* window) { return shellWindows.documentOfWindow(window); },
          [this] { return shellWindows.documentWindows(); },
          [this](QWidget* window) { return shellWindows.undoManagerOfWindow(window); }, [this] { quit(); }, chooseFiles,
          openURL, [] { QApplication::beep(); }, [this] { settings().present(); },
          [this] { settings().showExternalAccounts(); }, [this] { assistant.panel().togglePanel(); },
          [this] {
              if (IntelligencePanelController* panel = assistant.existingPanel())
                  panel->stopRun();
          },
          [this] {
              const IntelligencePanelController* panel = assistant.existingPanel();
              return panel && panel->canStopRun();
          }})
    , links([this] {
          IncomingLinks::Services services{&appController, signIn.get(), &revealer};
          services.showAccountSettings = [this] { settings().showExternalAccounts(); };
          // A link the application starts with comes before its S3 folder
          // is mounted (the accounts are read first): it waits for the folder.
          services.awaitS3Location = [this](std::function<void(std::optional<QString>)> then) {
              if (const std::optional<QUrl> mounted = BuildEnvironment::cloudStorageURL(FileProviderDomain::s3())) {
                  then(mounted->toLocalFile());
                  return;
              }
              fileProvider.whenSettled(&appController, std::move(then), s3FolderWaitMs);
          };
          return services;
      }())
    , assistant({&intelligence, [this] { return shellWindows.documentWindows(); },
          [this](QWidget* window) { return shellWindows.documentOfWindow(window); }, [this] { menus.updateMenus(); },
          &appController, [this] { return quitting; }, pendingDataFileAdditions,
          [this](IntelligenceSetupNeed::Place place) { settings().showIntelligence(place); }})
{
    registerPages();
    analytics.setSharingEnabled(QSettings().value(QLatin1String(shareUsageDataSettingsKey), true).toBool());
    // The assistant's column search compares meanings with the local
    // runner's embedding model when one is loaded (it holds the client weakly).
    SentenceEmbedding::shared()->setBackend(intelligence.sentenceVectors());
    connectSignIn();
    // Recordings of an earlier run were never sent: they go (only the
    // process that keeps running does this).
    if (ownsInstance)
        emptyFeedbackRecordingFolder();
    // The S3 folder follows the accounts; only the process that writes the
    // accounts keeps it.
    if (ownsInstance)
        fileProvider.followAccounts(accounts);
    // Open Quickly's tables follow the cached listings.
    quickOpening.followListings(accounts);

    refreshListingsAfterExports(accounts);

    // A column opens in a window of its own from its distribution card.
    registerColumnDistributionWindows(windowManager);

    shellWindows.setMenuManager(&menus);
    appController.setWindows(&shellWindows);
    welcomeWindow->window()->installMenuBar(menus.makeStandardMenuBar(welcomeWindow->window()));
    QObject::connect(welcomeWindow, &WelcomeWindowController::windowClosed, &shellWindows, &ShellWindows::otherWindowClosed);

    connectSession(application);
}

ImportServices ComposedApplication::Parts::importServices()
{
    ImportServices services;
    services.accounts = accounts.context();
    services.accountsManager = accounts.manager();
    services.tableMonitor = accounts.monitor();
    services.accountsStorePath = accounts.storePath();
    services.s3Folder = []() -> std::optional<QString> {
        const std::optional<QUrl> mounted = BuildEnvironment::cloudStorageURL(FileProviderDomain::s3());
        return mounted ? std::optional<QString>(mounted->toLocalFile()) : std::nullopt;
    };
    services.showExternalAccounts = [this](const ConnectAccountRequest& request) {
        std::optional<ExternalAccountsAction> action;
        if (request.accountId || request.createKind)
            action = ExternalAccountsAction{request.accountId.value_or(QString()), request.createKind};
        settings().showExternalAccounts(action);
    };
    services.chooseFolder = [](QWidget* parent, const QString& title) {
        return QFileDialog::getExistingDirectory(parent, title, QDir::homePath(), QFileDialog::DontUseNativeDialog);
    };
    return services;
}

AppControllerServices ComposedApplication::Parts::controllerServices()
{
    AppControllerServices services = makeControllerServices(
        makeDocumentServices(alerts, revealer, dictionaryDefaults), recentDocuments, saveLocations, accounts.credentialsLoader(),
        intelligence, dictionaryDefaults, prefetch);
    // Events of the documents' features (imports, column operations, the
    // change history) go to the same client as the windows' screens. The
    // features name a sheet coming on screen "<Sheet> Screen", with no
    // properties: that is a screen view, not an event.
    services.documentServices.trackEvent = [this](const QString& event, const QVariantMap& properties) {
        if (properties.isEmpty() && event.endsWith(QLatin1String(" Screen")))
            analytics.trackScreen(event);
        else
            analytics.trackEvent(event, QJsonObject::fromVariantMap(properties));
    };
    services.isUploadingFeedback = [this](const Document& document) { return feedback.isUploadingFrom(document); };
    services.willMakeDocumentForDataFiles = [this](const QStringList& paths) {
        if (prefetch)
            prefetch->offerEngineTo(paths);
    };
    services.whenDataFileReady = [this](const QStringList& paths, std::function<void()> add) {
        addWhenRead(paths, std::move(add));
    };
    // A project just read records one use of each of its frames' sources.
    services.documentServices.sourceUsageIdentityKey = [](const AnyFlowSource& source) { return usageIdentityKey(source); };
    services.documentServices.recordSourceUse = [this](const QStringList& keys, double weight) {
        quickOpening.recordSourceUse(keys, weight);
    };
    return services;
}

void ComposedApplication::Parts::connectSession(QApplication& application)
{
    // The session ends (logout): the user is asked as when quitting, where
    // the session allows it; otherwise projects with a file keep their changes.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &appController, [this](QSessionManager& session) {
        const bool mayAsk = session.allowsInteraction();
        const bool ends = delegate.applicationShouldEndSession(mayAsk);
        if (mayAsk)
            session.release();
        if (!ends)
            session.cancel();
    });
    // Quitting by another road than quit() (the session's end): nothing can
    // be asked any more, but no project with a file loses its changes.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &appController, [this] {
        if (!quitting) {
            quitting = true;
            appController.saveEditedDocumentsInPlace();
            delegate.applicationWillTerminate();
        }
        startup.terminate();
    });
}

void ComposedApplication::Parts::registerWindowSheets(DocumentWindowController& window)
{
    SheetPresenter& sheets = *window.viewController()->bodyView()->sheetPresenter();
    ImportServices imports = importServices();
    // The destinations (with this window's file-export settings), and the
    // database and cloud destinations over the accounts' cached listings.
    registerExportSheets(sheets, {{imports.s3Folder, sourcePickerEnvironment(imports), connectAccountServices(imports)},
        [path = accounts.storePath()](const QString& rawType) { return cachedTablesOfKind(path, rawType); }});
    registerChartExportSheet(sheets);
    // The source picker, files, workbooks, remote tables and discovery; a
    // failed import may be reported from this window's feedback form.
    imports.showFeedback = [this, window = QPointer<DocumentWindowController>(&window)](
                               const QString& message, const QStringList& attachments) {
        return window && feedback.showForm(window->toolbar(), window->document(), message, attachments);
    };
    registerImportSheets(sheets, imports);
    // Sort by, group by, split, impute, merge.
    registerTransformSheets(sheets);
    // Two frames made one: join, union, columns brought in.
    registerMergeFramesSheets(sheets);
}

void ComposedApplication::Parts::connectSignIn()
{
    if (!signIn)
        return;
    OnboardingWindow* onboarding = signIn->onboardingWindow();
    onboarding->installMenuBar(menus.makeOnboardingMenuBar(onboarding));
    QObject::connect(onboarding, &OnboardingWindow::continueRequested, onboarding,
        [this] { windowManager.showWindow(AppWindowKind::account, true); });
    // Closing onboarding leaves nothing to go on with.
    QObject::connect(onboarding, &OnboardingWindow::closedByUser, onboarding, [this] {
        if (!quitting && !signIn->isSignedIn())
            QTimer::singleShot(0, &appController, [this] { quit(); });
    });
    QObject::connect(signIn->accountWindow(), &AccountWindow::closedByUser, signIn->accountWindow(),
        [this] { windowManager.accountWindowClosedByUser(!appController.documents().empty()); });
    AuthController& auth = signIn->auth();
    QObject::connect(&auth, &AuthController::userChanged, &appController, [this, &auth](bool viaSignIn) {
        const std::optional<SignInUser> user = auth.currentUser();
        if (user) {
            analytics.identifyUser(AnalyticsClient::opaqueDistinctId(user->id));
            if (viaSignIn)
                windowManager.userSignedIn(!appController.documents().empty());
        }
    });
    auth.start();
}

void ComposedApplication::Parts::signOut()
{
    if (!signIn || !signIn->isSignedIn())
        return;
    // As quitting asks: a cancelled save keeps the projects and the sign-in.
    if (!delegate.applicationShouldTerminate())
        return;
    // Onboarding shows before the last project window closes, and nobody is
    // signed in by then (the last window's closing shows the launch window).
    windowManager.showWindow(AppWindowKind::onboarding, true);
    signIn->auth().signOut();
    // The event still belongs to the user who left; the identity after it is new.
    analytics.trackEvent(QStringLiteral("User Logged Out"));
    analytics.reset();
    feedback.dismiss();
    appController.closeAllDocuments();
    if (settingsWindow)
        settingsWindow->close();
}

void ComposedApplication::Parts::launchWindows(const QList<QUrl>& urls)
{
    links.openURLs(urls);
    // An engine no document took goes with the rows it kept.
    if (prefetch)
        prefetch->dropEngine();
    delegate.applicationDidFinishLaunching();
    prewarmChartPagesAfterTheFirstScreen();
}

void ComposedApplication::Parts::prewarmChartPagesAfterTheFirstScreen()
{
    const int pages = setUpChartPages();
    if (pages <= 0)
        return;
    // Made once the first window shows its rows and has settled: the web
    // engine's start (its OpenGL context, its processes), made with the first
    // page, would otherwise take the main thread between the first rows'
    // arrival and their paint. A chart asked for sooner makes its own page.
    const auto prewarm = [pages] { charts::ChartView::prewarm(pages); };
    QWidget* window = firstShownWindow(shellWindows, welcomeWindow);
    if (!window) {
        QTimer::singleShot(0, &appController, prewarm);
        return;
    }
    new AfterFirstScreenSettles(window, &appController,
        firstRowsShown(shellWindows.documentOfWindow(window), pendingDataFileAdditions, true), prewarm,
        // Closed before it settled: made in the next turn, unless the
        // application is ending (its controller goes with the turn).
        [this, prewarm] {
            if (!quitting)
                QTimer::singleShot(0, &appController, prewarm);
        });
}

void ComposedApplication::Parts::addWhenRead(const QStringList& paths, std::function<void()> add)
{
    const bool readAhead = prefetch
        && std::any_of(paths.begin(), paths.end(), [this](const QString& path) { return prefetch->paths().contains(path); });
    if (!readAhead || prefetch->isDone()) {
        add();
        return;
    }
    // A file that is slow to read (a network folder) must not keep its
    // frame away: after a second it is added, its read going on beside.
    auto added = std::make_shared<bool>(false);
    ++*pendingDataFileAdditions;
    auto once = [add = std::move(add), added, pending = pendingDataFileAdditions] {
        if (std::exchange(*added, true))
            return;
        --*pending;
        add();
    };
    prefetch->whenDone(once);
    QTimer::singleShot(1000, &appController, once);
}

SettingsWindow& ComposedApplication::Parts::settings()
{
    if (!settingsWindow) {
        SettingsWindow::Services services;
        services.accounts = accounts.manager();
        services.intelligence = &intelligence.provider();
        services.models = &intelligence.models();
        if (signIn) {
            services.accountCard = [this](QWidget* parent) -> QWidget* {
                auto* card = new AccountIdentityView(parent);
                AuthController& auth = signIn->auth();
                card->configure(auth.currentUser());
                QObject::connect(&auth, &AuthController::userChanged, card, [card, &auth] { card->configure(auth.currentUser()); });
                // Asked after the click has been handled: the questions are modal.
                QObject::connect(card, &AccountIdentityView::logoutRequested, card,
                    [this] { QTimer::singleShot(0, &appController, [this] { signOut(); }); });
                return card;
            };
        }
        services.shareUsageDataChanged = [this](bool shared) { analytics.setSharingEnabled(shared); };
        services.trackScreen = [this](const QString& screen) { analytics.trackScreen(screen); };
        services.sheets.trackEvent = [this](const QString& event) { analytics.trackEvent(event); };
        services.sheets.trackScreen = [this](const QString& screen) { analytics.trackScreen(screen); };
        settingsWindow = std::make_unique<SettingsWindow>(std::move(services));
        QObject::connect(settingsWindow.get(), &SettingsWindow::windowClosed, &shellWindows,
            &ShellWindows::auxiliaryWindowClosed);
    }
    return *settingsWindow;
}

void ComposedApplication::Parts::quit()
{
    if (quitting || !feedback.confirmQuitDuringUpload() || !delegate.applicationShouldTerminate())
        return;
    quitting = true;
    // A run behind the panel stops and lets go of its frames.
    if (IntelligencePanelController* panel = assistant.existingPanel())
        panel->shutDown();
    delegate.applicationWillTerminate();
    startup.terminate();
    QApplication::quit();
}

ComposedApplication::ComposedApplication(
    QApplication& application, bool ownsInstance, std::shared_ptr<FirstScreenPrefetch> prefetch)
    : m_parts(std::make_unique<Parts>(application, ownsInstance, std::move(prefetch)))
{
    // The last window closing is decided by ShellWindows (welcome window back, or quit).
    QApplication::setQuitOnLastWindowClosed(false);
    // Every menu shows an accelerator letter per entry, context menus included.
    keepAcceleratorLettersInEveryMenu(application);
    // Shift+F10 opens context menus, the focus is drawn, default buttons stand out.
    installKeyboardHelp(application);
}

ComposedApplication::~ComposedApplication() = default;

void ComposedApplication::launch(QList<QUrl> urls)
{
    // Exports killed with an earlier run left their private folders beside
    // their destinations; off the main thread, as it walks folders.
    backgroundPool().start([] { (void)ExportEngine::removeAbandonedExports(EngineCacheFolders::locate()); });
    Parts* parts = m_parts.get();
    parts->quickOpening.start();
    // With a sign-in, the launch window waits for the stored session (read
    // off the main thread), which decides between onboarding and welcome.
    if (parts->signIn && !parts->signIn->auth().hasStarted()) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(&parts->signIn->auth(), &AuthController::userChanged, &parts->appController,
            [parts, connection, urls = std::move(urls)] {
                QObject::disconnect(*connection);
                if (const QString problem = parts->signIn->auth().keyringProblem(); !problem.isEmpty())
                    qCInfo(lcApp).noquote() << "A sign-in will last this run only:" << problem;
                parts->launchWindows(urls);
            });
    } else {
        QTimer::singleShot(0, &parts->appController, [parts, urls = std::move(urls)] { parts->launchWindows(urls); });
    }
    startSystemInformationReport(parts->analytics, currentDisplays(),
        [](const QString& message) { qCInfo(lcApp).noquote() << message; });
    // The model's download is listed in every open document's activity
    // centre (its Cancel stops it): one begun now, and one already under way
    // (resumed at start-up, or begun before) in each document opened later.
    ModelProvisioningCoordinator& models = parts->intelligence.models();
    QObject::connect(&models, &ModelProvisioningCoordinator::downloadTaskStarted, &parts->appController,
        [parts](const ActivityTaskPtr& task) {
            for (Document* document : parts->appController.documents()) {
                if (DocumentActivityCenterManager* centre = activityCenterManager(*document))
                    centre->addTask(task);
            }
        });
    // An ended download leaves every centre (the pill shows what runs).
    QObject::connect(&models, &ModelProvisioningCoordinator::downloadTaskEnded, &parts->appController, [parts] {
        for (Document* document : parts->appController.documents())
            if (DocumentActivityCenterManager* centre = activityCenterManager(*document))
                centre->pruneFinishedTasks();
    });
    QObject::connect(&parts->appController, &AppController::documentAdded, &models, [&models](Document* document) {
        if (const ActivityTaskPtr& task = models.downloadTask(); task && document)
            if (DocumentActivityCenterManager* centre = activityCenterManager(*document))
                centre->addTask(task);
    });
}

void ComposedApplication::acceptLaterLaunches(InstanceServer& server)
{
    Parts* parts = m_parts.get();
    QObject::connect(&server, &InstanceServer::messageReceived, &parts->appController, [parts](const QStringList& urls) {
        if (urls.isEmpty()) {
            parts->delegate.applicationShouldHandleReopen(anyWindowVisible());
            if (QWidget* active = QApplication::activeWindow())
                active->raise();
            return;
        }
        QList<QUrl> received;
        for (const QString& url : urls)
            received.append(QUrl(url, QUrl::StrictMode));
        parts->links.openURLs(received);
    });
}

AppController& ComposedApplication::appController()
{
    return m_parts->appController;
}

} // namespace vorn
