#pragma once
// Measures the facts of TrackedSystemInfo on Linux. The readers of the
// kernel's texts (/proc/cpuinfo, /proc/meminfo, os-release) are separate
// pure functions so that samples of other machines can be checked; the
// gatherer reads the files and asks statvfs("/").
//
// Reads files: call it off the main thread (gatherSystemInfo's caller runs
// it on a pool). The displays come from the caller, which reads the screens
// on the main thread (QScreen is a GUI object).

#include "VornTrevani/Analytics/SystemInformation.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vorn {

// The model string for a processor: Apple's chips by generation ("Apple M1",
// "Apple M2", "Apple M3", else "Apple Silicon"), otherwise the vendor
// ("GenuineIntel" → "Intel", "AuthenticAMD" → "AMD", an ARM implementer's
// name, …), "unknown" when neither says.
[[nodiscard]] QString cpuModel(const QString& brand, const QString& vendor);

// /proc/cpuinfo: the brand ("model name", else "Processor"/"Hardware"), the
// vendor ("vendor_id", else "CPU implementer"), and the number of
// "processor" entries (at least 1 when the text names none but a brand).
[[nodiscard]] CPUInfo cpuInfoFromProcCpuinfo(const QByteArray& text);

// /proc/meminfo: "MemTotal" and "MemAvailable" (kB); without MemAvailable
// (kernels before 3.14) MemFree + Buffers + Cached. Available is clamped to
// the total, so the used share never wraps.
[[nodiscard]] MemoryInfo memoryInfoFromProcMeminfo(const QByteArray& text);

// A volume's capacity in bytes; available clamped to the total.
[[nodiscard]] StorageInfo storageInfoFromCapacity(std::uint64_t total, std::uint64_t available);

// os-release's VERSION_ID padded to three numbers ("12" → "12.0.0",
// "24.04" → "24.4.0"); the kernel's release numbers when there is none.
[[nodiscard]] QString osVersionFromOsRelease(const QByteArray& osRelease, const QString& kernelRelease);

class SystemInfoGatherer {
public:
    [[nodiscard]] CPUInfo cpuInfo() const;
    [[nodiscard]] MemoryInfo memoryInfo() const;
    // statvfs("/"); none, with the error text in `error`, when it fails.
    [[nodiscard]] std::optional<StorageInfo> storageInfo(QString* error = nullptr) const;
    // /sys/class/dmi/id/product_name (else the device tree's model), "unknown".
    [[nodiscard]] QString deviceIdentifier() const;
    // /etc/os-release, else /usr/lib/os-release.
    [[nodiscard]] QString osVersion() const;
};

// The whole record; none, with the storage error in `error`, when the
// start-up volume cannot be read (the launch then sends no event).
[[nodiscard]] std::optional<TrackedSystemInfo> gatherSystemInfo(const QList<DisplayInfo>& displays,
                                                                QString* error = nullptr);

} // namespace vorn
