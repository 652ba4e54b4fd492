#pragma once
// Named intervals around the application's expensive operations (frame
// computations and their engine calls), written as trace events to the
// category "com.vorntrevani.PointsOfInterest" at debug level: enable
// that category to follow them. A test or a profiling build may install a
// recorder that receives every begin and end.
//
// Thread-safe: intervals begin and end on any thread.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace vorn {

enum class PointOfInterest {
    computeFrame,
    computeSchema,
    computePreview,
    computeShape,
    computeDistributions,
    computeDistributionCharts,
    createDistributionReader,
    updateDistributionReader,
    onchangeDistributionReader,
    getValueCounts,
    getBinnedDistribution,
    getTimeDistribution,
    deleteColumn,
    renameColumn,
    reorderColumns,
    lightningFilterGenerate,
    lightningFilterLLMCall,
    lightningFilterToolCall,
};

[[nodiscard]] std::string_view signpostName(PointOfInterest point) noexcept;

class PerformanceTracker {
public:
    using SignpostId = uint64_t;
    // (begin = true / end = false, point, id)
    using Recorder = std::function<void(bool begin, PointOfInterest point, SignpostId id)>;

    static SignpostId makeSignpostId();
    static void begin(PointOfInterest point, SignpostId id);
    static void end(PointOfInterest point, SignpostId id);
    // Replaces the recorder (empty: none).
    static void setRecorder(Recorder recorder);
};

// An interval from construction to end() or destruction, whichever first.
class SignpostInterval {
public:
    explicit SignpostInterval(PointOfInterest point);
    ~SignpostInterval() { end(); }
    SignpostInterval(const SignpostInterval&) = delete;
    SignpostInterval& operator=(const SignpostInterval&) = delete;

    void end();

private:
    PointOfInterest m_point;
    PerformanceTracker::SignpostId m_id;
    bool m_open = true;
};

} // namespace vorn
