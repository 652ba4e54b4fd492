/*
 * Collects usage events in a bounded in-memory queue and posts them in batches to the configured
 * host. The mutex guards the queue, the sharing switch and the distinct id, so tracking calls may
 * come from other threads; the timer and the in-flight reply belong to the object's own thread. An
 * event passes through enqueue(), which completes and stores it, and sendIfDue(), which sends at
 * once or starts the timer. sendBatch() then posts, and onReplyFinished() puts a batch worth
 * retrying back at the front.
 */
#include "VornTrevani/Analytics/AnalyticsClient.h"

#include "VornTrevani/Platform/BuildEnvironment.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUuid>

#include <utility>

namespace vorn {

namespace {

// Runs `work` on `target`'s thread: now when already there, else queued.
template <typename Work>
void onOwnThread(QObject* target, Work&& work)
{
    // The timer and the network manager may only be used from their own thread, so a call from
    // elsewhere waits for the target's event loop. Qt drops the queued call if the target is
    // destroyed first.
    if (QThread::currentThread() == target->thread())
        work();
    else
        QMetaObject::invokeMethod(target, std::forward<Work>(work), Qt::QueuedConnection);
}

bool isRetryable(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0)
        return true;  // no answer: connection refused, timed out, …
    // Too many requests and server errors may pass, so they are retried; a 400 or 302 would only
    // repeat and ends the batch.
    return status == 429 || status >= 500;
}

} // namespace

std::optional<AnalyticsConfiguration> AnalyticsConfiguration::fromEnvironment(const BuildEnvironment& environment)
{
    const std::optional<QString> host = environment.infoPlistString(QStringLiteral("POSTHOG_HOST"));
    const std::optional<QString> key = environment.infoPlistString(QStringLiteral("POSTHOG_KEY"));
    if (!host || !key)
        return std::nullopt;
    // Strict parsing rejects a malformed host instead of repairing it. Without a usable host and
    // key the client gets no configuration, and enqueue() then discards events.
    const QUrl url(*host, QUrl::StrictMode);
    if (!url.isValid() || !BuildEnvironment::isAcceptableIntelligenceEndpoint(url))
        return std::nullopt;
    return AnalyticsConfiguration{url, *key};
}

AnalyticsClient::AnalyticsClient(std::optional<AnalyticsConfiguration> configuration, QJsonObject superProperties,
                                 QNetworkAccessManager* network, QObject* parent,
                                 std::chrono::milliseconds flushInterval)
    : QObject(parent)
    , m_configuration(std::move(configuration))
    , m_superProperties(std::move(superProperties))
    , m_network(network)
    , m_distinctId(newAnonymousId())
{
    // A manager passed in stays the caller's; one made here is a child and goes with the client.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(flushInterval);
    connect(&m_flushTimer, &QTimer::timeout, this, &AnalyticsClient::sendBatch);
}

AnalyticsClient::~AnalyticsClient()
{
    // abort() emits finished() at once, so the connection is cut first; otherwise
    // onReplyFinished() would run on an object already being destroyed.
    if (m_inFlight) {
        m_inFlight->disconnect(this);
        m_inFlight->abort();
    }
}

void AnalyticsClient::setSharingEnabled(bool enabled)
{
    {
        QMutexLocker lock(&m_mutex);
        m_sharing = enabled;
        // Opting out also drops what was queued under the earlier consent. A batch already in
        // flight is not recalled, but onReplyFinished() does not put it back while sharing is off.
        if (!enabled)
            m_queue.clear();
    }
    if (!enabled)
        onOwnThread(this, [this] { m_flushTimer.stop(); });
}

bool AnalyticsClient::isSharingEnabled() const
{
    QMutexLocker lock(&m_mutex);
    return m_sharing;
}

void AnalyticsClient::trackEvent(const QString& name, const QJsonObject& properties)
{
    enqueue(QJsonObject{{"event", name}, {"properties", properties}});
}

void AnalyticsClient::trackScreen(const QString& name)
{
    enqueue(QJsonObject{{"event", "$screen"}, {"properties", QJsonObject{{"$screen_name", name}}}});
}

void AnalyticsClient::identifyUser(const QString& distinctId, const QJsonObject& personProperties)
{
    QString anonymousId;
    {
        QMutexLocker lock(&m_mutex);
        // The id is swapped before the event is queued, so "$identify" itself carries the new id
        // and names the old one as "$anon_distinct_id".
        anonymousId = std::exchange(m_distinctId, distinctId);
    }
    enqueue(QJsonObject{{"event", "$identify"},
                        {"properties", QJsonObject{{"$anon_distinct_id", anonymousId}, {"$set", personProperties}}}});
}

