/*
 * Reads the machine's facts from /proc, /sys, the os-release file and statvfs(), and turns them
 * into the records that are reported. The parsing functions take text or numbers and touch no
 * files, so they can be run on sample input; SystemInfoGatherer's methods read the sources and
 * hand them over. gatherSystemInfo() calls these in turn. A missing text source becomes "unknown"
 * or zero, while an unreadable start-up volume makes the whole gathering fail.
 */
#include "VornTrevani/Analytics/SystemInfoGatherer.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSysInfo>

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vorn {

namespace {

// Files of /proc and /sys report a size of 0, so they are read to the end
// rather than by their size.
QByteArray readSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads at most 1 MiB (1 << 20 bytes). A file that cannot be opened looks like an empty one to
    // the parsers.
    return file.read(1 << 20);
}

// "key<tabs>: value" lines of /proc/cpuinfo and /proc/meminfo.
struct KeyValue {
    QString key;
    QString value;
};

QList<KeyValue> colonLines(const QByteArray& text)
{
    QList<KeyValue> lines;
    for (const QByteArray& raw : text.split('\n')) {
        // Splits at the first colon, so a value may contain more of them. Lines without a key
        // before the colon are skipped.
        const qsizetype colon = raw.indexOf(':');
        if (colon <= 0)
            continue;
        lines.append({QString::fromUtf8(raw.left(colon)).trimmed(), QString::fromUtf8(raw.mid(colon + 1)).trimmed()});
    }
    return lines;
}

// ARM implementer codes of /proc/cpuinfo ("CPU implementer : 0x41").
QString armImplementer(const QString& code)
{
    static const QHash<int, QString> names{{0x41, "ARM"},      {0x42, "Broadcom"}, {0x43, "Cavium"},
                                           {0x46, "Fujitsu"},  {0x48, "HiSilicon"}, {0x4e, "NVIDIA"},
                                           {0x51, "Qualcomm"}, {0x53, "Samsung"},  {0x61, "Apple"},
                                           {0x63, "Arm China"}, {0x6d, "Microsoft"}, {0xc0, "Ampere"}};
    bool ok = false;
    // Base 0 lets the prefix decide, so "0x41" is read as 65 and found as "ARM". An unlisted code
    // is returned as written, and text that is no number gives an empty vendor.
    const int value = code.toInt(&ok, 0);
    if (!ok)
        return {};
    return names.value(value, code);
}

// A meminfo value in kB, as bytes.
std::uint64_t kilobytes(const QString& value)
{
    bool ok = false;
    // Takes the number before the unit: "2048 kB" gives 2048 * 1024 = 2097152 bytes. Unreadable
    // text counts as 0.
    const std::uint64_t number = value.section(' ', 0, 0, QString::SectionSkipEmpty).toULongLong(&ok);
    return ok ? number * 1024 : 0;
}

QString unquoted(QString value)
{
    value = value.trimmed();
    // Only a matching pair of quotes is removed; a lone quote character is left as it is.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

// The first one to three numbers of `text`, padded with zeros.
QString threeNumbers(const QString& text)
{
    // Anchored at the start, so "6.8.0-41-generic" gives "6.8.0" and text that starts with a
    // letter gives nothing. Each part passes through an integer, which drops leading zeros:
    // "22.04" becomes "22.4.0".
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    const QRegularExpressionMatch match = numbers.match(text);
    if (!match.hasMatch())
        return {};
    QStringList parts;
    for (int i = 1; i <= 3; ++i)
        parts.append(match.captured(i).isEmpty() ? QStringLiteral("0") : QString::number(match.captured(i).toULongLong()));
    return parts.join('.');
}

} // namespace

// Reduces brand and vendor to a short family name. "Apple M2 Pro" becomes "Apple M2", and an Apple
// brand without a listed generation becomes "Apple Silicon". For Intel and AMD the brand text
// counts only when no vendor is known; any other vendor name is returned unchanged.
QString cpuModel(const QString& brand, const QString& vendor)
{
    if (brand.contains(QLatin1String("Apple")) || vendor == QLatin1String("Apple")) {
        for (const char* generation : {"M1", "M2", "M3"}) {
            if (brand.contains(QLatin1String(generation)))
                return QStringLiteral("Apple ") + QLatin1String(generation);
        }
        return QStringLiteral("Apple Silicon");
    }
    if (vendor == QLatin1String("GenuineIntel") || (vendor.isEmpty() && brand.contains(QLatin1String("Intel"))))
        return QStringLiteral("Intel");
    if (vendor == QLatin1String("AuthenticAMD") || (vendor.isEmpty() && brand.contains(QLatin1String("AMD"))))
        return QStringLiteral("AMD");
    if (!vendor.isEmpty())
        return vendor;
    return QStringLiteral("unknown");
}

// Each numeric "processor" line counts as one logical processor. Brand and vendor repeat for every
// processor, so the first non-empty value is kept.
CPUInfo cpuInfoFromProcCpuinfo(const QByteArray& text)
{
    QString brand;
    QString fallbackBrand;
    QString vendor;
    int processors = 0;
    for (const KeyValue& line : colonLines(text)) {
        if (line.key == QLatin1String("processor")) {
            bool numeric = false;
            line.value.toInt(&numeric);
            if (numeric)
                ++processors;
            else if (fallbackBrand.isEmpty())
                fallbackBrand = line.value;  // old ARM kernels: "Processor : ARMv7 …"
        } else if (line.key == QLatin1String("model name") && brand.isEmpty()) {
            brand = line.value;
        } else if ((line.key == QLatin1String("Hardware") || line.key == QLatin1String("Processor")
                    || line.key == QLatin1String("cpu model"))
                   && fallbackBrand.isEmpty()) {
            fallbackBrand = line.value;
        } else if (line.key == QLatin1String("vendor_id") && vendor.isEmpty()) {
            vendor = line.value;
        } else if (line.key == QLatin1String("CPU implementer") && vendor.isEmpty()) {
            vendor = armImplementer(line.value);
        }
    }
    // Used when there is no "model name" line; the fallback then also feeds cpuModel().
    if (brand.isEmpty())
        brand = fallbackBrand;
    // A file that names a processor but numbers none still describes one. The count stays 0 only
    // when no brand was found either.
    if (processors == 0 && !brand.isEmpty())
        processors = 1;
    return CPUInfo{cpuModel(brand, vendor), processors, brand};
}

MemoryInfo memoryInfoFromProcMeminfo(const QByteArray& text)
{
    QHash<QString, std::uint64_t> values;
    for (const KeyValue& line : colonLines(text))
        values.insert(line.key, kilobytes(line.value));
    const std::uint64_t total = values.value("MemTotal");
    // Older kernels have no MemAvailable, so free, buffer and cache memory are added up as an
    // estimate. A key that is absent counts as 0.
    std::uint64_t available = values.contains("MemAvailable")
        ? values.value("MemAvailable")
        : values.value("MemFree") + values.value("Buffers") + values.value("Cached");
    // The estimate may exceed the total; the limit keeps the reported figures consistent.
    available = std::min(available, total);
    return MemoryInfo{total, available, usedPercent(total, available)};
}

// The available size is limited to the total, so 100 bytes with 25 available give 75 percent used.
StorageInfo storageInfoFromCapacity(std::uint64_t total, std::uint64_t available)
{
    available = std::min(available, total);
    return StorageInfo{total, available, usedPercent(total, available)};
}

// Prefers the distribution's VERSION_ID and falls back to the kernel release when that line is
// absent or does not start with a number. The result has three numeric parts in every case, at
// worst "0.0.0".
QString osVersionFromOsRelease(const QByteArray& osRelease, const QString& kernelRelease)
{
    for (const QByteArray& raw : osRelease.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.startsWith(QLatin1String("VERSION_ID=")))
            continue;
        const QString version = threeNumbers(unquoted(line.mid(int(std::strlen("VERSION_ID=")))));
        if (!version.isEmpty())
            return version;
    }
    const QString kernel = threeNumbers(kernelRelease);
    return kernel.isEmpty() ? QStringLiteral("0.0.0") : kernel;
}

