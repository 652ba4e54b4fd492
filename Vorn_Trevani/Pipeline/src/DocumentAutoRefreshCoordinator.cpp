/*
 * Tracks which runs hold back the automatic refresh of which frames, and recomputes waiting frames
 * once they are let go. Each hold is a token for one pair of run and frame, and suspension is
 * worked out from those tokens and one override flag for the whole document. Waiting frames leave
 * pendingFrameIds through recomputePending(), which needs bind() to have run before it can reach a
 * controller.
 */
#include "VornTrevani/Pipeline/DocumentAutoRefreshCoordinator.h"

#include "VornCore/Foundation/Json.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Platform/NotificationCenter.h"

#include <QStringList>

namespace vorn {

DocumentManagerType DocumentAutoRefreshCoordinator::managerType()
{
    return {managerKey, [] { return std::make_unique<DocumentAutoRefreshCoordinator>(); }, {}};
}

Uuid DocumentAutoRefreshCoordinator::hold(const Uuid& runId, const Uuid& frameId)
{
    // Asking again for the same run and frame returns the first token, with no second hold and no
    // announcement.
    for (const auto& [token, hold] : m_holds)
        if (hold.runId == runId && hold.frameId == frameId)
            return token;
    const Uuid token = Uuid::random();
    m_holds.emplace(token, Hold{runId, frameId});
    announce({frameId});
    return token;
}

bool DocumentAutoRefreshCoordinator::isSuspended(const Uuid& frameId) const
{
    // The override covers every frame, including holds taken after it, until the last hold is
    // released.
    return !m_isUserOverridden && hasHold(frameId);
}

bool DocumentAutoRefreshCoordinator::hasHold(const Uuid& frameId) const
{
    for (const auto& entry : m_holds)
        if (entry.second.frameId == frameId)
            return true;
    return false;
}

void DocumentAutoRefreshCoordinator::releaseHolds(const Uuid& runId)
{
    std::set<Uuid> released;
    for (auto it = m_holds.begin(); it != m_holds.end();) {
        if (it->second.runId == runId) {
            released.insert(it->second.frameId);
            it = m_holds.erase(it);
        } else {
            ++it;
        }
    }
    if (released.empty())
        return;
    std::set<Uuid> due;
    // A frame held by runs A and B stays pending when A is released; it is recomputed only once B
    // lets go as well.
    for (const Uuid& frameId : released)
        if (!hasHold(frameId) && pendingFrameIds.count(frameId))
            due.insert(frameId);
    recomputePending(due);
    if (m_holds.empty())
        m_isUserOverridden = false;
    announce(released);
}

void DocumentAutoRefreshCoordinator::resume(const Uuid& runId)
{
    std::set<Uuid> due;
    // The holds stay in place: the run's waiting frames catch up once, and later refreshes are
    // still suspended.
    for (const auto& entry : m_holds)
        if (entry.second.runId == runId && pendingFrameIds.count(entry.second.frameId))
            due.insert(entry.second.frameId);
    recomputePending(due);
}

void DocumentAutoRefreshCoordinator::overrideByUser()
{
    // Without this return the flag would be set with nothing held, and would defeat the next hold.
    if (m_holds.empty())
        return;
    m_isUserOverridden = true;
    recomputePending(pendingFrameIds);
    std::set<Uuid> held;
    for (const auto& entry : m_holds)
        held.insert(entry.second.frameId);
    announce(held);
}

void DocumentAutoRefreshCoordinator::recomputePending(const std::set<Uuid>& frameIds)
{
    const std::set<Uuid> ids = frameIds; // may be pendingFrameIds itself
    for (const Uuid& frameId : ids) {
        // Taken out before the checkpoint, so a frame marked pending again during that call is not
        // lost. With no document bound, the ids are dropped without a recompute.
        pendingFrameIds.erase(frameId);
        if (!m_document)
            continue;
        if (const auto controller = DataFrameController::existing(*m_document, frameId))
            controller->createCheckpoint();
    }
}

void DocumentAutoRefreshCoordinator::announce(const std::set<Uuid>& frameIds)
{
    QStringList ids;
    for (const Uuid& id : frameIds)
        ids.push_back(QString::fromStdString(id.toString()));
    NotificationCenter::shared().post(AutoRefreshNotifications::autoRefreshSuspensionDidChange(), this,
        {{QStringLiteral("frameIds"), ids}});
}

void DocumentAutoRefreshCoordinator::bind(Document& document)
{
    m_document = &document;
}

Json DocumentAutoRefreshCoordinator::write(SaveFindings&) const
{
    VORN_CHECK(false); // never stored: its registration has no reader
    return Json();
}

DocumentAutoRefreshCoordinator* autoRefreshCoordinator(const Document& document)
{
    return document.manager<DocumentAutoRefreshCoordinator>();
}

} // namespace vorn
