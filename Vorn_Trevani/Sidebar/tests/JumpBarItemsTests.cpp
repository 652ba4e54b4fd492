// The levels a frame's jump bar shows, and the siblings of each: a local
// file's folders with their contents (a file of the S3 folder from "S3"
// down), a remote table's service and levels, a derived frame's one level.

#include "VornTrevani/Sidebar/JumpBarItems.h"

#include <VornCore/Sources/ClickHouseFlowSource.h>
#include <VornCore/Sources/ExcelSourceOption.h>
#include <VornCore/Sources/LocalFlowSource.h>
#include <VornCore/Sources/PostgresFlowSource.h>
#include <VornCore/Sources/UnionFlowSource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

QStringList titles(const std::vector<JumpBarItem>& items)
{
    QStringList out;
    for (const JumpBarItem& item : items)
        out.append(item.title);
    return out;
}

void touch(const QString& path)
{
    // The file is left empty, since these tests look only at names and places; it closes when the
    // object goes out of scope.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(JumpBarLocalFiles, AFilesComponentsRunFromTheRootOrAGivenFolder)
{
    JumpBarLocalFileDataSource source;
    // The "." step is in the path on purpose: it must not become a level, so five components
    // remain and the file sits at index 4.
    source.setPath(QStringLiteral("/home/ann/data/./sales.csv"));
    EXPECT_EQ(source.pathComponents(), (std::vector<QString>{"/", "/home", "/home/ann", "/home/ann/data", "/home/ann/data/sales.csv"}));
    EXPECT_EQ(source.item(0).icon.kind, JumpBarIcon::Kind::volume);
    EXPECT_EQ(source.item(4).title, "sales.csv");
    EXPECT_TRUE(source.siblings(0).empty()) << "the root has no siblings";

    // With a root folder set, the levels above it disappear and the folder itself becomes the
    // first one: five components shrink to three.
    source.setRootPath(QStringLiteral("/home/ann"));
    EXPECT_EQ(source.pathComponents(), (std::vector<QString>{"/home/ann", "/home/ann/data", "/home/ann/data/sales.csv"}));
    // Clearing the root brings back the full run from "/", and "/" alone is one level rather than
    // none.
    source.setRootPath(std::nullopt);
    source.setPath(QStringLiteral("/"));
    EXPECT_EQ(source.pathComponents(), (std::vector<QString>{"/"}));
    source.setPath(std::nullopt);
    EXPECT_EQ(source.numberOfItems(), 0);
}

TEST(JumpBarLocalFiles, AFoldersContentsListFoldersFirstInTheOrderOfAFileManager)
{
    QTemporaryDir folder;
    const QString root = folder.path();
    QDir().mkpath(root + QStringLiteral("/data"));
    QDir().mkpath(root + QStringLiteral("/Archive"));
    // The names separate the sorting rules: file2 comes before file10 because digits compare as
    // numbers, Archive before data and file10.csv before Notes.txt whatever the case, and .config
    // stays out until hidden files are asked for.
    for (const char* name : {"file10.csv", "file2.csv", "Notes.txt", ".config"})
        touch(root + QLatin1Char('/') + QLatin1String(name));
    JumpBarLocalFileDataSource source;
    source.setPath(root + QStringLiteral("/data"));
    // The last level is the data folder itself. Its siblings are the contents of its parent, so
    // data appears in its own list.
    const int data = source.numberOfItems() - 1;
    EXPECT_EQ(titles(source.siblings(data)), (QStringList{"Archive", "data", "file2.csv", "file10.csv", "Notes.txt"}));
    EXPECT_EQ(source.siblings(data)[0].icon.kind, JumpBarIcon::Kind::folder);
    EXPECT_EQ(source.siblings(data)[2].icon.kind, JumpBarIcon::Kind::file);
    source.setShowsHiddenFiles(true);
    EXPECT_TRUE(titles(source.siblings(data)).contains(".config"));
    EXPECT_TRUE(source.items(root + QStringLiteral("/missing")).empty()) << "a folder that is not there lists nothing";
}

TEST(JumpBarLocalFiles, AFileOfTheS3FolderShowsItsBucketAndKeyNotWhereTheFolderIsMounted)
{
    QTemporaryDir data;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    // The S3 folder is found below the user's data directory, so pointing that at a temporary one
    // keeps the test away from real files. It has to be set before the data source is built.
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QString mountPoint = data.filePath(QStringLiteral("vorn-trevani/S3"));
    QDir().mkpath(mountPoint + QStringLiteral("/sales/2024"));
    QDir().mkpath(mountPoint + QStringLiteral("/logs"));
    touch(mountPoint + QStringLiteral("/sales/2024/q1.csv"));

    const FlowSourceJumpBarDataSource source(
        AnyFlowSource(LocalFlowSource(FileUrl((mountPoint + QStringLiteral("/sales/2024/q1.csv")).toStdString()))));
    // The levels above the mount point are replaced by a single "S3", so the bucket is level 1 and
    // the file level 3.
    EXPECT_EQ(source.titles(), (QStringList{"S3", "sales", "2024", "q1.csv"}));
    EXPECT_EQ(source.item(0).icon.kind, JumpBarIcon::Kind::volume);
    EXPECT_EQ(source.item(0).path, mountPoint) << "the root still reveals the folder itself";
    EXPECT_TRUE(source.siblings(0).empty()) << "beside the root lie the hidden folders it is mounted in";
    EXPECT_EQ(titles(source.siblings(1)), (QStringList{"logs", "sales"})) << "a bucket's siblings are the buckets";
    EXPECT_EQ(titles(source.siblings(3)), (QStringList{"q1.csv"}));

    // "S3-old" shares the leading text "S3" with the mount point. A plain prefix comparison would
    // take this file for one of its contents, so the match must end at a folder boundary.
    const FlowSourceJumpBarDataSource beside(
        AnyFlowSource(LocalFlowSource(FileUrl(data.filePath(QStringLiteral("vorn-trevani/S3-old/x.csv")).toStdString()))));
    EXPECT_NE(beside.titles().first(), QStringLiteral("S3")) << "a folder whose name only begins like it is not the S3 folder";
    qputenv("XDG_DATA_HOME", previous);
}

struct SourceCase {
    const char* name;
    AnyFlowSource source;
    QStringList titles;
    // Makes a failing case print its short name, as a source has no readable form of its own here.
    friend void PrintTo(const SourceCase& row, std::ostream* out) { *out << row.name; }
};

class JumpBarSources : public ::testing::TestWithParam<SourceCase> {};

TEST_P(JumpBarSources, NameWhereTheFrameLives)
{
    const FlowSourceJumpBarDataSource source(GetParam().source);
    EXPECT_EQ(source.titles(), GetParam().titles);
    // Local sources are left out because their levels have paths and siblings on disk, which the
    // tests above cover. The levels of a remote table are names only: nothing to list beside them
    // and no path to reveal.
    if (GetParam().source.flowSourceType() != FlowSourceType::local) {
        EXPECT_EQ(source.item(0).icon.kind, JumpBarIcon::Kind::symbol) << "the frame's icon on the first level";
        for (int i = 0; i < source.numberOfItems(); ++i) {
            EXPECT_TRUE(source.siblings(i).empty());
            EXPECT_FALSE(source.item(i).path);
        }
    }
}

// ClickHouse has no schema level, so it shows three titles where Postgres shows four. For local
// files the root is titled "Computer", and a sheet chosen inside a workbook adds no level.
// Connection details such as host and port appear in no title.
INSTANTIATE_TEST_SUITE_P(Kinds, JumpBarSources,
    ::testing::Values(SourceCase{"Postgres",
                          AnyFlowSource(PostgresFlowSource(Uuid::random(), "db", 5432, "prefer", "sales", "public", "orders")),
                          {"Postgres", "sales", "public", "orders"}},
        SourceCase{"ClickHouse", AnyFlowSource(ClickHouseFlowSource(Uuid::random(), "ch", 8123, false, "sales", "orders")),
            {"ClickHouse", "sales", "orders"}},
        SourceCase{"AFileAtTheRoot", AnyFlowSource(LocalFlowSource(FileUrl("/top.parquet"))), {"Computer", "top.parquet"}},
        SourceCase{"ASheetOfAWorkbook",
            AnyFlowSource(LocalFlowSource(FileUrl("/book.xlsx"),
                AnySourceOption(ExcelSourceOption("Sheet1", true, false, true, false, true, false)))),
            {"Computer", "book.xlsx"}}),
    [](const auto& row) { return std::string(row.param.name); });
