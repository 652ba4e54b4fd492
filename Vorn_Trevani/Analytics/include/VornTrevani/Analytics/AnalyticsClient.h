#pragma once
// The product-analytics client of a process: usage events, screen views and
// the identity of the signed-in user, queued and sent in batches to the
// configured collector. Nothing leaves the machine unless the collector is
// configured ("POSTHOG_HOST" and "POSTHOG_KEY"; there is no built-in one)
// and the user's "Share usage data" is on; turning it off drops the queue.
//
// Sending: once 3 events are queued, or 10 s after the first one waits, the
// queue (at most 50 events) goes out as one JSON POST to <host>/batch/.
// One POST at a time; a network failure or a 5xx/429 answer puts the
// events back for the next round, any other answer ends them. The queue
// holds at most 1,000 events: the oldest go first.
//
// The distinct id is opaque: a random id until identifyUser(), then the
// caller's opaque id (opaqueDistinctId() of the account's user id), never
// an e-mail address. reset() (sign-out) starts a new random id.
//
// Lives on the thread that made it (the main thread); trackEvent,
// trackScreen, identifyUser, reset and distinctId may be called from any
// thread (work queues report their events too).

#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace vorn {

class BuildEnvironment;

struct AnalyticsConfiguration {
    QUrl host;           // the collector, https (or http to this machine)
    QString projectKey;  // sent in each batch as "api_key"

    // From "POSTHOG_HOST" and "POSTHOG_KEY"; none when either is missing or
    // empty, or the host is not https (plain http only to this machine).
    static std::optional<AnalyticsConfiguration> fromEnvironment(const BuildEnvironment& environment);
};

class AnalyticsClient : public QObject {
    Q_OBJECT
public:
    static constexpr int batchSize = 3;
    static constexpr int maximumBatch = 50;
    static constexpr int queueCapacity = 1000;
    static constexpr std::chrono::milliseconds defaultFlushInterval{10'000};

    // `configuration` none: every call is accepted and nothing is queued or
    // sent. `superProperties` ride on every event. `network` may be null (the
    // client makes its own); not owned otherwise.
    AnalyticsClient(std::optional<AnalyticsConfiguration> configuration, QJsonObject superProperties,
                    QNetworkAccessManager* network = nullptr, QObject* parent = nullptr,
                    std::chrono::milliseconds flushInterval = defaultFlushInterval);
    ~AnalyticsClient() override;

    [[nodiscard]] bool isConfigured() const { return m_configuration.has_value(); }
    // "Share usage data" (on by default). Off drops what is queued.
    void setSharingEnabled(bool enabled);
    [[nodiscard]] bool isSharingEnabled() const;

    void trackEvent(const QString& name, const QJsonObject& properties = {});
    void trackScreen(const QString& name);
    void identifyUser(const QString& distinctId, const QJsonObject& personProperties = {});
    void reset();
    [[nodiscard]] QString distinctId() const;

    // Events waiting (not counting a batch in flight).
    [[nodiscard]] qsizetype queuedCount() const;
    // Sends what is queued now (the quit does, before the process ends).
    void flush();

    // A random id for a user not signed in.
    [[nodiscard]] static QString newAnonymousId();
    // The id under which a signed-in user is known to the collector: a hash
    // of the account's user id, so no address or account id leaves in clear.
    [[nodiscard]] static QString opaqueDistinctId(const QString& userId);

signals:
    // A batch was answered (tests and diagnostics); `delivered` false when
    // its events went back to the queue or were dropped.
    void batchFinished(int eventCount, bool delivered);

private:
    void enqueue(QJsonObject event);
    void sendIfDue();
    void sendBatch();
    void onReplyFinished(QNetworkReply* reply, QList<QJsonObject> batch);
    void trimQueue();

    const std::optional<AnalyticsConfiguration> m_configuration;
    const QJsonObject m_superProperties;
    QNetworkAccessManager* m_network = nullptr;
    QTimer m_flushTimer;
    QNetworkReply* m_inFlight = nullptr;

    mutable QMutex m_mutex;  // guards the three below
    QList<QJsonObject> m_queue;
    QString m_distinctId;
    bool m_sharing = true;
};

} // namespace vorn
