/*
 * Runs LocalFileMonitor against real folders in a temporary directory. The first test calls the
 * static walk directly and checks which files become rows and which folders are entered. The
 * others start a monitor, change the disk and wait until the rows handed to storeRows carry the
 * expected names. Those rows are shared between the callback and the test under a mutex, and the
 * event loop has to keep running for changes to arrive.
 */
#include "VornTrevani/Search/LocalFileMonitor.h"

#include "VornTrevani/TestSupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

namespace vorn {
namespace {

// Creates the parent folders too, and writes exactly 8 bytes, the size the walk test expects. A
// failed ASSERT_TRUE leaves this helper but not the test that called it.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x,y\n1,2\n");
}

// A set, so the order in which the walk finds files does not matter; two rows of the same name
// would count as one.
std::set<QString> namesOf(const std::vector<LocalSourceResult>& rows)
{
    std::set<QString> names;
    for (const LocalSourceResult& row : rows)
        names.insert(row.name);
    return names;
}

TEST(LocalFileMonitor, TheWalkSkipsHiddenLinkedAndMountedFoldersAndDoesNotEnterDataFolders)
{
    QTemporaryDir disk;
    const QString home = disk.filePath("home");
    // The extension is compared without regard to case, so this one is a row. The next two are
    // not: the last extension of "archive.csv.gz" is gz, and "csv" has no extension.
    touch(home + "/Sales.CSV");
    touch(home + "/archive.csv.gz");
    touch(home + "/csv");
    touch(home + "/Documents/report.xlsx");
    touch(home + "/Documents/plan.vornproj");
    touch(home + "/.config/hidden.csv");
    touch(home + "/node_modules/pkg/data.csv");
    // A folder with a data extension is itself the row. The part file inside must not show up as a
    // second one.
    touch(home + "/sales.parquet/part-0.parquet");
    touch(home + "/S3/bucket/remote.csv");
    touch(disk.filePath("outside/linked.csv"));
    ASSERT_TRUE(QFile::link(disk.filePath("outside"), home + "/link"));

    std::set<QString> folders;
    // The second argument is the mounted folder to leave out, the third the largest number of
    // rows, and the set receives the folders that were entered.
    const auto rows = LocalFileMonitor::walk(home, home + "/S3", 100, &folders);
    EXPECT_EQ(namesOf(rows), (std::set<QString>{"Sales.CSV", "report.xlsx", "plan.vornproj", "sales.parquet"}));
    for (const LocalSourceResult& row : rows) {
        if (row.name == "sales.parquet") {
            EXPECT_TRUE(row.isFolder);
            EXPECT_FALSE(row.size.has_value());
        }
        if (row.name == "Sales.CSV") {
            EXPECT_EQ(row.path, home + "/Sales.CSV");
            EXPECT_EQ(row.size, 8.0);
        }
    }
    EXPECT_EQ(folders, (std::set<QString>{home, home + "/Documents"}));
    // Four rows exist here, so the limit of 2 cuts the walk short.
    EXPECT_EQ(LocalFileMonitor::walk(home, std::nullopt, 2).size(), 2u) << "at most the maximum";
}

TEST(LocalFileMonitor, WritesTheRowsAndFollowsAWatchedFolder)
{
    QTemporaryDir disk;
    const QString home = disk.filePath("home");
    touch(home + "/data/first.csv");
    std::mutex mutex;
    std::vector<LocalSourceResult> stored;
    LocalFileMonitorOptions options;
    options.homePath = home;
    // A short debounce, so that a change is written soon and the waits stay brief.
    options.debounceMs = 20;
    // The callback replaces the whole list, so stored is the latest state of the table and not a
    // log of changes.
    options.storeRows = [&](const std::vector<LocalSourceResult>& rows, QString*) {
        std::lock_guard lock(mutex);
        stored = rows;
        return true;
    };
    LocalFileMonitor monitor(options);
    int rewritten = 0;
    QObject::connect(&monitor, &LocalFileMonitor::tableRewritten, [&](int) { ++rewritten; });
    // Polls while events are processed. The lock is taken anew for each look, which lets storeRows
    // get in between two looks.
    const auto holds = [&](const std::set<QString>& names) {
        return test::processEventsUntil([&] {
            std::lock_guard lock(mutex);
            return rewritten > 0 && namesOf(stored) == names;
        });
    };
    monitor.start();
    EXPECT_TRUE(holds({"first.csv"}));
    touch(home + "/data/second.jsonl");
    EXPECT_TRUE(holds({"first.csv", "second.jsonl"})) << "a new file in a watched folder";
    QFile::remove(home + "/data/first.csv");
    EXPECT_TRUE(holds({"second.jsonl"})) << "a removed one";
    monitor.stop();
}

// The index hears of what a person does between walks wherever they do it:
// a file saved into a folder that held no data (Downloads), a folder made
// and filled, a tree moved in, a folder removed or moved away.
TEST(LocalFileMonitor, HearsOfNewFilesInFoldersWithoutDataAndInNewFolders)
{
    QTemporaryDir disk;
    const QString home = disk.filePath("home");
    touch(home + "/data/first.csv");
    touch(home + "/Downloads/invoice.pdf");
    // Built outside the home folder, so that the later rename brings in a finished tree in one
    // step.
    touch(disk.filePath("outside/tree/deep/moved.tsv"));
    std::mutex mutex;
    std::vector<LocalSourceResult> stored;
    LocalFileMonitorOptions options;
    options.homePath = home;
    options.debounceMs = 20;
    options.storeRows = [&](const std::vector<LocalSourceResult>& rows, QString*) {
        std::lock_guard lock(mutex);
        stored = rows;
        return true;
    };
    LocalFileMonitor monitor(options);
    const auto holds = [&](const std::set<QString>& names) {
        return test::processEventsUntil([&] {
            std::lock_guard lock(mutex);
            return namesOf(stored) == names;
        });
    };
    monitor.start();
    ASSERT_TRUE(holds({"first.csv"}));
    touch(home + "/Downloads/orders.parquet");
    EXPECT_TRUE(holds({"first.csv", "orders.parquet"})) << "a folder that held no data";
    ASSERT_TRUE(QDir().mkpath(home + "/projects/2024"));
    // Gives the monitor time to notice the folders while they are still empty; the file that
    // follows then has to be heard from inside a folder that was not there at the walk.
    test::processEventsFor(100);
    touch(home + "/projects/2024/q1.xlsx");
    EXPECT_TRUE(holds({"first.csv", "orders.parquet", "q1.xlsx"})) << "a folder made after the walk";
    // Moving the tree creates no file in the home folder, so moved.tsv, two levels down, is found
    // only if the monitor looks through what arrived.
    ASSERT_TRUE(QDir().rename(disk.filePath("outside/tree"), home + "/tree"));
    EXPECT_TRUE(holds({"first.csv", "orders.parquet", "q1.xlsx", "moved.tsv"})) << "a tree moved in";
    touch(home + "/tree/deep/later.jsonl");
    EXPECT_TRUE(holds({"first.csv", "orders.parquet", "q1.xlsx", "moved.tsv", "later.jsonl"})) << "and watched";
    ASSERT_TRUE(QDir(home + "/projects").removeRecursively());
    EXPECT_TRUE(holds({"first.csv", "orders.parquet", "moved.tsv", "later.jsonl"})) << "a folder removed";
    ASSERT_TRUE(QDir().rename(home + "/tree", disk.filePath("gone")));
    EXPECT_TRUE(holds({"first.csv", "orders.parquet"})) << "a folder moved away";
    touch(disk.filePath("gone/deep/after.csv"));
    // No change is expected, so there is no condition to wait for. The test lets 200 ms pass, ten
    // times the debounce, and then looks.
    test::processEventsFor(200);
    {
        // The block releases the lock before stop() is called, so a storeRows call still under way
        // is not kept waiting by this thread.
        std::lock_guard lock(mutex);
        EXPECT_EQ(namesOf(stored), (std::set<QString>{"first.csv", "orders.parquet"})) << "no longer watched";
    }
    monitor.stop();
}

} // namespace
} // namespace vorn