// Events already queued keep the id they were stamped with; those tracked later get the new one.
void AnalyticsClient::reset()
{
    QMutexLocker lock(&m_mutex);
    m_distinctId = newAnonymousId();
}

QString AnalyticsClient::distinctId() const
{
    QMutexLocker lock(&m_mutex);
    return m_distinctId;
}

qsizetype AnalyticsClient::queuedCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_queue.size();
}

void AnalyticsClient::flush()
{
    onOwnThread(this, [this] { sendBatch(); });
}

QString AnalyticsClient::newAnonymousId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString AnalyticsClient::opaqueDistinctId(const QString& userId)
{
    // The same user id gives the same 64 hex digits on every machine and launch, so one person's
    // events join up without the id being sent.
    const QByteArray digest = QCryptographicHash::hash("vorn-trevani analytics\n" + userId.toUtf8(),
                                                       QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex());
}

void AnalyticsClient::enqueue(QJsonObject event)
{
    if (!m_configuration)
        return;
    {
        QMutexLocker lock(&m_mutex);
        if (!m_sharing)
            return;
        QJsonObject properties = m_superProperties;
        const QJsonObject own = event.value("properties").toObject();
        // An event's own property replaces a super property of the same name.
        for (auto it = own.begin(); it != own.end(); ++it)
            properties.insert(it.key(), it.value());
        event.insert("properties", properties);
        // Id and time are fixed when the event is queued, so a late or repeated delivery still
        // shows who and when.
        event.insert("distinct_id", m_distinctId);
        event.insert("timestamp", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        m_queue.append(std::move(event));
        trimQueue();
    }
    // The lock must be released by now: on the own thread sendIfDue() runs directly and takes the
    // same non-recursive mutex.
    onOwnThread(this, [this] { sendIfDue(); });
}

// Drops the oldest events first: three over capacity removes the first three. The caller holds the
// mutex.
void AnalyticsClient::trimQueue()
{
    if (m_queue.size() > queueCapacity)
        m_queue.remove(0, m_queue.size() - queueCapacity);
}

void AnalyticsClient::sendIfDue()
{
    if (queuedCount() >= batchSize)
        sendBatch();
    else if (queuedCount() > 0 && !m_flushTimer.isActive())
        m_flushTimer.start();
}

void AnalyticsClient::sendBatch()
{
    // When the timer fires during a request nothing is lost: the events stay queued and
    // onReplyFinished() arranges the next round.
    if (m_inFlight || !m_configuration)
        return;
    QList<QJsonObject> batch;
    {
        QMutexLocker lock(&m_mutex);
        const qsizetype count = std::min<qsizetype>(m_queue.size(), maximumBatch);
        batch = m_queue.mid(0, count);
        m_queue.remove(0, count);
    }
    m_flushTimer.stop();
    if (batch.isEmpty())
        return;

    QJsonArray events;
    for (const QJsonObject& event : batch)
        events.append(event);
    const QByteArray body = QJsonDocument(QJsonObject{{"api_key", m_configuration->projectKey}, {"batch", events}})
                                .toJson(QJsonDocument::Compact);

    QUrl url = m_configuration->host;
    QString path = url.path();
    // The host may have a path of its own: "/ingest" and "/ingest/" both give "/ingest/batch/".
    if (!path.endsWith('/'))
        path += '/';
    url.setPath(path + QStringLiteral("batch/"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // A redirect could carry the events to a host the user never configured.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(30'000);
    m_inFlight = m_network->post(request, body);
    QNetworkReply* reply = m_inFlight;
    connect(reply, &QNetworkReply::finished, this, [this, reply, batch] { onReplyFinished(reply, batch); });
}

void AnalyticsClient::onReplyFinished(QNetworkReply* reply, QList<QJsonObject> batch)
{
    // Cleared first, because sendIfDue() below may call sendBatch(), which refuses while a reply
    // is in flight.
    m_inFlight = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An unfollowed redirect finishes without a network error, so the status has to be checked as
    // well.
    const bool delivered = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (!delivered && isRetryable(reply)) {
        QMutexLocker lock(&m_mutex);
        if (m_sharing) {
            // The failed batch is older than what was queued meanwhile, so it goes in front, and
            // trimQueue() takes from it first when space runs out.
            m_queue = batch + m_queue;
            trimQueue();
        }
    }
    emit batchFinished(int(batch.size()), delivered);
    if (delivered)
        sendIfDue();
    else if (queuedCount() > 0)
        m_flushTimer.start();  // the next try waits a full interval
}

} // namespace vorn
