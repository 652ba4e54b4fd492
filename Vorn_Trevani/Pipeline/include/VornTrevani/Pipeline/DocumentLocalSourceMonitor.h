#pragma once
// Follows the local files and folders the document's frames read: when one
// changes on disk, the engine's cached results of the affected frames are
// dropped and the frames recomputed, so a frame follows its file while the
// project is open.
//
// Watching runs on a thread of its own (inotify): a file is watched together
// with its folder (so a file saved by rename, deleted or not yet created is
// still seen), a folder with its subfolders (hidden ones skipped; a tree of
// 512 folders or more is watched at its top only). Events are debounced per
// source: a burst of events reloads once, 250 ms after the last. After a
// reload a file's watch is made anew on the file now at the path.
//
// One of the document's managers, never stored. refresh() from any thread;
// the document is read and the frames recomputed on the main thread only.

#include "VornTrevani/Document/DocumentManager.h"

#include <VornCore/Foundation/Uuid.h>

#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <set>
#include <string>

class QThread;

namespace vorn {

class Document;
class LocalSourceWatchers;

class DocumentLocalSourceMonitor final : public QObject, public DocumentManager {
    Q_OBJECT

public:
    static constexpr const char* managerKey = "localSourceMonitor";
    static constexpr int debounceMilliseconds = 250;
    static constexpr int recursiveWatchLimit = 512;

    DocumentLocalSourceMonitor();
    ~DocumentLocalSourceMonitor() override;
    static DocumentManagerType managerType();

    // Collects the frames' local sources (on the main thread) and watches
    // exactly those paths.
    void refresh();
    // The paths watched now and the frames of each (waits for the watching
    // thread; for tests and diagnostics).
    [[nodiscard]] std::map<std::string, std::set<Uuid>> watchedSources() const;

    [[nodiscard]] const char* key() const override { return managerKey; }
    [[nodiscard]] Json write(SaveFindings& findings) const override;
    void bind(Document& document) override;

signals:
    // A source changed and its frames were invalidated and recomputed.
    void framesReloaded(const QString& path, int frameCount);

private:
    void reloadFrames(const std::string& path, const std::set<Uuid>& frameIds);

    QPointer<Document> m_document;
    QMetaObject::Connection m_sourcesChanged;
    std::unique_ptr<QThread> m_thread;
    // Lives on m_thread; deleted there.
    LocalSourceWatchers* m_watchers = nullptr;
};

[[nodiscard]] DocumentLocalSourceMonitor* localSourceMonitor(const Document& document);

} // namespace vorn
