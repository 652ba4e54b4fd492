#pragma once
// The transport of feedback: one JSON POST "submit-feedback" to the backend
//   {"idToken", "feedbackType", "comments", "attachments"?: [{"filename",
//    "contentType", "sizeBytes"}]}
// answered by {"feedbackId", "uploadURLs": [{"filename", "key", "uploadURL",
// "expiresInSeconds"}]}, then one PUT per attachment to its presigned URL.
// One attempt per call: FeedbackSubmissionController retries.
//
// The ID token travels only in the submit body. An upload URL is used only
// when it is https (plain http only to this machine): a file: URL would
// make the PUT overwrite that file. No request follows a redirect. An upload
// streams exactly the size read at Submit; a file that shrank fails it.
//
// Main thread; the callbacks and signals arrive there.

#include "VornTrevani/Feedback/FeedbackEntry.h"

#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace vorn {

struct PresignedUpload {
    QString filename;
    QString key;
    QString uploadURL;
    qint64 expiresInSeconds = 0;
};

struct SubmitFeedbackResponse {
    QString feedbackId;
    QList<PresignedUpload> uploadURLs;
    // None unless every key is there with its type.
    static std::optional<SubmitFeedbackResponse> fromJson(const QByteArray& json);
};

// The JSON body of a submit request ("attachments" left out when there are none).
[[nodiscard]] QByteArray submitFeedbackBody(const QString& idToken, FeedbackCategory category, const QString& comments,
                                            const QList<PreparedAttachment>& attachments);

// One running PUT, on a thread of its own: the file is streamed straight
// from disk to the socket in large pieces (Qt's network stack hands an
// upload device's bytes across threads 16 KB at a time, several times
// slower than the connection). Owned by the caller; deleting it aborts the
// upload, whose thread then ends by itself.
class FeedbackUpload : public QObject {
    Q_OBJECT

public:
    // Starts sending exactly `length` bytes of `path` to `url`.
    FeedbackUpload(const QUrl& url, const QString& path, qint64 length, const QString& contentType, QString filename,
                   QObject* parent = nullptr);
    ~FeedbackUpload() override;

    [[nodiscard]] const QString& filename() const { return m_filename; }
    // Stops the upload; finished() follows as a failure worth another try.
    void cancel();

    // What the thread shares with this object.
    struct Transfer;

signals:
    void progress(qint64 bytesSent);
    // No error: the storage took the file. Once.
    void finished(std::optional<vorn::FeedbackAPIError> error);

private:
    QString m_filename;
    std::shared_ptr<Transfer> m_transfer;
    bool m_finished = false;
};

class FeedbackAPIClient {
public:
    using SubmitOutcome = std::variant<SubmitFeedbackResponse, FeedbackAPIError>;

    // `network` not owned; outlives this object.
    FeedbackAPIClient(QUrl baseUrl, QNetworkAccessManager& network);

    void submit(const QString& comments, FeedbackCategory category, const QList<PreparedAttachment>& attachments,
                const QString& idToken, QObject* context, std::function<void(SubmitOutcome)> done) const;

    // Starts the PUT, or says why it cannot start (no request is made then).
    [[nodiscard]] std::variant<FeedbackUpload*, FeedbackAPIError> startUpload(const PreparedAttachment& attachment,
                                                                             const PresignedUpload& upload,
                                                                             QObject* parent) const;

    // Whether a presigned URL may receive a file.
    [[nodiscard]] static bool isAcceptableUploadURL(const QUrl& url);

private:
    QUrl m_baseUrl;
    QNetworkAccessManager* m_network;
};

} // namespace vorn
