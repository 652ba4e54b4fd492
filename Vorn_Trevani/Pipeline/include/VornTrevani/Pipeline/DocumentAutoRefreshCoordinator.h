#pragma once
// Holds on the automatic recomputation of frames while the assistant edits
// them. A held frame's recomputation after a change is reduced to schema,
// preview and shape and the frame is marked pending; when the holds are
// released (or the user resumes) every pending frame is computed in full and
// checkpointed once. Every change of the held set is announced as
// "AutoRefreshSuspensionDidChange" with {"frameIds": QStringList}.
//
// One of the document's managers, never stored. Main thread only.

#include "VornTrevani/Document/DocumentManager.h"
#include "VornTrevani/Platform/NotificationName.h"

#include <VornCore/Foundation/Uuid.h>

#include <QObject>
#include <QPointer>

#include <map>
#include <set>

namespace vorn {

class Document;

namespace AutoRefreshNotifications {
VORN_NOTIFICATION_NAME(autoRefreshSuspensionDidChange, "AutoRefreshSuspensionDidChange")
} // namespace AutoRefreshNotifications

class DocumentAutoRefreshCoordinator final : public QObject, public DocumentManager {
    Q_OBJECT

public:
    static constexpr const char* managerKey = "autoRefreshCoordinator";
    static DocumentManagerType managerType();

    // Holds `frameId` for the assistant run `runId`; the same pair returns
    // the same token and announces nothing.
    Uuid hold(const Uuid& runId, const Uuid& frameId);
    // Held by a run and not overridden by the user.
    [[nodiscard]] bool isSuspended(const Uuid& frameId) const;
    [[nodiscard]] bool hasHold(const Uuid& frameId) const;
    // Releases the run's holds; its frames with no hold left that are
    // pending are computed in full.
    void releaseHolds(const Uuid& runId);
    // Computes the run's pending frames in full; the holds stay.
    void resume(const Uuid& runId);
    // The user's Resume: no frame counts as suspended until the last hold goes.
    void overrideByUser();
    // Each frame leaves the pending set and, when it has a controller, is
    // computed in full and checkpointed.
    void recomputePending(const std::set<Uuid>& frameIds);

    // Written by the frame controller when it defers a recomputation.
    std::set<Uuid> pendingFrameIds;
    [[nodiscard]] bool isUserOverridden() const noexcept { return m_isUserOverridden; }

    [[nodiscard]] const char* key() const override { return managerKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    void bind(Document& document) override;

private:
    struct Hold {
        Uuid runId;
        Uuid frameId;
    };
    void announce(const std::set<Uuid>& frameIds);

    QPointer<Document> m_document;
    std::map<Uuid, Hold> m_holds;
    bool m_isUserOverridden = false;
};

[[nodiscard]] DocumentAutoRefreshCoordinator* autoRefreshCoordinator(const Document& document);

} // namespace vorn
