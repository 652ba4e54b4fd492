#include "S3URLHandler.h"

#include "VornTrevani/S3Folder/S3FolderClient.h"
#include "VornTrevani/S3Folder/S3FolderPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QThreadPool>

namespace vorn::agent {

bool S3URLHandler::isAcceptedScheme(const QString& scheme)
{
    return scheme == u"s3" || scheme == u"s3a" || scheme == u"s3d" || scheme == u"s3n";
}

S3URLHandler::S3URLHandler(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_network(new QNetworkAccessManager(this))
{
    if (!m_services.addBucket)
        m_services.addBucket = [](const QString& bucket, const QString& url) {
            const std::optional<nlohmann::json> answer = s3folder::requestFileSystem(
                {{"command", "addBucket"}, {"bucket", bucket.toStdString()}, {"url", url.toStdString()}}, 120000);
            return answer && answer->value("ok", false) && answer->value("added", false);
        };
}

std::optional<QString> S3URLHandler::localPath(const QUrl& url)
{
    if (!isAcceptedScheme(url.scheme()))
        return std::nullopt;
    QString path = url.path(QUrl::FullyDecoded);
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path.isEmpty())
        path = QStringLiteral("/");
    const QString base = QDir(s3folder::homeLink()).filePath(url.host(QUrl::FullyDecoded));
    if (path == u"/")
        return base;
    // The path stays below the bucket's folder ("/.." cannot climb out).
    const QString local = QDir::cleanPath(base + u'/' + path.mid(1));
    if (local != QDir::cleanPath(base) && !local.startsWith(QDir::cleanPath(base) + u'/'))
        return std::nullopt;
    return local;
}

std::optional<QUrl> S3URLHandler::probeAddress(const QString& bucket, const QString& region) const
{
    // The region comes from an answer: only a region code may reach the address.
    static const QRegularExpression regionCode(QStringLiteral("^[a-z0-9-]{1,40}$"));
    if (bucket.isEmpty() || !regionCode.match(region).hasMatch())
        return std::nullopt;
    QString text = m_services.endpointTemplate;
    text.replace(QStringLiteral("{region}"), region);
    const bool hostStyle = text.contains(QStringLiteral("{bucket}"));
    text.replace(QStringLiteral("{bucket}"), bucket);
    QUrl address(text, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty() || (address.scheme() != u"https" && address.scheme() != u"http"))
        return std::nullopt;
    QString path = address.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    address.setPath(hostStyle ? path : path + bucket + u'/');
    if (!address.isValid())
        return std::nullopt;
    return address;
}

void S3URLHandler::handle(const QUrl& url)
{
    const std::optional<QString> path = localPath(url);
    if (!path)
        return;
    if (QFileInfo::exists(*path)) {
        reveal(*path);
        return;
    }
    probe(url.host(QUrl::FullyDecoded), QStringLiteral("us-east-1"), *path, true);
}

void S3URLHandler::probe(const QString& bucket, const QString& region, const QString& local, bool mayAskAgain)
{
    const std::optional<QUrl> address = probeAddress(bucket, region);
    if (!address) {
        emit probed(bucket, false);
        return;
    }
    // A plain anonymous GET: no credentials, no extra headers; redirects
    // are followed, as a browser would.
    QNetworkRequest request(*address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // A probe whose answer stops moving gives up (and the bucket counts as not public).
    request.setTransferTimeout(60'000);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, bucket, region, local, mayAskAgain] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A regional address of another region's bucket is answered 301
        // (without a place to go) naming the bucket's region.
        const QString named = QString::fromLatin1(reply->rawHeader("x-amz-bucket-region"));
        if (status == 301 && mayAskAgain && !named.isEmpty() && named != region
            && m_services.endpointTemplate.contains(QStringLiteral("{region}"))) {
            probe(bucket, named, local, false);
            return;
        }
        const bool isPublic = reply->error() == QNetworkReply::NoError && status == 200;
        emit probed(bucket, isPublic);
        if (isPublic)
            postAddBucket(bucket, local);
    });
}

void S3URLHandler::reveal(const QString& path)
{
    if (!m_services.reveal)
        return;
    m_services.reveal(path, false, [self = QPointer<S3URLHandler>(this), path] {
        if (self)
            emit self->couldNotShow(path);
    });
}

void S3URLHandler::postAddBucket(const QString& bucket, const QString& path)
{
    QPointer<S3URLHandler> self(this);
    const auto addBucket = m_services.addBucket;
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QThreadPool::globalInstance()->start([self, addBucket, bucket, url, path] {
        const bool added = addBucket(bucket, url);
        QMetaObject::invokeMethod(qApp, [self, bucket, added, path] {
            if (!self)
                return;
            emit self->bucketRequested(bucket, added);
            if (added && QFileInfo::exists(path))
                self->reveal(path);
        });
    });
}

} // namespace vorn::agent
