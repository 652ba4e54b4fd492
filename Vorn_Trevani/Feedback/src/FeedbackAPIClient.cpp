/*
 * Posts a feedback entry, turns the reply into either a parsed response or one FeedbackAPIError,
 * and checks an attachment before its PUT begins. submit() sorts the reply by HTTP status:
 * fromJson reads a 2xx, errorOfStatus everything else. The caller then passes each attachment with
 * its presigned URL to startUpload. The client keeps no state between calls, so whether to try
 * again is decided from the error's kind.
 */
#include "VornTrevani/Feedback/FeedbackAPIClient.h"

#include "FeedbackStatus.h"

#include "VornTrevani/Platform/BuildEnvironment.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace vorn {

namespace {

QNetworkRequest jsonRequest(const QUrl& url, const QString& contentType)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // A 3xx comes back as the answer itself, so the body with the ID token is not sent on to
    // another address; errorOfStatus makes a 302 a server error, which is not retryable.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(60'000);
    return request;
}

} // namespace

FeedbackAPIError errorOfStatus(int status, const QByteArray& body)
{
    // Status 0 means the reply ended without an HTTP status. A 503 becomes transient with
    // statusCode left at 0, while a 429 is kept as a server error with its number.
    if (status == 0 || (status >= 500 && status <= 599))
        return FeedbackAPIError{FeedbackAPIError::Kind::transient};
    // A body that is not a JSON object reads as an empty one, so the code just stays empty.
    const QJsonValue code = QJsonDocument::fromJson(body).object().value("error");
    return FeedbackAPIError{FeedbackAPIError::Kind::server, {}, status, code.isString() ? code.toString() : QString()};
}

std::optional<SubmitFeedbackResponse> SubmitFeedbackResponse::fromJson(const QByteArray& json)
{
    // Malformed JSON also gives an empty object and fails the check below like a missing key.
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    if (!object.value("feedbackId").isString() || !object.value("uploadURLs").isArray())
        return std::nullopt;
    SubmitFeedbackResponse response{object.value("feedbackId").toString(), {}};
    // One incomplete element rejects the whole response; an empty array is accepted.
    for (const QJsonValue& value : object.value("uploadURLs").toArray()) {
        const QJsonObject upload = value.toObject();
        if (!upload.value("filename").isString() || !upload.value("key").isString()
            || !upload.value("uploadURL").isString() || !upload.value("expiresInSeconds").isDouble())
            return std::nullopt;
        response.uploadURLs.append({upload.value("filename").toString(), upload.value("key").toString(),
                                    upload.value("uploadURL").toString(),
                                    qint64(upload.value("expiresInSeconds").toDouble())});
    }
    return response;
}

QByteArray submitFeedbackBody(const QString& idToken, FeedbackCategory category, const QString& comments,
                              const QList<PreparedAttachment>& attachments)
{
    QJsonObject body{{"idToken", idToken}, {"feedbackType", feedbackTypeName(category)}, {"comments", comments}};
    if (!attachments.isEmpty()) {
        QJsonArray metadata;
        // Sizes go out as doubles, exact for whole numbers up to 2^53 and so far beyond the 5 GiB
        // limit.
        for (const PreparedAttachment& attachment : attachments)
            metadata.append(QJsonObject{{"filename", attachment.filename},
                                        {"contentType", attachment.contentType},
                                        {"sizeBytes", double(attachment.size)}});
        body.insert("attachments", metadata);
    }
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

FeedbackAPIClient::FeedbackAPIClient(QUrl baseUrl, QNetworkAccessManager& network)
    : m_baseUrl(std::move(baseUrl))
    , m_network(&network)
{
}

bool FeedbackAPIClient::isAcceptableUploadURL(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty() && BuildEnvironment::isAcceptableIntelligenceEndpoint(url);
}

void FeedbackAPIClient::submit(const QString& comments, FeedbackCategory category,
                               const QList<PreparedAttachment>& attachments, const QString& idToken,
                               QObject* context, std::function<void(SubmitOutcome)> done) const
{
    QUrl url = m_baseUrl;
    // Base paths "/api" and "/api/" both lead to "/api/submit-feedback".
    QString path = url.path();
    if (!path.endsWith('/'))
        path += '/';
    url.setPath(path + QStringLiteral("submit-feedback"));
    QNetworkReply* reply = m_network->post(jsonRequest(url, QStringLiteral("application/json")),
                                           submitFeedbackBody(idToken, category, comments, attachments));
    QPointer<QObject> guard(context);
    // The reply is its own connection context, so this runs and frees the reply even when the
    // caller's context has gone; `done` is then skipped.
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard, done = std::move(done)] {
        reply->deleteLater();
        if (!guard)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        if (status >= 200 && status < 300) {
            std::optional<SubmitFeedbackResponse> response = SubmitFeedbackResponse::fromJson(body);
            // The service took the entry and answered badly: trying again would store it twice.
            if (!response)
                done(FeedbackAPIError{FeedbackAPIError::Kind::badResponse});
            else
                done(std::move(*response));
            return;
        }
        done(errorOfStatus(status, body));
    });
}

std::variant<FeedbackUpload*, FeedbackAPIError> FeedbackAPIClient::startUpload(const PreparedAttachment& attachment,
                                                                              const PresignedUpload& upload,
                                                                              QObject* parent) const
{
    // Strict parsing leaves a malformed URL invalid instead of repairing it into a different one.
    const QUrl url(upload.uploadURL, QUrl::StrictMode);
    if (!isAcceptableUploadURL(url))
        return FeedbackAPIError{FeedbackAPIError::Kind::missingPresignedURL, attachment.filename};
    // Gone, or shorter than announced since Submit: what was announced cannot be sent.
    const QFileInfo now(attachment.path);
    // A file that has grown passes: with 100 bytes announced, 150 now is accepted and 80 is
    // refused.
    if (!now.isFile() || now.size() < attachment.size)
        return FeedbackAPIError{FeedbackAPIError::Kind::attachmentFileUnreadable, attachment.filename};
    return new FeedbackUpload(url, attachment.path, attachment.size, attachment.contentType, attachment.filename, parent);
}

} // namespace vorn
