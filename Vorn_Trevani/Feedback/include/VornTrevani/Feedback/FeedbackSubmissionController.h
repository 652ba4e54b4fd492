#pragma once
// Runs the submission of one feedback entry: the user's token, the entry
// sent, then every attachment uploaded at once, with one overall fraction.
// What may work on a second try (no answer, 5xx) is tried up to three times,
// 1 s and then 2 s apart; a bad 2xx is not (the service may have stored
// the entry). Sizes are read again at Submit; what is no regular file, or a
// total above the limit, fails before anything is sent.
//
// submit() cancels a run in progress; a cancelled run says nothing more.
//
// Main thread.

#include "VornTrevani/Feedback/FeedbackAPIClient.h"

#include <QHash>
#include <QObject>

#include <chrono>
#include <functional>

namespace vorn {

class FeedbackSubmissionController : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, sending, uploading, finished, failed };
    static constexpr int maxAttempts = 3;

    // Runs `then` after `delay` unless `context` has gone (a test clock may run it at once).
    using Wait = std::function<void(std::chrono::milliseconds delay, QObject* context, std::function<void()> then)>;

    // `client` not owned, outlives this object. `idToken` answers the
    // signed-in user's token, empty when nobody is signed in.
    FeedbackSubmissionController(const FeedbackAPIClient& client, std::function<QString()> idToken, Wait wait = {},
                                 QObject* parent = nullptr);
    ~FeedbackSubmissionController() override;

    void submit(const FeedbackEntry& entry);
    void cancel();

    [[nodiscard]] Phase phase() const { return m_phase; }
    // While uploading: 0 to 1.
    [[nodiscard]] double fractionCompleted() const { return m_fraction; }
    // After failed. A cancelled run goes back to idle.
    [[nodiscard]] const std::optional<FeedbackAPIError>& error() const { return m_error; }

signals:
    // Every assignment of the phase, progress included.
    void phaseChanged(vorn::FeedbackSubmissionController::Phase phase);

private:
    struct Run;
    void sendAttempt(int attempt);
    void startUploads(const SubmitFeedbackResponse& response);
    void uploadAttempt(qsizetype index, int attempt);
    void uploadEnded(qsizetype index, const std::optional<FeedbackAPIError>& error);
    void publishProgress();
    void setPhase(Phase phase, std::optional<FeedbackAPIError> error = std::nullopt);

    const FeedbackAPIClient& m_client;
    std::function<QString()> m_idToken;
    Wait m_wait;
    std::unique_ptr<Run> m_run;
    Phase m_phase = Phase::idle;
    double m_fraction = 0;
    std::optional<FeedbackAPIError> m_error;
};

} // namespace vorn
