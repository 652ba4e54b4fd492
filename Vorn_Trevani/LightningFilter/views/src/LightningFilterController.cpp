/*
 * Ties one panel to one frame and carries each sentence from the main thread to the background
 * pool and back. submit() takes the context and stores the service in m_running, a pool job
 * generates the answer, and a queued call hands the result to finish() on the main thread.
 * m_running doubles as the busy flag and as the token that tells a current answer from a stale
 * one. Hiding the panel clears it and schedules the deletion of both panel and controller.
 */
#include "VornTrevani/LightningFilterViews/LightningFilterController.h"

#include "VornTrevani/LightningFilterViews/LightningFilterPanel.h"
#include "VornTrevani/Platform/BackgroundPool.h"

#include <VornTrevani/Document/DataFrame.h>
#include <VornTrevani/Document/Document.h>
#include <VornTrevani/DocumentActions/SelectedFrames.h>
#include <VornTrevani/LightningFilter/LightningFilterActions.h>
#include <VornTrevani/LightningFilter/LightningFilterService.h>

#include <QLineEdit>
#include <QMetaObject>
#include <QThreadPool>

namespace vorn {

LightningFilterController* LightningFilterController::show(Document& document, ClientMaker makeClient, QWidget* window)
{
    const std::vector<std::shared_ptr<DataFrame>> frames = selectedDataFrames(document);
    if (frames.size() != 1 || !frames.front() || !makeClient)
        return nullptr;
    // The document becomes the QObject parent, so a controller that is still alive goes with its
    // document.
    return new LightningFilterController(document, *frames.front(), std::move(makeClient), window);
}

LightningFilterController::LightningFilterController(Document& document, DataFrame& frame, ClientMaker makeClient, QWidget* window)
    : QObject(&document)
    , m_document(&document)
    , m_frame(&frame)
    , m_makeClient(std::move(makeClient))
    , m_panel(new LightningFilterPanel(window))
{
    m_panel->onQuerySubmitted = [this](const QString& sentence) { submit(sentence); };
    // Escape, a click elsewhere, the window going away: every hiding ends the request.
    connect(m_panel, &AbstractSearchPanel::panelDidHide, this, [this] {
        cancelRunning();
        if (m_panel)
            m_panel->deleteLater();
        deleteLater();
    });
    m_panel->showPanel();

    // The model reads the frame's description before the user submits.
    if (std::optional<FilterContext> context = makeFilterContext(frame)) {
        // This service is never stored in m_running, so isRunning() stays false and a sentence can
        // be submitted while the prefill is still at work.
        auto prefill = std::make_shared<LightningFilterService>(m_makeClient());
        backgroundPool().start([prefill, context = std::move(*context)] { prefill->prefill(context); });
    }
}

LightningFilterPanel* LightningFilterController::panel() const { return m_panel; }

void LightningFilterController::submit(const QString& sentence)
{
    if (!m_frame || !m_panel || m_running)
        return;
    // Taken anew for each sentence, since the frame may have changed since the panel opened.
    std::optional<FilterContext> context = makeFilterContext(*m_frame);
    if (!context) {
        m_panel->shake();
        return;
    }
    auto service = std::make_shared<LightningFilterService>(m_makeClient());
    m_running = service;
    m_panel->setProcessing(true);
    QPointer<LightningFilterController> self(this);
    // The job holds its own reference to the service, so the service outlives a cancelRunning()
    // that drops m_running in the meantime.
    backgroundPool().start([self, service, context = std::move(*context), text = sentence.toStdString()] {
        const LightningFilterResult result = service->generate(text, context);
        // The call is posted to the application object because the controller may be gone by now;
        // `self` is looked at only inside the queued call, on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, service, result] {
                // Only the request still running may answer; a cancelled one is dropped.
                if (self && self->m_running == service)
                    self->finish(result);
            },
            Qt::QueuedConnection);
    });
}

void LightningFilterController::finish(const LightningFilterResult& result)
{
    // Cleared before the signal, so a listener already sees isRunning() as false and may submit
    // again.
    m_running.reset();
    if (!m_panel)
        return;
    m_panel->setProcessing(false);
    if (result.kind == LightningFilterResult::Kind::success && m_document && m_frame
        && applyLightningFilterQuery(*m_document, *m_frame, result.query)) {
        // Emitted ahead of dismiss(), because hiding the panel is what leads to this controller's
        // deletion.
        emit requestFinished();
        m_panel->dismiss();
        return;
    }
    m_panel->shake();
    emit requestFinished();
}

void LightningFilterController::cancelRunning()
{
    if (m_running)
        m_running->cancel();
    m_running.reset();
}

} // namespace vorn
