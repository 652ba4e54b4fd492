#include "VornTrevani/App/FirstScreenPrefetch.h"

#include "VornTrevani/Document/OpenableFileTypes.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Platform/BackgroundPool.h"
#include "VornTrevani/Platform/Logging.h"
#include "VornTrevani/Platform/MainThread.h"

#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace vorn {

namespace {

VORN_LOGGING_CATEGORY(lcPrefetch, "App")

// The local files the launch names that open as frames of their own.
QStringList dataFilesOf(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        // A folder, a pipe or a file the user cannot read is left to the
        // launch, which says what is wrong with it.
        if (!info.isFile() || !info.isReadable() || openableFileKind(info.absoluteFilePath()) != OpenableFileKind::dataFile)
            continue;
        if (!paths.contains(info.absoluteFilePath()))
            paths.append(info.absoluteFilePath());
    }
    return paths;
}

} // namespace

// Between the pool's read and the main thread.
struct FirstScreenPrefetch::Shared {
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool abandoned = false; // the prefetch went: nothing more is posted
    std::vector<std::function<void()>> whenDone;
    // The file being read, under an id of its own: cancelled by that id, a
    // read ends also when its next call reaches the engine after the cancel.
    std::shared_ptr<const AnalysisFrame> reading;

    // Main thread, or the pool once the application exists (whenDone is
    // given only then): posts the waiting handler if there is one.
    static void post(const std::shared_ptr<Shared>& shared, std::function<void()> handler)
    {
        postToMain([shared, handler = std::move(handler)] {
            {
                std::lock_guard lock(shared->mutex);
                if (shared->abandoned)
                    return;
            }
            handler();
        });
    }
};

FirstScreenPrefetch::FirstScreenPrefetch(const QList<QUrl>& urls, ReadEnded readEnded)
    : m_paths(dataFilesOf(urls))
    , m_shared(std::make_shared<Shared>())
{
    if (m_paths.isEmpty()) {
        m_shared->done = true;
        return;
    }
    m_engine = std::make_shared<PreviewEngine>();
    m_reader = m_engine;
    // As every document's engine: previews are kept in memory only.
    m_engine->setDiskCaching(false);
    std::vector<std::string> paths;
    for (const QString& path : m_paths)
        paths.push_back(path.toStdString());
    backgroundPool().start([engine = m_engine, shared = m_shared, paths = std::move(paths),
                               readEnded = std::move(readEnded)] {
        // False once the prefetch went; otherwise `call` is the read's, and
        // cancelled with it from now on.
        auto goOn = [&shared](std::shared_ptr<const AnalysisFrame> call) {
            std::lock_guard lock(shared->mutex);
            if (shared->abandoned)
                return false;
            shared->reading = std::move(call);
            return true;
        };
        auto ended = [&readEnded](const std::string& path, ReadEnd end) {
            if (readEnded)
                readEnded(QString::fromStdString(path), end);
        };
        for (const std::string& path : paths) {
            if (!goOn(nullptr)) {
                ended(path, ReadEnd::notStarted);
                continue;
            }
            try {
                // The frame a dropped file becomes, before its steps: the
                // same source, so the same layout, schema and first rows.
                // Its id is this read's own.
                const FlowDataFramePtr flow = FlowDataFrame::make(
                    Uuid::random(), path, AnyFlowSource(LocalFlowSource(Uuid::random(), FileUrl(path))));
                auto frame = std::make_shared<const AnalysisFrame>(*flow);
                if (!goOn(frame)) {
                    ended(path, ReadEnd::notStarted);
                    continue;
                }
                // What a view's first computation asks, in its order: the
                // first screen (the layout detected), then the preview.
                (void)engine->getFirstRowsAsArrow(*frame, {}, DataFrameController::firstScreenRows);
                if (!goOn(frame)) {
                    ended(path, ReadEnd::cancelled);
                    continue;
                }
                (void)engine->getPreviewAsArrow(*frame, {}, firstRowsLimit, true);
                ended(path, ReadEnd::read);
            } catch (const std::exception& error) {
                // The frame reads it again and shows its own error.
                const bool cancelled = !goOn(nullptr);
                if (!cancelled)
                    qCDebug(lcPrefetch).noquote() << "The launch's file was not read ahead:" << error.what();
                ended(path, cancelled ? ReadEnd::cancelled : ReadEnd::failed);
            }
        }
        std::vector<std::function<void()>> handlers;
        {
            std::lock_guard lock(shared->mutex);
            shared->done = true;
            shared->reading.reset();
            handlers = std::exchange(shared->whenDone, {});
        }
        shared->ended.notify_all();
        for (std::function<void()>& handler : handlers)
            Shared::post(shared, std::move(handler));
    });
}

FirstScreenPrefetch::~FirstScreenPrefetch()
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->abandoned = true;
    m_shared->whenDone.clear();
    // The read stops at its next check; a call of it under way, or one on
    // its way to the engine, is cancelled by the read's id.
    if (const std::shared_ptr<PreviewEngine> reader = m_reader.lock(); reader && m_shared->reading)
        reader->cancelCall(*m_shared->reading);
    m_shared->ended.wait(lock, [this] { return m_shared->done; });
}

bool FirstScreenPrefetch::isDone() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->done;
}

void FirstScreenPrefetch::whenDone(std::function<void()> done)
{
    {
        std::lock_guard lock(m_shared->mutex);
        if (!m_shared->done) {
            m_shared->whenDone.push_back(std::move(done));
            return;
        }
    }
    Shared::post(m_shared, std::move(done));
}

void FirstScreenPrefetch::offerEngineTo(const QStringList& paths)
{
    m_offered = std::any_of(paths.begin(), paths.end(), [this](const QString& path) { return m_paths.contains(path); });
}

std::shared_ptr<PreviewEngine> FirstScreenPrefetch::takeEngine()
{
    if (!std::exchange(m_offered, false))
        return nullptr;
    return std::exchange(m_engine, nullptr);
}

void FirstScreenPrefetch::dropEngine()
{
    m_offered = false;
    m_engine.reset();
}

} // namespace vorn
