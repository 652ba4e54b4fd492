#pragma once
// The profile tab's own engine calls for the charts of its column cards:
// a numeric column's histogram (the engine's bins) and its Q-Q histogram
// (200 bins), a temporal column's day buckets, a text or Boolean column's
// value counts (at most 50,000). The tab asks only for what the frame's own
// distribution charts did not already give it.
//
//   request(column, kind, flowHash) ─▶ one call on the shared fetch pool,
//        │                              under a task id of its own
//        └─ fetched(column, result) on the main thread, when the frame's
//           flow still has the content hash the call was made for
//
// Each fetch carries the content hash of the flow it was made for. One
// fetch per column and kind runs at a time: asking again for the same flow
// starts nothing, asking for another flow cancels the older call in the
// engine (its task id names only that call) and starts a new one; a result
// of an older flow is dropped. A failure is logged (the column's name at
// debug level only) and shown nowhere: the card keeps what it had. Going
// away cancels the calls still running; their results are dropped.
//
// Main thread, except the engine calls (on the pool's threads).

#include <VornCore/Credentials/ExternalCredentials.h>
#include <VornCore/Preview/AnalysisFrame.h>
#include <VornCore/Preview/BinnedDistributionColumn.h>
#include <VornCore/Preview/TimeValueCountsColumn.h>
#include <VornCore/Preview/ValueCountsColumn.h>

#include <QObject>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vorn {

class DataFrame;
class WorkItem;

enum class ProfileDistributionKind { binned, qqBinned, time, valueCounts };

struct ProfileDistributionResult {
    ProfileDistributionKind kind = ProfileDistributionKind::binned;
    std::shared_ptr<const BinnedDistributionColumn> binned; // binned and qqBinned
    std::shared_ptr<const TimeValueCountsColumn> time;      // day buckets
    ValueCountsColumnPtr valueCounts;
};

// Runs one fetch in the engine; the fetcher's seam for tests. Thread-safe:
// fetch() on pool threads, cancel() from any thread.
class ProfileDistributionSource {
public:
    virtual ~ProfileDistributionSource() = default;
    // Throws (VornError or another std::exception) when the engine fails.
    [[nodiscard]] virtual ProfileDistributionResult fetch(const AnalysisFrame& frame, const std::string& column,
        ProfileDistributionKind kind, const ExternalCredentials& credentials) = 0;
    // Stops the running calls made for `frame` (its id names the calls).
    virtual void cancel(const AnalysisFrame& frame) = 0;
};

class ProfileDistributionFetcher final : public QObject {
    Q_OBJECT

public:
    static constexpr int64_t qqBinCount = 200;
    static constexpr int32_t valueCountLimit = 50'000;

    // Without a source, fetches run in the document's preview engine.
    explicit ProfileDistributionFetcher(std::shared_ptr<DataFrame> frame,
        std::shared_ptr<ProfileDistributionSource> source = {}, QObject* parent = nullptr);
    ~ProfileDistributionFetcher() override;

    // Starts the fetch for the flow of content hash `flowHash` unless one
    // for that flow is under way. False when nothing was started.
    bool request(const std::string& column, ProfileDistributionKind kind, uint64_t flowHash);
    [[nodiscard]] bool isFetching(const std::string& column, ProfileDistributionKind kind) const;
    [[nodiscard]] size_t fetchesUnderWay() const noexcept { return m_inFlight.size(); }
    // Cancels every call under way (their results are dropped).
    void cancelAll();

signals:
    void fetched(const std::string& column, const vorn::ProfileDistributionResult& result);

private:
    struct InFlight {
        uint64_t serial = 0;
        uint64_t flowHash = 0;
        std::shared_ptr<const AnalysisFrame> call;
        std::shared_ptr<WorkItem> workItem;
    };
    using Key = std::pair<std::string, ProfileDistributionKind>;

    void cancel(const InFlight& fetch);
    void deliver(const Key& key, uint64_t serial, std::optional<ProfileDistributionResult> result, std::string error);
    [[nodiscard]] std::shared_ptr<ProfileDistributionSource> source();

    std::shared_ptr<DataFrame> m_frame;
    std::shared_ptr<ProfileDistributionSource> m_source;
    // Expires with the fetcher: results posted from the pool check it.
    std::shared_ptr<int> m_alive;
    std::map<Key, InFlight> m_inFlight;
    uint64_t m_nextSerial = 1;
};

[[nodiscard]] const char* fetchName(ProfileDistributionKind kind) noexcept;

} // namespace vorn
