#pragma once
// The application's one assistant panel and the assistant item of every
// document window's toolbar.
//
// The panel is made (hidden) once the first document window's first screen
// has settled — the window has painted, every frame of its project has its
// rows, and it has gone quiet — so the keystroke or click that first opens
// it pays only for showing it; made any earlier it would hold up that first
// screen. Asked for sooner (the item, the View menu), it is made then. The
// panel works in the window the user works in, with its one selected frame;
// its consent sheet shows over the window the prompt was written for, and
// its hops aim at the assistant item of the frontmost document window.
//
// Each window's item follows the run (the toolbar indicator, connected to
// the panel's run events once the panel is made: no run starts before),
// starting from the run as it stands when the window opens.
//
// While no model could answer (no on-device model, or not downloaded yet,
// and no Cloud endpoint), the panel says what is missing and its "Open
// Settings" shows Settings › Intelligence on the control that sets it up;
// the notice follows the model's download, the route and the endpoint. A
// prompt that waited for the consent sheet brings the panel back with its
// run once the user enables the features.
//
// Main thread only. The services outlive the assistant.

#include "VornTrevani/Intelligence/IntelligenceSetupNeed.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;

namespace vorn {

class Document;
class DocumentWindowController;
class IntelligencePanelController;
class IntelligenceServices;
class IntelligenceToolbarIndicator;

class ApplicationAssistant {
public:
    struct Services {
        IntelligenceServices* intelligence = nullptr;
        // The open document windows, oldest first, and the project of one.
        std::function<QList<QWidget*>()> documentWindows;
        std::function<Document*(QWidget*)> documentOfWindow;
        // A run started or ended: the menus that offer to stop it follow.
        std::function<void()> runActiveChanged;
        // The first screen's wait ends in a turn of this object's (and goes with it).
        QObject* context = nullptr;
        // While the application quits, the wait makes no panel.
        std::function<bool()> quitting;
        // The launch's data files whose frames are still to come: a project
        // without frames has not shown its first screen while any is.
        std::shared_ptr<int> pendingDataFileAdditions;
        // Shows Settings › Intelligence on the control of a place; none: the
        // panel names what is missing without a button.
        std::function<void(IntelligenceSetupNeed::Place)> openIntelligenceSettings;
    };

    explicit ApplicationAssistant(Services services);
    ~ApplicationAssistant();
    ApplicationAssistant(const ApplicationAssistant&) = delete;
    ApplicationAssistant& operator=(const ApplicationAssistant&) = delete;

    // The panel, made when first asked for.
    IntelligencePanelController& panel();
    // The panel if it is made, else none (nothing to stop, nothing running).
    [[nodiscard]] IntelligencePanelController* existingPanel() const { return m_panel.get(); }

    // The assistant item of a new document window's toolbar.
    void connectWindow(DocumentWindowController& window);

private:
    // Connects `indicator` to the panel's runs: now, or once the panel is made.
    void followRuns(IntelligenceToolbarIndicator& indicator);

    Services m_services;
    std::unique_ptr<IntelligencePanelController> m_panel;
    // Shared with the wait for the first screen, which may end after the assistant.
    std::shared_ptr<bool> m_scheduled = std::make_shared<bool>(false);
    std::unique_ptr<IntelligenceToolbarIndicator> m_sessionIndicator;
    // The indicators made before the panel (a window's goes with its
    // toolbar), connected to its runs when it is made.
    std::vector<QPointer<IntelligenceToolbarIndicator>> m_waitingIndicators;
};

} // namespace vorn
