#pragma once
// The one ordered list of a document's advisories: the engine's findings about
// columns, an error advisory per frame and kind of failed computation, a
// warning per frame that leaves lines of its CSV files out, and one
// optimisation advisory per frame whose dictionary lacks descriptions (kept
// current from each frame's dictionary and preview changes once the document
// binds the centre: startObserving).
//
// Resolving an advisory applies its fix to the frame it names, found by id
// (so a renamed frame is still found), as the column operation a user's
// menu runs: one undoable step per advisory on the document's undo manager.
// A fix whose column the frame no longer has is refused, and the user is
// told once for all such advisories (an alert of the document's window); an
// advisory without a fix, or of a frame that is gone, is skipped. The
// advisory itself goes when the recomputation replaces its column's
// findings.
// The frame computation feeds it (FrameAdvisories); every assignment of the
// list is announced by advisoriesChanged (also when the list is unchanged),
// and a recorded or removed frame error reaches the frame's views through
// the frame's controller (FrameState::error, FrameChange::error).
//
// One of the document's managers, never stored. Main thread only, except the
// engine call of scheduleUpdate, which runs on the centre's own serial pool.

#include "VornTrevani/Document/DocumentManager.h"
#include "VornTrevani/Document/FrameAdvisories.h"

#include <VornCore/Preview/Advisory.h>

#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include <vector>

namespace vorn {

class Document;

class DocumentAdvisoryCenterManager final : public QObject, public DocumentManager, public FrameAdvisories {
    Q_OBJECT

public:
    static constexpr const char* managerKey = "advisoryCenterManager";
    // The largest number of sample values the engine returns per finding.
    static constexpr int32_t advisoryValueLimit = 50000;

    DocumentAdvisoryCenterManager();
    ~DocumentAdvisoryCenterManager() override;
    static DocumentManagerType managerType();

    [[nodiscard]] const std::vector<Advisory>& advisories() const noexcept override { return m_advisories; }
    // Assigns the list and announces it (also when unchanged).
    void setAdvisories(std::vector<Advisory> advisories);

    // FrameAdvisories.
    void reportFrameError(const DataFrame& frame, const VornError& error, ErrorSource source) override;
    void removeAdvisories(const Uuid& frameId) override;
    void removeFrameError(const Uuid& frameId, ErrorSource source) override;
    void scheduleUpdate(const DataFrame& frame, const std::string& column) override;
    void reportUnreadLines(const DataFrame& frame, const std::vector<UnreadLines>& lines) override;
    void updateFrameName(const DataFrame& frame) override;
    void renameFrame(const Uuid& frameId, const std::string& name) override;

    // Adds the frame's missing-descriptions advisory while its schema has
    // columns or a frame description without one, removes it otherwise;
    // assigns the list only when that changes it.
    void refreshDescriptionAdvisory(const DataFrame& frame);
    // Drops the frame's column advisories whose column its schema no longer
    // has (after a new source, a deleted or renamed column).
    void dropAdvisoriesOfGoneColumns(const DataFrame& frame);
    // Applies each advisory's fix, in order (see above).
    void resolveAdvisories(const std::vector<Advisory>& advisories);
    // Whether resolving does something: the advisory's kind has a fix (the
    // left-out lines of a file and the errors have none).
    [[nodiscard]] static bool canResolve(const Advisory& advisory);
    // Follows the frames' dictionary and preview changes; once, after bind.
    void startObserving();

    // Waits for the scheduled updates' engine calls (tests, closing).
    void waitForUpdates();

    [[nodiscard]] const char* key() const override { return managerKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    void bind(Document& document) override;

signals:
    // After every assignment of the list (setAdvisories).
    void advisoriesChanged();

private:
    // The frame's error as its controller publishes it to the frame's views
    // (FrameChange::error): after an error was recorded, or removed.
    void publishFrameError(const Uuid& frameId, bool recorded);
    void setFrameName(const Uuid& frameId, const std::string& name);

    QPointer<Document> m_document;
    QMetaObject::Connection m_observer;
    std::vector<Advisory> m_advisories;
    // One thread: updates run one at a time in the order they were scheduled.
    QThreadPool m_updateQueue;
};

} // namespace vorn
