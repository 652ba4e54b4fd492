#include "VornTrevani/Search/LocalFileMonitor.h"

#include "VornTrevani/TestSupport/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>

namespace vorn {
namespace {

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x,y\n1,2\n");
}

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
    touch(home + "/Sales.CSV");
    touch(home + "/archive.csv.gz");
    touch(home + "/csv");
    touch(home + "/Documents/report.xlsx");
    touch(home + "/Documents/plan.vornproj");
    touch(home + "/.config/hidden.csv");
    touch(home + "/node_modules/pkg/data.csv");
    touch(home + "/sales.parquet/part-0.parquet");
    touch(home + "/S3/bucket/remote.csv");
    touch(disk.filePath("outside/linked.csv"));
    ASSERT_TRUE(QFile::link(disk.filePath("outside"), home + "/link"));

    std::set<QString> folders;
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
    options.debounceMs = 20;
    options.storeRows = [&](const std::vector<LocalSourceResult>& rows, QString*) {
        std::lock_guard lock(mutex);
        stored = rows;
        return true;
    };
    LocalFileMonitor monitor(options);
    int rewritten = 0;
    QObject::connect(&monitor, &LocalFileMonitor::tableRewritten, [&](int) { ++rewritten; });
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

} // namespace
} // namespace vorn
