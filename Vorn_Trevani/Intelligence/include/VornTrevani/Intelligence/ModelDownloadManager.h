#pragma once
// Brings the configured model's file onto the disk, and only a file whose
// SHA-256 is the one the build names.
//
// The download is written to .incoming/<id>.part as it arrives, hashed on
// a thread of its own meanwhile (a resumed part's bytes on disk first), with what resuming needs beside it (<id>.resume: URL, checksum,
// the server's ETag, the length). Stopped (the application quits, the
// network fails), it resumes on the next start by asking for the rest
// (Range, with If-Range on the ETag); a server that answers with the whole
// file, a range that does not start where the part ends or another ETag
// starts it again from the first byte. Before installing: the length the
// server announced, then the checksum, decide; a wrong one deletes the
// part. Free space for the rest is checked before the body is read. A
// host that sends the download on to a mirror is followed (five hops at
// most, never from https down to http).
//
// A "file:" URL (a model the user keeps) is copied the same way, verified.
//
// Main thread for the calls and the signals; the transfer runs on a thread
// of its own.

#include "VornTrevani/Intelligence/ModelStore.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace vorn {

struct ModelDownloadFailure {
    enum class Kind { httpError, incompleteDownload, checksumMismatch, insufficientSpace, transportFailed, installFailed };
    Kind kind = Kind::transportFailed;
    long status = 0;
    qint64 expected = 0;
    qint64 received = 0;
    QString detail;

    // The user's text.
    [[nodiscard]] QString description() const;
};

// What one run of a download ended with.
struct ModelDownloadOutcome {
    enum class Kind { installed, failed, stopped };
    Kind kind = Kind::failed;
    ModelDownloadFailure failure;
    QString installedPath;
};

// One run, blocking: resumes the part when it can, installs a verified file.
// `stop` ends it keeping the part; `progress` gets (received, total or -1).
[[nodiscard]] ModelDownloadOutcome runModelDownload(const ModelDescriptor& model, ModelStore& store,
    const std::shared_ptr<std::atomic<bool>>& stop, const std::function<void(qint64, qint64)>& progress);

class ModelDownloadManager final : public QObject {
    Q_OBJECT

public:
    explicit ModelDownloadManager(ModelStore& store, QObject* parent = nullptr);
    // Stops a running download, keeping its part for the next start.
    ~ModelDownloadManager() override;

    // Starts or resumes; a second start of a running download does nothing.
    void start(const ModelDescriptor& model);
    // Stops the download and forgets its part.
    void cancel();
    [[nodiscard]] bool isRunning() const noexcept { return m_worker.has_value(); }
    [[nodiscard]] bool hasResumeData(const ModelDescriptor& model) const;

signals:
    // Fraction of the bytes, 0 to 1 (0 while the length is unknown).
    void progressChanged(double fraction);
    void installed(const QString& path);
    void failed(const ModelDownloadFailure& failure, bool canResume);

private:
    void finish(quint64 run, const ModelDownloadOutcome& outcome);
    void stopWorker();

    ModelStore& m_store;
    std::optional<ModelDescriptor> m_active;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::optional<std::thread> m_worker;
    quint64 m_run = 0;
};

} // namespace vorn
Q_DECLARE_METATYPE(vorn::ModelDownloadFailure)
