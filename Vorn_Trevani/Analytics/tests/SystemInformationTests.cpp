/*
 * Checks the functions that turn raw system text and numbers into facts about the machine, and the
 * JSON made from those facts. Nearly all the tests feed in fixed strings or numbers, so their
 * results don't depend on the machine; the last one gathers from the machine it runs on. Tables of
 * cases drive the parameterised tests, and sampleInfo() gives the JSON tests a complete record to
 * encode, damage and decode.
 */
#include "VornTrevani/Analytics/SystemInfoGatherer.h"
#include "VornTrevani/Analytics/SystemInformation.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace vorn {
namespace {

struct ModelCase {
    const char* brand;
    const char* vendor;
    const char* model;
};

// The fixture has no state of its own: it only fixes the row type that GetParam() returns.
class CpuModelTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(CpuModelTest, NamesTheVendorOrTheAppleGeneration)
{
    EXPECT_EQ(cpuModel(QString::fromUtf8(GetParam().brand), QString::fromUtf8(GetParam().vendor)),
              QString::fromUtf8(GetParam().model));
}

// An Apple brand is enough without a vendor, and "M4 Max" gives the general "Apple Silicon" rather
// than a generation. HygonGenuine shows a vendor passing through unchanged, and two empty strings
// give "unknown".
INSTANTIATE_TEST_SUITE_P(Brands, CpuModelTest,
                         ::testing::Values(ModelCase{"Apple M2 Pro", "", "Apple M2"},
                                           ModelCase{"Apple M4 Max", "", "Apple Silicon"},
                                           ModelCase{"Apple M1", "Apple", "Apple M1"},
                                           ModelCase{"Intel(R) Core(TM) i7-8550U CPU @ 1.80GHz", "GenuineIntel", "Intel"},
                                           // Not every processor is Intel's: the vendor is named.
                                           ModelCase{"AMD Ryzen 7 5800X 8-Core Processor", "AuthenticAMD", "AMD"},
                                           ModelCase{"", "Ampere", "Ampere"},
                                           ModelCase{"Hygon C86 3185", "HygonGenuine", "HygonGenuine"},
                                           ModelCase{"", "", "unknown"}));

TEST(ProcCpuinfoTest, CountsProcessorsAndTakesTheBrandOfX86)
{
    // Two blocks, each with its own "processor" line, give totalCores 2, while the brand they
    // repeat is reported once.
    const QByteArray sample = "processor\t: 0\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD EPYC 7B13\n\n"
                              "processor\t: 1\nvendor_id\t: AuthenticAMD\nmodel name\t: AMD EPYC 7B13\n\n";
    const CPUInfo info = cpuInfoFromProcCpuinfo(sample);
    EXPECT_EQ(info.totalCores, 2);
    EXPECT_EQ(info.processorName, "AMD EPYC 7B13");
    EXPECT_EQ(info.model, "AMD");
}

TEST(ProcCpuinfoTest, ArmNamesTheImplementer)
{
    // An ARM server: no "model name", the implementer by code.
    const QByteArray sample = "processor\t: 0\nBogoMIPS\t: 50.00\nCPU implementer\t: 0x41\nCPU part\t: 0xd0c\n\n"
                              "processor\t: 1\nBogoMIPS\t: 50.00\nCPU implementer\t: 0x41\nCPU part\t: 0xd0c\n\n";
    // The implementer code 0x41 must come out as the name "ARM", not as the raw number.
    const CPUInfo info = cpuInfoFromProcCpuinfo(sample);
    EXPECT_EQ(info.totalCores, 2);
    EXPECT_EQ(info.model, "ARM");
}

TEST(ProcCpuinfoTest, EmptyTextGivesNoCoresAndAnUnknownModel)
{
    // Text without a "processor" line gives 0 cores, not a minimum of 1, so a caller can't rely on
    // a positive count from this parser.
    const CPUInfo info = cpuInfoFromProcCpuinfo({});
    EXPECT_EQ(info.totalCores, 0);
    EXPECT_EQ(info.model, "unknown");
}

// The sizes are in bytes while the meminfo text counts in kB, hence the factor 1024 in the rows;
// usage is a percentage from 0 to 100.
struct MemoryCase {
    const char* name;
    const char* meminfo;
    std::uint64_t total;
    std::uint64_t available;
    double usage;
};

class ProcMeminfoTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(ProcMeminfoTest, ReadsTotalAndAvailableWithoutWrapping)
{
    const MemoryInfo info = memoryInfoFromProcMeminfo(GetParam().meminfo);
    EXPECT_EQ(info.totalPhysicalMemory, GetParam().total);
    EXPECT_EQ(info.availableMemory, GetParam().available);
    EXPECT_DOUBLE_EQ(info.memoryUsage, GetParam().usage);
    // With a total of 0, as in the Empty row, a plain division would be 0/0, which is NaN.
    EXPECT_TRUE(std::isfinite(info.memoryUsage));
}

// Usage is the share of the total that isn't available: Modern gives (16000 − 4000) / 16000 = 75,
// and its MemFree plays no part. OldKernel has no MemAvailable, so free, buffers and cached are
// added: 100 + 100 + 300 = 500 of 1000 kB, which is 50. The row names become test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Samples, ProcMeminfoTest,
    ::testing::Values(
        MemoryCase{"Modern", "MemTotal:       16000 kB\nMemFree:  1000 kB\nMemAvailable:   4000 kB\n", 16000 * 1024,
                   4000 * 1024, 75.0},
        MemoryCase{"OldKernel", "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 100 kB\nCached: 300 kB\n", 1000 * 1024,
                   500 * 1024, 50.0},
        // A container's view can report more available than total: clamped, not a huge "used".
        MemoryCase{"AvailableAboveTotal", "MemTotal: 1000 kB\nMemAvailable: 2000 kB\n", 1000 * 1024, 1000 * 1024, 0.0},
        MemoryCase{"Empty", "", 0, 0, 0.0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(StorageCapacityTest, NoCapacityGivesZeroNotNaNAndAvailableIsClamped)
{
    const StorageInfo none = storageInfoFromCapacity(0, 0);
    EXPECT_EQ(none.totalSize, 0u);
    EXPECT_DOUBLE_EQ(none.usagePercentage, 0.0);

    // Available is cut from 250 to the total of 100, so nothing counts as used; without the cut,
    // used would be 100 − 250.
    const StorageInfo over = storageInfoFromCapacity(100, 250);
    EXPECT_EQ(over.availableSize, 100u);
    EXPECT_DOUBLE_EQ(over.usagePercentage, 0.0);

    // The ordinary case: (200 − 50) / 200 is 75 percent.
    EXPECT_DOUBLE_EQ(storageInfoFromCapacity(200, 50).usagePercentage, 75.0);
}

struct OsCase {
    const char* osRelease;
    const char* kernel;
    const char* version;
};

class OsReleaseTest : public ::testing::TestWithParam<OsCase> {};

TEST_P(OsReleaseTest, GivesThreeNumbers)
{
    EXPECT_EQ(osVersionFromOsRelease(GetParam().osRelease, QString::fromUtf8(GetParam().kernel)),
              QString::fromUtf8(GetParam().version));
}

// VERSION_ID may be double-quoted, single-quoted or bare, and it wins over the kernel's version.
// Its parts are read as numbers and filled up with zeros to three, so "24.04" becomes 24.4.0 and
// "12" becomes 12.0.0. From the kernel's "6.8.2-arch1-1" only the leading numbers count.
INSTANTIATE_TEST_SUITE_P(Files, OsReleaseTest,
                         ::testing::Values(OsCase{"NAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n", "6.1.0", "12.0.0"},
                                           OsCase{"VERSION_ID=24.04\n", "", "24.4.0"},
                                           OsCase{"VERSION_ID='3.19.1'\n", "", "3.19.1"},
                                           // Rolling releases have none: the kernel's numbers.
                                           OsCase{"NAME=Arch Linux\nBUILD_ID=rolling\n", "6.8.2-arch1-1", "6.8.2"},
                                           OsCase{"", "", "0.0.0"}));

// Made afresh on each call, so a test may change its copy. The fields are filled by position, so
// reordering a struct's members changes what these values mean. The ull suffix matters: 16 << 30
// doesn't fit a 32-bit int. Both percentages agree with their sizes, for example (16 − 4) / 16 =
// 75.
TrackedSystemInfo sampleInfo()
{
    return TrackedSystemInfo{CPUInfo{"AMD", 8, "AMD Ryzen 7"},
                             MemoryInfo{16ull << 30, 4ull << 30, 75.0},
                             StorageInfo{512ull << 30, 128ull << 30, 75.0},
                             {DisplayInfo{1920, 1080, 1.0, true}, DisplayInfo{2560, 1440, 2.0, false}},
                             "ThinkPad X1",
                             "12.0.0"};
}

TEST(SystemInfoPropertiesTest, NestsRecordsAndScreensWithCamelCaseKeysAndRoundTrips)
{
    const QJsonObject properties = systemInfoProperties(sampleInfo());
    EXPECT_EQ(properties.value("cpu").toObject().value("totalCores").toInt(), 8);
    // JSON numbers are read as doubles; 16 × 2^30 is 2^34, well below 2^53, so the comparison is
    // exact.
    EXPECT_EQ(properties.value("memory").toObject().value("totalPhysicalMemory").toDouble(), double(16ull << 30));
    const QJsonArray displays = properties.value("displays").toArray();
    ASSERT_EQ(displays.size(), 2);
    EXPECT_EQ(displays.at(1).toObject().value("width").toInt(), 2560);
    EXPECT_TRUE(displays.at(0).toObject().value("isBuiltIn").toBool());
    EXPECT_EQ(properties.value("osVersion").toString(), "12.0.0");

    // Going through the written text, not just the object in memory, also shows that the numbers
    // survive being printed and parsed.
    const QJsonObject reparsed = QJsonDocument::fromJson(QJsonDocument(properties).toJson()).object();
    EXPECT_EQ(TrackedSystemInfo::fromJson(reparsed), sampleInfo());
}

TEST(SystemInfoPropertiesTest, DecodingRequiresEveryKey)
{
    for (const char* key : {"cpu", "memory", "storage", "displays", "deviceIdentifier", "osVersion"}) {
        // A new object for each key, so that exactly one key is missing at a time.
        QJsonObject json = sampleInfo().toJson();
        json.remove(QLatin1String(key));
        EXPECT_FALSE(TrackedSystemInfo::fromJson(json)) << key;
    }
    QJsonObject json = sampleInfo().toJson();
    QJsonObject memory = json.value("memory").toObject();
    memory.remove("availableMemory");
    // toObject() gave a copy, so the shortened record has to be put back before decoding.
    json.insert("memory", memory);
    EXPECT_FALSE(TrackedSystemInfo::fromJson(json));
}

TEST(SystemInfoPropertiesTest, ANonFiniteNumberNeverEmptiesTheEvent)
{
    TrackedSystemInfo info = sampleInfo();
    info.storage.usagePercentage = std::nan("");
    info.displays[0].scaleFactor = INFINITY;
    const QJsonObject properties = systemInfoProperties(info);
    // The default of -1 tells a real 0 from a member that is missing or not a number, which would
    // give -1.
    EXPECT_DOUBLE_EQ(properties.value("storage").toObject().value("usagePercentage").toDouble(-1), 0.0);
    EXPECT_DOUBLE_EQ(properties.value("displays").toArray().at(0).toObject().value("scaleFactor").toDouble(-1), 0.0);
}

TEST(SystemInfoGathererTest, ThisMachineGivesPlausibleFacts)
{
    QString error;
    const std::optional<TrackedSystemInfo> info = gatherSystemInfo({}, &error);
    // Stops here on failure, with the gatherer's message, because the lines below dereference the
    // optional.
    ASSERT_TRUE(info) << error.toStdString();
    EXPECT_GE(info->cpu.totalCores, 1);
    EXPECT_GT(info->memory.totalPhysicalMemory, 0u);
    EXPECT_LE(info->memory.availableMemory, info->memory.totalPhysicalMemory);
    EXPECT_GT(info->storage.totalSize, 0u);
    EXPECT_LE(info->storage.usagePercentage, 100.0);
    // Two dots mean three numbers, the same form the os-release tests expect.
    EXPECT_EQ(info->osVersion.count('.'), 2);
    EXPECT_FALSE(info->deviceIdentifier.isEmpty());
}

} // namespace
} // namespace vorn
