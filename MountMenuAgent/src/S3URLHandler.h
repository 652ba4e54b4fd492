#pragma once
// What an "s3://bucket/key" link leads to (also "s3a", "s3d", "s3n"): the
// item's place in the S3 folder, below the home folder's "s3" link. When
// that exists it is shown in the file manager, selected in its folder (a
// bucket among the buckets, a file or folder in its own). Otherwise, when
// the bucket answers an anonymous listing (it is public), the S3 folder is
// asked to add it (an account of the user's that can list it reaches it
// there) and the place is shown once the folder has it. The probe follows
// redirects (never from https to http), and a bucket of another region,
// which S3 answers 301 naming its region, is asked once more there. When
// nothing can show the place (no file manager answers), couldNotShow()
// says so.
//
// Main thread; the probe is asynchronous, the request to the folder runs on
// the global pool.

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace vorn::agent {

class S3URLHandler : public QObject {
    Q_OBJECT

public:
    struct Services {
        // Opens a folder (`open`), or shows an item selected in its folder,
        // in the file manager; runs `notShown` when nothing could show it.
        std::function<void(const QString& path, bool open, std::function<void()> notShown)> reveal;
        // Asks the S3 folder to add a public bucket; whether it did (empty:
        // the folder's control socket).
        std::function<bool(const QString& bucket, const QString& url)> addBucket;
        // The S3 address of the anonymous probe ("{region}": us-east-1
        // first; with "{bucket}" by host name, else by path).
        QString endpointTemplate;
    };

    static bool isAcceptedScheme(const QString& scheme);

    explicit S3URLHandler(Services services, QObject* parent = nullptr);

    // "~/s3" + host + path (decoded, without a trailing "/"); none for a
    // scheme that is not accepted.
    [[nodiscard]] static std::optional<QString> localPath(const QUrl& url);
    // The address of the anonymous probe of a bucket in a region; none when
    // no URL can be made of them.
    [[nodiscard]] std::optional<QUrl> probeAddress(const QString& bucket, const QString& region = QStringLiteral("us-east-1")) const;

    void handle(const QUrl& url);

signals:
    // The probe answered (whether the bucket is public), for the record.
    void probed(const QString& bucket, bool isPublic);
    // The folder was asked to add the bucket, and answered.
    void bucketRequested(const QString& bucket, bool added);
    // Nothing could show the item at `path` (no file manager answered).
    void couldNotShow(const QString& path);

private:
    // The anonymous GET of the bucket; `mayAskAgain`: whether an answer
    // naming another region is asked there.
    void probe(const QString& bucket, const QString& region, const QString& local, bool mayAskAgain);
    // The linked item, folder or file, selected in its folder.
    void reveal(const QString& path);
    void postAddBucket(const QString& bucket, const QString& path);

    Services m_services;
    QNetworkAccessManager* m_network;
};

} // namespace vorn::agent
