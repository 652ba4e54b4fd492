#pragma once
// The panel's side of its conversation, without widgets: it sends nothing
// while no model could answer (setupNeed: the panel says what is missing
// instead, and no consent is asked for a model that is not there), makes the
// session on the first prompt (after the activation gate, so nothing of a
// project reaches a model without the user's consent), makes a new one for
// a prompt from another document, keeps the session while a run goes on
// behind a closed panel and drops it when the panel closes idle, stops the
// run for Stop, and ends it when the application quits. It owns the run
// events: it announces the panel's showing and its closing during a run
// there, and its sessions announce their runs' ends and questions there.
//
// Main thread.

#include "VornTrevani/IntelligencePanel/IntelligenceAgentSession.h"

#include <VornTrevani/Intelligence/IntelligenceSetupNeed.h>

#include <QObject>

#include <functional>
#include <memory>

namespace vorn {

class IntelligencePanelSessionHost final : public QObject {
    Q_OBJECT

public:
    struct Options {
        IntelligenceAgentSession::Options session;
        // Whether the user has let the assistant work (intelligence enabled).
        std::function<bool()> isActivated;
        // Asks for it (the consent sheet); the answer comes later.
        std::function<void(std::function<void(bool granted)>)> requestActivation;
        // What the assistant's route lacks before any model can answer; none
        // (or no function): something can.
        std::function<std::optional<IntelligenceSetupNeed>()> setupNeed;
    };

    IntelligencePanelSessionHost(IntelligencePanelControlling* panel, Options options, QObject* parent = nullptr);
    ~IntelligencePanelSessionHost() override;

    enum class SubmitResult { started, taskAlreadyRunning, waitingForActivation, declined, needsSetup };
    SubmitResult submit(const QString& prompt, std::optional<IntelligenceTaskRoute> route, const IntelligenceSubmissionContext& context);
    // Stop: only while a run is active.
    void stop();
    void panelShown();
    void panelClosed();
    // The application quits: the run is stopped and its holds released.
    void shutDown();

    [[nodiscard]] const std::shared_ptr<IntelligenceAgentSession>& session() const noexcept { return m_session; }
    // What the runs tell the toolbar items and the panel.
    [[nodiscard]] IntelligenceRunEvents& runEvents() noexcept { return m_runEvents; }

private:
    SubmitResult submitActivated(const QString& prompt, std::optional<IntelligenceTaskRoute> route,
        const IntelligenceSubmissionContext& context);

    QPointer<QObject> m_panelLifetime;
    IntelligencePanelControlling* m_panel = nullptr;
    Options m_options;
    IntelligenceRunEvents m_runEvents;
    std::shared_ptr<IntelligenceAgentSession> m_session;
    bool m_waitingForActivation = false;
};

} // namespace vorn
