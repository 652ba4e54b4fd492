/*
 * Converts the machine's facts to JSON and back. Each record has a toJson() and a fromJson() that
 * share the same keys, and TrackedSystemInfo combines the others. Reading is strict: a missing
 * key, a wrong type or an unusable byte count rejects the record, and one rejected part rejects
 * the whole. usedPercent() supplies the percentages that the gathering code stores in the memory
 * and storage records.
 */
#include "VornTrevani/Analytics/SystemInformation.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>

namespace vorn {

namespace {

// JSON numbers are doubles: byte counts up to 2^53 stay exact, which is
// 8 PiB, far above any memory or volume this reports.
QJsonValue bytes(std::uint64_t value)
{
    return QJsonValue(static_cast<double>(value));
}

// A finite number, or 0: a non-finite one would make the record unencodable.
double finite(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// A missing key reads as Undefined, so this one comparison catches absent keys as well as wrong
// types.
bool hasAll(const QJsonObject& json, std::initializer_list<const char*> keys, QJsonValue::Type type)
{
    for (const char* key : keys) {
        if (json.value(QLatin1String(key)).type() != type)
            return false;
    }
    return true;
}

std::optional<std::uint64_t> toBytes(const QJsonValue& value)
{
    // The default of -1 sends anything that is not a number into the rejection below. 4096 is
    // accepted; -1 and 1.5 are not, since a byte count is a whole number.
    const double number = value.toDouble(-1);
    if (!std::isfinite(number) || number < 0 || number != std::floor(number))
        return std::nullopt;
    return static_cast<std::uint64_t>(number);
}

} // namespace

QJsonObject CPUInfo::toJson() const
{
    return {{"model", model}, {"totalCores", totalCores}, {"processorName", processorName}};
}

std::optional<CPUInfo> CPUInfo::fromJson(const QJsonObject& json)
{
    // The strings are checked together; the core count is a number and needs a test of its own.
    if (!hasAll(json, {"model", "processorName"}, QJsonValue::String) || !json.value("totalCores").isDouble())
        return std::nullopt;
    return CPUInfo{json.value("model").toString(), json.value("totalCores").toInt(), json.value("processorName").toString()};
}

QJsonObject MemoryInfo::toJson() const
{
    // Keys are part of the record's format: renaming one here without fromJson() makes written
    // records unreadable.
    return {{"totalPhysicalMemory", bytes(totalPhysicalMemory)}, {"availableMemory", bytes(availableMemory)},
            {"memoryUsage", finite(memoryUsage)}};
}

std::optional<MemoryInfo> MemoryInfo::fromJson(const QJsonObject& json)
{
    if (!hasAll(json, {"totalPhysicalMemory", "availableMemory", "memoryUsage"}, QJsonValue::Double))
        return std::nullopt;
    const auto total = toBytes(json.value("totalPhysicalMemory"));
    const auto available = toBytes(json.value("availableMemory"));
    if (!total || !available)
        return std::nullopt;
    // The percentage is taken as stored, not worked out again from the two sizes.
    return MemoryInfo{*total, *available, json.value("memoryUsage").toDouble()};
}

QJsonObject StorageInfo::toJson() const
{
    // Only the percentage needs finite(); the sizes come from integers, which are finite as
    // doubles.
    return {{"totalSize", bytes(totalSize)}, {"availableSize", bytes(availableSize)},
            {"usagePercentage", finite(usagePercentage)}};
}

std::optional<StorageInfo> StorageInfo::fromJson(const QJsonObject& json)
{
    if (!hasAll(json, {"totalSize", "availableSize", "usagePercentage"}, QJsonValue::Double))
        return std::nullopt;
    const auto total = toBytes(json.value("totalSize"));
    const auto available = toBytes(json.value("availableSize"));
    if (!total || !available)
        return std::nullopt;
    return StorageInfo{*total, *available, json.value("usagePercentage").toDouble()};
}

QJsonObject DisplayInfo::toJson() const
{
    return {{"width", width}, {"height", height}, {"scaleFactor", finite(scaleFactor)}, {"isBuiltIn", isBuiltIn}};
}

std::optional<DisplayInfo> DisplayInfo::fromJson(const QJsonObject& json)
{
    // isBuiltIn must be a real JSON boolean; a 0 or 1 is rejected.
    if (!hasAll(json, {"width", "height", "scaleFactor"}, QJsonValue::Double) || !json.value("isBuiltIn").isBool())
        return std::nullopt;
    return DisplayInfo{json.value("width").toInt(), json.value("height").toInt(), json.value("scaleFactor").toDouble(),
                       json.value("isBuiltIn").toBool()};
}

QJsonObject TrackedSystemInfo::toJson() const
{
    QJsonArray screens;
    for (const DisplayInfo& display : displays)
        screens.append(display.toJson());
    return {{"cpu", cpu.toJson()},
            {"memory", memory.toJson()},
            {"storage", storage.toJson()},
            {"displays", screens},
            {"deviceIdentifier", deviceIdentifier},
            {"osVersion", osVersion}};
}

// Checks the types of all top-level entries first, then lets each nested record check its own
// content.
std::optional<TrackedSystemInfo> TrackedSystemInfo::fromJson(const QJsonObject& json)
{
    if (!hasAll(json, {"cpu", "memory", "storage"}, QJsonValue::Object) || !json.value("displays").isArray()
        || !hasAll(json, {"deviceIdentifier", "osVersion"}, QJsonValue::String))
        return std::nullopt;
    auto cpu = CPUInfo::fromJson(json.value("cpu").toObject());
    auto memory = MemoryInfo::fromJson(json.value("memory").toObject());
    auto storage = StorageInfo::fromJson(json.value("storage").toObject());
    if (!cpu || !memory || !storage)
        return std::nullopt;
    TrackedSystemInfo info{*cpu, *memory, *storage, {}, json.value("deviceIdentifier").toString(),
                           json.value("osVersion").toString()};
    for (const QJsonValue& screen : json.value("displays").toArray()) {
        // An array entry that is not an object becomes an empty one here and fails for its missing
        // keys. An empty array is fine and gives no displays.
        auto display = DisplayInfo::fromJson(screen.toObject());
        if (!display)
            return std::nullopt;
        info.displays.append(*display);
    }
    return info;
}

// These keys become the event's own properties, so AnalyticsClient places them beside the super
// properties, at the same level.
QJsonObject systemInfoProperties(const TrackedSystemInfo& info)
{
    return info.toJson();
}

// Gives 0 to 100: a total of 8000 with 2000 available is 75.
double usedPercent(std::uint64_t total, std::uint64_t available)
{
    // Without this, an unknown total would give 0 / 0, which is not a number.
    if (total == 0)
        return 0;
    // The values are unsigned, so subtracting a larger available size would wrap round to a huge
    // number.
    const std::uint64_t used = available >= total ? 0 : total - available;
    return static_cast<double>(used) / static_cast<double>(total) * 100.0;
}

} // namespace vorn
