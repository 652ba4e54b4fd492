#pragma once
// The first screen of a launch that names data files. Starting Qt, composing
// the application and building the first window take as long as the engine
// takes to read a new file's layout, schema and first rows, and the frame's
// computation used to start only once the window stood. So main() starts
// this before the QApplication: on the background pool, the engine the first
// document will use reads each named data file as a frame of the file alone
// would (its layout, its schema and its first rows, kept in the engine's
// caches), and the file's frame is added once it is done. The frame's own
// computation then finds what it asks for in its engine's caches; a file
// that changed in between is read again (the caches go by the file's size
// and modification time), so what the user sees is never older than the file.
//
// Made and destroyed on the main thread; the reads run on the background
// pool. Destroying it cancels a read still running and waits for it.

#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

namespace vorn {

class PreviewEngine;

class FirstScreenPrefetch {
public:
    // The rows a new frame shows first (DataFrame's record limit): the same
    // request as the frame's, so the frame finds its answer kept.
    static constexpr int firstRowsLimit = 50000;

    // Starts reading the local data files among `urls` (projects, links,
    // folders and files that do not exist are left to the launch); none:
    // nothing starts and the prefetch is done at once.
    // How the read of one file ended, told on the pool as it ends.
    enum class ReadEnd { read, failed, cancelled, notStarted };
    using ReadEnded = std::function<void(const QString& path, ReadEnd end)>;

    explicit FirstScreenPrefetch(const QList<QUrl>& urls, ReadEnded readEnded = {});
    ~FirstScreenPrefetch();
    FirstScreenPrefetch(const FirstScreenPrefetch&) = delete;
    FirstScreenPrefetch& operator=(const FirstScreenPrefetch&) = delete;

    // The files being read, absolute.
    [[nodiscard]] const QStringList& paths() const { return m_paths; }
    [[nodiscard]] bool isDone() const;
    // `done` runs on the main thread once the reads are over (on the next
    // turn of its event loop when they are), failed reads included: a file
    // the engine cannot read fails again in its frame, with the frame's own
    // error. Call it once the QApplication exists; nothing runs after the
    // prefetch is destroyed.
    void whenDone(std::function<void()> done);
    // The next document made is the one for `paths` (absolute): the engine
    // goes to it if it is for a file that was read ahead.
    void offerEngineTo(const QStringList& paths);
    // The engine that read the files, once, to the document made right
    // after offerEngineTo named one of them: null to any other document (a
    // project the launch also names), after it was taken, and when nothing
    // was read. Every call ends the offer.
    [[nodiscard]] std::shared_ptr<PreviewEngine> takeEngine();
    // An engine no document took goes with the rows it kept.
    void dropEngine();

private:
    struct Shared;
    QStringList m_paths;
    std::shared_ptr<PreviewEngine> m_engine; // until taken
    bool m_offered = false;
    // The read holds the engine while it runs: its call is cancelled if the prefetch goes first.
    std::weak_ptr<PreviewEngine> m_reader;
    std::shared_ptr<Shared> m_shared;
};

} // namespace vorn
