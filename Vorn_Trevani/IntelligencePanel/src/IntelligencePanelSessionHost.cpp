/*
 * Keeps at most one agent session for a panel and decides when it is created, replaced or dropped.
 * A prompt passes the setup check and the activation gate in submit, then submitActivated reuses
 * the session if it belongs to the same document or makes a new one. The sessions made here report
 * to the same m_runEvents, to which the panel's show and close handlers add their own signals.
 */
#include "VornTrevani/IntelligencePanel/IntelligencePanelSessionHost.h"

#include "VornTrevani/IntelligencePanel/IntelligenceRunEvents.h"

#include <QCoreApplication>

namespace vorn {

// m_panel is a raw pointer, so it is used only where m_panelLifetime tests true; a null panel
// leaves both null.
IntelligencePanelSessionHost::IntelligencePanelSessionHost(IntelligencePanelControlling* panel, Options options, QObject* parent)
    : QObject(parent)
    , m_panelLifetime(panel ? panel->lifetime() : nullptr)
    , m_panel(panel)
    , m_options(std::move(options))
{
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &IntelligencePanelSessionHost::shutDown);
}

IntelligencePanelSessionHost::~IntelligencePanelSessionHost()
{
    shutDown();
}

IntelligencePanelSessionHost::SubmitResult IntelligencePanelSessionHost::submit(const QString& prompt,
    std::optional<IntelligenceTaskRoute> route, const IntelligenceSubmissionContext& context)
{
    // A prompt sent while the gate is open is dropped, not queued: a later grant submits the
    // prompt that opened the gate.
    if (m_waitingForActivation)
        return SubmitResult::waitingForActivation;
    // Nothing could answer: no consent is asked and no run starts.
    if (m_options.setupNeed && m_options.setupNeed())
        return SubmitResult::needsSetup;
    // A missing isActivated counts as activated, whereas a missing requestActivation below counts
    // as a refusal.
    if (!m_options.isActivated || m_options.isActivated())
        return submitActivated(prompt, route, context);
    if (!m_options.requestActivation)
        return SubmitResult::declined;
    // Set before the call because the gate may answer inside it. Set afterwards, the flag would
    // stay true and block later prompts.
    m_waitingForActivation = true;
    const QPointer<IntelligencePanelSessionHost> self(this);
    // The gate may answer at once (then the answer is this call's result) or later.
    auto answered = std::make_shared<std::optional<SubmitResult>>();
    // Prompt, route and context are captured by value, since a late answer comes after the
    // caller's references may have ended. If the host is gone by then, the answer does nothing.
    m_options.requestActivation([self, prompt, route, context, answered](bool granted) {
        if (!self)
            return;
        self->m_waitingForActivation = false;
        *answered = granted ? self->submitActivated(prompt, route, context) : SubmitResult::declined;
    });
    // Still empty if the gate has not answered yet; a later answer fills the shared optional, but
    // this call has already returned waitingForActivation.
    return answered->value_or(SubmitResult::waitingForActivation);
}

IntelligencePanelSessionHost::SubmitResult IntelligencePanelSessionHost::submitActivated(const QString& prompt,
    std::optional<IntelligenceTaskRoute> route, const IntelligenceSubmissionContext& context)
{
    if (m_session && m_session->document() != context.document.data()) {
        // A prompt from another window's document starts a conversation
        // there, unless this one's task still runs.
        if (m_session->hasRunTask()) {
            if (m_panelLifetime)
                m_panel->showTaskAlreadyRunning();
            return SubmitResult::taskAlreadyRunning;
        }
        m_session->cancelRun();
        m_session.reset();
    }
    if (!m_session) {
        // Works on a copy, so that the move below leaves m_options.session intact for the next
        // session.
        IntelligenceAgentSession::Options options = m_options.session;
        options.runEvents = &m_runEvents;
        m_session = IntelligenceAgentSession::create(m_panelLifetime ? m_panel : nullptr, context.document.data(), std::move(options));
    }
    // Any result other than started is reported as taskAlreadyRunning.
    return m_session->submit(prompt, route, context) == IntelligenceAgentSession::SubmitResult::started
        ? SubmitResult::started
        : SubmitResult::taskAlreadyRunning;
}

// Cancels the run but keeps the session, so the next prompt for the same document goes to it.
void IntelligencePanelSessionHost::stop()
{
    if (m_session && m_session->runIsActive())
        m_session->cancelRun();
}

void IntelligencePanelSessionHost::panelShown()
{
    emit m_runEvents.foregrounded();
}

void IntelligencePanelSessionHost::panelClosed()
{
    if (!m_session)
        return;
    if (m_session->runIsActive()) {
        // The run goes on behind the toolbar button; a pending question
        // stays pending until the user answers it on its card.
        emit m_runEvents.backgrounded();
        if (m_session->hasPendingQuestion())
            emit m_runEvents.attentionChanged(IntelligenceAttention::question);
        return;
    }
    // With no active run the session is dropped, and the next prompt creates a fresh one.
    m_session->cancelRun();
    m_session.reset();
}

// Runs on application quit and again from the destructor. m_session is not reset here, so the
// session can get the call twice.
void IntelligencePanelSessionHost::shutDown()
{
    if (m_session)
        m_session->shutDown();
}

} // namespace vorn
