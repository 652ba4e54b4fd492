// Downloaded contents: ranges as they arrive, whole versions kept across
// runs, the bound on the folder.

#include "VornFileProvider/ContentCache.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace vorn::fp;

namespace {

// Covers the bookkeeping behind downloaded contents. A RangeSet records which bytes have arrived,
// a ContentEntry holds the file of one item version and lets readers wait for ranges, and
// ContentCache keeps completed versions within a byte limit. The tests follow the order a download
// needs: get an entry, write its bytes, report them with arrived, then call completed.
TEST(Ranges, MergeAsTheyArriveInAnyOrder)
{
    RangeSet ranges;
    ranges.add(10, 20);
    ranges.add(30, 40);
    EXPECT_FALSE(ranges.contains(15, 35));
    ranges.add(20, 30);
    // The end of a range is exclusive, so 20 to 30 touches both neighbours and the three runs
    // become one, 10 to 40.
    EXPECT_TRUE(ranges.contains(10, 40));
    EXPECT_EQ(ranges.runs(), 1u);
    ranges.add(0, 5);
    // 30 bytes from 10 to 40 plus 5 from 0 to 5.
    EXPECT_EQ(ranges.bytes(), 35);
    EXPECT_EQ(ranges.coveredUntil(12), 40);
    // Byte 7 lies in the gap between 5 and 10, so the answer is the position itself: nothing is
    // covered from there.
    EXPECT_EQ(ranges.coveredUntil(7), 7);
    EXPECT_TRUE(ranges.contains(3, 3));
}

// Writes the whole entry first and reports it afterwards, since arrived lets readers go ahead with
// those bytes. If the write falls short, the assertion leaves this helper before anything is
// reported.
void fill(ContentEntry& entry, char byte)
{
    const std::string bytes(size_t(entry.size()), byte);
    ASSERT_EQ(::pwrite(entry.fd(), bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    entry.arrived(0, entry.size());
}

TEST(ContentCache, KeepsWholeVersionsAcrossRunsAndDropsTheRest)
{
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("contents")).toStdString();
    {
        // The block ends the first cache and its entries, so the second cache has to rely on what
        // is in the folder.
        ContentCache cache({path, 1 << 20});
        const auto whole = cache.entry("A", "\"1\"", 100);
        fill(*whole, 'a');
        cache.completed(whole);
        const auto partial = cache.entry("B", "\"1\"", 100);
        partial->arrived(0, 10);
        // The 10 bytes that arrived for B do not count, as B was never completed.
        EXPECT_EQ(cache.storedBytes(), 100);
    }
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    ContentCache again({path, 1 << 20});
    const auto kept = again.existing("A", "\"1\"");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isComplete());
    EXPECT_FALSE(again.existing("A", "\"2\"")) << "another version is another entry";
    EXPECT_FALSE(again.existing("B", "\"1\"")) << "a version that never arrived whole is gone";
    EXPECT_EQ(QDir(QString::fromStdString(path)).entryList(QDir::Files).size(), 1);
}

TEST(ContentCache, EvictsTheLeastRecentlyUsedVersionsNobodyReads)
{
    QTemporaryDir folder;
    // The limit of 250 has room for two entries of 100 bytes. Completing C would make 300, so A,
    // the oldest, goes.
    ContentCache cache({folder.filePath(QStringLiteral("contents")).toStdString(), 250});
    for (const char* identifier : {"A", "B", "C"}) {
        auto entry = cache.entry(identifier, "\"1\"", 100);
        fill(*entry, 'x');
        cache.completed(entry);
    }
    EXPECT_LE(cache.storedBytes(), 250);
    EXPECT_FALSE(cache.existing("A", "\"1\""));
    // Holding this pointer is what marks B as being read. When D is completed the total would
    // again be 300, and C is evicted instead.
    const auto read = cache.existing("B", "\"1\"");
    ASSERT_TRUE(read);
    auto d = cache.entry("D", "\"1\"", 100);
    fill(*d, 'd');
    cache.completed(d);
    EXPECT_TRUE(cache.existing("B", "\"1\"")) << "a version being read stays";
    EXPECT_FALSE(cache.existing("C", "\"1\""));
    cache.drop("B");
    // Passes when either the lookup finds nothing or the file is gone from the disk.
    EXPECT_FALSE(cache.existing("B", "\"1\"") && QFile::exists(QString::fromStdString(read->path())));
}

TEST(ContentCache, ReadersWaitForTheirBytesOrTheFailure)
{
    QTemporaryDir folder;
    ContentCache cache({folder.filePath(QStringLiteral("contents")).toStdString(), 1 << 20});
    const auto entry = cache.entry("A", "\"1\"", 1000);
    // A returned error means the bytes are not there, here because 10 milliseconds ran out; an
    // empty result means they have arrived.
    EXPECT_TRUE(entry->wait(0, 10, std::chrono::milliseconds(10)));
    entry->arrived(0, 10);
    EXPECT_FALSE(entry->wait(0, 10, std::chrono::milliseconds(10)));
    entry->failed(ProviderError::fileProvider(fpcode::notAuthenticated));
    // A recorded failure reaches readers of bytes still missing, with its own error rather than
    // that of a timeout.
    const std::optional<ProviderError> failure = entry->wait(10, 20, std::chrono::milliseconds(1000));
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->isNotAuthenticated());
    EXPECT_TRUE(entry->claimStream(10));
    EXPECT_FALSE(entry->claimStream(10)) << "one stream at a time";
    entry->streamEnded();
    EXPECT_FALSE(entry->streamPosition());
}

} // namespace
