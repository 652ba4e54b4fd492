#include "VornTrevani/IntelligencePanelViews/ApplicationAssistant.h"

#include "VornTrevani/WindowViews/AfterFirstScreenSettles.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/FrameState.h"
#include "VornTrevani/Intelligence/IntelligenceRouteClassifier.h"
#include "VornTrevani/Intelligence/IntelligenceServices.h"
#include "VornTrevani/IntelligencePanel/IntelligenceRouteContext.h"
#include "VornTrevani/IntelligencePanel/IntelligenceToolbarIndicator.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanel.h"
#include "VornTrevani/IntelligencePanelViews/IntelligencePanelController.h"
#include "VornTrevani/IntelligenceViews/IntelligenceConsentSheet.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/WindowViews/DocumentWindowController.h"
#include "VornTrevani/WindowViews/Toolbar.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QPointer>

namespace vorn {
namespace {

// The application's category: these lines were the application's own.
VORN_LOGGING_CATEGORY(lcAssistant, "App")

} // namespace

ApplicationAssistant::ApplicationAssistant(Services services)
    : m_services(std::move(services))
{
}

ApplicationAssistant::~ApplicationAssistant() = default;

IntelligencePanelController& ApplicationAssistant::panel()
{
    if (m_panel)
        return *m_panel;
    IntelligencePanelController::Options options;
    // The prompt card's route; without the model the panel works unrouted.
    std::string routeModelProblem;
    options.classifier = IntelligenceRouteClassifier::shared(&routeModelProblem);
    if (!options.classifier)
        qCInfo(lcAssistant).noquote() << "The assistant recognises no task routes:" << QString::fromStdString(routeModelProblem);
    options.host.session.makeClient = [this]() -> std::shared_ptr<IntelligenceClient> {
        return m_services.intelligence->provider().makeClient(IntelligenceFeature::agentSession);
    };
    options.host.isActivated = [this] { return m_services.intelligence->provider().isEnabled(); };
    options.host.requestActivation = [this](std::function<void(bool)> answer) {
        // The consent sheet over the window the prompt was written for.
        QWidget* host = nullptr;
        if (m_panel)
            for (QWidget* window : m_services.documentWindows())
                if (m_services.documentOfWindow(window) == m_panel->context().document.data())
                    host = window;
        if (!host)
            host = QApplication::activeWindow();
        if (IntelligenceActivationGate::requireEnabled(host, m_services.intelligence->provider(), &m_services.intelligence->models(), {})) {
            answer(true);
            return;
        }
        // The sheet shown now, or one another feature opened before: either
        // way the panel learns its answer once it is given (the gate's own
        // handler, connected first, has turned consent on by then).
        if (IntelligenceConsentSheet* sheet = IntelligenceActivationGate::presented())
            QObject::connect(sheet, &QDialog::finished, sheet, [this, answer](int) {
                const bool enabled = m_services.intelligence->provider().isEnabled();
                // The sheet took the keyboard and the panel closed with it:
                // enabled, the panel comes back for the run the prompt starts.
                if (enabled && m_panel)
                    m_panel->showPanel();
                answer(enabled);
            });
        else
            answer(false);
    };
    options.host.setupNeed = [this] {
        return m_services.intelligence->provider().setupNeed(IntelligenceFeature::agentSession,
            &m_services.intelligence->models().state());
    };
    if (m_services.openIntelligenceSettings)
        options.openSetup = m_services.openIntelligenceSettings;
    // The window the user works in, and what its selected tab shows.
    options.context = [this] {
        QWidget* active = QApplication::activeWindow();
        Document* document = active ? m_services.documentOfWindow(active) : nullptr;
        if (!document) {
            const QList<QWidget*> windows = m_services.documentWindows();
            document = windows.isEmpty() ? nullptr : m_services.documentOfWindow(windows.back());
        }
        return routeContext(document);
    };
    m_panel = std::make_unique<IntelligencePanelController>(std::move(options));
    // The hops aim at the assistant item of the frontmost document window.
    m_panel->panel()->setToolbarAnchorProvider([this]() -> QWidget* {
        const QList<QWidget*> windows = m_services.documentWindows();
        QWidget* front = QApplication::activeWindow();
        for (QWidget* window : windows)
            if (window == front)
                if (auto* controller = qobject_cast<DocumentWindowController*>(window))
                    return controller->toolbar() ? controller->toolbar()->assistantButton() : nullptr;
        for (auto it = windows.crbegin(); it != windows.crend(); ++it)
            if (auto* controller = qobject_cast<DocumentWindowController*>(*it))
                if (controller->toolbar() && controller->toolbar()->assistantButton())
                    return controller->toolbar()->assistantButton();
        return nullptr;
    });
    QObject::connect(m_panel.get(), &IntelligencePanelController::runActiveChanged, m_panel.get(), [this] {
        if (m_services.runActiveChanged)
            m_services.runActiveChanged();
    });
    // What the panel says is missing follows what it depends on.
    IntelligenceProvider* provider = &m_services.intelligence->provider();
    IntelligencePanelController* controller = m_panel.get();
    for (auto change : {&IntelligenceProvider::routeDidChange, &IntelligenceProvider::endpointChanged})
        QObject::connect(provider, change, controller, &IntelligencePanelController::refreshSetupNeed);
    QObject::connect(&m_services.intelligence->models(), &ModelProvisioningCoordinator::stateChanged, controller,
        &IntelligencePanelController::refreshSetupNeed);
    for (const QPointer<IntelligenceToolbarIndicator>& indicator : m_waitingIndicators)
        if (indicator)
            indicator->follow(m_panel->host().runEvents());
    m_waitingIndicators.clear();
    return *m_panel;
}

void ApplicationAssistant::followRuns(IntelligenceToolbarIndicator& indicator)
{
    if (m_panel)
        indicator.follow(m_panel->host().runEvents());
    else
        m_waitingIndicators.emplace_back(&indicator);
}

void ApplicationAssistant::connectWindow(DocumentWindowController& window)
{
    Toolbar* toolbar = window.toolbar();
    if (!toolbar)
        return;
    toolbar->setAssistantAction([this] { panel().showPanel(); });
    // The panel is made (hidden) once the first window's first screen has
    // settled, so that the keystroke or click that first opens it pays only
    // for showing it; made any earlier, it would hold up that first screen.
    if (!m_panel && !*m_scheduled && window.window()) {
        *m_scheduled = true;
        // Ready once every frame of the project has its rows (none loading);
        // a project without frames only once no frame of a launch's data
        // file is still to come.
        new AfterFirstScreenSettles(
            window.window(), m_services.context, firstRowsShown(&window.document(), m_services.pendingDataFileAdditions),
            [this] {
                if (!m_services.quitting || !m_services.quitting())
                    (void)panel();
            },
            // A window closed first: the next window's first screen is waited for.
            [scheduled = m_scheduled] { *scheduled = false; });
    }
    if (!m_sessionIndicator) {
        m_sessionIndicator = std::make_unique<IntelligenceToolbarIndicator>();
        followRuns(*m_sessionIndicator);
    }
    auto* indicator = new IntelligenceToolbarIndicator(toolbar);
    QObject::connect(indicator, &IntelligenceToolbarIndicator::indicatorChanged, toolbar,
        [toolbar](IntelligenceToolbarIndicator::Indicator value) {
            IntelligenceToolbarIndicator::Look look = IntelligenceToolbarIndicator::look(value);
            // Our symbols have no progress indicator: its stand-in.
            if (!QFile::exists(QStringLiteral(":/symbols/%1.svg").arg(look.symbol)))
                look.symbol = QStringLiteral("rays");
            toolbar->setAssistantImage(look.symbol, look.tint);
        });
    indicator->startFrom(*m_sessionIndicator);
    followRuns(*indicator);
}

} // namespace vorn
