/*
 * Fetches a model into a part file on a worker thread, checks its length and checksum, and
 * installs it through the `ModelStore`. `start` runs `runModelDownload` there, which continues an
 * earlier part if its resume record fits and otherwise begins at zero; network downloads and local
 * copies both end in `verifyAndInstall`. Progress and outcome return to the manager's thread as
 * queued calls with a run number, and those of an older run are dropped. A shared flag stops the
 * worker; a network download stopped during the transfer keeps its part and record for the next
 * `start`, unless `cancel` deletes them.
 */
#include "VornTrevani/Intelligence/ModelDownloadManager.h"

#include "DownloadDigest.h"
#include "IntelligenceLogging.h"

#include "VornTrevani/Platform/SaveTarget.h"

#include <CVornCore/Connectors/WebRequest.h>
#include <CVornCore/Sql/EngineFailure.h>
#include <VornCore/Foundation/Json.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrlQuery>

namespace vorn {

namespace {

// One mebibyte: the read size of a local copy and the piece size asked of a network response.
constexpr qint64 chunkBytes = 1 << 20;
// What one read of the response takes at most: all the connection has
// buffered (8 MiB).
constexpr size_t receiveBytes = 8u << 20;
// Room left on the volume beyond the model itself.
constexpr qint64 spareBytes = 64ll << 20;

// Stored beside the part file and says which file the part belongs to. Without a matching record
// the bytes of a part are not reused.
struct ResumeRecord {
    QString url;
    QString sha256;
    QString etag;
    qint64 total = -1;
};

std::optional<ResumeRecord> readRecord(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The read is capped at 64 KiB, so a damaged, oversized file costs little; cut off there, it
    // does not parse and counts as no record.
    const QByteArray bytes = file.read(64 * 1024);
    try {
        const Json json = Json::parse(bytes.constData(), bytes.constData() + bytes.size());
        ResumeRecord record;
        // `url` and `sha256` are required, and a missing one throws and gives no record. `etag`
        // and `total` may be absent and then become empty and -1, the values for unknown.
        record.url = QString::fromStdString(json.at("url").get<std::string>());
        record.sha256 = QString::fromStdString(json.at("sha256").get<std::string>());
        record.etag = QString::fromStdString(json.value("etag", std::string()));
        record.total = json.value("total", int64_t(-1));
        return record;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void writeRecord(const QString& path, const ResumeRecord& record)
{
    Json json = Json::object();
    json["url"] = record.url.toStdString();
    json["sha256"] = record.sha256.toStdString();
    json["etag"] = record.etag.toStdString();
    json["total"] = record.total;
    // A resume record that cannot be written only loses the resume.
    if (saveTargetRefusal(path))
        return;
    // `QSaveFile` writes to a temporary file and replaces the target at `commit`, so an
    // interruption leaves the old record or the new one, never half of one.
    QSaveFile file(path);
    const std::string text = json.dump();
    if (file.open(QIODevice::WriteOnly) && file.write(text.data(), qint64(text.size())) >= 0)
        file.commit();
}

ModelDownloadOutcome failure(ModelDownloadFailure::Kind kind, QString detail = {}, long status = 0)
{
    ModelDownloadOutcome outcome;
    outcome.kind = ModelDownloadOutcome::Kind::failed;
    outcome.failure.kind = kind;
    outcome.failure.detail = std::move(detail);
    outcome.failure.status = status;
    return outcome;
}

ModelDownloadOutcome stopped()
{
    ModelDownloadOutcome outcome;
    outcome.kind = ModelDownloadOutcome::Kind::stopped;
    return outcome;
}

// The first byte and the total of a "Content-Range: bytes a-b/total" header.
std::optional<std::pair<qint64, qint64>> contentRange(const std::string& header)
{
    // For "bytes 100-199/200" the dash is at 3 and the slash at 7 of "100-199/200", which gives
    // the pair 100 and 200. A total of "*" is no number and becomes -1, while an unreadable start
    // rejects the whole header.
    const QString text = QString::fromStdString(header).trimmed();
    if (!text.startsWith(QLatin1String("bytes ")))
        return std::nullopt;
    const QString range = text.mid(6);
    const qsizetype dash = range.indexOf(QLatin1Char('-'));
    const qsizetype slash = range.indexOf(QLatin1Char('/'));
    if (dash <= 0 || slash <= dash)
        return std::nullopt;
    bool okStart = false;
    const qint64 start = range.left(dash).toLongLong(&okStart);
    bool okTotal = false;
    const qint64 total = range.mid(slash + 1).toLongLong(&okTotal);
    if (!okStart)
        return std::nullopt;
    return std::pair(start, okTotal ? total : qint64(-1));
}

// The end of every run that received the whole body: length, checksum, install.
ModelDownloadOutcome verifyAndInstall(const ModelDescriptor& model, ModelStore& store, DownloadDigest& hash,
    const std::shared_ptr<std::atomic<bool>>& stop, qint64 received, qint64 total)
{
    // The caller has to close the part first, so that its buffered bytes are on disk before the
    // store installs it.
    const QString part = store.partFilePath(model);
    // A total of -1 means that the size was not known; then the checksum alone decides. On a
    // mismatch the part and its record are both deleted, so the next run begins at zero.
    if (total >= 0 && received != total) {
        QFile::remove(part);
        QFile::remove(store.resumeFilePath(model));
        ModelDownloadOutcome outcome = failure(ModelDownloadFailure::Kind::incompleteDownload);
        outcome.failure.expected = total;
        outcome.failure.received = received;
        return outcome;
    }
    // An empty result has two causes, a stop or a part that could not be read, and the flag tells
    // which. In both cases the part and the record stay.
    const std::optional<std::string> computed = hash.finish();
    if (!computed) {
        if (stop->load())
            return stopped();
        return failure(ModelDownloadFailure::Kind::installFailed, QStringLiteral("the part cannot be read"));
    }
    const QString digest = QString::fromStdString(*computed);
    // An exact string comparison, so `model.sha256` has to be written in the same letter case as
    // the digest. A wrong part is deleted with its record; otherwise the next run would continue
    // from the same bad bytes.
    if (digest != model.sha256) {
        qCWarning(lcModelDownload).noquote() << QStringLiteral("Model download checksum %1 is not the configured %2.").arg(digest, model.sha256);
        QFile::remove(part);
        QFile::remove(store.resumeFilePath(model));
        return failure(ModelDownloadFailure::Kind::checksumMismatch);
    }
    QString error;
    if (!store.install(model, part, &error))
        return failure(ModelDownloadFailure::Kind::installFailed, error);
    // The record goes after the install has succeeded; a failed install leaves it in place.
    QFile::remove(store.resumeFilePath(model));
    qCInfo(lcModelDownload).noquote() << QStringLiteral("Installed model %1.").arg(model.id);
    ModelDownloadOutcome outcome;
    outcome.kind = ModelDownloadOutcome::Kind::installed;
    outcome.installedPath = store.modelFilePath(model);
    return outcome;
}

bool hasRoomFor(const ModelStore& store, qint64 bytes)
{
    const std::optional<qint64> available = store.availableCapacity();
    // An unknown free capacity does not block the download; a full disk then shows up as a failed
    // write. With 1024 MiB still to come, 1088 MiB have to be free.
    return !available || *available >= bytes + spareBytes;
}

// The counterpart of the network path for file URLs. It starts at zero each time and writes no
// resume record, so a stop inside the loop deletes the part.
ModelDownloadOutcome copyLocalFile(const ModelDescriptor& model, ModelStore& store, const std::shared_ptr<std::atomic<bool>>& stop,
    const std::function<void(qint64, qint64)>& progress)
{
    QFile source(model.remoteURL.toLocalFile());
    if (!source.open(QIODevice::ReadOnly))
        return failure(ModelDownloadFailure::Kind::transportFailed, source.errorString());
    const qint64 total = source.size();
    if (!hasRoomFor(store, total))
        return failure(ModelDownloadFailure::Kind::insufficientSpace);
    QFile part(store.partFilePath(model));
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failure(ModelDownloadFailure::Kind::installFailed, part.errorString());
    // Offset 0 tells the digest that no earlier bytes of the part count; the pieces are handed to
    // it as they are written.
    DownloadDigest hash(part.fileName(), 0, stop);
    qint64 received = 0;
    while (!source.atEnd()) {
        if (stop->load()) {
            part.close();
            QFile::remove(part.fileName());
            return stopped();
        }
        const QByteArray bytes = source.read(chunkBytes);
        if (bytes.isEmpty() || part.write(bytes) != bytes.size())
            return failure(ModelDownloadFailure::Kind::installFailed, part.errorString());
        hash.add(bytes.toStdString());
        received += bytes.size();
        progress(received, total);
    }
    part.close();
    return verifyAndInstall(model, store, hash, stop, received, total);
}

} // namespace

QString ModelDownloadFailure::description() const
{
    // `status`, `received`, `expected` and `detail` are each used by the kinds that fill them; the
    // others get a fixed sentence. The text is looked up on each call, so it follows the
    // translation installed at that time.
    switch (kind) {
    case Kind::httpError:
        return QCoreApplication::translate("vorn::ModelDownloadFailure", "The model's server answered with status %1.").arg(status);
    case Kind::incompleteDownload:
        return QCoreApplication::translate("vorn::ModelDownloadFailure", "The download ended after %1 of %2 bytes.")
            .arg(received)
            .arg(expected);
    case Kind::checksumMismatch:
        return QCoreApplication::translate("vorn::ModelDownloadFailure",
            "The downloaded model is not the one this build names (its checksum differs); it was deleted.");
    case Kind::insufficientSpace:
        return QCoreApplication::translate("vorn::ModelDownloadFailure", "There is not enough free disk space for the model.");
    case Kind::transportFailed:
        return QCoreApplication::translate("vorn::ModelDownloadFailure", "The model could not be downloaded: %1").arg(detail);
    case Kind::installFailed:
        return QCoreApplication::translate("vorn::ModelDownloadFailure", "The model could not be installed: %1").arg(detail);
    }
    return {};
}

namespace {

// The request for the file from `offset` on; past 0 a range that holds only
// while the file is the one `etag` names.
cvorn::WebRequest downloadRequest(const QUrl& url, qint64 offset, const QString& etag)
{
    cvorn::WebRequest request;
    request.service = "Model download";
    request.useTls = url.scheme() == QLatin1String("https");
    request.host = url.host(QUrl::FullyEncoded).toStdString();
    // The port in the URL wins; 443 or 80 is the fallback by scheme.
    request.port = uint16_t(url.port(request.useTls ? 443 : 80));
    request.path = url.path(QUrl::FullyDecoded).isEmpty() ? std::string("/") : url.path(QUrl::FullyDecoded).toStdString();
    for (const auto& [name, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        request.query.emplace_back(name.toStdString(), value.toStdString());
    // An offset of 1048576 gives "bytes=1048576-", which means from that byte to the end. With
    // `If-Range`, a server whose file has changed sends the whole new file with status 200 instead
    // of a range that does not fit the part.
    if (offset > 0) {
        request.headers.emplace_back("Range", "bytes=" + std::to_string(offset) + "-");
        if (!etag.isEmpty())
            request.headers.emplace_back("If-Range", etag.toStdString());
    }
    return request;
}

// A model's host may send the download on to a mirror or a CDN: followed
// for at most this many hops, and never from https down to plain http. The
// checksum decides what is installed, wherever the bytes came from.
constexpr int mostRedirects = 5;

bool isRedirect(long status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// The response for the file at `url` from `offset`, its redirects followed;
// a redirect that may not be followed is the answer (an HTTP error).
std::unique_ptr<cvorn::WebResponse> openFollowingRedirects(
    QUrl url, qint64 offset, const QString& etag, const std::shared_ptr<std::atomic<bool>>& stop)
{
    // Five redirects are followed, so at most six requests are made: at `hop` 5 a further redirect
    // is returned as it is. Range and etag go along on every hop, because the host that finally
    // answers has to honour them.
    for (int hop = 0;; ++hop) {
        auto response = std::make_unique<cvorn::WebResponse>(downloadRequest(url, offset, etag), stop);
        // A redirect status without a location leads nowhere and is returned; `planFor` then
        // treats it as an HTTP error.
        const std::string location = response->header("location");
        if (!isRedirect(response->status()) || location.empty())
            return response;
        // A location may be relative, so it is resolved against the URL of the current hop and not
        // against the first one.
        const QUrl next = url.resolved(QUrl(QString::fromStdString(location)));
        const bool allowed = next.isValid()
            && (next.scheme() == QLatin1String("https") || (next.scheme() == QLatin1String("http") && url.scheme() == QLatin1String("http")));
        if (hop == mostRedirects || !allowed) {
            // User info and query are left out of the log, as they can carry credentials.
            qCWarning(lcModelDownload).noquote() << QStringLiteral("Model download redirect to %1 not followed.")
                                                        .arg(next.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
            return response;
        }
        url = next;
    }
}

// What a response means for the part on disk.
struct ResponsePlan {
    bool failed = false;    // an HTTP error: the part and its record go
    bool restart = false;   // the part cannot be continued: start again
    bool wholeFile = false; // the body is the whole file, not the rest
    qint64 total = -1;      // the file's size, when the response says it
};

// Compares what was asked for with what came back and touches neither disk nor network. When
// `restart` is set, the caller drops the part and sends a new request without a range.
ResponsePlan planFor(const cvorn::WebResponse& response, qint64 offset, const QString& recordedEtag)
{
    const long status = response.status();
    const std::string etag = response.header("etag");
    ResponsePlan plan;
    if (status == 206 && offset > 0) {
        const auto range = contentRange(response.header("content-range"));
        // When both etags are known they have to be equal. If either is missing, the start offset
        // is the one thing checked here, and a wrong mix is caught by the checksum at the end.
        const bool sameFile = recordedEtag.isEmpty() || etag.empty() || QString::fromStdString(etag) == recordedEtag;
        if (!range || range->first != offset || !sameFile)
            plan.restart = true;
        else
            plan.total = range->second;
    } else if (status == 200 || (status == 206 && offset == 0)) {
        // The whole file (the server ignored the range, or the file changed).
        plan.wholeFile = true;
        // A 206 to a request without a range is accepted if it starts at byte 0.
        if (status == 206) {
            const auto range = contentRange(response.header("content-range"));
            if (!range || range->first != 0)
                plan.restart = true;
            else
                plan.total = range->second;
        } else {
            // Without a length the total stays -1, and the length check and the free space check
            // are both skipped.
            const std::string length = response.header("content-length");
            plan.total = length.empty() ? -1 : QString::fromStdString(length).toLongLong();
        }
    } else if (status == 416 && offset > 0) {
        // The range starts at or past the end of the server's file, for instance because the part
        // already holds all of it; the download begins again from zero.
        plan.restart = true;
    } else if (status < 200 || status > 299) {
        plan.failed = true;
    } else {
        // Other 2xx statuses cannot continue a part. At offset 0 no flag is set, and the body is
        // taken as it comes, with an unknown total.
        plan.restart = offset > 0;
    }
    return plan;
}

// Appends the body to the part, hashing it as it goes, until it ends or
// passes `total`; false when the part cannot be written.
bool receiveInto(QFile& part, cvorn::WebResponse& response, DownloadDigest& hash, qint64& received, qint64 total,
    const std::function<void(qint64, qint64)>& progress)
{
    // Reports the starting point before the first byte, so a resumed download shows its earlier
    // progress at once.
    progress(received, total);
    while (true) {
        // Pieces of a mebibyte or more, handed over without a copy: a write
        // and a hand-over per piece, not per network read.
        std::string chunk = hash.spare();
        if (response.read(chunk, receiveBytes, size_t(chunkBytes)) == 0)
            return true;
        // The size is taken before the chunk is moved into the digest, after which its length can
        // no longer be relied on.
        const qint64 size = qint64(chunk.size());
        if (part.write(chunk.data(), size) != size)
            return false;
        hash.add(std::move(chunk));
        received += size;
        // Ends early on a body that is longer than announced, so that it cannot fill the disk. It
        // returns true because the writing worked; `verifyAndInstall` then reports the wrong
        // length.
        if (total >= 0 && received > total)
            return true;
        progress(received, total);
    }
}

} // namespace

ModelDownloadOutcome runModelDownload(const ModelDescriptor& model, ModelStore& store,
    const std::shared_ptr<std::atomic<bool>>& stop, const std::function<void(qint64, qint64)>& progress)
{
    QString error;
    // Has to come first, since the part and the record are both written inside the store's
    // directories.
    if (!store.ensureDirectories(&error))
        return failure(ModelDownloadFailure::Kind::installFailed, error);
    if (model.remoteURL.isLocalFile())
        return copyLocalFile(model, store, stop, progress);
    const QUrl& url = model.remoteURL;
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return failure(ModelDownloadFailure::Kind::transportFailed, QStringLiteral("only https and http are fetched"));

    const QString partPath = store.partFilePath(model);
    const QString recordPath = store.resumeFilePath(model);
    std::optional<ResumeRecord> record = readRecord(recordPath);
    // A part of another URL or checksum is no part of this model.
    if (!record || record->url != url.toString() || record->sha256 != model.sha256) {
        QFile::remove(partPath);
        record.reset();
    }
    // The size on disk decides where to continue, not a number in the record. A missing or empty
    // part gives 0, and the record is dropped so that no old etag is sent or compared.
    qint64 offset = record ? QFileInfo(partPath).size() : 0;
    if (offset == 0)
        record.reset();

    // The second attempt exists for a restart alone; every other way through the loop returns. For
    // example, a part of 500 bytes gets a 416, is deleted, and the second request asks for the
    // whole file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            const std::unique_ptr<cvorn::WebResponse> opened
                = openFollowingRedirects(url, offset, record ? record->etag : QString(), stop);
            cvorn::WebResponse& response = *opened;
            const long status = response.status();
            const std::string etag = response.header("etag");
            const ResponsePlan plan = planFor(response, offset, record ? record->etag : QString());
            if (plan.failed) {
                qCWarning(lcModelDownload).noquote() << QStringLiteral("Model download HTTP %1; discarding response body.").arg(status);
                QFile::remove(partPath);
                QFile::remove(recordPath);
                return failure(ModelDownloadFailure::Kind::httpError, {}, status);
            }
            const qint64 total = plan.total;
            // The server sends the file from its first byte, so `offset` has to be 0 before the
            // space check, the digest and the open mode use it; appending here would put the new
            // file behind the old part.
            if (plan.wholeFile)
                offset = 0;
            if (plan.restart) {
                QFile::remove(partPath);
                QFile::remove(recordPath);
                record.reset();
                offset = 0;
                continue;
            }
            // Only the missing bytes need room, as the part already occupies its share. The part
            // is kept, so the download can go on once space has been freed.
            if (total >= 0 && !hasRoomFor(store, total - offset))
                return failure(ModelDownloadFailure::Kind::insufficientSpace);

            // The part already on disk is hashed first, beside the transfer.
            DownloadDigest hash(partPath, offset, stop);
            // Written before the first byte is received, so that a part left by an interruption
            // has a record to be continued with.
            writeRecord(recordPath, {url.toString(), model.sha256, QString::fromStdString(etag), total});
            QFile part(partPath);
            // `WriteOnly` alone would truncate the file in Qt; `Append` keeps the earlier bytes
            // when a part is continued.
            if (!part.open(offset > 0 ? (QIODevice::WriteOnly | QIODevice::Append) : (QIODevice::WriteOnly | QIODevice::Truncate)))
                return failure(ModelDownloadFailure::Kind::installFailed, part.errorString());
            qint64 received = offset;
            if (!receiveInto(part, response, hash, received, total, progress))
                return failure(ModelDownloadFailure::Kind::installFailed, part.errorString());
            part.close();
            return verifyAndInstall(model, store, hash, stop, received, total);
        } catch (const cvorn::EngineFailure& transport) {
            // A stop can surface as a transport failure, so the flag is asked first. The part and
            // its record are left alone here, and so a later run can resume after a stop or a lost
            // connection.
            if (stop->load())
                return stopped();
            const std::string reason = transport.detail("reason");
            return failure(ModelDownloadFailure::Kind::transportFailed,
                QString::fromStdString(reason.empty() ? std::string(transport.what()) : reason));
        }
    }
    // Reached when the second attempt, which asks for the whole file, was also answered in a way
    // that calls for a restart.
    return failure(ModelDownloadFailure::Kind::transportFailed, QStringLiteral("the server does not keep the file the same"));
}

ModelDownloadManager::ModelDownloadManager(ModelStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    // Registers the type with Qt's meta-type system, which signal arguments need when they pass
    // through queued connections.
    qRegisterMetaType<ModelDownloadFailure>();
}

// The worker uses `this`, so it has to be joined before the members go. Calls it has already
// queued are discarded by Qt together with the object.
ModelDownloadManager::~ModelDownloadManager() { stopWorker(); }

// Sets the flag and then waits, so the calling thread blocks until the worker has noticed it. Does
// nothing when no worker exists.
void ModelDownloadManager::stopWorker()
{
    if (m_stop)
        m_stop->store(true);
    if (m_worker) {
        m_worker->join();
        m_worker.reset();
    }
    m_stop.reset();
}

bool ModelDownloadManager::hasResumeData(const ModelDescriptor& model) const
{
    // Both files are needed: a part without a record is not continued. `QFileInfo` gives size 0
    // for a missing file.
    return QFileInfo(m_store.partFilePath(model)).size() > 0 && QFileInfo::exists(m_store.resumeFilePath(model));
}

void ModelDownloadManager::start(const ModelDescriptor& model)
{
    // Asking again for the model in progress is harmless; a different model stops the current run
    // and replaces it.
    if (m_worker && m_active == model) {
        qCInfo(lcModelDownload).noquote() << QStringLiteral("Download already in progress for %1; ignoring start.").arg(model.id);
        return;
    }
    stopWorker();
    m_active = model;
    m_stop = std::make_shared<std::atomic<bool>>(false);
    // The old worker was joined above, but its last calls may still be queued. The new number
    // makes them recognisable as outdated when they arrive.
    const quint64 run = ++m_run;
    qCInfo(lcModelDownload).noquote()
        << (hasResumeData(model) ? QStringLiteral("Resuming download for %1.") : QStringLiteral("Starting fresh download for %1.")).arg(model.id);
    // The lambda copies the model, the run number and the flag, so the worker does not read
    // `m_active`, `m_run` or `m_stop`, which belong to the manager's thread.
    m_worker.emplace([this, model, run, stop = m_stop] {
        qint64 lastPermille = -1;
        const ModelDownloadOutcome outcome = runModelDownload(model, m_store, stop, [&](qint64 received, qint64 total) {
            // Reports at steps of a thousandth, so a large file queues about a thousand calls and
            // not one per piece. With 1500 of 4000 bytes, 1500 * 1000 / 4000 gives 375 and the
            // signal carries 0.375; an unknown total stays at 0.
            const qint64 permille = total > 0 ? received * 1000 / total : 0;
            if (permille == lastPermille)
                return;
            lastPermille = permille;
            QMetaObject::invokeMethod(this, [this, run, permille] {
                if (run == m_run)
                    emit progressChanged(double(permille) / 1000.0);
            }, Qt::QueuedConnection);
        });
        // The last thing the worker does, so the join in `finish` has next to nothing to wait for.
        QMetaObject::invokeMethod(this, [this, run, outcome] { finish(run, outcome); }, Qt::QueuedConnection);
    });
}

void ModelDownloadManager::finish(quint64 run, const ModelDownloadOutcome& outcome)
{
    // Has to precede the join: a late call of an older run would otherwise wait for the worker of
    // the current one.
    if (run != m_run)
        return;
    // The worker is cleared before the signals are emitted, so a slot may call `start` again, even
    // for the same model.
    if (m_worker) {
        m_worker->join();
        m_worker.reset();
    }
    m_stop.reset();
    switch (outcome.kind) {
    case ModelDownloadOutcome::Kind::installed: emit installed(outcome.installedPath); break;
    case ModelDownloadOutcome::Kind::failed: {
        // Asks the disk and not the outcome: a lost connection normally leaves a part to resume,
        // while a wrong checksum has deleted it.
        const bool canResume = m_active && hasResumeData(*m_active);
        qCWarning(lcModelDownload).noquote() << QStringLiteral("Model download failed (canResume=%1): %2")
                                                    .arg(canResume ? 1 : 0)
                                                    .arg(outcome.failure.description());
        emit failed(outcome.failure, canResume);
        break;
    }
    case ModelDownloadOutcome::Kind::stopped: break;
    }
}

void ModelDownloadManager::cancel()
{
    // The new number comes first, so progress and outcome still queued from this run are dropped
    // and no signal follows a cancel.
    ++m_run;
    stopWorker();
    if (m_active) {
        // Deleted after `stopWorker` has joined the worker, which could otherwise still be writing
        // to these files. `m_active` outlives a finished run, so a cancel after a failure removes
        // the kept part as well.
        QFile::remove(m_store.partFilePath(*m_active));
        QFile::remove(m_store.resumeFilePath(*m_active));
    }
    m_active.reset();
}

} // namespace vorn
