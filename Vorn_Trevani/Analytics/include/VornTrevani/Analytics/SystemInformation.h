#pragma once
// The facts of the launch report "System Information": processor, memory,
// start-up volume, displays, hardware model and operating-system version.
// The JSON form (camel-case keys in the order of the fields) is also the
// form of the event's properties, so every number in it is finite: a
// machine that reports no capacity gives 0, never NaN.
//
// Values only; any thread.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace vorn {

struct CPUInfo {
    QString model;          // "Intel", "AMD", "Apple M1", …, or the vendor as the kernel names it
    int totalCores = 0;     // logical processors
    QString processorName;  // the brand text ("model name")

    [[nodiscard]] QJsonObject toJson() const;
    static std::optional<CPUInfo> fromJson(const QJsonObject& json);
    friend bool operator==(const CPUInfo&, const CPUInfo&) = default;
};

struct MemoryInfo {
    std::uint64_t totalPhysicalMemory = 0;  // bytes
    std::uint64_t availableMemory = 0;      // bytes, never above the total
    double memoryUsage = 0;                 // percent, 0–100

    [[nodiscard]] QJsonObject toJson() const;
    static std::optional<MemoryInfo> fromJson(const QJsonObject& json);
    friend bool operator==(const MemoryInfo&, const MemoryInfo&) = default;
};

struct StorageInfo {
    std::uint64_t totalSize = 0;      // bytes
    std::uint64_t availableSize = 0;  // bytes, never above the total
    double usagePercentage = 0;       // percent, 0–100

    [[nodiscard]] QJsonObject toJson() const;
    static std::optional<StorageInfo> fromJson(const QJsonObject& json);
    friend bool operator==(const StorageInfo&, const StorageInfo&) = default;
};

struct DisplayInfo {
    int width = 0;   // device-independent pixels
    int height = 0;
    double scaleFactor = 1;  // device pixels per independent pixel
    bool isBuiltIn = false;  // a laptop's own panel (eDP, LVDS, DSI)

    [[nodiscard]] QJsonObject toJson() const;
    static std::optional<DisplayInfo> fromJson(const QJsonObject& json);
    friend bool operator==(const DisplayInfo&, const DisplayInfo&) = default;
};

struct TrackedSystemInfo {
    CPUInfo cpu;
    MemoryInfo memory;
    StorageInfo storage;
    QList<DisplayInfo> displays;
    QString deviceIdentifier;  // the hardware model (DMI product name), "unknown" when unreadable
    QString osVersion;         // "major.minor.patch"

    [[nodiscard]] QJsonObject toJson() const;
    // Every key is required; none when one is missing or of the wrong type.
    static std::optional<TrackedSystemInfo> fromJson(const QJsonObject& json);
    friend bool operator==(const TrackedSystemInfo&, const TrackedSystemInfo&) = default;
};

// The event's property dictionary: the record's JSON form.
[[nodiscard]] QJsonObject systemInfoProperties(const TrackedSystemInfo& info);

// The share of `total` that `total - available` is, in percent, clamped to
// 0–100; 0 when there is no total.
[[nodiscard]] double usedPercent(std::uint64_t total, std::uint64_t available);

} // namespace vorn
