#include "VornTrevani/Feedback/FeedbackAPIClient.h"

#include "FeedbackLogging.h"
#include "FeedbackStatus.h"

#include <CVornCore/Support/OwnedDescriptor.h>

#include <QFile>
#include <QMetaObject>
#include <QStringDecoder>
#include <QUrl>

#include <curl/curl.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace vorn {

namespace {

// How much of the file one read hands to the socket: large pieces keep the
// transfer at the connection's speed.
constexpr long uploadBufferBytes = 512 * 1024;
// Progress is told to the main thread at most this often (in bytes).
constexpr qint64 progressStepBytes = 1024 * 1024;
// A transfer that sends nothing for this long has failed (as the other
// requests' transfer timeout).
constexpr long stalledSeconds = 60;

void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The upload threads still running. An upload told to stop ends within a
// moment (its progress callback sees the flag), so the process's exit waits
// a little for them rather than tear down what they still use.
class RunningUploads {
public:
    // Never destroyed (a thread may end after the exit's wait gives up);
    // the exit waits through an exit handler.
    static RunningUploads& instance()
    {
        static RunningUploads* const running = [] {
            auto* made = new RunningUploads;
            std::atexit([] { instance().waitBriefly(); });
            return made;
        }();
        return *running;
    }
    void started()
    {
        const std::lock_guard lock(m_mutex);
        ++m_count;
    }
    void ended()
    {
        const std::lock_guard lock(m_mutex);
        --m_count;
        m_ended.notify_all();
    }
    void waitBriefly()
    {
        std::unique_lock lock(m_mutex);
        m_ended.wait_for(lock, std::chrono::seconds(2), [this] { return m_count == 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    int m_count = 0;
};

} // namespace

struct FeedbackUpload::Transfer {
    std::atomic<bool> cancelled{false};
    std::mutex mutex;                 // guards owner
    FeedbackUpload* owner = nullptr;  // null once the upload object went

    // Runs `call` on the owner's thread, unless the owner has gone.
    template <class Call>
    void tellOwner(Call call)
    {
        const std::lock_guard lock(mutex);
        if (owner)
            QMetaObject::invokeMethod(owner, [owner = owner, call] { call(*owner); }, Qt::QueuedConnection);
    }
};

namespace {

struct FileBody {
    int descriptor = -1; // not owned
    qint64 remaining = 0;
    bool failed = false;  // the file ended early or could not be read
};

size_t readBody(char* buffer, size_t size, size_t count, void* context)
{
    auto* body = static_cast<FileBody*>(context);
    const qint64 wanted = std::min<qint64>(qint64(size * count), body->remaining);
    if (wanted <= 0)
        return 0;
    const ssize_t got = ::read(body->descriptor, buffer, size_t(wanted));
    if (got <= 0) {
        // Shorter than announced: sending less would store a cut file.
        body->failed = true;
        return CURL_READFUNC_ABORT;
    }
    body->remaining -= got;
    return size_t(got);
}

// The storage's answer is read only for the log: its first bytes.
constexpr size_t answerPreviewBytes = 512;

size_t keepAnswerPreview(char* data, size_t size, size_t count, void* context)
{
    auto* preview = static_cast<QByteArray*>(context);
    const size_t bytes = size * count;
    if (size_t(preview->size()) < answerPreviewBytes)
        preview->append(data, qsizetype(std::min(bytes, answerPreviewBytes - size_t(preview->size()))));
    return bytes;
}

QString previewText(const QByteArray& preview)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(preview);
    return utf8.hasError() ? QStringLiteral("<non-utf8>") : text;
}

struct ProgressState {
    FeedbackUpload::Transfer* transfer = nullptr;
    qint64 told = -1;
};

int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
{
    auto* state = static_cast<ProgressState*>(context);
    if (state->transfer->cancelled.load())
        return 1;
    const qint64 sent = qint64(uploaded);
    if (sent != state->told && (sent - state->told >= progressStepBytes || state->told < 0)) {
        state->told = sent;
        state->transfer->tellOwner([sent](FeedbackUpload& upload) { emit upload.progress(sent); });
    }
    return 0;
}

// The whole PUT, on the upload's own thread.
std::optional<FeedbackAPIError> put(const std::shared_ptr<FeedbackUpload::Transfer>& transfer, const QByteArray& url,
    const QByteArray& path, qint64 length, const QByteArray& contentType, const QString& filename, qint64* sent)
{
    const cvorn::OwnedDescriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC));
    if (!file.isOpen())
        return FeedbackAPIError{FeedbackAPIError::Kind::attachmentFileUnreadable, filename};
    FileBody body{file.get(), length, false};
    CURL* curl = curl_easy_init();
    if (!curl)
        return FeedbackAPIError{FeedbackAPIError::Kind::transient};
    curl_slist* headers = curl_slist_append(nullptr, ("Content-Type: " + contentType).constData());
    // No "Expect: 100-continue" round trip before the body.
    headers = curl_slist_append(headers, "Expect:");
    ProgressState progress{transfer.get(), -1};
    QByteArray answer;
    // Of the upload URL only the host is told: the rest authorises the upload.
    qCInfo(lcFeedbackAPI, "Starting S3 PUT for %s (%lld bytes) to host=%s", qUtf8Printable(filename),
        static_cast<long long>(length), qUtf8Printable(QUrl::fromEncoded(url).host().isEmpty()
                                                           ? QStringLiteral("?") : QUrl::fromEncoded(url).host()));
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(length));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBody);
    curl_easy_setopt(curl, CURLOPT_READDATA, &body);
    curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, uploadBufferBytes);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepAnswerPreview);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, stalledSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stalledSeconds);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t uploaded = 0;
    curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &uploaded);
    *sent = qint64(uploaded);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (body.failed)
        return FeedbackAPIError{FeedbackAPIError::Kind::attachmentFileUnreadable, filename};
    if (result != CURLE_OK) {
        // A stop the user asked for is no failure of the transport.
        if (transfer->cancelled.load())
            qCInfo(lcFeedbackAPI, "S3 PUT transport error for %s: %s", qUtf8Printable(filename), "cancelled");
        else
            qCWarning(lcFeedbackAPI, "S3 PUT transport error for %s: %s", qUtf8Printable(filename), curl_easy_strerror(result));
        return FeedbackAPIError{FeedbackAPIError::Kind::transient};
    }
    if (status == 0) {
        qCWarning(lcFeedbackAPI, "S3 PUT for %s returned non-HTTP response", qUtf8Printable(filename));
        return FeedbackAPIError{FeedbackAPIError::Kind::transient};
    }
    qCInfo(lcFeedbackAPI, "S3 PUT for %s completed status=%ld bodyPreview=%s", qUtf8Printable(filename), status,
        qUtf8Printable(previewText(answer)));
    if (status >= 200 && status < 300)
        return std::nullopt;
    FeedbackAPIError error = errorOfStatus(int(status), {});
    error.code.clear();  // the storage's codes are not the service's
    return error;
}

} // namespace