CPUInfo SystemInfoGatherer::cpuInfo() const
{
    return cpuInfoFromProcCpuinfo(readSmallFile(QStringLiteral("/proc/cpuinfo")));
}

MemoryInfo SystemInfoGatherer::memoryInfo() const
{
    return memoryInfoFromProcMeminfo(readSmallFile(QStringLiteral("/proc/meminfo")));
}

std::optional<StorageInfo> SystemInfoGatherer::storageInfo(QString* error) const
{
    struct statvfs volume{};
    if (statvfs("/", &volume) != 0) {
        if (error)
            *error = QStringLiteral("The start-up volume's capacity could not be read: %1")
                         .arg(QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    // statvfs() counts blocks in units of f_frsize; f_bsize stands in when that is 0. The counts
    // are widened before multiplying so that a large volume does not overflow a narrower type.
    const std::uint64_t unit = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
    // f_bavail leaves out the blocks reserved for root, so those count as used.
    return storageInfoFromCapacity(std::uint64_t(volume.f_blocks) * unit, std::uint64_t(volume.f_bavail) * unit);
}

QString SystemInfoGatherer::deviceIdentifier() const
{
    for (const char* path : {"/sys/class/dmi/id/product_name", "/sys/firmware/devicetree/base/model"}) {
        QString model = QString::fromUtf8(readSmallFile(QLatin1String(path)));
        // Device tree strings end in a NUL character, which trimmed() would not remove.
        model.remove(QChar(0));
        model = model.trimmed();
        if (!model.isEmpty())
            return model;
    }
    return QStringLiteral("unknown");
}

QString SystemInfoGatherer::osVersion() const
{
    QByteArray osRelease = readSmallFile(QStringLiteral("/etc/os-release"));
    // /usr/lib/os-release is the standard fallback location; it is tried when the first file is
    // empty as well as when it is missing.
    if (osRelease.isEmpty())
        osRelease = readSmallFile(QStringLiteral("/usr/lib/os-release"));
    return osVersionFromOsRelease(osRelease, QSysInfo::kernelVersion());
}

std::optional<TrackedSystemInfo> gatherSystemInfo(const QList<DisplayInfo>& displays, QString* error)
{
    const SystemInfoGatherer gatherer;
    const CPUInfo cpu = gatherer.cpuInfo();
    const MemoryInfo memory = gatherer.memoryInfo();
    const std::optional<StorageInfo> storage = gatherer.storageInfo(error);
    // Storage is the one reading that can fail as a whole; `error` was then filled by
    // storageInfo().
    if (!storage)
        return std::nullopt;
    return TrackedSystemInfo{cpu, memory, *storage, displays, gatherer.deviceIdentifier(), gatherer.osVersion()};
}

} // namespace vorn
