/*
 * Watches the local files and folders that a document's frames read from, and recomputes those
 * frames when a path changes. The watchers live on a thread of their own; refresh() sends them a
 * full map from path to frames whenever the document reports a change of sources. Their reports
 * come back through the main thread to reloadFrames(), which clears the engine's data before it
 * starts a new computation. The manager must be bound to a document before it has anything to
 * watch.
 */
#include "VornTrevani/Pipeline/DocumentLocalSourceMonitor.h"

#include "LocalSourceWatchers.h"
#include "PipelineLogging.h"

#include "VornTrevani/Document/DataFrame.h"
#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Pipeline/DataFrameController.h"
#include "VornTrevani/Pipeline/DocumentEngines.h"
#include "VornTrevani/Platform/MainThread.h"

#include <VornCore/Foundation/Json.h>
#include <VornCore/Frame/FlowDataFrame.h>
#include <VornCore/Preview/PreviewEngine.h>
#include <VornCore/Sources/LocalFlowSource.h>

#include <QDir>
#include <QFileInfo>
#include <QThread>

namespace vorn {

DocumentLocalSourceMonitor::DocumentLocalSourceMonitor()
    : m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("local-source-monitor"));
    QPointer<DocumentLocalSourceMonitor> self = this;
    m_watchers = new LocalSourceWatchers(
        [self](const std::string& path, const std::set<Uuid>& frameIds) {
            // The document may close while a report is on its way, so the guarded pointer is
            // tested on the main thread just before use.
            postToMain([self, path, frameIds] {
                if (self)
                    self->reloadFrames(path, frameIds);
            });
        },
        debounceMilliseconds, recursiveWatchLimit);
    // Must come before the calls queued with invokeMethod: they run on the thread the object
    // belongs to, and would otherwise run right here.
    m_watchers->moveToThread(m_thread.get());
    // The watchers go with their thread's end: deleted there.
    connect(m_thread.get(), &QThread::finished, m_watchers, &QObject::deleteLater);
    m_thread->start();
    QMetaObject::invokeMethod(m_watchers, [watchers = m_watchers] { watchers->start(); });
}

DocumentLocalSourceMonitor::~DocumentLocalSourceMonitor()
{
    QObject::disconnect(m_sourcesChanged);
    // quit() lets the event loop finish its current call, and wait() must follow because
    // destroying a QThread that is still running aborts the program.
    m_thread->quit();
    m_thread->wait();
}

DocumentManagerType DocumentLocalSourceMonitor::managerType()
{
    return {managerKey, [] { return std::make_unique<DocumentLocalSourceMonitor>(); }, {}};
}

void DocumentLocalSourceMonitor::bind(Document& document)
{
    m_document = &document;
    QObject::disconnect(m_sourcesChanged);
    m_sourcesChanged = connect(&document, &Document::localSourcesChanged, this, &DocumentLocalSourceMonitor::refresh);
}

void DocumentLocalSourceMonitor::refresh()
{
    if (!isMainThread()) {
        QPointer<DocumentLocalSourceMonitor> self = this;
        postToMain([self] {
            if (self)
                self->refresh();
        });
        return;
    }
    // Built anew each time, so a frame that was removed or changed its source drops out by itself.
    // With no document the map is empty.
    std::map<std::string, WatchTarget> targets;
    if (m_document) {
        for (const DocumentItemPtr& item : m_document->items()) {
            const auto* frame = dynamic_cast<const DataFrame*>(item.get());
            const auto* local = frame ? dynamic_cast<const LocalFlowSource*>(&frame->flowDataFrame()->source().base()) : nullptr;
            if (!local)
                continue;
            // Cleaning the path makes different spellings share one target: "/data/./a.csv" and
            // "/data/a.csv" become one entry with both frame ids.
            const std::string path = QDir::cleanPath(QString::fromStdString(local->url().path())).toStdString();
            auto [entry, added] = targets.try_emplace(path);
            // The disk is asked once per path, however many frames read it.
            if (added) {
                const QFileInfo info(QString::fromStdString(path));
                entry->second.isDirectory = info.exists() && info.isDir();
            }
            entry->second.frameIds.insert(frame->id());
        }
    }
    // The map is copied into the call because it runs later, on the watchers' thread.
    QMetaObject::invokeMethod(m_watchers, [watchers = m_watchers, targets] { watchers->apply(targets); });
}

std::map<std::string, std::set<Uuid>> DocumentLocalSourceMonitor::watchedSources() const
{
    std::map<std::string, std::set<Uuid>> out;
    // Blocks until the watchers' thread has answered, which is why capturing out by reference
    // works. Calling this from that thread would deadlock.
    QMetaObject::invokeMethod(
        m_watchers, [&] { out = m_watchers->watched(); }, Qt::BlockingQueuedConnection);
    return out;
}

void DocumentLocalSourceMonitor::reloadFrames(const std::string& path, const std::set<Uuid>& frameIds)
{
    if (!m_document)
        return;
    auto* engines = documentEngines(*m_document);
    int reloaded = 0;
    for (const Uuid& frameId : frameIds) {
        // The ids were gathered earlier, so a frame deleted since then is passed over.
        const auto frame = std::dynamic_pointer_cast<DataFrame>(m_document->item(frameId));
        if (!frame)
            continue;
        qCDebug(lcPipeline).noquote() << "[LocalSourceMonitor] invalidating + recomputing:"
                                      << QString::fromStdString(frame->flowDataFrame()->name());
        if (engines) {
            // The frame may have switched to another kind of source since the report; then only
            // the frame's own data is invalidated. Both invalidations must precede computeFrame(),
            // or it could be served from data of the old file.
            if (const auto* local = dynamic_cast<const LocalFlowSource*>(&frame->flowDataFrame()->source().base()))
                engines->engine()->invalidateLocalSource(*local);
            engines->engine()->invalidateFrame(*frame->flowDataFrame());
        }
        // A newer computation supersedes one still reading the old file, so
        // no frame ever shows rows of both versions.
        if (const auto controller = DataFrameController::existing(*m_document, frameId))
            controller->computeFrame(true);
        // Counts each frame that was found, even one without a controller, which is invalidated
        // but not computed here. The signal below is sent even for a count of 0.
        ++reloaded;
    }
    emit framesReloaded(QString::fromStdString(path), reloaded);
}

Json DocumentLocalSourceMonitor::write(SaveFindings&) const
{
    VORN_CHECK(false); // never stored: its registration has no reader
    return Json();
}

DocumentLocalSourceMonitor* localSourceMonitor(const Document& document)
{
    return document.manager<DocumentLocalSourceMonitor>();
}

} // namespace vorn