FeedbackUpload::FeedbackUpload(const QUrl& url, const QString& path, qint64 length, const QString& contentType,
                               QString filename, QObject* parent)
    : QObject(parent)
    , m_filename(std::move(filename))
    , m_transfer(std::make_shared<Transfer>())
{
    initialiseCurlOnce();
    RunningUploads& running = RunningUploads::instance();
    running.started();
    m_transfer->owner = this;
    // Detached: it holds only what it shares with this object, and a gone
    // owner hears nothing.
    std::thread([&running, transfer = m_transfer, url = url.toEncoded(), path = QFile::encodeName(path), length,
                    contentType = contentType.toUtf8(), name = m_filename] {
        qint64 sent = 0;
        const std::optional<FeedbackAPIError> error = put(transfer, url, path, length, contentType, name, &sent);
        transfer->tellOwner([error, sent](FeedbackUpload& upload) {
            if (upload.m_finished)
                return;
            upload.m_finished = true;
            if (!error)
                emit upload.progress(sent);
            emit upload.finished(error);
        });
        running.ended();
    }).detach();
}

FeedbackUpload::~FeedbackUpload()
{
    m_transfer->cancelled = true;
    const std::lock_guard lock(m_transfer->mutex);
    m_transfer->owner = nullptr;
}

void FeedbackUpload::cancel()
{
    m_transfer->cancelled = true;
}

} // namespace vorn
