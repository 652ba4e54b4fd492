#include "VornTrevani/Feedback/FeedbackAPIClient.h"

#include "VornTrevani/Platform/BuildEnvironment.h"

#include <QFile>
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

// Exactly `length` bytes of a file, read as the upload asks for them (never
// the whole file in memory). A file that ends early is a read error, so the
// upload fails rather than send less than it announced.
class BoundedFile : public QIODevice {
public:
    BoundedFile(const QString& path, qint64 length, QObject* parent)
        : QIODevice(parent)
        , m_file(path)
        , m_length(length)
    {
    }
    bool open(OpenMode mode) override { return m_file.open(QIODevice::ReadOnly) && QIODevice::open(mode); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_length; }
    bool seek(qint64 position) override { return QIODevice::seek(position) && m_file.seek(position); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 wanted = std::min(maxSize, m_length - pos());
        if (wanted <= 0)
            return pos() >= m_length ? -1 : 0;
        const qint64 got = m_file.read(data, wanted);
        return got <= 0 ? -1 : got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile m_file;
    qint64 m_length;
};

FeedbackAPIError errorOfStatus(int status, const QByteArray& body)
{
    if (status == 0 || (status >= 500 && status <= 599))
        return FeedbackAPIError{FeedbackAPIError::Kind::transient};
    const QJsonValue code = QJsonDocument::fromJson(body).object().value("error");
    return FeedbackAPIError{FeedbackAPIError::Kind::server, {}, status, code.isString() ? code.toString() : QString()};
}

QNetworkRequest jsonRequest(const QUrl& url, const QString& contentType)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(60'000);
    return request;
}

} // namespace

std::optional<SubmitFeedbackResponse> SubmitFeedbackResponse::fromJson(const QByteArray& json)
{
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    if (!object.value("feedbackId").isString() || !object.value("uploadURLs").isArray())
        return std::nullopt;
    SubmitFeedbackResponse response{object.value("feedbackId").toString(), {}};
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
        for (const PreparedAttachment& attachment : attachments)
            metadata.append(QJsonObject{{"filename", attachment.filename},
                                        {"contentType", attachment.contentType},
                                        {"sizeBytes", double(attachment.size)}});
        body.insert("attachments", metadata);
    }
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

FeedbackUpload::FeedbackUpload(QNetworkReply* reply, QString filename, QObject* parent)
    : QObject(parent)
    , m_reply(reply)
    , m_filename(std::move(filename))
{
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) { emit progress(sent); });
    connect(reply, &QNetworkReply::finished, this, [this] {
        QNetworkReply* done = std::exchange(m_reply, nullptr);
        done->deleteLater();
        const int status = done->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (done->error() == QNetworkReply::OperationCanceledError && status == 0) {
            emit finished(FeedbackAPIError{FeedbackAPIError::Kind::transient});
            return;
        }
        if (status >= 200 && status < 300 && done->error() == QNetworkReply::NoError) {
            emit finished(std::nullopt);
            return;
        }
        FeedbackAPIError error = errorOfStatus(status, {});
        error.code.clear();  // the storage's codes are not the service's
        emit finished(error);
    });
}

FeedbackUpload::~FeedbackUpload()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void FeedbackUpload::cancel()
{
    if (m_reply)
        m_reply->abort();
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
    QString path = url.path();
    if (!path.endsWith('/'))
        path += '/';
    url.setPath(path + QStringLiteral("submit-feedback"));
    QNetworkReply* reply = m_network->post(jsonRequest(url, QStringLiteral("application/json")),
                                           submitFeedbackBody(idToken, category, comments, attachments));
    QPointer<QObject> guard(context);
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
    const QUrl url(upload.uploadURL, QUrl::StrictMode);
    if (!isAcceptableUploadURL(url))
        return FeedbackAPIError{FeedbackAPIError::Kind::missingPresignedURL, attachment.filename};
    // Gone, or shorter than announced since Submit: what was announced cannot be sent.
    const QFileInfo now(attachment.path);
    if (!now.isFile() || now.size() < attachment.size)
        return FeedbackAPIError{FeedbackAPIError::Kind::attachmentFileUnreadable, attachment.filename};
    auto* body = new BoundedFile(attachment.path, attachment.size, nullptr);
    if (!body->open(QIODevice::ReadOnly)) {
        delete body;
        return FeedbackAPIError{FeedbackAPIError::Kind::attachmentFileUnreadable, attachment.filename};
    }
    QNetworkRequest request = jsonRequest(url, attachment.contentType);
    request.setHeader(QNetworkRequest::ContentLengthHeader, attachment.size);
    QNetworkReply* reply = m_network->put(request, body);
    body->setParent(reply);
    return new FeedbackUpload(reply, attachment.filename, parent);
}

} // namespace vorn
