/*
 * Sends one feedback entry and then uploads its attachments side by side, retrying failures that
 * may pass. submit() checks the sign-in and the files, sendAttempt() sends the message, and
 * startUploads() matches the upload URLs in the answer to the attachments. Each upload reports its
 * end to uploadEnded(), and the last one settles the phase. State of a submission lives in the
 * Run, which stays until the next submit() or cancel(); progress and outcome go out through
 * setPhase().
 */
#include "VornTrevani/Feedback/FeedbackSubmissionController.h"

#include <QTimer>

namespace vorn {

// One submission. Its QObject is the context of every callback of the run:
// cancelling deletes it, so nothing of that run is heard afterwards.
struct FeedbackSubmissionController::Run : QObject {
    FeedbackEntry entry;
    QString idToken;
    QList<PreparedAttachment> attachments;
    QHash<QString, PresignedUpload> uploads;        // by file name
    QList<FeedbackUpload*> active;                  // by attachment index; owned by this run
    QList<qint64> sent;                             // bytes counted per attachment
    qint64 totalExpected = 1;
    // Uploads that have not ended for good; one waiting for its next try still counts.
    qsizetype pending = 0;
    bool stopRetrying = false;                      // a sibling had no upload URL
    std::optional<FeedbackAPIError> firstFailure;
};

FeedbackSubmissionController::FeedbackSubmissionController(const FeedbackAPIClient& client,
                                                           std::function<QString()> idToken, Wait wait,
                                                           QObject* parent)
    : QObject(parent)
    , m_client(client)
    , m_idToken(std::move(idToken))
    , m_wait(std::move(wait))
{
    if (!m_wait) {
        // The run is passed as `context`, so deleting it drops the timer. A Wait handed in must do
        // the same, because the callbacks use m_run without checking it.
        m_wait = [](std::chrono::milliseconds delay, QObject* context, std::function<void()> then) {
            QTimer::singleShot(delay, context, std::move(then));
        };
    }
}

FeedbackSubmissionController::~FeedbackSubmissionController() = default;

// A submission that already finished or failed keeps its phase; only one still under way goes back
// to idle.
void FeedbackSubmissionController::cancel()
{
    if (!m_run)
        return;
    m_run.reset();  // aborts its uploads and drops every pending callback and wait
    // A stopped run is no longer sending: the quit and the close ask nothing.
    if (m_phase == Phase::sending || m_phase == Phase::uploading)
        setPhase(Phase::idle);
}

void FeedbackSubmissionController::submit(const FeedbackEntry& entry)
{
    // A new submission replaces the one before, along with its uploads and waits.
    m_run.reset();
    m_run = std::make_unique<Run>();
    m_run->entry = entry;
    setPhase(Phase::sending);
    // A missing token function counts as not being signed in.
    m_run->idToken = m_idToken ? m_idToken() : QString();
    if (m_run->idToken.isEmpty()) {
        setPhase(Phase::failed, FeedbackAPIError{FeedbackAPIError::Kind::notSignedIn});
        return;
    }
    auto prepared = prepareAttachments(entry.attachments);
    if (auto* error = std::get_if<FeedbackAPIError>(&prepared)) {
        setPhase(Phase::failed, *error);
        return;
    }
    m_run->attachments = std::get<QList<PreparedAttachment>>(prepared);
    sendAttempt(0);
}

void FeedbackSubmissionController::sendAttempt(int attempt)
{
    Run* run = m_run.get();
    m_client.submit(run->entry.message, run->entry.category, run->attachments, run->idToken, run,
                    [this, run, attempt](FeedbackAPIClient::SubmitOutcome outcome) {
                        if (auto* error = std::get_if<FeedbackAPIError>(&outcome)) {
                            // Attempts count from 0 and the wait doubles: 1 second after the first
                            // try, 2 after the second, 4 after the third, as far as maxAttempts
                            // allows.
                            if (error->isRetryable() && attempt < maxAttempts - 1) {
                                m_wait(std::chrono::seconds(1 << attempt), run,
                                       [this, attempt] { sendAttempt(attempt + 1); });
                                return;
                            }
                            setPhase(Phase::failed, *error);
                            return;
                        }
                        if (run->attachments.isEmpty()) {
                            setPhase(Phase::finished);
                            return;
                        }
                        startUploads(std::get<SubmitFeedbackResponse>(outcome));
                    });
}

void FeedbackSubmissionController::startUploads(const SubmitFeedbackResponse& response)
{
    Run* run = m_run.get();
    for (const PresignedUpload& upload : response.uploadURLs) {
        if (!run->uploads.contains(upload.filename))
            run->uploads.insert(upload.filename, upload);  // the first of two with one name applies
    }
    run->totalExpected = 0;
    // An empty file counts as one byte, so it has a share in the progress and the total can't be
    // zero: sizes 0 and 300 give 301.
    for (const PreparedAttachment& attachment : run->attachments)
        run->totalExpected += std::max<qint64>(attachment.size, 1);
    run->sent = QList<qint64>(run->attachments.size(), 0);
    run->active = QList<FeedbackUpload*>(run->attachments.size(), nullptr);
    publishProgress();

    qsizetype started = 0;
    // Stops at the first attachment without a URL. If the third of four has none, the first two
    // are still uploaded, the last two are not, and the submission ends as failed.
    for (; started < run->attachments.size(); ++started) {
        if (!run->uploads.contains(run->attachments[started].filename)) {
            run->firstFailure = FeedbackAPIError{FeedbackAPIError::Kind::missingPresignedURL,
                                                 run->attachments[started].filename};
            run->stopRetrying = true;
            break;
        }
    }
    // Set in full before any upload starts, because uploadAttempt() can fail at once and count
    // down. Otherwise the first failure could end the submission while others had yet to start.
    run->pending = started;
    // With no upload to start, uploadEnded() would never be called, so the failure is told here.
    if (started == 0) {
        setPhase(Phase::failed, run->firstFailure);
        return;
    }
    for (qsizetype index = 0; index < started; ++index)
        uploadAttempt(index, 0);
}

void FeedbackSubmissionController::uploadAttempt(qsizetype index, int attempt)
{
    Run* run = m_run.get();
    const PreparedAttachment& attachment = run->attachments[index];
    auto started = m_client.startUpload(attachment, run->uploads.value(attachment.filename), run);
    // An upload that can't even start is not tried again; it ends with this error.
    if (auto* error = std::get_if<FeedbackAPIError>(&started)) {
        uploadEnded(index, *error);
        return;
    }
    FeedbackUpload* upload = std::get<FeedbackUpload*>(started);
    run->active[index] = upload;
    run->sent[index] = 0;  // a retry counts the file again from nothing
    publishProgress();
    const qint64 cap = std::max<qint64>(attachment.size, 1);
    connect(upload, &FeedbackUpload::progress, run, [this, run, index, cap](qint64 bytes) {
        // publishProgress() sets the phase to uploading, so a late report would undo a finished or
        // failed phase.
        if (m_phase != Phase::uploading)
            return;
        // Capped at the attachment's share, so one file can't push the sum past what was counted
        // for it.
        run->sent[index] = std::min(bytes, cap);
        publishProgress();
    });
    connect(upload, &FeedbackUpload::finished, run, [this, run, index, attempt, upload](std::optional<FeedbackAPIError> error) {
        // The upload is still emitting this signal, so it is deleted later, from the event loop.
        upload->deleteLater();
        run->active[index] = nullptr;
        if (error && error->isRetryable() && attempt < maxAttempts - 1 && !run->stopRetrying) {
            run->sent[index] = 0;
            publishProgress();
            m_wait(std::chrono::seconds(1 << attempt), run, [this, index, attempt] { uploadAttempt(index, attempt + 1); });
            return;
        }
        uploadEnded(index, error);
    });
}

void FeedbackSubmissionController::uploadEnded(qsizetype, const std::optional<FeedbackAPIError>& error)
{
    Run* run = m_run.get();
    // The first failure is the one reported. The other uploads still run to their end, and the
    // phase changes only when the last has ended.
    if (error && !run->firstFailure)
        run->firstFailure = error;
    if (--run->pending > 0)
        return;
    if (run->firstFailure)
        setPhase(Phase::failed, run->firstFailure);
    else
        setPhase(Phase::finished);
}

void FeedbackSubmissionController::publishProgress()
{
    qint64 sum = 0;
    for (qint64 bytes : m_run->sent)
        sum += bytes;
    // 150 of 600 bytes give 0.25. The value can fall when a retry starts its file from zero.
    m_fraction = std::clamp(double(sum) / double(std::max<qint64>(m_run->totalExpected, 1)), 0.0, 1.0);
    setPhase(Phase::uploading);
}

void FeedbackSubmissionController::setPhase(Phase phase, std::optional<FeedbackAPIError> error)
{
    // Phase, error and fraction are set before the signal, so a listener reads the new values. The
    // signal also comes when the phase stays the same, which is how progress is told.
    m_phase = phase;
    m_error = std::move(error);
    if (phase == Phase::finished && m_run)
        m_fraction = 1;
    emit phaseChanged(phase);
}

} // namespace vorn
